"""Pictures that are words: skin names, gun names, the weapons screen's slot numbers, its
"equipped" labels and the captions of a gun's special figure. The words are drawn as SVG text
in the game's CJK font; rsvg-convert finds the font through fontconfig at build time.

Writes Skins/Name/BodyNN and Skins/Name/HeadNN (NN = skin index + 1), Guns/Name/<gun>,
Weapons/Number1..4, Weapons/Number1Selected..4Selected, Weapons/NumberLocked,
Weapons/Equipped1..4 and Weapons/Special<figure>Name."""
import sys

sys.dont_write_bytecode = True  # the sources folder stays free of caches
import svgkit  # noqa: E402
from svgkit import OUTLINE, WHITE, YELLOW, TEAL, STEEL, LOCKED

# Twenty character names of our own. The skin-name table repeats names 0..3 for skins 4..7,
# so skins 0..19 show sixteen of them; the last four belong to the table's unused pairs.
SKIN_NAMES = ["雷霆", "疾风", "烈焰", "寒霜",
              "雷霆", "疾风", "烈焰", "寒霜",
              "磐石", "夜枭", "猎鹰", "苍狼", "银狐", "黑豹",
              "铁壁", "流星", "幻影", "飞虎", "青锋", "巨浪"]
UNUSED_SKIN_NAMES = ["曙光", "孤星", "猛犸", "山猫"]

# By GunType value 0..5.
GUN_NAMES = [("PistolDefault", "手枪"), ("AssaultRifleDefault", "突击步枪"), ("SMGDefault", "冲锋枪"),
             ("SniperRifleDefault", "狙击枪"), ("HuntingRifleDefault", "猎枪"), ("GrenadeDefault", "榴弹枪")]

# Captions of the special figure: fire rate, the sniper's aiming time, the hunting rifle's
# pellets per shot, the grenade's blast radius.
SPECIAL_NAMES = [("FireRate", "射速"), ("AimTime", "瞄准时间"), ("Pellets", "弹丸数"), ("Blast", "爆炸范围")]


def name_picture(words):
    return svgkit.svg(256, 64, svgkit.text(128, 45, words, 36, stroke=6))


def number(digit, selected):
    face, rim, ink = (YELLOW, OUTLINE, OUTLINE) if selected else ("#262b35", WHITE, WHITE)
    body = f'<circle cx="32" cy="32" r="27" fill="{face}" stroke="{rim}" stroke-width="4"/>\n'
    body += svgkit.text(32, 44, str(digit), 34, fill=ink, outline=None)
    return svgkit.svg(64, 64, body)


def locked_number():
    body = f'<circle cx="32" cy="32" r="27" fill="{LOCKED}" stroke="{STEEL}" stroke-width="4"/>\n'
    body += (f'<path d="M24 30 V24 A8 8 0 0 1 40 24 V30" fill="none" stroke="#c9ced8" stroke-width="4"/>\n'
             f'<rect x="20" y="29" width="24" height="18" rx="3" fill="#c9ced8" stroke="{OUTLINE}" stroke-width="2"/>\n'
             f'<rect x="30" y="34" width="4" height="8" rx="2" fill="{OUTLINE}"/>\n')
    return svgkit.svg(64, 64, body)


def equipped(slot):
    body = (f'<rect x="3" y="3" width="154" height="42" rx="21" fill="{TEAL}" stroke="{OUTLINE}" stroke-width="4"/>\n'
            f'<circle cx="131" cy="24" r="15" fill="{YELLOW}" stroke="{OUTLINE}" stroke-width="3"/>\n')
    body += svgkit.text(62, 33, "已装备", 26, stroke=4)
    body += svgkit.text(131, 33, str(slot), 24, fill=OUTLINE, outline=None)
    return svgkit.svg(160, 48, body)


def caption(words):
    return svgkit.svg(200, 48, svgkit.text(100, 35, words, 30, stroke=5))


def main():
    names = []
    for k, who in enumerate(SKIN_NAMES):
        names.append(svgkit.write(f"Skins/Name/Body{k + 1:02d}", name_picture(who + "·身")))
        names.append(svgkit.write(f"Skins/Name/Head{k + 1:02d}", name_picture(who + "·头")))
    for gun, words in GUN_NAMES:
        names.append(svgkit.write(f"Guns/Name/{gun}", name_picture(words)))
    for k in range(1, 5):
        names.append(svgkit.write(f"Weapons/Number{k}", number(k, False)))
        names.append(svgkit.write(f"Weapons/Number{k}Selected", number(k, True)))
        names.append(svgkit.write(f"Weapons/Equipped{k}", equipped(k)))
    names.append(svgkit.write("Weapons/NumberLocked", locked_number()))
    for figure, words in SPECIAL_NAMES:
        names.append(svgkit.write(f"Weapons/Special{figure}Name", caption(words)))
    return names


if __name__ == "__main__":
    print(len(main()), "word pictures written")

"""Faces of the skins and weapons screens: card backgrounds, tabs, tab icons, the special
figure's icons, the offer's get button and the small signs on cards. Panels are dark and
translucent with a white rim; the selected or worn state is the player's warm yellow.

Writes Weapons/Card*, Weapons/Tab*, Weapons/Special*, Skins/CardBg*, Skins/Tab*,
UI/ButtonGet*, UI/Lock, UI/Worn and UI/VideoSign."""
import sys

sys.dont_write_bytecode = True  # the sources folder stays free of caches
import svgkit  # noqa: E402
from svgkit import OUTLINE, WHITE, YELLOW, TEAL, PANEL, STEEL, LOCKED, FOE, GOLD


def card(w, h, state):
    """A card face: 'normal', 'selected' (yellow rim, lighter) or 'locked' (dim, dashed rim)."""
    r = 28
    if state == "selected":
        body = (f'<rect x="5" y="5" width="{w - 10}" height="{h - 10}" rx="{r}" fill="#2b3346" fill-opacity="0.92" '
                f'stroke="{YELLOW}" stroke-width="10"/>\n'
                f'<rect x="14" y="14" width="{w - 28}" height="{(h - 28) * 0.45:.0f}" rx="{r - 8}" fill="#ffffff" fill-opacity="0.08"/>\n')
    elif state == "locked":
        body = (f'<rect x="5" y="5" width="{w - 10}" height="{h - 10}" rx="{r}" fill="#10131a" fill-opacity="0.88" '
                f'stroke="{STEEL}" stroke-width="6" stroke-dasharray="18 10"/>\n')
    else:
        body = (f'<rect x="5" y="5" width="{w - 10}" height="{h - 10}" rx="{r}" fill="{PANEL}" fill-opacity="0.85" '
                f'stroke="{WHITE}" stroke-opacity="0.35" stroke-width="6"/>\n')
    return svgkit.svg(w, h, body)


def tab(w, h, selected):
    fill, rim = (YELLOW, OUTLINE) if selected else ("#262b35", "#8a93a6")
    return svgkit.svg(w, h, f'<path d="M5 {h - 3} V28 Q5 5 28 5 H{w - 28} Q{w - 5} 5 {w - 5} 28 V{h - 3} Z" '
                            f'fill="{fill}" stroke="{rim}" stroke-width="6" stroke-linejoin="round"/>\n')


def head_glyph(ink, face):
    return (f'<g stroke="{ink}" stroke-width="5" stroke-linejoin="round">'
            f'<rect x="22" y="24" width="36" height="40" rx="8" fill="{face}"/>'
            f'<rect x="18" y="14" width="44" height="16" rx="5" fill="{ink}"/>'
            f'<rect x="28" y="38" width="24" height="8" rx="3" fill="{ink}"/></g>\n')


def body_glyph(ink, face):
    return (f'<g stroke="{ink}" stroke-width="5" stroke-linejoin="round">'
            f'<rect x="22" y="14" width="36" height="36" rx="6" fill="{face}"/>'
            f'<rect x="10" y="16" width="10" height="32" rx="4" fill="{face}"/><rect x="60" y="16" width="10" height="32" rx="4" fill="{face}"/>'
            f'<rect x="26" y="52" width="11" height="20" rx="4" fill="{ink}"/><rect x="43" y="52" width="11" height="20" rx="4" fill="{ink}"/></g>\n')


def tab_icon(glyph, selected):
    # On the yellow selected tab the icon is dark; on the dark idle tab it is pale.
    return svgkit.svg(80, 80, glyph(OUTLINE, WHITE) if selected else glyph("#8a93a6", "#3b4352"))


def special_icon(kind, panel=False):
    rim = WHITE if panel else OUTLINE
    s = f'<circle cx="32" cy="32" r="28" fill="{"#262b35" if panel else TEAL}" stroke="{rim}" stroke-width="4"/>\n'
    s += f'<g stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round" stroke-linecap="round">\n'
    if kind == "FireRate":  # three bullets in a row
        for x in (16, 28, 40):
            s += f'<path d="M{x} 44 V26 Q{x + 4} 16 {x + 8} 26 V44 Z" fill="{YELLOW}"/>\n'
    elif kind == "AimTime":  # a scope's cross-hair with a clock hand
        s += f'<circle cx="32" cy="32" r="16" fill="{WHITE}"/>\n'
        s += '<path d="M32 12 V20 M32 44 V52 M12 32 H20 M44 32 H52" stroke-width="4"/>\n'
        s += f'<path d="M32 32 V22 M32 32 L40 36" stroke="{FOE}" stroke-width="4"/>\n'
    elif kind == "Pellets":  # a spread of pellets
        for x, y in ((22, 22), (42, 22), (32, 32), (22, 42), (42, 42)):
            s += f'<circle cx="{x}" cy="{y}" r="6" fill="{YELLOW}"/>\n'
    else:  # a blast
        s += (f'<path d="M32 10 L38 24 L52 18 L44 32 L54 42 L40 42 L36 54 L30 42 L14 46 L22 34 L10 24 L26 24 Z" '
              f'fill="{GOLD}"/>\n<circle cx="32" cy="33" r="7" fill="{FOE}"/>\n')
    s += '</g>\n'
    return svgkit.svg(64, 64, s)


def get_button(video):
    w, h = 360, 150
    s = (f'<rect x="6" y="10" width="{w - 12}" height="{h - 16}" rx="{(h - 16) // 2}" fill="#1f8a3a"/>\n'
         f'<rect x="6" y="4" width="{w - 12}" height="{h - 20}" rx="{(h - 20) // 2}" fill="#3fcf5e" '
         f'stroke="{OUTLINE}" stroke-width="6"/>\n'
         f'<rect x="40" y="16" width="{w - 80}" height="26" rx="13" fill="#ffffff" fill-opacity="0.3"/>\n')
    if video:  # the sign sits at the left, the button's text to its right
        s += video_sign_at(30, 28, 84)
    return svgkit.svg(w, h, s)


def video_sign_at(x, y, size):
    k = size / 64
    return (f'<g transform="translate({x} {y}) scale({k:g})" stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round">'
            f'<rect x="4" y="14" width="40" height="36" rx="8" fill="{WHITE}"/>'
            f'<path d="M44 26 L60 16 V48 L44 38 Z" fill="{WHITE}"/>'
            f'<path d="M18 24 L32 32 L18 40 Z" fill="{FOE}" stroke-width="2"/></g>\n')


def lock():
    return svgkit.svg(64, 64, f'<g stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round">'
                              f'<path d="M20 30 V22 A12 12 0 0 1 44 22 V30" fill="none" stroke="{WHITE}" stroke-width="7"/>'
                              f'<path d="M20 30 V22 A12 12 0 0 1 44 22 V30" fill="none" stroke-width="2"/>'
                              f'<rect x="12" y="28" width="40" height="30" rx="6" fill="{GOLD}"/>'
                              f'<path d="M32 38 V48" stroke-width="6" stroke-linecap="round"/></g>\n')


def worn():
    return svgkit.svg(64, 64, f'<circle cx="32" cy="32" r="27" fill="{YELLOW}" stroke="{OUTLINE}" stroke-width="4"/>'
                              f'<path d="M18 33 L28 43 L46 22" fill="none" stroke="{OUTLINE}" stroke-width="7" '
                              f'stroke-linecap="round" stroke-linejoin="round"/>\n')


def main():
    names = []
    for state, name in (("normal", "CardNormal"), ("selected", "CardSelected"), ("locked", "CardLocked")):
        names.append(svgkit.write(f"Weapons/{name}", card(300, 400, state)))
    for state, name in (("locked", "CardBgLocked"), ("normal", "CardBgOwned"), ("selected", "CardBgWorn")):
        names.append(svgkit.write(f"Skins/{name}", card(200, 240, state)))
    for screen, w in (("Weapons", 180), ("Skins", 220)):
        names.append(svgkit.write(f"{screen}/TabIdle", tab(w, 110, False)))
        names.append(svgkit.write(f"{screen}/TabSelected", tab(w, 110, True)))
    names.append(svgkit.write("Skins/TabHeadOn", tab_icon(head_glyph, True)))
    names.append(svgkit.write("Skins/TabHeadOff", tab_icon(head_glyph, False)))
    names.append(svgkit.write("Skins/TabBodyOn", tab_icon(body_glyph, True)))
    names.append(svgkit.write("Skins/TabBodyOff", tab_icon(body_glyph, False)))
    for kind in ("FireRate", "AimTime", "Pellets", "Blast"):
        names.append(svgkit.write(f"Weapons/Special{kind}", special_icon(kind)))
    names.append(svgkit.write("Weapons/SpecialBlastPanel", special_icon("Blast", panel=True)))
    names.append(svgkit.write("UI/ButtonGet", get_button(False)))
    names.append(svgkit.write("UI/ButtonGetVideo", get_button(True)))
    names.append(svgkit.write("UI/Lock", lock()))
    names.append(svgkit.write("UI/Worn", worn()))
    names.append(svgkit.write("UI/VideoSign", svgkit.svg(64, 64, video_sign_at(0, 0, 64))))
    return names


if __name__ == "__main__":
    print(len(main()), "screen faces written")

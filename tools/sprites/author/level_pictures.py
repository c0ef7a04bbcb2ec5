"""Zone, level and boss pictures.

Four zones of four levels each make the 16-level cycle: the harbour, the desert base, the
snow outpost and the night city. A zone picture is a landscape of its zone; a level's picture
is its zone cropped to a square with that level's boss in front (the four bosses take turns
within a zone, so the 16 levels get 16 different pictures); the boss banner shows the boss
alone. Foes are red-orange, bosses carry a gold accent.

Writes Zones/Zone1..4, Levels/Level01..16 and Bosses/Boss1..4."""
import sys

sys.dont_write_bytecode = True  # the sources folder stays free of caches
import svgkit  # noqa: E402
from svgkit import OUTLINE, FOE, GOLD

ZW, ZH = 480, 270


def harbour():
    s = '<rect width="480" height="270" fill="#8fd0f0"/>\n'
    s += '<circle cx="400" cy="56" r="26" fill="#fff2b0"/>\n'
    s += '<rect y="170" width="480" height="100" fill="#2f7fb8"/>\n'
    s += '<path d="M0 186 H480 M0 204 H480" stroke="#5aa6d8" stroke-width="3" stroke-dasharray="26 18"/>\n'
    s += f'<g stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round">\n'
    s += '<path d="M60 170 V40 H170 V52 H74 V170 Z" fill="#f2b21c"/>\n'
    s += '<path d="M150 52 V96" stroke-width="2"/><rect x="138" y="96" width="24" height="12" fill="#5d6778"/>\n'
    s += '<rect x="-4" y="200" width="488" height="74" fill="#b9b2a4"/>\n'
    for x, y, c in [(220, 150, "#e8542f"), (300, 150, "#1fb5a8"), (260, 112, "#ffc83d"), (380, 150, "#3b6fd1"), (340, 112, "#e8542f")]:
        s += f'<rect x="{x}" y="{y}" width="76" height="38" fill="{c}"/>\n'
        s += f'<path d="M{x + 19} {y + 6} V{y + 32} M{x + 38} {y + 6} V{y + 32} M{x + 57} {y + 6} V{y + 32}" stroke-width="2" stroke-opacity="0.5"/>\n'
    s += '<rect x="186" y="188" width="300" height="14" fill="#8d8676"/>\n'
    s += '</g>\n'
    return s


def desert():
    s = '<rect width="480" height="270" fill="#ffd89a"/>\n'
    s += '<circle cx="96" cy="70" r="34" fill="#fff6d8"/>\n'
    s += '<path d="M0 160 Q120 110 240 150 T480 140 V270 H0 Z" fill="#e9b36a"/>\n'
    s += f'<g stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round">\n'
    s += '<path d="M0 200 Q140 160 300 196 T480 186 V274 H-4 Z" fill="#d69a4e"/>\n'
    s += '<path d="M330 196 V80 H390 V196" fill="none" stroke-width="4"/><path d="M330 196 L390 120 M390 196 L330 120" stroke-width="2"/>\n'
    s += '<rect x="318" y="60" width="84" height="26" fill="#8a6a44"/><path d="M312 60 L360 36 L408 60 Z" fill="#e8542f"/>\n'
    s += '<path d="M120 200 L170 150 L220 200 Z" fill="#7c8a52"/><path d="M200 204 L238 166 L276 204 Z" fill="#6f7c48"/>\n'
    s += '<rect x="40" y="212" width="120" height="26" rx="4" fill="#b7a98a"/><rect x="40" y="206" width="120" height="8" fill="#cbbd9c"/>\n'
    s += '</g>\n'
    return s


def snow():
    s = '<rect width="480" height="270" fill="#cfe6f5"/>\n'
    s += '<path d="M0 170 L90 70 L170 150 L260 50 L360 150 L430 90 L480 130 V270 H0 Z" fill="#8fa8c2"/>\n'
    s += '<path d="M70 92 L90 70 L112 94 L100 90 L90 98 L80 90 Z M240 72 L260 50 L282 74 L270 70 L260 78 L250 70 Z" fill="#ffffff"/>\n'
    s += f'<g stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round">\n'
    s += '<path d="M-4 200 Q200 176 484 196 V274 H-4 Z" fill="#f4f8fc"/>\n'
    for x in (40, 96, 400, 446):
        s += f'<path d="M{x} 204 L{x - 22} 204 L{x} 150 L{x + 22} 204 Z" fill="#2f6b55"/><rect x="{x - 4}" y="204" width="8" height="10" fill="#6b4a2e"/>\n'
    s += '<rect x="190" y="140" width="120" height="62" fill="#5d6778"/><path d="M180 142 L250 108 L320 142 Z" fill="#f4f8fc"/>\n'
    s += '<rect x="214" y="160" width="22" height="18" fill="#ffc83d"/><rect x="264" y="160" width="22" height="18" fill="#ffc83d"/>\n'
    s += '</g>\n'
    return s


def night_city():
    s = '<rect width="480" height="270" fill="#2a2350"/>\n'
    s += '<circle cx="410" cy="52" r="22" fill="#f4eec8"/><circle cx="420" cy="46" r="20" fill="#2a2350"/>\n'
    s += f'<g stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round">\n'
    blocks = [(10, 110, 70), (86, 70, 60), (152, 130, 80), (238, 50, 64), (308, 100, 76), (390, 80, 86)]
    for x, top, w in blocks:
        s += f'<rect x="{x}" y="{top}" width="{w}" height="{230 - top}" fill="#3d3a6e"/>\n'
        for wy in range(top + 14, 200, 24):
            for wx in range(x + 10, x + w - 14, 18):
                lit = "#ffc83d" if (wx * 7 + wy * 3) % 5 < 2 else "#26224a"
                s += f'<rect x="{wx}" y="{wy}" width="8" height="10" fill="{lit}" stroke-width="0"/>\n'
    s += '<rect x="-4" y="222" width="488" height="52" fill="#4a4f60"/>\n'
    s += '<path d="M0 248 H480" stroke="#ffc83d" stroke-width="4" stroke-dasharray="30 20"/>\n'
    s += '</g>\n'
    return s


ZONES = [harbour, desert, snow, night_city]


def boss(kind):
    """A boss's head in a 128 x 128 box: red-orange, with its own gold-accented headgear."""
    s = f'<g stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round" stroke-linecap="round">\n'
    s += '<path d="M30 118 Q64 96 98 118" fill="#7a2d1e"/>\n'
    s += f'<rect x="26" y="28" width="76" height="80" rx="30" fill="{FOE}"/>\n'
    if kind == 0:  # crown and a heavy brow
        s += f'<path d="M30 36 L38 10 L52 26 L64 6 L76 26 L90 10 L98 36 Z" fill="{GOLD}"/>\n'
        s += '<path d="M38 58 L56 64 M90 58 L72 64" stroke-width="6"/>\n'
        s += '<path d="M48 90 Q64 80 80 90" fill="none"/>\n'
    elif kind == 1:  # beret with a gold star, a scar
        s += '<path d="M20 44 Q24 14 64 14 Q108 14 108 40 Q80 34 20 44 Z" fill="#2f3a2a"/>\n'
        s += f'<path d="M82 20 L85 28 L93 28 L87 33 L89 41 L82 36 L75 41 L77 33 L71 28 L79 28 Z" fill="{GOLD}" stroke-width="2"/>\n'
        s += f'<circle cx="50" cy="64" r="5" fill="{OUTLINE}"/><circle cx="78" cy="64" r="5" fill="{OUTLINE}"/>\n'
        s += '<path d="M84 50 L76 78 M76 58 L86 62 M78 68 L88 72" stroke-width="3"/>\n'
        s += '<path d="M50 90 H78" fill="none"/>\n'
    elif kind == 2:  # steel helmet with a gold crest and a visor
        s += '<path d="M22 56 Q22 16 64 16 Q106 16 106 56 Z" fill="#5d6778"/>\n'
        s += f'<path d="M56 18 Q64 0 72 18 V40 H56 Z" fill="{GOLD}"/>\n'
        s += '<rect x="32" y="56" width="64" height="16" rx="6" fill="#262b35"/>\n'
        s += '<path d="M42 64 H56 M72 64 H86" stroke="#ff8a5c" stroke-width="4"/>\n'
        s += '<path d="M50 92 Q64 86 78 92" fill="none"/>\n'
    else:  # gas mask with gold trim
        s += '<path d="M26 50 Q26 22 64 22 Q102 22 102 50 Z" fill="#3b4352"/>\n'
        s += '<circle cx="48" cy="62" r="11" fill="#b8f0ff"/><circle cx="80" cy="62" r="11" fill="#b8f0ff"/>\n'
        s += f'<rect x="48" y="78" width="32" height="26" rx="8" fill="#262b35"/><circle cx="64" cy="91" r="7" fill="{GOLD}"/>\n'
        s += f'<path d="M30 50 H98" stroke="{GOLD}" stroke-width="5"/>\n'
    s += '</g>\n'
    return s


def zone_picture(z):
    clip = '<clipPath id="zone"><rect x="3" y="3" width="474" height="264" rx="22"/></clipPath>\n'
    rim = f'<rect x="3" y="3" width="474" height="264" rx="22" fill="none" stroke="{OUTLINE}" stroke-width="6"/>\n'
    return svgkit.svg(ZW, ZH, clip + f'<g clip-path="url(#zone)">\n{ZONES[z]()}</g>\n' + rim)


def level_picture(level):
    z, b = (level - 1) // 4, (level - 1) % 4
    crop = f'<svg x="0" y="0" width="256" height="256" viewBox="105 0 270 270">\n{ZONES[z]()}</svg>\n'
    clip = '<clipPath id="card"><rect x="4" y="4" width="248" height="248" rx="36"/></clipPath>\n'
    art = f'<g clip-path="url(#card)">\n{crop}<svg x="40" y="56" width="176" height="176" viewBox="0 0 128 128">\n{boss(b)}</svg>\n</g>\n'
    rim = f'<rect x="4" y="4" width="248" height="248" rx="36" fill="none" stroke="{OUTLINE}" stroke-width="6"/>\n'
    return svgkit.svg(256, 256, clip + art + rim)


def main():
    names = []
    for z in range(4):
        names.append(svgkit.write(f"Zones/Zone{z + 1}", zone_picture(z)))
    for level in range(1, 17):
        names.append(svgkit.write(f"Levels/Level{level:02d}", level_picture(level)))
    for b in range(4):
        names.append(svgkit.write(f"Bosses/Boss{b + 1}", svgkit.svg(128, 128, boss(b))))
    return names


if __name__ == "__main__":
    print(len(main()), "zone, level and boss pictures written")

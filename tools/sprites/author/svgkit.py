"""Small helpers shared by the sprite authoring scripts: the palette, text in the game's
font and writing a sprite source under content/sprites."""
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
SPRITES = os.path.join(ROOT, "content", "sprites")

OUTLINE = "#141820"
WHITE = "#ffffff"
YELLOW = "#ffc83d"
TEAL = "#1fb5a8"
FOE = "#e8542f"
GOLD = "#f2b21c"
CYAN = "#3fd8f2"
PANEL = "#1a1f2b"
STEEL = "#5d6778"
LOCKED = "#3a4050"

FONT = "WenQuanYi Micro Hei, Noto Sans CJK SC"


def svg(width, height, body, view=None):
    view = view or f"0 0 {width} {height}"
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="{view}">\n{body}</svg>\n')


def text(x, y, words, size, fill=WHITE, outline=OUTLINE, stroke=None, anchor="middle", weight="bold"):
    """Text with a dark rim drawn under the fill so it reads on light and dark panels."""
    stroke = size * 0.16 if stroke is None else stroke
    rim = (f' stroke="{outline}" stroke-width="{stroke:g}" stroke-linejoin="round" paint-order="stroke"'
           if outline and stroke > 0 else "")
    return (f'<text x="{x:g}" y="{y:g}" text-anchor="{anchor}" font-family="{FONT}" '
            f'font-size="{size:g}" font-weight="{weight}" fill="{fill}"{rim}>{words}</text>\n')


def write(name, content):
    """Writes content/sprites/<name>.svg; returns the sprite name."""
    path = os.path.join(SPRITES, name + ".svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(content)
    return name

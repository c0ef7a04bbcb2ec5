"""Skin card portraits, drawn from the character's head and body models in
content/prefabs/Player.json so the cards keep matching the models when those change: rerun
this script after editing the models.

Each part with a Material is drawn in a front view (looking along -z, x to the right, y up),
farthest first: boxes and cylinders as rectangles (cylinders with rounded corners), spheres
as ellipses, in the part's own colour. Nested parts take their parents' position and scale;
a turn about z is kept, turns about x and y are left out (a front view of a turned part is
close enough for a card). Every head card uses one frame and every body card another, so the
cards share a scale and a small helmet looks small.

Writes Skins/Head/HeadNN, Skins/HeadLocked/HeadNN, Skins/Body/BodyNN and
Skins/BodyLocked/BodyNN (NN = 01..20, skin index + 1, as the models are named)."""
import json
import math
import os

import sys

sys.dont_write_bytecode = True  # the sources folder stays free of caches
import svgkit  # noqa: E402

SIZE = 160
MARGIN = 14


def colour(rgba):
    # Half rounds up, as the card test reads the colours back.
    r, g, b = (max(0, min(255, int(c * 255 + 0.5))) for c in rgba[:3])
    return f"#{r:02x}{g:02x}{b:02x}"


def shape_of(node):
    for comp in node.get("components", []):
        if comp.get("type") == "MeshPart":
            return comp.get("shape", "box")
    return "box"


def material_of(node):
    for comp in node.get("components", []):
        if comp.get("type") == "Material":
            return comp
    return None


def parts(node, origin=(0.0, 0.0, 0.0), scale=(1.0, 1.0, 1.0), turn=0.0, out=None):
    """Flattens the model into drawn parts: (centre x, y, z, size x, y, turn about z, shape, colour)."""
    out = [] if out is None else out
    pos = node.get("position", [0, 0, 0])
    own = node.get("scale", [1, 1, 1])
    rot = node.get("rotation", [0, 0, 0])
    c, s = math.cos(math.radians(turn)), math.sin(math.radians(turn))
    px, py, pz = (pos[i] * scale[i] for i in range(3))
    centre = (origin[0] + c * px - s * py, origin[1] + s * px + c * py, origin[2] + pz)
    size = tuple(own[i] * scale[i] for i in range(3))
    angle = turn + rot[2]
    mat = material_of(node)
    if mat is not None and "color" in mat and mat["color"][3] > 0:
        out.append((centre[0], centre[1], centre[2], abs(size[0]), abs(size[1]), angle, shape_of(node),
                    colour(mat["color"])))
    for child in node.get("children", []):
        parts(child, centre, size, angle, out)
    return out


def bounds(drawn):
    xs, ys = [], []
    for x, y, _, w, h, a, _, _ in drawn:
        c, s = abs(math.cos(math.radians(a))), abs(math.sin(math.radians(a)))
        hw, hh = (w * c + h * s) / 2, (w * s + h * c) / 2
        xs += [x - hw, x + hw]
        ys += [y - hh, y + hh]
    return min(xs), min(ys), max(xs), max(ys)


def draw(drawn, frame, locked):
    x0, y0, x1, y1 = frame
    k = (SIZE - 2 * MARGIN) / max(x1 - x0, y1 - y0)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    body = f'<g stroke="{svgkit.OUTLINE}" stroke-width="4" stroke-linejoin="round">\n'
    for x, y, _, w, h, a, shape, fill in sorted(drawn, key=lambda p: p[2]):
        sx, sy = SIZE / 2 + (x - cx) * k, SIZE / 2 - (y - cy) * k
        sw, sh = w * k, h * k
        fill = svgkit.LOCKED if locked else fill
        turn = f' transform="rotate({-a:g} {sx:.1f} {sy:.1f})"' if a else ""
        if shape == "sphere":
            body += f'<ellipse cx="{sx:.1f}" cy="{sy:.1f}" rx="{sw / 2:.1f}" ry="{sh / 2:.1f}" fill="{fill}"{turn}/>\n'
        else:
            r = min(sw, sh) * 0.25 if shape == "cylinder" else 2
            body += (f'<rect x="{sx - sw / 2:.1f}" y="{sy - sh / 2:.1f}" width="{sw:.1f}" height="{sh:.1f}" '
                     f'rx="{r:.1f}" fill="{fill}"{turn}/>\n')
    body += "</g>\n"
    return svgkit.svg(SIZE, SIZE, body)


def models(player, prefix):
    found = {}

    def walk(node):
        name = node.get("name", "")
        if name.startswith(prefix) and name[len(prefix):].isdigit():
            found[int(name[len(prefix):])] = node
            return
        for child in node.get("children", []):
            walk(child)

    walk(player)
    return [found[n] for n in sorted(found)]


def main(player_path=None):
    player_path = player_path or os.path.join(svgkit.ROOT, "content", "prefabs", "Player.json")
    with open(player_path, encoding="utf-8") as f:
        player = json.load(f)
    names = []
    for kind in ("Head", "Body"):
        drawn = [parts(m) for m in models(player, kind)]
        if len(drawn) != 20:
            raise SystemExit(f"Player.json: expected 20 {kind} models, found {len(drawn)}")
        every = [p for d in drawn for p in d]
        frame = bounds(every)
        for i, d in enumerate(drawn):
            names.append(svgkit.write(f"Skins/{kind}/{kind}{i + 1:02d}", draw(d, frame, False)))
            names.append(svgkit.write(f"Skins/{kind}Locked/{kind}{i + 1:02d}", draw(d, frame, True)))
    return names


if __name__ == "__main__":
    # An optional argument draws the cards from another copy of the character's template.
    print(len(main(sys.argv[1] if len(sys.argv) > 1 else None)), "skin cards written")

#!/usr/bin/env python3
"""Builds the looks of the soldier, the enemies, the lifts, the coin, the bullets and the
zones' cover props.

Run by hand from the repository root (python3 tools/models/make_models.py); the templates it
rewrites are committed. Only the drawn parts (child objects with a Material, a MeshPart shape and
a scale) are made here: every other object, component and field of a template is kept as it is,
so the names the game looks up and the particle systems stay untouched.

Sizes are in metres, y up, the model facing +z. The high camera sees the top and the back of a
figure most, so headgear, shoulders and backpacks carry most of the difference between skins.
"""
import copy
import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
PREFABS = os.path.join(ROOT, "content", "prefabs")


# ---------------------------------------------------------------------------------------------
# Parts

def rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255.0, 3) for i in (0, 2, 4)]


def part(name, shape, pos, scale, colour, rot=None, flash=True, alpha=1):
    """A drawn part: one object with a Material (hit flash float when flash) and a shape."""
    obj = {"name": name, "position": list(pos)}
    if rot is not None:
        obj["rotation"] = list(rot)
    obj["scale"] = list(scale)
    material = {"type": "Material", "color": rgb(colour) + [alpha]}
    if flash:
        material["floatNames"] = ["_GitHitSW"]
        material["floatValues"] = [0]
    components = [material]
    if shape != "box":
        components.append({"type": "MeshPart", "shape": shape})
    obj["components"] = components
    return obj


def P(label, shape, pos, scale, colour, rot=None):
    return part(shape.capitalize() + "_" + label, shape, pos, scale, colour, rot)


def set_look(obj, shape, scale, colour, position=None, rot=None, flash=True):
    """Gives an existing object (whose name the game knows) a drawn look, keeping its other
    components and fields."""
    if position is not None:
        obj["position"] = list(position)
    if rot is not None:
        obj["rotation"] = list(rot)
    obj["scale"] = list(scale)
    kept = [c for c in obj.get("components", []) if c["type"] not in ("Material", "MeshPart")]
    material = {"type": "Material", "color": rgb(colour) + [1]}
    if flash:
        material["floatNames"] = ["_GitHitSW"]
        material["floatValues"] = [0]
    looks = [material] + ([{"type": "MeshPart", "shape": shape}] if shape != "box" else [])
    obj["components"] = looks + kept
    reorder(obj)


KEY_ORDER = ["name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"]


def reorder(obj):
    items = sorted(obj.items(), key=lambda kv: KEY_ORDER.index(kv[0]) if kv[0] in KEY_ORDER else 99)
    obj.clear()
    obj.update(items)


def child(obj, name):
    for c in obj.get("children", []):
        if c.get("name") == name:
            return c
    raise KeyError("%s has no child %s" % (obj.get("name"), name))


def find(obj, path):
    for name in path.split("/"):
        obj = child(obj, name)
    return obj


def load(rel):
    with open(os.path.join(PREFABS, rel)) as f:
        return json.load(f)


def save(rel, data):
    with open(os.path.join(PREFABS, rel), "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


# ---------------------------------------------------------------------------------------------
# The soldier. Base colours: blue-teal jacket, dark trousers. Nothing red.

TEAL = "#2a9d9f"
SKINS = ["#edc29e", "#c8906a", "#8c6144", "#f6d9bd", "#b07a55"]

# Shoulder (y 1.36, z -0.02) to hand (y 1.05, z 0.25): the arms reach forward to the gun.
ARM_ROT = [-41, 0, 0]


def soldier_body(torso, sleeves, legs, torso_shape="box", torso_scale=(0.42, 0.6, 0.26), extras=()):
    parts = [
        P("Torso", torso_shape, (0, 1.12, 0), torso_scale, torso),
        P("ArmL", "box", (-0.29, 1.2, 0.115), (0.12, 0.44, 0.12), sleeves, ARM_ROT),
        P("ArmR", "box", (0.29, 1.2, 0.115), (0.12, 0.44, 0.12), sleeves, ARM_ROT),
        P("LegL", "cylinder", (-0.11, 0.43, 0), (0.15, 0.86, 0.15), legs),
        P("LegR", "cylinder", (0.11, 0.43, 0), (0.15, 0.86, 0.15), legs),
    ]
    return parts + list(extras)


def belt(colour, y=0.86):
    return P("Belt", "box", (0, y, 0), (0.45, 0.08, 0.29), colour)


def backpack(colour, size=(0.32, 0.38, 0.16), y=1.15):
    return P("Pack", "box", (0, y, -0.2), size, colour)


def pads(colour, shape="sphere", size=(0.18, 0.12, 0.18)):
    return [P("PadL", shape, (-0.3, 1.38, 0), size, colour), P("PadR", shape, (0.3, 1.38, 0), size, colour)]


BODIES = [
    # 01 the base: teal jacket, navy trousers, a plain belt
    soldier_body(TEAL, TEAL, "#2b3a55", extras=[belt("#1d2227")]),
    # 02 olive field vest with a tan pack
    soldier_body("#6b7d3a", "#6b7d3a", "#8a7f5a", extras=[
        P("Vest", "box", (0, 1.16, 0), (0.46, 0.42, 0.3), "#4e5a2a"), backpack("#a08c5b")]),
    # 03 navy with steel chest plate and round shoulder guards
    soldier_body("#264a7a", "#264a7a", "#555c66", extras=[
        P("Plate", "box", (0, 1.18, 0.14), (0.32, 0.32, 0.05), "#9fb3c8")] + pads("#9fb3c8")),
    # 04 desert: big pack with a rolled mat across its top
    soldier_body("#c9b27c", "#c9b27c", "#7a6a4a", extras=[
        backpack("#8a7448", (0.36, 0.46, 0.2), 1.12),
        P("Bedroll", "cylinder", (0, 1.42, -0.21), (0.14, 0.42, 0.14), "#5a7a4a", [0, 0, 90])]),
    # 05 urban grey with flat shoulder plates and a black belt
    soldier_body("#7d8590", "#7d8590", "#3a3f47", "cylinder", (0.44, 0.6, 0.28), extras=[
        belt("#15171a")] + pads("#3a3f47", "box", (0.2, 0.06, 0.2))),
    # 06 arctic white with a high collar and a pale pack
    soldier_body("#e8eef2", "#e8eef2", "#b8c2cc", extras=[
        P("Collar", "cylinder", (0, 1.44, 0), (0.36, 0.1, 0.3), "#8fa3b8"), backpack("#c8d6e2")]),
    # 07 purple with a gold sash across the chest
    soldier_body("#6a4c9c", "#6a4c9c", "#2d2540", extras=[
        P("Sash", "box", (0, 1.12, 0.14), (0.08, 0.7, 0.02), "#d8b040", [0, 0, 35]),
        P("SashBack", "box", (0, 1.12, -0.14), (0.08, 0.7, 0.02), "#d8b040", [0, 0, -35])]),
    # 08 forest green, round torso under a camouflage vest
    soldier_body("#3f7a4a", "#3f7a4a", "#4a5a38", "cylinder", (0.42, 0.6, 0.28), extras=[
        P("Vest", "box", (0, 1.18, 0), (0.44, 0.36, 0.32), "#6b6238")]),
    # 09 black ops: dark plate carrier and an olive belt
    soldier_body("#25282e", "#25282e", "#2c2f36", extras=[
        P("Plate", "box", (0, 1.16, 0), (0.46, 0.4, 0.32), "#4a5058"), belt("#5a6240")]),
    # 10 medic: white tunic, teal sleeves, a white pack with a green cross
    soldier_body("#f0f4f4", TEAL, "#1f6e70", extras=[
        backpack("#f7f7f2"),
        P("CrossH", "box", (0, 1.17, -0.285), (0.2, 0.06, 0.02), "#2fb85a"),
        P("CrossV", "box", (0, 1.17, -0.285), (0.06, 0.2, 0.02), "#2fb85a")]),
    # 11 amber work suit with reflective bands
    soldier_body("#e8b030", "#e8b030", "#2b3a55", "cylinder", (0.44, 0.6, 0.3), extras=[
        P("BandTop", "cylinder", (0, 1.28, 0), (0.48, 0.05, 0.34), "#e6eef0"),
        P("BandLow", "cylinder", (0, 0.98, 0), (0.48, 0.05, 0.34), "#e6eef0")]),
    # 12 heavy blue: square shoulder armour and a chest plate
    soldier_body("#3060c0", "#3060c0", "#283040", extras=[
        P("Plate", "box", (0, 1.18, 0.14), (0.34, 0.3, 0.06), "#8090a8")] +
        pads("#8090a8", "box", (0.22, 0.14, 0.26))),
    # 13 khaki with a brown bandolier and belt
    soldier_body("#a89a6a", "#a89a6a", "#5a5040", extras=[
        P("Bandolier", "box", (0, 1.14, 0.14), (0.09, 0.72, 0.03), "#6a4a2a", [0, 0, -38]),
        belt("#6a4a2a")]),
    # 14 pilot: navy flight suit with a yellow life vest
    soldier_body("#1e3050", "#1e3050", "#1e3050", "cylinder", (0.4, 0.6, 0.26), extras=[
        P("LifeVest", "box", (0, 1.24, 0), (0.44, 0.3, 0.3), "#f0d040")]),
    # 15 moss: round bulky torso and a shaggy sack on the back
    soldier_body("#5c7a3a", "#5c7a3a", "#3c4a2a", "sphere", (0.48, 0.64, 0.34), extras=[
        P("Sack", "sphere", (0, 1.2, -0.24), (0.36, 0.42, 0.26), "#4a6030")]),
    # 16 steel blue with twin tanks on the back
    soldier_body("#4a6a8a", "#4a6a8a", "#2a3442", extras=[
        P("TankL", "cylinder", (-0.09, 1.16, -0.21), (0.15, 0.5, 0.15), "#c0c8d0"),
        P("TankR", "cylinder", (0.09, 1.16, -0.21), (0.15, 0.5, 0.15), "#c0c8d0")]),
    # 17 light blue long coat reaching over the thighs
    soldier_body("#7ab0e0", "#7ab0e0", "#27324a", "box", (0.46, 0.86, 0.3), extras=[
        P("CoatBelt", "box", (0, 1.0, 0), (0.48, 0.06, 0.32), "#27324a")]),
    # 18 lime tank top, bare arms, silver tags
    soldier_body("#8cc040", SKINS[0], "#4a5a38", extras=[
        P("Tags", "box", (0, 1.3, 0.145), (0.06, 0.08, 0.02), "#d8dde2")]),
    # 19 charcoal riot armour: broad torso, one big shoulder guard
    soldier_body("#2f4f4f", "#2f4f4f", "#1c1e22", "box", (0.5, 0.62, 0.34), extras=[
        P("GuardL", "box", (-0.32, 1.4, 0), (0.26, 0.16, 0.34), "#c0c8d0"),
        belt("#c0c8d0", 0.84)]),
    # 20 commander: dark teal with gold epaulettes and a navy cape
    soldier_body("#1f8a8a", "#1f8a8a", "#20304a", extras=[
        P("Cape", "box", (0, 0.98, -0.17), (0.44, 0.84, 0.04), "#20304a")] +
        pads("#e0b030", "box", (0.16, 0.04, 0.16))),
]

FACE = (0, 1.62, 0)
FACE_SIZE = (0.32, 0.34, 0.32)


def head(skin, extras, face_shape="sphere"):
    return [P("Face", face_shape, FACE, FACE_SIZE, skin)] + list(extras)


def dome(colour, y=1.74, size=(0.38, 0.26, 0.38)):
    return P("Helmet", "sphere", (0, y, -0.01), size, colour)


HEADS = [
    # 01 the base: teal combat helmet with a dark visor strip
    head(SKINS[0], [dome(TEAL), P("Visor", "box", (0, 1.66, 0.15), (0.28, 0.07, 0.05), "#1a2a33")]),
    # 02 olive cap with a brim
    head(SKINS[1], [P("Cap", "cylinder", (0, 1.77, 0), (0.34, 0.1, 0.34), "#6b7d3a"),
                    P("Brim", "box", (0, 1.74, 0.19), (0.3, 0.03, 0.16), "#4e5a2a")]),
    # 03 navy beret tipped to the right, a gold badge
    head(SKINS[2], [P("Beret", "sphere", (0.04, 1.79, -0.02), (0.38, 0.1, 0.36), "#264a7a", [0, 0, -12]),
                    P("Badge", "box", (-0.09, 1.8, 0.15), (0.06, 0.06, 0.02), "#e0b030")]),
    # 04 white helmet with a wide cyan visor
    head(SKINS[3], [dome("#e8eef2", 1.72, (0.4, 0.32, 0.4)),
                    P("Visor", "box", (0, 1.63, 0.14), (0.32, 0.14, 0.08), "#40d0e0")]),
    # 05 blond spiky hair, no hat
    head(SKINS[0], [P("Hair", "box", (0, 1.77, -0.01), (0.34, 0.12, 0.34), "#e8c860"),
                    P("Spike", "box", (0, 1.86, 0.02), (0.1, 0.12, 0.24), "#e8c860", [20, 0, 0])]),
    # 06 grey-green hood around the face with a tail down the back
    head(SKINS[4], [P("Hood", "sphere", (0, 1.66, -0.04), (0.42, 0.44, 0.42), "#5a6a5a"),
                    P("HoodTail", "box", (0, 1.46, -0.2), (0.26, 0.22, 0.06), "#5a6a5a")]),
    # 07 short dark hair and a headset across both ears
    head(SKINS[1], [P("Hair", "box", (0, 1.76, -0.01), (0.33, 0.08, 0.33), "#2a2a2a"),
                    P("Cups", "cylinder", (0, 1.64, 0), (0.12, 0.4, 0.12), "#404448", [0, 0, 90]),
                    P("Band", "box", (0, 1.81, 0), (0.38, 0.04, 0.06), "#404448")]),
    # 08 sand bush hat with a wide brim
    head(SKINS[2], [P("HatBrim", "cylinder", (0, 1.76, 0), (0.62, 0.03, 0.62), "#c9a86a"),
                    P("HatCrown", "cylinder", (0, 1.83, 0), (0.3, 0.14, 0.3), "#b08e52")]),
    # 09 purple beanie with a yellow pompom
    head(SKINS[3], [P("Beanie", "sphere", (0, 1.75, 0), (0.36, 0.24, 0.36), "#7a4ab0"),
                    P("Pompom", "sphere", (0, 1.9, 0), (0.13, 0.13, 0.13), "#f0d040")]),
    # 10 green mohawk
    head(SKINS[4], [P("Mohawk", "box", (0, 1.84, -0.02), (0.07, 0.16, 0.36), "#40c060")]),
    # 11 olive helmet with amber goggles
    head(SKINS[0], [dome("#5a6a3a", 1.75, (0.4, 0.24, 0.4)),
                    P("GoggleL", "cylinder", (-0.08, 1.8, 0.16), (0.11, 0.05, 0.11), "#f0b030", [70, 0, 0]),
                    P("GoggleR", "cylinder", (0.08, 1.8, 0.16), (0.11, 0.05, 0.11), "#f0b030", [70, 0, 0])]),
    # 12 cyan bandana with its knot at the back
    head(SKINS[1], [P("Bandana", "cylinder", (0, 1.73, 0), (0.35, 0.1, 0.35), "#30b0d0"),
                    P("Knot", "box", (0, 1.7, -0.19), (0.07, 0.12, 0.08), "#30b0d0")]),
    # 13 square grey tactical helmet with an antenna
    head(SKINS[2], [P("Helmet", "box", (0, 1.76, 0), (0.38, 0.18, 0.38), "#7d8590"),
                    P("Antenna", "cylinder", (0.12, 1.95, -0.08), (0.03, 0.26, 0.03), "#15171a")]),
    # 14 white pilot helmet with a dark blue dome visor
    head(SKINS[3], [P("Helmet", "sphere", (0, 1.66, 0), (0.42, 0.42, 0.42), "#f4f6f8"),
                    P("Visor", "sphere", (0, 1.64, 0.1), (0.32, 0.18, 0.26), "#1f3a7a")]),
    # 15 gas mask with a side filter and dark hair
    head(SKINS[4], [P("Hair", "box", (0, 1.76, -0.01), (0.33, 0.08, 0.33), "#3a3228"),
                    P("Mask", "cylinder", (0, 1.57, 0.15), (0.18, 0.12, 0.18), "#505860", [90, 0, 0]),
                    P("Filter", "cylinder", (0.1, 1.54, 0.2), (0.1, 0.08, 0.1), "#6a7a4a", [90, 0, 0])]),
    # 16 chestnut hair with a ponytail
    head(SKINS[0], [P("Hair", "sphere", (0, 1.71, -0.02), (0.35, 0.24, 0.35), "#73502e"),
                    P("Ponytail", "box", (0, 1.58, -0.2), (0.08, 0.26, 0.08), "#73502e")]),
    # 17 yellow hard hat with a flat brim
    head(SKINS[1], [dome("#f0c020", 1.76, (0.36, 0.24, 0.36)),
                    P("HatBrim", "cylinder", (0, 1.74, 0.02), (0.46, 0.03, 0.46), "#f0c020")], "cylinder"),
    # 18 dark helmet with a night-vision tube and a green lens
    head(SKINS[2], [dome("#3a4030", 1.75, (0.4, 0.24, 0.4)),
                    P("Scope", "cylinder", (0, 1.72, 0.2), (0.1, 0.14, 0.1), "#202420", [90, 0, 0]),
                    P("Lens", "cylinder", (0, 1.72, 0.275), (0.08, 0.02, 0.08), "#60ff80", [90, 0, 0])]),
    # 19 navy helmet with a tall gold crest
    head(SKINS[3], [dome("#264a7a"),
                    P("Crest", "box", (0, 1.92, -0.02), (0.05, 0.18, 0.34), "#e0b030")]),
    # 20 big dark curls and a teal headband
    head(SKINS[2], [P("Curls", "sphere", (0, 1.74, -0.03), (0.48, 0.4, 0.48), "#2a1e16"),
                    P("Headband", "cylinder", (0, 1.7, 0.0), (0.36, 0.05, 0.36), TEAL)], "cylinder"),
]


# Guns, held at the right hand (the grip at the origin), the muzzle toward +z.
GUNS = {
    "PistolDefault": [
        P("Slide", "box", (0, 0.05, 0.1), (0.05, 0.06, 0.2), "#5a5f68"),
        P("Grip", "box", (0, -0.02, 0.02), (0.045, 0.1, 0.055), "#1d1f23", [-15, 0, 0]),
    ],
    "AssaultRifleDefault": [
        P("Receiver", "box", (0, 0.03, 0.18), (0.06, 0.09, 0.42), "#202226"),
        P("Barrel", "cylinder", (0, 0.04, 0.5), (0.03, 0.24, 0.03), "#3a3d42", [90, 0, 0]),
        P("Magazine", "box", (0, -0.07, 0.22), (0.04, 0.14, 0.07), "#a08c5b", [15, 0, 0]),
        P("Stock", "box", (0, 0.0, -0.08), (0.05, 0.09, 0.16), "#5a6a3a"),
    ],
    "SMGDefault": [
        P("Receiver", "box", (0, 0.03, 0.12), (0.07, 0.09, 0.26), "#3a4a5a"),
        P("Magazine", "box", (0, -0.1, 0.14), (0.035, 0.2, 0.045), "#1d1f23"),
        P("Barrel", "cylinder", (0, 0.04, 0.3), (0.04, 0.1, 0.04), "#1d1f23", [90, 0, 0]),
    ],
    "SniperRifleDefault": [
        P("Stock", "box", (0, 0, 0.12), (0.05, 0.08, 0.56), "#6e4a26"),
        P("Barrel", "cylinder", (0, 0.03, 0.66), (0.025, 0.52, 0.025), "#2a2c30", [90, 0, 0]),
        P("Scope", "cylinder", (0, 0.1, 0.2), (0.05, 0.24, 0.05), "#15171a", [90, 0, 0]),
        P("Lens", "cylinder", (0, 0.1, 0.325), (0.045, 0.01, 0.045), "#40d0e0", [90, 0, 0]),
    ],
    "HuntingRifleDefault": [
        P("Stock", "box", (0, -0.01, 0.1), (0.06, 0.1, 0.42), "#b07a3a"),
        P("BarrelL", "cylinder", (-0.017, 0.04, 0.44), (0.03, 0.3, 0.03), "#6a6e74", [90, 0, 0]),
        P("BarrelR", "cylinder", (0.017, 0.04, 0.44), (0.03, 0.3, 0.03), "#6a6e74", [90, 0, 0]),
    ],
    "GrenadeDefault": [
        P("Tube", "cylinder", (0, 0.05, 0.22), (0.13, 0.34, 0.13), "#4a6a3a", [90, 0, 0]),
        P("Drum", "cylinder", (0, -0.02, 0.1), (0.16, 0.1, 0.16), "#2a3a22", [0, 0, 90]),
        P("Grip", "box", (0, -0.06, 0.0), (0.04, 0.1, 0.05), "#1d1f23"),
    ],
    "MiniGunDefault": [
        P("Body", "box", (0, 0.03, 0.08), (0.16, 0.16, 0.28), "#2a2c30"),
        P("Barrels", "cylinder", (0, 0.03, 0.42), (0.14, 0.42, 0.14), "#6a6e74", [90, 0, 0]),
        P("Ammo", "box", (-0.12, -0.02, 0.06), (0.1, 0.14, 0.16), "#d8b040"),
    ],
}
# The soldier's hand holds the first six; the mini gun is carried by enemies only.
PLAYER_GUNS = ["PistolDefault", "AssaultRifleDefault", "SMGDefault", "SniperRifleDefault",
               "HuntingRifleDefault", "GrenadeDefault"]


def build_player():
    data = load("Player.json")
    model = child(data, "Model")
    others = [c for c in model["children"] if not (c["name"].startswith("Head") or c["name"].startswith("Body"))]
    heads = [{"name": "Head%02d" % (i + 1), "active": False, "children": parts} for i, parts in enumerate(HEADS)]
    bodies = [{"name": "Body%02d" % (i + 1), "active": False, "children": parts} for i, parts in enumerate(BODIES)]
    model["children"] = heads + bodies + others

    hand = child(model, "RightHand")
    old = {c["name"]: c for c in hand.get("children", [])}
    guns = []
    for name in PLAYER_GUNS:
        gun = old.get(name, {"name": name, "active": False})
        gun["children"] = GUNS[name]
        reorder(gun)
        guns.append(gun)
    guns += [c for c in hand.get("children", []) if c["name"] not in PLAYER_GUNS]
    hand["children"] = guns
    save("Player.json", data)


def build_preview():
    """The figure the skins screen turns: children 0..19 are the bodies by body index, 20..39 the
    heads by head index, each the soldier's own parts, so one body and one head shown together
    make the whole soldier. It lives outside the level on the UI layer, which the main camera
    never draws, and has no colliders; every child starts hidden."""
    bodies = [{"name": "Body%d" % i, "active": False, "children": copy.deepcopy(parts)} for i, parts in enumerate(BODIES)]
    heads = [{"name": "Head%d" % i, "active": False, "children": copy.deepcopy(parts)} for i, parts in enumerate(HEADS)]
    save("UI/UIShowModel.json", {"name": "UIShowModel", "layer": 5, "position": [0, -200, 0],
                                 "children": bodies + heads + [preview_guns()]})


# The longest gun shown in the preview, in metres.
PREVIEW_GUN_LENGTH = 1.7


def gun_span(parts):
    """The gun's extent along its muzzle axis (z): a part turned a quarter about x lies along z
    with its height."""
    lo, hi = float("inf"), float("-inf")
    for p in parts:
        z = p["position"][2]
        turned = abs(p.get("rotation", [0, 0, 0])[0]) == 90
        half = (p["scale"][1] if turned else p["scale"][2]) / 2
        lo, hi = min(lo, z - half), max(hi, z + half)
    return lo, hi


def preview_guns():
    """Child 40 of the preview, "Weapons": the soldier's six gun models, part for part, named by
    their gun kind and all hidden. A long rifle held at the soldier's hand would leave the
    skins screen's frame as the figure turns, so the guns stand on their own: the holder at the
    frame's aim height with the muzzles to the right, each gun centred on it and enlarged so the
    longest fills the frame and the pistol still reads (a short gun less than in proportion)."""
    spans = {name: gun_span(GUNS[name]) for name in PLAYER_GUNS}
    longest = max(hi - lo for lo, hi in spans.values())
    guns = []
    for name in PLAYER_GUNS:
        lo, hi = spans[name]
        scale = round(PREVIEW_GUN_LENGTH / longest * (longest / (hi - lo)) ** 0.5, 3)
        guns.append({"name": name, "active": False, "position": [0, 0, round(-(lo + hi) / 2 * scale, 3)],
                     "scale": [scale, scale, scale], "children": copy.deepcopy(GUNS[name])})
    return {"name": "Weapons", "position": [0, 0.95, 0], "rotation": [0, -90, 0], "children": guns}


# ---------------------------------------------------------------------------------------------
# Enemies: red-orange base so they read as foes; each kind has its own outline.

ENEMY_LEGS = "#3a2a2a"
ENEMY_SKIN = "#e0a27a"


class Kind:
    def __init__(self, torso, torso_shape="box", torso_scale=(0.52, 0.62, 0.32), arms=None, legs=ENEMY_LEGS,
                 leg_scale=(0.17, 0.78, 0.17), head_colour=ENEMY_SKIN, head_shape="sphere",
                 head_scale=(0.38, 0.4, 0.38), body_extras=(), head_extras=(), guns=None, gun_scale=1.2):
        self.torso, self.torso_shape, self.torso_scale = torso, torso_shape, torso_scale
        self.arms = arms or torso
        self.legs, self.leg_scale = legs, leg_scale
        self.head_colour, self.head_shape, self.head_scale = head_colour, head_shape, head_scale
        self.body_extras, self.head_extras = list(body_extras), list(head_extras)
        self.guns = guns or {}
        self.gun_scale = gun_scale


def enemy_gun(name, kind):
    """Parts of a gun model inside the enemy's gun holder. The mini gun keeps its "Barrel"
    child: its clip spins it."""
    parts = kind.guns.get(name)
    if parts is not None:
        return parts
    if name == "MiniGunDefault":
        body, ammo = GUNS[name][0], GUNS[name][2]
        barrels = [P("Barrels", "cylinder", (0, 0, 0), (0.16, 0.44, 0.16), "#6a6e74", [90, 0, 0])]
        return [body, ammo, {"name": "Barrel", "position": [0, 0.03, 0.42], "children": barrels}]
    # a part fewer than the soldier's: an enemy is drawn small, and thirty of them may be about
    return [p for p in GUNS[name] if p["name"] not in ENEMY_GUN_SPARES]


ENEMY_GUN_SPARES = {"Box_Stock", "Cylinder_Lens", "Box_Grip"}


def build_enemy(file_name, kind):
    rel = os.path.join("Enemies", file_name)
    data = load(rel)
    model = child(data, "Model")
    body = child(model, "Body")
    torso = child(body, "Torso")
    torso_height = kind.torso_scale[1]
    legs_top = kind.leg_scale[1]
    set_look(torso, kind.torso_shape, kind.torso_scale, kind.torso, (0, legs_top + torso_height / 2 - 0.04, 0))
    shoulder_y = legs_top + torso_height - 0.12
    arm_x = kind.torso_scale[0] / 2 + 0.07
    half_leg = kind.leg_scale[0] / 2 + 0.02
    body["children"] = [torso] + [
        P("ArmL", "box", (-arm_x, shoulder_y, 0.12), (0.14, 0.38, 0.14), kind.arms, [-70, 0, 0]),
        P("ArmR", "box", (arm_x, shoulder_y, 0.12), (0.14, 0.38, 0.14), kind.arms, [-70, 0, 0]),
        P("LegL", "cylinder", (-half_leg, legs_top / 2, 0), kind.leg_scale, kind.legs),
        P("LegR", "cylinder", (half_leg, legs_top / 2, 0), kind.leg_scale, kind.legs),
    ] + kind.body_extras

    head_obj = child(model, "Head")
    set_look(head_obj, kind.head_shape, kind.head_scale, kind.head_colour, (0, 1.6, 0))
    kept = [c for c in model["children"] if c["name"] in ("Body", "Head", "RightHand")]
    model["children"] = kept + kind.head_extras

    holder = child(data, "GunHolder")
    for gun in holder["children"]:
        if gun["name"] not in GUNS:
            continue  # the fire points
        gun["components"] = [c for c in gun.get("components", []) if c["type"] not in ("Material", "MeshPart")]
        if not gun["components"]:
            del gun["components"]
        gun["scale"] = [kind.gun_scale] * 3
        # Only the mini gun's "Barrel" is animated (it spins); the other guns need none.
        gun["children"] = enemy_gun(gun["name"], kind)
        reorder(gun)
    save(rel, data)


RED = "#e0502a"      # the foes' base
DARK_RED = "#8a2418"
GOLD = "#f0c030"


def build_enemies():
    kinds = {
        # pistol: slim, a dark red cap
        "Pistol.json": Kind(RED, head_extras=[
            P("Cap", "cylinder", (0, 1.77, 0), (0.36, 0.1, 0.36), DARK_RED),
            P("Brim", "box", (0, 1.74, 0.2), (0.3, 0.03, 0.16), DARK_RED)]),
        # sub-machine gun: black balaclava, a chest rig
        "SMG.json": Kind("#e8602c", head_colour="#25282e", body_extras=[
            P("Rig", "box", (0, 1.1, 0.16), (0.4, 0.2, 0.06), "#4a2018")], head_extras=[
            P("EyeSlit", "box", (0, 1.63, 0.18), (0.24, 0.06, 0.04), ENEMY_SKIN)]),
        # assault rifle: dark red helmet and a vest
        "AssaultRifle.json": Kind(RED, body_extras=[
            P("Vest", "box", (0, 1.1, 0), (0.56, 0.4, 0.36), "#5a1e14")], head_extras=[
            P("Helmet", "sphere", (0, 1.72, -0.01), (0.44, 0.3, 0.44), DARK_RED)]),
        # sniper: a hood and a long scoped rifle
        "Sniper.json": Kind("#c84a2c", torso_scale=(0.46, 0.62, 0.3), head_extras=[
            P("Hood", "sphere", (0, 1.64, -0.05), (0.46, 0.48, 0.46), "#6a2a1c"),
            P("Cloak", "box", (0, 1.05, -0.2), (0.5, 0.7, 0.05), "#6a2a1c")]),
        # hunting rifle: wide brown hat
        "HuntingRifle.json": Kind("#d8582e", head_extras=[
            P("HatBrim", "cylinder", (0, 1.78, 0), (0.66, 0.03, 0.66), "#5a3a22"),
            P("HatCrown", "cylinder", (0, 1.85, 0), (0.32, 0.14, 0.32), "#5a3a22")]),
        # grenadier: a belt of grenades and a satchel
        "Grenadier.json": Kind(RED, body_extras=[
            P("GrenadeBelt", "cylinder", (0, 0.84, 0), (0.58, 0.08, 0.38), "#3a2a1a"),
            P("GrenadeL", "sphere", (-0.16, 0.84, 0.19), (0.12, 0.14, 0.12), "#34402a"),
            P("GrenadeR", "sphere", (0.16, 0.84, 0.19), (0.12, 0.14, 0.12), "#34402a"),
            P("Satchel", "box", (-0.33, 0.92, -0.05), (0.12, 0.26, 0.3), "#6a4a2a")], head_colour=DARK_RED),
        # mini gun: bulky, big shoulder armour, a square helmet
        "MiniGun.json": Kind("#c83a24", torso_scale=(0.66, 0.66, 0.4), leg_scale=(0.2, 0.76, 0.2),
                             head_colour="#3a3d44", head_shape="box", head_scale=(0.38, 0.36, 0.38),
                             body_extras=[
                                 P("PadL", "box", (-0.38, 1.38, 0), (0.26, 0.14, 0.3), "#3a3d44"),
                                 P("PadR", "box", (0.38, 1.38, 0), (0.26, 0.14, 0.3), "#3a3d44")],
                             head_extras=[P("Visor", "box", (0, 1.62, 0.19), (0.3, 0.08, 0.04), "#ffb020")],
                             gun_scale=1.5),
        # boss: bigger (the template is scaled), dark red with a gold crown and belt
        "Boss.json": Kind("#b82a1c", torso_scale=(0.6, 0.64, 0.36), head_colour="#5a1410", head_extras=[
            P("Crown", "cylinder", (0, 1.84, 0), (0.32, 0.12, 0.32), GOLD)], body_extras=[
            P("Belt", "box", (0, 0.86, 0), (0.62, 0.1, 0.38), GOLD),
            P("Epaulettes", "box", (0, 1.38, 0), (0.8, 0.06, 0.26), GOLD)]),
    }
    # melee: stocky, no gun; a baton swung with the body; bandana
    kinds["Melee.json"] = Kind("#d04a26", torso_scale=(0.6, 0.6, 0.38), leg_scale=(0.2, 0.74, 0.2),
                               body_extras=[
                                   P("Baton", "cylinder", (0.36, 1.3, 0.42), (0.07, 0.7, 0.07), "#2a2c30", [60, 0, 0]),
                                   P("BatonTip", "cylinder", (0.36, 1.6, 0.6), (0.09, 0.08, 0.09), "#d8dde2", [60, 0, 0])],
                               head_extras=[
                                   P("Bandana", "cylinder", (0, 1.72, 0), (0.4, 0.1, 0.4), "#2a2c30")],
                               guns={"PistolDefault": []})
    for file_name, kind in kinds.items():
        build_enemy(file_name, kind)


# ---------------------------------------------------------------------------------------------
# Lifts: steel grey cabins with yellow-black hazard stripes. The doors slide on x (the clips
# move "Cabin/Door_L" and "Cabin/Door_R"), the lamp is tinted by the clips.

STEEL = "#8c939c"
STEEL_LIGHT = "#b4bac2"
HAZARD = "#f2c81e"
BLACK = "#1c1c1e"


def stripes(label, centre, length, along, height, count, lift_y=0.0):
    """Black diagonal bars over a yellow band: along 'x' (a beam) or on the floor."""
    parts = []
    step = length / count
    for i in range(count):
        offset = -length / 2 + step * (i + 0.5)
        if along == "beam":
            pos = (centre[0] + offset, centre[1], centre[2])
            parts.append(part("Box_%s%d" % (label, i + 1), "box", pos, (0.16, height, 0.04), BLACK, [0, 0, 40],
                              flash=False))
        else:
            pos = (centre[0] + offset, centre[1] + lift_y, centre[2])
            parts.append(part("Box_%s%d" % (label, i + 1), "box", pos, (0.16, 0.02, height), BLACK, [0, 40, 0],
                              flash=False))
    return parts


def lift_shell(front_z):
    """The cabin's visible shell; the walls cover the wall colliders, the front is open between
    two jambs where the doors run."""
    back_z = -front_z * 1.05
    out = 1 if front_z > 0 else -1
    shell = [
        part("Box_ShellBack", "box", (0, 1.5, back_z), (4.44, 3.02, 0.24), STEEL, flash=False),
        part("Box_ShellL", "box", (-2.1, 1.5, 0), (0.24, 3.02, 4.44), STEEL, flash=False),
        part("Box_ShellR", "box", (2.1, 1.5, 0), (0.24, 3.02, 4.44), STEEL, flash=False),
        part("Box_CapBack", "box", (0, 3.03, back_z), (4.46, 0.06, 0.26), HAZARD, flash=False),
        part("Box_CapL", "box", (-2.1, 3.03, 0), (0.26, 0.06, 4.46), HAZARD, flash=False),
        part("Box_CapR", "box", (2.1, 3.03, 0), (0.26, 0.06, 4.46), HAZARD, flash=False),
        # out past the doors' faces, so open doors slide in behind them
        part("Box_JambL", "box", (-1.62, 1.5, front_z + 0.16 * out), (1.16, 3.02, 0.22), STEEL, flash=False),
        part("Box_JambR", "box", (1.62, 1.5, front_z + 0.16 * out), (1.16, 3.02, 0.22), STEEL, flash=False),
        part("Box_Header", "box", (0, 3.2, front_z + 0.14 * out), (4.44, 0.4, 0.2), HAZARD, flash=False),
        part("Box_Sill", "box", (0, 0.01, front_z - 0.3 * out), (2.0, 0.02, 0.36), HAZARD, flash=False),
    ]
    # on the header's face toward -z, the face the camera sees
    shell += stripes("HeaderStripe", (0, 3.2, front_z + 0.14 * out - 0.11), 4.2, "beam", 0.42, 8)
    shell += stripes("SillStripe", (0, 0.01, front_z - 0.3 * out), 2.0, "floor", 0.4, 4, 0.01)
    # The walls are on the Wall layer (10), so they fade while they hide the soldier inside.
    for p in shell:
        if not p["name"].startswith("Box_Sill"):
            p["layer"] = 10
            reorder(p)
    return shell


def door(obj, hazard_x):
    """A door panel with a window and a hazard edge where the two doors meet. The panel is as
    thick as the end lift's door collider, which would hide a thinner one."""
    obj.pop("scale", None)
    obj["children"] = [
        part("Box_Panel", "box", (0, 0, 0), (0.98, 2.98, 0.46), STEEL_LIGHT, flash=False),
        part("Box_Window", "box", (0, 0.55, 0), (0.5, 0.7, 0.48), "#3a5a7a", flash=False),
        part("Box_Edge", "box", (hazard_x, 0, 0), (0.12, 2.98, 0.48), HAZARD, flash=False),
    ]
    for p in obj["children"]:  # on the Wall layer, as the shell: it fades while it hides the soldier
        p["layer"] = 10
        reorder(p)
    reorder(obj)


def build_lift(rel, root_child, front_z, arrow=False):
    data = load(rel)
    lift = child(data, root_child)
    cabin = child(lift, "Cabin")
    keep = [c for c in cabin["children"] if c["name"] in ("Door_L", "Door_R", "Lamp", "Point_Player")]
    for c in keep:
        if c["name"] == "Door_L":
            door(c, 0.43)
        elif c["name"] == "Door_R":
            door(c, -0.43)
        elif c["name"] == "Lamp":
            # Pale, so the clips' tint (red closed, green open) is the colour seen; on the header
            # over a jamb, where it never hides the soldier standing under the cabin's middle.
            set_look(c, "sphere", (0.34, 0.34, 0.34), "#fff0c0",
                     position=(1.62, 3.58, front_z + (0.16 if front_z > 0 else -0.16)), flash=False)
    cabin["children"] = lift_shell(front_z) + keep
    if arrow:
        green = "#30f060"
        a = child(lift, "Arrow")
        a["children"] = [
            part("Box_Shaft", "box", (0, -0.25, 0), (0.26, 0.6, 0.12), green, flash=False),
            part("Box_HeadL", "box", (-0.16, 0.12, 0), (0.18, 0.5, 0.12), green, [0, 0, -45], flash=False),
            part("Box_HeadR", "box", (0.16, 0.12, 0), (0.18, 0.5, 0.12), green, [0, 0, 45], flash=False),
        ]
        reorder(a)
    save(rel, data)


# ---------------------------------------------------------------------------------------------
# Coin and bullets

def build_coin():
    data = load("Props/Coin.json")
    drawn = [
        part("Cylinder_Coin", "cylinder", (0, 0.35, 0), (0.5, 0.08, 0.5), "#f2c230", [90, 0, 0], flash=False),
        part("Cylinder_Rim", "cylinder", (0, 0.35, 0), (0.36, 0.1, 0.36), "#d89a18", [90, 0, 0], flash=False),
        part("Box_Sparkle", "box", (0.16, 0.55, 0.06), (0.08, 0.08, 0.04), "#ffffff", [0, 0, 45], flash=False),
    ]
    # the sparkle's particles (and anything else that is not a drawn part) stay
    names = {p["name"] for p in drawn}
    data["children"] = drawn + [c for c in data.get("children", []) if c["name"] not in names]
    reorder(data)
    save("Props/Coin.json", data)


PLAYER_YELLOW = "#ffd23c"
ENEMY_PINK = "#ff3c78"


def build_bullets():
    looks = {
        # shared by both sides: the player's colour (see the report for the enemies' shots)
        "AssaultRiflebulletFire.json": (PLAYER_YELLOW, 0.2),
        "SniperRiflebullet.json": (PLAYER_YELLOW, 0.24),
        "HuntingRiflebullet.json": (PLAYER_YELLOW, 0.22),
        # enemies only
        "MiniGunbullet.json": (ENEMY_PINK, 0.2),
    }
    for name, (colour, size) in looks.items():
        rel = os.path.join("Bullets", name)
        data = load(rel)
        drawn = part("Sphere_Slug", "sphere", (0, 0, 0), (size, size, size), colour, flash=False)
        data["children"] = [drawn] + [c for c in data["children"] if c["name"] != "Sphere_Slug"]
        save(rel, data)
    for name, light in (("Grenade.json", "#ffd23c"), ("EnemyGrenade.json", ENEMY_PINK)):
        rel = os.path.join("Bullets", name)
        data = load(rel)
        shell = part("Sphere_Shell", "sphere", (0, 0, 0), (0.36, 0.4, 0.36), "#2a3024", flash=False)
        band = part("Cylinder_Band", "cylinder", (0, 0.0, 0), (0.38, 0.08, 0.38), "#4a5240", flash=False)
        # the light pulses with the looping pulse clip
        blink = part("Sphere_Light", "sphere", (0, 0.2, 0), (0.12, 0.12, 0.12), light, flash=False)
        blink["components"].append({"type": "Animator", "controller": "Enemies/Face"})
        drawn = [shell, band, blink]
        names = {p["name"] for p in drawn}
        data["children"] = drawn + [c for c in data["children"] if c["name"] not in names]
        save(rel, data)


# ---------------------------------------------------------------------------------------------
# The zones' cover props: one cell of cover each, standing on the cell's centre (the origin) and
# filling it, as high as the cover box it stands for (tall 1.8: hides the soldier; low 0.9:
# stops his shots, not an enemy's eyes). A run of cover is a row of them, along x (the level
# builder turns them for a run along z). The harbour keeps the plain cover boxes.

TALL = 1.8
LOW = 0.9


def prop(name, parts):
    return {"name": name, "children": parts}


def zone_props():
    def Q(label, shape, pos, scale, colour, rot=None):
        return part(shape.capitalize() + "_" + label, shape, pos, scale, colour, rot, flash=False)

    sand, sand_dark, stone, stone_light = "#c8ad78", "#b09460", "#b7a98a", "#cbbd9c"
    wood, wood_dark, log, log_light, snow = "#7a5634", "#4e3520", "#6b4a2e", "#7d5836", "#f4f8fc"
    kiosk, kiosk_roof, lit, concrete, concrete_light = "#4a4778", "#8c88c0", "#ffc83d", "#a4a6b4", "#c0c2cc"
    return {
        # Desert base: two stacked sandstone blocks, the upper one set in, so a run reads as
        # masonry; sandbags two to a row in two rows, light and dark in turn, so a run reads as
        # a wall of bags.
        "Desert/StoneBlock": prop("StoneBlock", [
            Q("Lower", "box", (0, 0.45, 0), (1.0, 0.9, 1.0), stone),
            Q("Upper", "box", (0, 1.35, 0), (0.94, 0.9, 0.94), stone_light),
        ]),
        "Desert/Sandbags": prop("Sandbags", [
            Q("BottomL", "sphere", (-0.25, 0.23, 0), (0.58, 0.46, 0.98), sand),
            Q("BottomR", "sphere", (0.25, 0.23, 0), (0.58, 0.46, 0.98), sand_dark),
            Q("TopL", "sphere", (-0.25, 0.67, 0), (0.58, 0.46, 0.86), sand_dark),
            Q("TopR", "sphere", (0.25, 0.67, 0), (0.58, 0.46, 0.86), sand),
        ]),
        # Snow outpost: a strapped wooden supply crate under a cap of snow; a barricade of logs,
        # two below and one on top with snow along it.
        "Snow/SupplyCrate": prop("SupplyCrate", [
            Q("Crate", "box", (0, 0.84, 0), (0.96, 1.68, 0.96), wood),
            Q("Strap", "box", (0, 0.84, 0), (0.98, 0.14, 0.98), wood_dark),
            Q("Snow", "box", (0, 1.74, 0), (1.0, 0.12, 1.0), snow),
        ]),
        "Snow/LogBarricade": prop("LogBarricade", [
            Q("Near", "cylinder", (0, 0.24, -0.25), (0.48, 1.02, 0.48), log, (0, 0, 90)),
            Q("Far", "cylinder", (0, 0.24, 0.25), (0.48, 1.02, 0.48), log, (0, 0, 90)),
            Q("Top", "cylinder", (0, 0.64, 0), (0.44, 1.02, 0.44), log_light, (0, 0, 90)),
            Q("Snow", "box", (0, 0.87, 0), (1.0, 0.06, 0.3), snow),
        ]),
        # Night city: a street kiosk with its lit windows all round and a pale roof; a concrete
        # road barrier, wide at the foot, with a yellow band along both faces.
        "City/Kiosk": prop("Kiosk", [
            Q("Body", "box", (0, 0.86, 0), (0.96, 1.72, 0.96), kiosk),
            Q("Windows", "box", (0, 1.2, 0), (0.98, 0.3, 0.98), lit),
            Q("Roof", "box", (0, 1.76, 0), (1.0, 0.08, 1.0), kiosk_roof),
        ]),
        "City/RoadBarrier": prop("RoadBarrier", [
            Q("Foot", "box", (0, 0.16, 0), (1.0, 0.32, 0.96), concrete),
            Q("Wall", "box", (0, 0.61, 0), (1.0, 0.58, 0.5), concrete_light),
            Q("Band", "box", (0, 0.6, 0), (1.0, 0.16, 0.54), lit),
        ]),
    }


def build_zone_props():
    for rel, data in zone_props().items():
        path = os.path.join(PREFABS, "Props", rel + ".json")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        save(os.path.join("Props", rel + ".json"), data)


def main():
    build_player()
    build_preview()
    build_enemies()
    build_lift("Lifts/StartLift.json", "SM_Env_Start_01", 2.0)
    build_lift("Lifts/EndLift.json", "SM_Env_End_01", -2.0, arrow=True)
    build_coin()
    build_bullets()
    build_zone_props()
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Writes the level maps of levels 2..16 (content/levels/Level{n}_{m}.map).

Levels 0 and 1 are written by hand; the rest are put together here from a small library of
room pieces (open halls, pillared halls, split halls, halls with a raised dock, narrow
galleries, and the boss arena), with enemies on patrol patterns that cross the way ahead,
circle cover or stand watch. Everything is seeded by the mini level's name, so a run writes
the same files again; the output is committed and the game never runs this.

    python3 tools/levelgen/levelgen.py            # writes into content/levels
    python3 tools/levelgen/levelgen.py --out DIR  # elsewhere

The map format is described in docs/LEVELS.md; the game's map checks run over the output in
the test suite (LevelMapContent).
"""
import argparse
import json
import os
import random
from collections import deque

WIDTH = 30           # columns; the start lift sits on columns 13..16, so x runs -15..15
INNER0, INNER1 = 2, 27  # the widest room's inside (x -13..13)
LIFT0 = 13
PLATFORM = 1.5
MAX_POINTS = 25      # patrol letters: a..z without v
MARKS = "123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"
LETTERS = "abcdefghijklmnopqrstuwxyz"

# Kind -> the first mini level (level, mini) it appears in: one new kind at a time.
KIND_FROM = {"Melee": (1, 0), "Pistol": (1, 0), "AssaultRifle": (2, 0), "SMG": (2, 1), "Sniper": (3, 0),
             "HuntingRifle": (5, 0), "Grenadier": (5, 1), "MiniGun": (8, 0)}
# Heavy kinds are few in any one mini level.
def kind_cap(kind, level):
    return {"Sniper": 1 + level // 8, "MiniGun": 1 + level // 6, "Grenadier": 1 + level // 6,
            "HuntingRifle": 2 + level // 6}.get(kind, 99)
# How much each kind hurts a soldier who fights it: roughly its damage a second at the range it
# fires from, the pistol taken as 1. A mini level's kinds add up to at most threat(level) a head.
DANGER = {"Melee": 0.6, "Pistol": 1.0, "AssaultRifle": 1.6, "SMG": 2.4, "Sniper": 1.0, "HuntingRifle": 1.6,
          "Grenadier": 1.2, "MiniGun": 3.0}
# Tuned by play with tools/balance (docs/BALANCE.md): the level's danger a head.
THREAT = {2: 1.8, 3: 1.8, 4: 1.6, 5: 1.5, 6: 1.4, 7: 1.2, 8: 1.1, 9: 1.05, 10: 1.05, 11: 1.05, 12: 1.05,
          13: 1.05, 14: 1.05, 15: 1.05, 16: 1.05}
def threat(level):
    return THREAT.get(level, 1.0)
def danger(kind, level):
    # A brawler's blow grows with the level like every shot, and a crowd of them reaches him.
    return 0.5 + 0.06 * level if kind == "Melee" else DANGER[kind]
# A mini level's enemies (and up to one more), by level: every shot hurts more as the levels go
# on (2 more for each level won), so the later levels hold fewer, spread over more rooms.
ENEMIES = {2: 8, 3: 8, 4: 8, 5: 8, 6: 8, 7: 8, 8: 8, 9: 7, 10: 7, 11: 6, 12: 6, 13: 5, 14: 4, 15: 4, 16: 4}
# Rooms a mini level, by level (six where not named): the last levels hold the fewest enemies, so
# they have the most ground between them, to keep a mini level at 40 s or more. A boss room has
# halls on the way to the arena: three, four in the last levels.
ROOMS = {**{level: 5 for level in range(2, 9)}, 14: 7, 15: 7, 16: 7}
BOSS_ROOMS = {14: 5, 15: 5, 16: 5}
MAX_GUARDS = 6                     # a boss room's guards at most (the content check holds it)
DOOR_QUIET = 7.0                   # no enemy starts this near the start lift's door (the check: 6 in sight)
# The boss's gun turns over from level to level.
BOSS_GUNS = ["PistolDefault", "AssaultRifleDefault", "SMGDefault", "HuntingRifleDefault",
             "SniperRifleDefault", "GrenadeDefault", "MiniGunDefault"]
ROOM_NAMES = {"hall": "an open hall", "pillars": "a pillared hall", "split": "a hall split by a wall block",
              "dock": "a hall with a raised dock", "gallery": "a narrow gallery"}

STANDING = set("+-!") | set(MARKS) | set(LETTERS)


class Map:
    def __init__(self, rows):
        self.g = [["~"] * WIDTH for _ in range(rows)]
        self.rows = rows

    def get(self, c, r):
        if 0 <= r < self.rows and 0 <= c < WIDTH:
            return self.g[r][c]
        return "~"

    def set(self, c, r, ch):
        self.g[r][c] = ch

    def text(self):
        return "\n".join("".join(row) for row in self.g)


class Enemy:
    def __init__(self, cell, role, points, raised=False):
        self.cell = cell          # (column, row)
        self.role = role          # crosser, looper, sentry, guard, dock, boss
        self.points = points      # cells of its patrol points, in order
        self.raised = raised
        self.kind = None
        self.gun = "-"
        self.settings = []


class Room:
    """A room's inside: columns c0..c1, rows r0..r1 of the whole map (r0 the far row)."""

    def __init__(self, style, c0, c1, r0, r1):
        self.style, self.c0, self.c1, self.r0, self.r1 = style, c0, c1, r0, r1
        self.reserved = set()     # cells kept free: patrol lines, door approaches, moats
        self.enemies = []
        self.inner_walls = False
        self.dock = None          # (c0, c1, r0, r1) of the raised dock
        self.pillars = []         # top-left cells of 2 x 2 pillars
        self.block = None         # (c0, c1, r0, r1) of a split hall's wall block
        self.doors_far = []       # (c0, c1) of the doors in its far and near walls
        self.doors_near = []
        self.passage = None
        self.marks = set()        # cells of its enemies and patrol points

    def cells(self):
        for r in range(self.r0, self.r1 + 1):
            for c in range(self.c0, self.c1 + 1):
                yield c, r


# ---------------------------------------------------------------- layout

def plan_rooms(rnd, level, boss):
    """Room styles and depths, far to near. Rooms are fought one after another, each behind
    its own walls, so that a mini level lasts (40-90 s) without the whole of it at once."""
    count = ROOMS.get(level, 6)  # later levels: more rooms, so fewer enemies to a room
    if boss:
        count = BOSS_ROOMS.get(level, 4)  # halls on the way, then the arena
    styles = []
    pool = ["hall", "pillars", "split", "gallery", "hall"]
    for i in range(count):
        styles.append(rnd.choice(pool))
    # A raised dock in about one mini level of three.
    if rnd.random() < 0.4:
        styles[rnd.randrange(len(styles))] = "dock"
    if boss:
        styles[0] = "boss"
    return [(s, rnd.randint(14, 17) if s in ("boss", "dock") else rnd.randint(12, 16)) for s in styles]


def room_width(rnd, style):
    if style == "gallery":
        return rnd.choice([12, 14, 16])
    if style == "boss":
        return 26
    return rnd.choice([20, 22, 24, 26, 26])


def build(level, mini, last, attempt, variant=0):
    rnd = random.Random(f"Level{level}_{mini}" + (f"#{variant}" if variant else "") + (f"/{attempt}" if attempt else ""))
    boss = last
    plan = plan_rooms(rnd, level, boss)
    # Depth: top part, rooms with dividers (wall, passage rows, wall), bottom part.
    passages = [rnd.choice([4, 5, 6]) for _ in plan[1:]]
    rows = (0 if boss else 5) + 1 + sum(d for _, d in plan) + sum(1 + (p + 1 if p else 0) for p in passages) + 6
    m = Map(rows)
    r = 0
    if not boss:
        for c in range(LIFT0 - 1, LIFT0 + 5):
            m.set(c, 0, "#")
        for k in range(1, 5):
            m.set(LIFT0 - 1, k, "#"); m.set(LIFT0 + 4, k, "#")
            for c in range(LIFT0, LIFT0 + 4):
                m.set(c, k, "*")
        r = 5
    rooms = []
    top_wall = r
    r += 1
    widths = [room_width(rnd, s) for s, _ in plan]
    for i, (style, depth) in enumerate(plan):
        w = widths[i]
        c0 = INNER0 + (26 - w) // 2
        room = Room(style, c0, c0 + w - 1, r, r + depth - 1)
        rooms.append(room)
        r += depth
        if i < len(plan) - 1:
            room.bottom_wall = r
            p = passages[i]
            if p:
                room.passage = (r + 1, r + p)
                r += p + 1
            else:
                room.passage = None
            r += 1
    bottom_wall = r
    # Walls round every room.
    for room in rooms:
        for rr in range(room.r0 - 1, room.r1 + 2):
            for c in range(room.c0 - 1, room.c1 + 2):
                inside = room.r0 <= rr <= room.r1 and room.c0 <= c <= room.c1
                if inside:
                    m.set(c, rr, ".")
                elif m.get(c, rr) == "~":
                    m.set(c, rr, "#")
    # The start lift below the nearest room.
    for k in range(1, 5):
        m.set(LIFT0 - 1, bottom_wall + k, "#"); m.set(LIFT0 + 4, bottom_wall + k, "#")
        for c in range(LIFT0, LIFT0 + 4):
            m.set(c, bottom_wall + k, "@")
    for c in range(LIFT0 - 1, LIFT0 + 5):
        m.set(c, bottom_wall + 5, "#")
    # Doors: into the end lift, between rooms (through passages), out of the start lift.
    if not boss:
        open_door(m, rooms[0], top_wall, LIFT0, LIFT0 + 3, far=True)
    for i, room in enumerate(rooms[:-1]):
        below = rooms[i + 1]
        doors = pick_doors(rnd, room, below)
        for d0, d1 in doors:
            if room.passage:
                p0, p1 = room.passage
                for rr in range(room.bottom_wall, p1 + 2):
                    for c in range(d0 - 1, d1 + 2):
                        if m.get(c, rr) == "~":
                            m.set(c, rr, "#")
                for rr in range(room.bottom_wall, p1 + 2):
                    for c in range(d0, d1 + 1):
                        m.set(c, rr, ".")
            else:
                for c in range(d0, d1 + 1):
                    m.set(c, room.bottom_wall, ".")
            keep_clear(room, d0, d1, far=False)
            keep_clear(below, d0, d1, far=True)
        room.doors_near = doors
        below.doors_far = doors
    open_door(m, rooms[-1], bottom_wall, LIFT0, LIFT0 + 3, far=False)
    if not boss:
        rooms[0].doors_far = [(LIFT0, LIFT0 + 3)]
    rooms[-1].doors_near = [(LIFT0, LIFT0 + 3)]
    m.door = (LIFT0 + 2.0, bottom_wall + 1.0)  # the start lift's door: its middle, in cells
    return rnd, m, rooms


def near_start_door(m, cell):
    """Too close to the start lift's door for an enemy to start at: the soldier steps out
    into the room and must not be under fire before he can see where it comes from."""
    x, y = cell[0] + 0.5 - m.door[0], cell[1] + 0.5 - m.door[1]
    return x * x + y * y < DOOR_QUIET * DOOR_QUIET


def open_door(m, room, wall_row, d0, d1, far):
    for c in range(d0, d1 + 1):
        m.set(c, wall_row, ".")
    keep_clear(room, d0, d1, far)


def keep_clear(room, d0, d1, far):
    """Nothing is put right inside a door: two rows in front of it stay open."""
    rows = [room.r0, room.r0 + 1] if far else [room.r1, room.r1 - 1]
    for rr in rows:
        for c in range(d0 - 1, d1 + 2):
            room.reserved.add((c, rr))


def pick_doors(rnd, above, below):
    lo, hi = max(above.c0, below.c0), min(above.c1, below.c1)
    if above.style == "split" or below.style == "split" or (hi - lo >= 18 and rnd.random() < 0.35):
        w = 4
        return [(lo + 1, lo + w), (hi - w, hi - 1)]
    w = rnd.choice([4, 5, 6])
    start = rnd.randint(max(lo, 14 - w), min(hi - w + 1, 15))
    return [(start, start + w - 1)]


# ---------------------------------------------------------------- room pieces

def free(m, room, c, r, margin=0):
    if not (room.c0 + margin <= c <= room.c1 - margin and room.r0 + margin <= r <= room.r1 - margin):
        return False
    return m.get(c, r) == "." and (c, r) not in room.reserved


def line_free(m, room, cells):
    return all(free(m, room, c, r) for c, r in cells)


def add_pillars(rnd, m, room):
    room.inner_walls = True
    step = rnd.choice([6, 7])
    for r in range(room.r0 + 3, room.r1 - 3, 5):
        for c in range(room.c0 + 3 + (r // 5) % 2 * 2, room.c1 - 3, step):
            block = [(c, r), (c + 1, r), (c, r + 1), (c + 1, r + 1)]
            if all(free(m, room, x, y) for x, y in block):
                for x, y in block:
                    m.set(x, y, "#")
                room.pillars.append((c, r))


def add_split(rnd, m, room):
    room.inner_walls = True
    mid = (room.c0 + room.c1) // 2
    half = rnd.choice([1, 2])
    for r in range(room.r0 + 3, room.r1 - 2):
        for c in range(mid - half + 1, mid + half + 1):
            m.set(c, r, "#")
    room.block = (mid - half + 1, mid + half, room.r0 + 3, room.r1 - 3)


def add_dock(rnd, m, room):
    """A raised dock along the far wall on one side, with a ramp down toward the near side."""
    depth = rnd.randint(4, 5)
    # The dock must not lie in front of a door in the far wall: a door onto it would be a
    # step too high to climb.
    options = []
    for width in (9, 8, 7):
        for left in (True, False):
            c0 = room.c0 if left else room.c1 - width + 1
            c1 = c0 + width - 1
            if all(d1 < c0 - 1 or d0 > c1 + 1 for d0, d1 in room.doors_far):
                options.append((width, left, c0, c1))
    if not options:
        room.style = "hall"
        return
    width, left, c0, c1 = rnd.choice(options)
    r0, r1 = room.r0, room.r0 + depth - 1
    for r in range(r0, r1 + 1):
        for c in range(c0, c1 + 1):
            m.set(c, r, "=")
    # The ramp: 3 wide, 3 long, rising toward the dock.
    rc0 = c0 + 2 if left else c1 - 4
    for r in range(r1 + 1, r1 + 4):
        for c in range(rc0, rc0 + 3):
            m.set(c, r, "^")
    room.dock = (c0, c1, r0, r1)
    room.ramp = (rc0, rc0 + 2, r1 + 1, r1 + 3)
    # No standing cell may touch both heights: a moat round the dock's floor-side edge and
    # round the ramp's foot stays empty.
    for r in range(r0, r1 + 5):
        for c in range(c0 - 1, c1 + 2):
            if m.get(c, r) == "." and near(m, c, r, "=^"):
                room.reserved.add((c, r))
    for c in range(rc0 - 1, rc0 + 4):
        room.reserved.add((c, r1 + 4))
    room.inner_walls = True


def near(m, c, r, chars):
    return any(m.get(c + dc, r + dr) in chars for dc, dr in ((1, 0), (-1, 0), (0, 1), (0, -1)))


def dock_cells_inside(m, room):
    """Dock cells a cell away from its edge: there a mark is plainly on the dock."""
    c0, c1, r0, r1 = room.dock
    out = []
    for r in range(r0, r1 + 1):
        for c in range(c0, c1 + 1):
            if all(m.get(c + dc, r + dr) in "=#" for dc in (-1, 0, 1) for dr in (-1, 0, 1)):
                out.append((c, r))
    return out


# ---------------------------------------------------------------- enemies

def place_crosser(rnd, m, room):
    """Walks back and forth across the room, crossing the way ahead."""
    for _ in range(30):
        r = rnd.randint(room.r0 + 2, room.r1 - 2)
        span = rnd.randint(7, min(16, room.c1 - room.c0 - 2))
        a = rnd.randint(room.c0 + 1, room.c1 - 1 - span)
        cells = [(c, r) for c in range(a, a + span + 1)]
        if not line_free(m, room, cells):
            continue
        room.reserved.update(cells)
        # Cover must not stand on the line either side of it (the enemy's body is wide).
        start = cells[len(cells) // 2]
        return Enemy(start, "crosser", [cells[0], cells[-1]])
    return None


def place_looper(rnd, m, room):
    """Circles a pillar, the wall block or a crate stack of its own, corner to corner."""
    rings = [(c - 1, r - 1, c + 2, r + 2, None) for c, r in getattr(room, "pillars", [])]
    if getattr(room, "block", None):
        b0, b1, r0, r1 = room.block
        rings.append((b0 - 2, r0 - 1, b1 + 2, r1 + 1, None))
    rnd.shuffle(rings)
    for _ in range(12):
        w, h = rnd.choice([(2, 1), (2, 2), (3, 1)])
        x = rnd.randint(room.c0 + 2, max(room.c0 + 2, room.c1 - 2 - w))
        y = rnd.randint(room.r0 + 2, max(room.r0 + 2, room.r1 - 2 - h))
        rings.append((x - 2, y - 2, x + w + 1, y + h + 1, [(x + i, y + j) for i in range(w) for j in range(h)]))
    for c0, r0, c1, r1, crate in rings:
        ring = ring_cells(c0, r0, c1, r1)
        if (crate and not line_free(m, room, crate)) or not line_free(m, room, ring):
            continue
        room.reserved.update(ring)
        for x, y in crate or []:
            m.set(x, y, "+")
            room.reserved.add((x, y))
        corners = [(c0, r0), (c1, r0), (c1, r1), (c0, r1)]
        k = rnd.randrange(4)
        corners = corners[k:] + corners[:k]
        if rnd.random() < 0.5:
            corners.reverse()
        return Enemy(corners[0], "looper", corners[1:])
    return None


def ring_cells(c0, r0, c1, r1):
    cells = set()
    for c in range(c0, c1 + 1):
        cells.add((c, r0)); cells.add((c, r1))
    for r in range(r0, r1 + 1):
        cells.add((c0, r)); cells.add((c1, r))
    return sorted(cells)


def place_sentry(rnd, m, room, facing_near=True):
    """Stands at the far side and turns to look at two spots toward the way in."""
    for _ in range(40):
        c = rnd.randint(room.c0 + 1, room.c1 - 1)
        r = rnd.randint(room.r0 + 1, room.r0 + max(2, (room.r1 - room.r0) // 3))
        spots = [(c - rnd.randint(2, 4), r + rnd.randint(2, 4)), (c + rnd.randint(2, 4), r + rnd.randint(2, 4))]
        if not free(m, room, c, r) or not all(free(m, room, x, y) for x, y in spots):
            continue
        room.reserved.update([(c, r)] + spots + [(c, r + 1)])
        return Enemy((c, r), "sentry", spots if rnd.random() < 0.7 else spots[:1])
    return None


def place_guard(rnd, m, room):
    """Holds a spot behind a low wall or a crate."""
    for _ in range(40):
        c = rnd.randint(room.c0 + 2, room.c1 - 2)
        r = rnd.randint(room.r0 + 1, room.r1 - 4)
        cover = [(c - 1, r + 2), (c, r + 2), (c + 1, r + 2)]
        if not free(m, room, c, r) or not free(m, room, c, r + 1) or not line_free(m, room, cover):
            continue
        piece = "-" if rnd.random() < 0.6 else "+"
        for x, y in cover:
            m.set(x, y, piece)
        room.reserved.update([(c, r), (c, r + 1)] + cover)
        return Enemy((c, r), "guard", [])
    return None


def place_dock_guard(rnd, m, room):
    cells = [p for p in dock_cells_inside(m, room) if p not in room.reserved]
    if not cells:
        return None
    c, r = max(cells, key=lambda p: (p[1], rnd.random()))  # near the dock's front
    room.reserved.add((c, r))
    # It looks out over the hall: its spots are on the floor in front of the dock.
    d0, d1, _, d1r = room.dock
    spots = []
    for _ in range(30):
        x = rnd.randint(room.c0 + 1, room.c1 - 1)
        y = rnd.randint(d1r + 3, room.r1 - 1)
        if free(m, room, x, y) and (x, y) not in spots:
            spots.append((x, y))
        if len(spots) == 2:
            break
    if not spots:
        return None
    room.reserved.update(spots)
    return Enemy((c, r), "dock", spots, raised=True)


def kinds_for(level, mini):
    return [k for k, first in KIND_FROM.items() if first <= (level, mini)]


def choose_kind(rnd, level, mini, role, counts, allowed=99.0):
    kinds = [k for k in kinds_for(level, mini) if counts.get(k, 0) < kind_cap(k, level) and danger(k, level) <= allowed]
    if not kinds:  # the budget is spent: the least dangerous kind at hand
        return min((k for k in kinds_for(level, mini) if counts.get(k, 0) < kind_cap(k, level)),
                   key=lambda k: danger(k, level))
    weights = []
    for k in kinds:
        w = 3.0 if KIND_FROM[k][0] == level else 2.0     # what a level brings shows up
        if k in ("Melee", "Pistol"):
            w = max(0.6, 2.5 - level * 0.12)             # early kinds give way slowly
        if role in ("dock", "sentry", "guard") and k in ("Sniper", "Grenadier"):
            w *= 3.0
        if role in ("crosser", "looper") and k in ("Sniper", "Grenadier", "MiniGun"):
            w *= 0.2
        if role == "looper" and k == "Melee":
            w *= 2.0
        if role in ("guard", "dock", "sentry") and k == "Melee":
            w *= 0.1
        weights.append(w)
    return rnd.choices(kinds, weights)[0]


def introduce(rnd, enemies, level, mini):
    """The mini level where a kind first appears has one of it at least."""
    for kind, first in KIND_FROM.items():
        if first != (level, mini) or any(e.kind == kind for e in enemies):
            continue
        best = {"Sniper": ("dock", "sentry", "guard"), "Grenadier": ("dock", "sentry", "guard")}.get(
            kind, ("crosser", "looper", "sentry", "guard"))
        for role in best:
            pick = [e for e in enemies if e.role == role and e.kind in ("Pistol", "Melee")]
            if pick:
                rnd.choice(pick).kind = kind
                break


def enemy_count(rnd, level, boss):
    n = int(round(ENEMIES[level] + rnd.uniform(0, 1.4)))
    if boss:
        # Guards besides the boss; from level 13 the boss's own fire is enough beside two.
        return min(MAX_GUARDS, 2 + level // 6 if level <= 12 else 2)
    return max(4, min(16, n))


def populate(rnd, m, rooms, level, mini, boss):
    total = enemy_count(rnd, level, boss)
    enemies = []
    counts = {}
    points = 0
    if boss:
        arena = rooms[0]
        enemies.append(place_boss(rnd, m, arena, level))
        points += 2
    # The danger the mini level may hold: the level's share per enemy times the enemies.
    budget = threat(level) * total
    spent = sum(danger(e.kind, level) for e in enemies if e.kind in DANGER)
    areas = [(room.c1 - room.c0 + 1) * (room.r1 - room.r0 + 1) for room in rooms]
    share = [max(1, round(total * a / sum(areas))) for a in areas]
    while sum(share) > total:
        share[share.index(max(share))] -= 1
    while sum(share) < total:
        share[share.index(min(share))] += 1
    for room, n in zip(rooms, share):
        roles = []
        if room.dock:
            roles.append("dock")
        roles += ["crosser", "looper", "sentry", "guard"]
        while len(roles) < n:
            roles.append(rnd.choice(["crosser", "crosser", "looper", "sentry", "guard"]))
        placed = 0
        for role in roles:
            if placed >= n:
                break
            need = {"crosser": 2, "looper": 3, "sentry": 1, "dock": 1, "guard": 0}[role]
            if MAX_POINTS - points < need:
                role = "guard"
            e = {"crosser": place_crosser, "looper": place_looper, "sentry": place_sentry,
                 "guard": place_guard, "dock": place_dock_guard}[role](rnd, m, room)
            if e is None or near_start_door(m, e.cell):
                e = place_guard(rnd, m, room)
            if e is None or near_start_door(m, e.cell):
                continue
            if role in ("sentry", "dock") and len(e.points) > MAX_POINTS - points:
                e.points = e.points[:1]
            left = total - len([x for x in enemies if x.role != "boss"]) - 1
            cheapest = min(danger(k, level) for k in kinds_for(level, mini))
            e.kind = choose_kind(rnd, level, mini, e.role, counts, budget - spent - left * cheapest)
            spent += danger(e.kind, level)
            counts[e.kind] = counts.get(e.kind, 0) + 1
            e.settings = settings_for(rnd, e, room)
            points += len(e.points)
            room.marks.update([e.cell] + e.points)
            enemies.append(e)
            placed += 1
    introduce(rnd, enemies, level, mini)
    return enemies


def place_boss(rnd, m, room, level):
    """The boss walks the back of the arena, its start at x = 0 between two cells."""
    r = room.r0 + 2
    a, b = (13 - rnd.randint(4, 6), 14 + rnd.randint(5, 7))
    cells = [(c, r) for c in range(a, b + 1)]
    room.reserved.update(cells + [(c, r + 1) for c in range(a, b + 1)])
    e = Enemy((14, r), "boss", [cells[0], cells[-1]])
    e.kind = "Boss"
    e.gun = BOSS_GUNS[(level - 1) % len(BOSS_GUNS)]
    e.settings = ["offset=0.5,0", "wait_time=%s" % rnd.choice(["1.5", "2", "2.5"]), "use_pathfind=true"]
    return e


def settings_for(rnd, e, room):
    s = []
    waits = {"crosser": ["0.5", "1", "1.5", "2"], "looper": ["0", "0.5", "1"], "sentry": ["1.5", "2", "2.5", "3"],
             "dock": ["2", "2.5", "3"], "guard": []}[e.role]
    if waits:
        s.append("wait_time=" + rnd.choice(waits))
    if e.role in ("crosser", "looper") and rnd.random() < 0.25:
        s.append("move_speed=" + rnd.choice(["1.6", "2.4", "2.6"]))
    if e.role == "guard":
        s.append("yaw=180")
    if room.inner_walls or e.role in ("crosser", "looper"):
        s.append("use_pathfind=true")
    return s


# ---------------------------------------------------------------- cover, noise

def add_cover(rnd, m, room):
    """A piece of cover every few rows, alternating sides of the way up the room."""
    r = room.r1 - 3
    side = rnd.choice([-1, 1])
    mid = (room.c0 + room.c1) // 2
    while r >= room.r0 + 2:
        pieces = rnd.choice([1, 2, 2, 3])
        for k in range(pieces):
            shape = rnd.choice(["crate", "crate2", "crate4", "low3", "low2"])
            cells, ch = {
                "crate": ([(0, 0)], "+"), "crate2": ([(0, 0), (1, 0)], "+"),
                "crate4": ([(0, 0), (1, 0), (0, 1), (1, 1)], "+"),
                "low3": ([(0, 0), (1, 0), (2, 0)], "-"), "low2": ([(0, 0), (1, 0)], "-")}[shape]
            for _ in range(20):
                offset = rnd.randint(2, max(2, (room.c1 - room.c0) // 2 - 2))
                x = mid + side * offset - (1 if side < 0 else 0)
                y = r + rnd.randint(-1, 0)
                spot = [(x + dx, y + dy) for dx, dy in cells]
                ring = [(a + dc, b + dr) for a, b in spot for dc in (-1, 0, 1) for dr in (-1, 0, 1)]
                if all(free(m, room, a, b, margin=1) for a, b in spot) and \
                        all(m.get(a, b) in ".+-" or (a, b) in spot for a, b in ring) and \
                        not any(m.get(a, b) in "+-" for a, b in ring if (a, b) not in spot) and \
                        not any(p in room.marks for p in ring):
                    for a, b in spot:
                        m.set(a, b, ch)
                        room.reserved.add((a, b))
                    break
            side = -side
        r -= rnd.randint(3, 4)


def add_noise(rnd, m, room, enemies):
    """A squeaky patch just off a patrol line, on the way ahead."""
    routes = [e for e in enemies if e.role in ("crosser", "looper") and room.c0 <= e.cell[0] <= room.c1
              and room.r0 <= e.cell[1] <= room.r1]
    rnd.shuffle(routes)
    for e in routes:
        for _ in range(20):
            x = e.cell[0] + rnd.randint(-3, 2)
            y = e.cell[1] + rnd.choice([2, 3])
            patch = [(x, y), (x + 1, y), (x, y + 1), (x + 1, y + 1)]
            if all(free(m, room, a, b, margin=1) for a, b in patch):
                for a, b in patch:
                    m.set(a, b, "!")
                    room.reserved.add((a, b))
                return True
    return False


# ---------------------------------------------------------------- checks of our own

def reachable(m):
    """Floor cells reachable from the start lift's door, heights changing only on ramps."""
    start = None
    for r in range(m.rows):
        for c in range(WIDTH):
            if m.get(c, r) == "@":
                start = (c, r)
    level = {}
    for r in range(m.rows):
        for c in range(WIDTH):
            ch = m.get(c, r)
            if ch == "=":
                level[(c, r)] = 1
            elif ch == "^":
                level[(c, r)] = 2       # joins both
            elif ch in "." or ch in "@*!" or ch in MARKS or ch in LETTERS:
                level[(c, r)] = 0
    seen = {start}
    todo = deque([start])
    while todo:
        c, r = todo.popleft()
        for dc, dr in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            q = (c + dc, r + dr)
            if q in seen or q not in level:
                continue
            a, b = level[(c, r)], level[q]
            if a == 2 or b == 2 or a == b:
                seen.add(q)
                todo.append(q)
    return seen, level


def squeezed(m, spots):
    """A spot with something solid on both sides: the eroded navmesh leaves it no room."""
    for c, r in spots:
        solid = "#~+-." if near(m, c, r, "=") else "#~+-="  # on the dock, its edge is a drop
        blocked = [m.get(c + dc, r + dr) in solid for dc, dr in ((-1, 0), (1, 0), (0, -1), (0, 1))]
        if (blocked[0] and blocked[1]) or (blocked[2] and blocked[3]):
            return True
    return False


def settle_levels(m):
    """Standing cells that touch the dock take its height; refuse a map where one touches both."""
    for r in range(m.rows):
        for c in range(WIDTH):
            if m.get(c, r) in STANDING:
                around = {m.get(c + dc, r + dr) for dc, dr in ((1, 0), (-1, 0), (0, 1), (0, -1))}
                if "=" in around and ("." in around or "@" in around or "*" in around):
                    return False
    return True


# ---------------------------------------------------------------- writing

def map_text(level, mini, last, variant=0):
    """The map of one mini level and its enemy count. A variant is another draw of the same
    level's rules (rooms, cover, enemies); which one each mini level uses is chosen by play
    (tools/balance/tune_maps.py) and kept in variants.json beside this file."""
    for attempt in range(200):
        rnd, m, rooms = build(level, mini, last, attempt, variant)
        for room in rooms:
            if room.style == "pillars":
                add_pillars(rnd, m, room)
            elif room.style == "split":
                add_split(rnd, m, room)
            elif room.style == "dock":
                add_dock(rnd, m, room)
            elif room.style == "boss":
                add_boss_arena(rnd, m, room, level)
        enemies = populate(rnd, m, rooms, level, mini, last)
        noise = (level + mini) % 3 == 0
        if noise:
            noise = any(add_noise(rnd, m, room, enemies) for room in rooms)
        for room in rooms:
            add_cover(rnd, m, room)
        if not settle_levels(m):
            continue
        seen, level_of = reachable(m)
        spots = [e.cell for e in enemies] + [p for e in enemies for p in e.points]
        end_ok = last or any(m.get(c, r) == "*" and (c, r) in seen for c, r in level_of)
        if not end_ok or not all(p in seen for p in spots) or squeezed(m, spots):
            continue
        if len({p for e in enemies for p in e.points}) > MAX_POINTS or len(enemies) > len(MARKS):
            continue
        return render(level, mini, last, m, rooms, enemies, noise, variant), len(enemies)
    raise SystemExit(f"Level{level}_{mini}" + (f" variant {variant}" if variant else "") +
                     ": no layout passed after 200 tries")


def write_map(level, mini, last, out, variant=0):
    text, count = map_text(level, mini, last, variant)
    with open(os.path.join(out, f"Level{level}_{mini}.map"), "w", encoding="utf-8") as f:
        f.write(text)
    return count


def add_boss_arena(rnd, m, room, level):
    """Cover in a ring round the middle, pillars at the sides from level 6."""
    mid = (room.c0 + room.c1) // 2
    for dx in (-6, 5):
        for y in (room.r0 + 5, room.r1 - 4):
            for a in range(2):
                if free(m, room, mid + dx + a, y):
                    m.set(mid + dx + a, y, "+")
                    room.reserved.add((mid + dx + a, y))
    if level >= 6:
        room.inner_walls = True
        for x in (room.c0 + 3, room.c1 - 4):
            y = (room.r0 + room.r1) // 2
            for a in range(2):
                for b in range(2):
                    m.set(x + a, y + b, "#")
            room.pillars.append((x, y))


def render(level, mini, last, m, rooms, enemies, noise, variant=0):
    # Marks and letters in reading order of the list: the boss first, then room by room.
    letters = iter(LETTERS)
    point_names = {}
    lines = []
    for i, e in enumerate(enemies):
        mark = MARKS[i]
        m.set(*e.cell, mark)
        names = []
        for p in e.points:
            if p not in point_names:
                point_names[p] = next(letters)
                m.set(*p, point_names[p])
            names.append(point_names[p])
        patrol = {"crosser": "rewind", "looper": "loop", "sentry": "facing", "dock": "facing",
                  "guard": "rewind", "boss": "rewind"}[e.role]
        words = [mark, e.kind, e.gun, patrol] + names + e.settings
        lines.append(" ".join(words))
    kinds = sorted({e.kind for e in enemies})
    styles = [ROOM_NAMES.get(r.style, "the boss arena") for r in rooms]
    head = [f"// Level{level}_{mini} - written by tools/levelgen/levelgen.py; edit the generator, not this file.",
            f"// Variant {variant} of its rules, chosen by play (tools/levelgen/variants.json).",
            f"// Far to near: {', '.join(styles)}. {len(enemies)} enemies: {', '.join(kinds)}."]
    if last:
        head.append("// The level's boss room: no end lift; the boss's fall wins the level.")
    if any(r.dock for r in rooms):
        head.append(f"platform {PLATFORM:g}")
    if noise:
        head.append("noise alert_range=10 cooldown=4")
    return "\n".join(head) + "\n\ngrid\n" + m.text() + "\n\nenemies\n" + "\n".join(lines) + "\n"


VARIANTS_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "variants.json")


def load_variants():
    """Which variant each mini level uses (missing: 0)."""
    if not os.path.exists(VARIANTS_FILE):
        return {}
    with open(VARIANTS_FILE, encoding="utf-8") as f:
        return json.load(f)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.normpath(os.path.join(here, "..", ".."))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", default=os.path.join(root, "content", "levels"))
    parser.add_argument("--table", default=os.path.join(root, "content", "data", "LevelData.json"))
    args = parser.parse_args()
    table = json.load(open(args.table, encoding="utf-8"))
    variants = load_variants()
    os.makedirs(args.out, exist_ok=True)
    for level in range(2, 17):
        count = len(table[f"Level{level}"]["MiniLevel"])
        sizes = [write_map(level, mini, mini == count - 1, args.out, variants.get(f"Level{level}_{mini}", 0))
                 for mini in range(count)]
        print(f"Level{level}: {count} mini levels, enemies {sizes}")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Chooses, by play, which variant of the level generator's rules each mini level of levels
2..16 uses, so that the levels follow the difficulty curve (docs/BALANCE.md).

The soldier carries his hit points from one mini level of a level to the next, so a level is won
on the first try when the damage of all its mini levels together stays below his hit points.
Taking that sum as spread by about 15 points from seed to seed, a level with the target rate W
wants a mean total of 100 - 15 z(W) % (z the normal quantile), each of its n mini levels an
equal share of it. For every mini level the tool draws K variants with
tools/levelgen/levelgen.py and plays each on S seeds on its own (a scratch content root in
which it is the level's only mini level, its enemies given the hit points they would have at
its place in the level), from the save the balance tool prepared for that level, revivals
declined, from his full hit points. The damage he takes (a death counting as 110 % of his hit
points) tells how hard a variant is; the one whose mean damage is nearest its share, and whose
length is within 40-90 s, is kept in tools/levelgen/variants.json. Run
tools/levelgen/levelgen.py afterwards to write the maps, and the balance tool to measure them.

    python3 tools/balance/tune_maps.py --variants 6 --seeds 5 -j 8
    python3 tools/balance/tune_maps.py --levels 12-16
    python3 tools/balance/tune_maps.py --calibrate     # after a balance run of the tuned maps
    python3 tools/balance/tune_maps.py --search 11-16 --seeds 12   # whole levels, played

A mini level played on its own is not quite the same as one reached with the hit points the
earlier ones left (a boss room entered with a third of them is harder), nor is the economy's
save the same once the maps change. So after the balance tool has measured the tuned maps,
--calibrate compares each level's measured win rate with the one its chosen variants were to
give and scales the damage its mini levels are to deal accordingly (the factors are kept in the
work folder, tune.json, and multiply from one calibration to the next). Last, --search plays
whole levels: for each mini level in turn it tries the other variants and keeps the one with
which the level's first-try win rate comes nearest the curve, on seeds of its own (100001 on,
like every run of this tool), so that the balance tool's seeds 1..N then measure the maps afresh.

It needs the level saves of an earlier balance run (build/release/balance/saves).
"""
import argparse
import concurrent.futures
import json
import os
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "levelgen"))
import levelgen  # noqa: E402

sys.path.insert(0, HERE)
import balance  # noqa: E402

SPREAD = 15.0  # a level's total damage varies by about this much (points) from seed to seed
DEATH = 110.0


def wanted_damage(level, minis):
    """The mean damage each mini level of the level should deal, in % of the soldier's hit points."""
    z = statistics.NormalDist().inv_cdf(balance.target(level) / 100.0)
    return (100.0 - SPREAD * z) / minis


# A small first mini level for the scratch roots: one brawler in a room, and the end lift. A
# variant of a later mini level is played after it, so that it starts as it does in play, with
# the soldier riding in by lift while its enemies are already on their rounds.
FILLER = "\n".join(
    ["~~~~~~~~~~~~######~~~~~~~~~~~~"] + ["~~~~~~~~~~~~#****#~~~~~~~~~~~~"] * 4 +
    ["~~~~~~~~#####....#####~~~~~~~~", "~~~~~~~~#............#~~~~~~~~", "~~~~~~~~#.....1......#~~~~~~~~"] +
    ["~~~~~~~~#............#~~~~~~~~"] * 8 +
    ["~~~~~~~~#####....#####~~~~~~~~"] + ["~~~~~~~~~~~~#@@@@#~~~~~~~~~~~~"] * 4 + ["~~~~~~~~~~~~######~~~~~~~~~~~~"])
FILLER_MAP = "// The tuner's first mini level.\n\ngrid\n" + FILLER + "\n\nenemies\n1 Melee - rewind\n"


def scratch_root(work, level, mini, variant, text, table, content):
    """A content root in which the variant is the level's mini level 0 (the first mini level of
    a level starts without a lift ride) or, for a later one, mini level 1 after the filler."""
    root = os.path.join(work, "scratch", f"L{level}_{mini}_v{variant}")
    shutil.rmtree(root, ignore_errors=True)
    # Hard links, not symbolic ones: the game refuses a path that leads out of its root.
    shutil.copytree(content, root, copy_function=os.link)
    maps = [text] if mini == 0 else [FILLER_MAP, text]
    for index, body in enumerate(maps):
        level_map = os.path.join(root, "levels", f"Level{level}_{index}.map")
        if os.path.exists(level_map):
            os.remove(level_map)
        with open(level_map, "w", encoding="utf-8") as f:
            f.write(body)
    os.remove(os.path.join(root, "data", "LevelData.json"))
    rows = dict(table)
    row = dict(rows[f"Level{level}"])
    row["MiniLevel"] = [row["MiniLevel"][mini]] if mini == 0 else [2, row["MiniLevel"][mini]]
    row["BaseHp"] = row["BaseHp"] + 50 * max(0, mini - 1)  # the hit points its enemies have at its own place
    rows[f"Level{level}"] = row
    with open(os.path.join(root, "data", "LevelData.json"), "w") as f:
        json.dump(rows, f)
    return root


def play(program, work, root, level, seed, frames, filler):
    base = os.path.join(root, f"s{seed}")
    save = base + ".db"
    balance.copy_save(os.path.join(work, "saves", f"level{level}.db"), save)
    code = balance.run_game(program, ["--headless", "--autoplay", "--no-revivals", "--until-level-ends",
                                      "--seed", str(seed), "--save", save, "--content", root,
                                      "--frames", str(frames), "--report", base + ".json"], base + ".log")
    r = balance.read_json(base + ".json") or {}
    balance.remove_save(save)
    ends = r.get("levelEnds", [])
    minis = r.get("miniLevels", [])
    if code != 0 or not ends:
        return DEATH, None
    if ends[0]["outcome"] != "won" or not minis:
        return (None, None) if len(minis) == 0 and filler else (DEATH, None)  # fell in the filler: no word
    before = minis[0]["hp"] if filler else ends[0]["maxHp"]
    return 100.0 * (before - ends[0]["hp"]) / ends[0]["maxHp"], minis[-1]["seconds"]


def level_root(work, level, assignment, table, content):
    """A content root with the level's maps drawn with the given variants."""
    name = "L%d_%s" % (level, "_".join(str(v) for v in assignment))
    root = os.path.join(work, "scratch", name)
    if os.path.exists(root):
        return root
    shutil.copytree(content, root, copy_function=os.link)
    minis = len(assignment)
    for mini, variant in enumerate(assignment):
        text, _ = levelgen.map_text(level, mini, mini == minis - 1, variant)
        path = os.path.join(root, "levels", f"Level{level}_{mini}.map")
        os.remove(path)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    return root


def win_rate(program, work, pool, root, level, seeds, frames):
    def one(seed):
        base = os.path.join(root, f"s{seed}")
        save = base + ".db"
        balance.copy_save(os.path.join(work, "saves", f"level{level}.db"), save)
        balance.run_game(program, ["--headless", "--autoplay", "--no-revivals", "--until-level-ends", "--seed",
                                   str(seed), "--save", save, "--content", root, "--frames", str(frames),
                                   "--report", base + ".json"], base + ".log")
        r = balance.read_json(base + ".json") or {}
        balance.remove_save(save)
        ends = r.get("levelEnds", [])
        return bool(ends) and ends[0]["outcome"] == "won"
    return 100.0 * sum(pool.map(one, seeds)) / len(seeds)


def search(args, table, content):
    """Whole levels, played: for each mini level in turn, the variant (of the few nearest its
    current one in damage) with which the level's win rate comes nearest the curve. On seeds of
    their own (balance.TUNE_SEEDS_FROM on), so that the balance tool's seeds 1..N measure the result afresh."""
    variants = levelgen.load_variants()
    seeds = list(range(balance.TUNE_SEEDS_FROM, balance.TUNE_SEEDS_FROM + args.seeds))
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for level in balance.parse_levels(args.search):
            minis = len(table[f"Level{level}"]["MiniLevel"])
            current = [variants.get(f"Level{level}_{m}", 0) for m in range(minis)]
            goal = balance.target(level)
            best = win_rate(args.program, args.work, pool, level_root(args.work, level, current, table, content),
                            level, seeds, args.frames)
            print(f"level {level}: {best:.0f} % with {current} (curve {goal:.0f} %)", flush=True)
            for mini in range(minis):
                if abs(best - goal) <= 4:
                    break
                for variant in range(args.variants):
                    if variant == current[mini]:
                        continue
                    trial = list(current)
                    trial[mini] = variant
                    try:
                        root = level_root(args.work, level, trial, table, content)
                    except SystemExit:
                        continue
                    rate = win_rate(args.program, args.work, pool, root, level, seeds, args.frames)
                    if abs(rate - goal) < abs(best - goal):
                        best, current = rate, trial
                        print(f"level {level}: {best:.0f} % with {current}", flush=True)
            for mini, variant in enumerate(current):
                variants[f"Level{level}_{mini}"] = variant
            with open(levelgen.VARIANTS_FILE, "w", encoding="utf-8") as f:
                json.dump(variants, f, indent=1)
                f.write("\n")
            shutil.rmtree(os.path.join(args.work, "scratch"), ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--program", default=os.path.join(ROOT, "build", "release", "stillfire"))
    parser.add_argument("--work", default=os.path.join(ROOT, "build", "release", "balance"))
    parser.add_argument("--levels", default="2-16")
    parser.add_argument("--variants", type=int, default=6)
    parser.add_argument("--seeds", type=int, default=5)
    parser.add_argument("-j", "--jobs", type=int, default=8)
    parser.add_argument("--frames", type=int, default=20000)
    parser.add_argument("--search", help="levels (e.g. 11-16) to tune by playing them whole, variant by variant")
    parser.add_argument("--calibrate", action="store_true",
                        help="scale each level's wanted damage by the last balance run's outcome")
    args = parser.parse_args()
    state_file = os.path.join(args.work, "tune.json")
    state = balance.read_json(state_file) or {"factor": {}, "predicted": {}}
    if args.calibrate:
        measured = balance.read_json(os.path.join(args.work, "results.json"))
        for row in balance.summarise(measured["results"]):
            level = str(row["level"])
            if level not in state["predicted"]:
                continue
            rate = min(0.97, max(0.03, row["rate"] / 100.0))
            effective = 100.0 - SPREAD * statistics.NormalDist().inv_cdf(rate)  # the total it really dealt
            factor = state["factor"].get(level, 1.0) * min(1.5, max(0.67, effective / state["predicted"][level]))
            state["factor"][level] = factor
            print(f"level {level}: measured {row['rate']:.0f} %, dealt about {effective:.0f} % against "
                  f"{state['predicted'][level]:.0f} % meant: wanted damage / {factor:.2f}")
    content = os.path.join(ROOT, "content")
    with open(os.path.join(content, "data", "LevelData.json")) as f:
        table = json.load(f)
    if args.search:
        search(args, table, content)
        return
    levels = balance.parse_levels(args.levels)
    jobs = []
    for level in levels:
        minis = len(table[f"Level{level}"]["MiniLevel"])
        for mini in range(minis):
            for variant in range(args.variants):
                try:
                    text, _ = levelgen.map_text(level, mini, mini == minis - 1, variant)
                except SystemExit:
                    continue
                root = scratch_root(args.work, level, mini, variant, text, table, content)
                jobs.append((level, mini, variant, root))
    started = time.time()
    results = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = {pool.submit(play, args.program, args.work, root, level, seed, args.frames, mini > 0): (level, mini, variant)
                   for level, mini, variant, root in jobs
                   for seed in range(balance.TUNE_SEEDS_FROM, balance.TUNE_SEEDS_FROM + args.seeds)}
        for future in concurrent.futures.as_completed(futures):
            results.setdefault(futures[future], []).append(future.result())
    print(f"{len(futures)} runs in {time.time() - started:.0f} s")

    variants = levelgen.load_variants()
    for level in levels:
        minis = len(table[f"Level{level}"]["MiniLevel"])
        want = wanted_damage(level, minis) / state["factor"].get(str(level), 1.0)
        predicted = 0.0
        for mini in range(minis):
            scored = []
            for variant in range(args.variants):
                runs = [(d, s) for d, s in results.get((level, mini, variant), []) if d is not None]
                if not runs:
                    continue
                damage = sum(d for d, _ in runs) / len(runs)
                lengths = [s for _, s in runs if s is not None]
                length = sum(lengths) / len(lengths) if lengths else 0
                late = max(0.0, balance.MINI_SECONDS[0] - length) + max(0.0, length - balance.MINI_SECONDS[1])
                scored.append((abs(damage - want) + 0.5 * late, variant, damage, length))
            if not scored:
                continue
            scored.sort()
            _, variant, damage, length = scored[0]
            predicted += damage * state["factor"].get(str(level), 1.0)
            variants[f"Level{level}_{mini}"] = variant
            print(f"Level{level}_{mini}: variant {variant}, damage {damage:.0f} % (wanted {want:.0f} %), {length:.0f} s; "
                  + ", ".join(f"v{v} {d:.0f}%/{s:.0f}s" for _, v, d, s in sorted(scored, key=lambda x: x[1])))
        state["predicted"][str(level)] = predicted
    with open(levelgen.VARIANTS_FILE, "w", encoding="utf-8") as f:
        json.dump(dict(sorted(variants.items(), key=lambda kv: (int(kv[0][5:].split("_")[0]), kv[0]))), f, indent=1)
        f.write("\n")
    with open(state_file, "w") as f:
        json.dump(state, f, indent=1)
    shutil.rmtree(os.path.join(args.work, "scratch"), ignore_errors=True)


if __name__ == "__main__":
    main()

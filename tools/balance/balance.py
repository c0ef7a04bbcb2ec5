#!/usr/bin/env python3
"""Measures the difficulty curve of levels 1..16 with the built-in player.

For each level it prepares the save a player would have on reaching it, by playing the economy
through: a fresh save is played level by level by the built-in player (revivals taken, as the
desktop gives them for free), with its careful spending of coins and diamonds on the start
screen, and the save file is copied at the start of each level. Then it plays N seeds of every
level from a copy of that level's save with revivals declined (--no-revivals), each run ending
when the level is won or lost (--until-level-ends), several processes side by side (-j), and
writes the table (docs/BALANCE.md) and the plot of the win rate by level (docs/balance.svg).

    python3 tools/balance/balance.py                     # 200 seeds a level, 8 at a time
    python3 tools/balance/balance.py --seeds 8 -j 6 --levels 10-16
    python3 tools/balance/balance.py --from-results build/release/balance/results.json

The runs' own files (saves, reports, logs, results.json) go to --work (build/release/balance).
The CMake target `balance` runs it with its defaults. Standard library only.
"""
import argparse
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
KINDS = ["Melee", "Pistol", "AssaultRifle", "SMG", "Sniper", "HuntingRifle", "Grenadier", "MiniGun", "Boss",
         "unknown"]
# The curve the levels are tuned to: first-try win rate from about 90 % at level 1 to about
# 40 % at level 16, falling in a straight line, with no more than 15 points between neighbours.
CURVE_FROM, CURVE_TO, BAND, STEP = 90.0, 40.0, 10.0, 15.0
MINI_SECONDS = (40, 90)
# The measuring runs play seeds 1..N; the map tuner (tune_maps.py) plays seeds from here on, so
# that the maps are never measured on the seeds they were chosen on.
TUNE_SEEDS_FROM = 100001


def target(level):
    return CURVE_FROM + (CURVE_TO - CURVE_FROM) * (level - 1) / 15.0


def run_game(program, args, log):
    with open(log, "w") as out:
        return subprocess.call([program] + args, stdout=out, stderr=subprocess.STDOUT,
                               env=dict(os.environ, SDL_AUDIODRIVER="dummy"))


def remove_save(path):
    for suffix in ("", "-wal", "-shm"):
        if os.path.exists(path + suffix):
            os.remove(path + suffix)


def copy_save(src, dst):
    remove_save(dst)
    shutil.copyfile(src, dst)  # the program checkpoints its log at exit: the file is whole


def read_json(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return None


# ---------------------------------------------------------------- the economy

def prepare_saves(program, work, last_level, frames):
    """Plays levels 0..last_level-1 from a fresh save, revivals on, one run a level; the save as
    it stands before each level is copied to saves/level{L}.db."""
    saves = os.path.join(work, "saves")
    os.makedirs(saves, exist_ok=True)
    economy = os.path.join(saves, "economy.db")
    remove_save(economy)
    summary = []
    for level in range(0, last_level):
        if level >= 1:
            copy_save(economy, os.path.join(saves, f"level{level}.db"))
        report = os.path.join(saves, f"economy{level}.json")
        args = ["--headless", "--autoplay", "--until-level-ends", "--seed", "1", "--save", economy,
                "--frames", str(frames), "--report", report]
        if level == 0:
            args.append("--reset-save")
        started = time.time()
        code = run_game(program, args, os.path.join(saves, f"economy{level}.log"))
        r = read_json(report)
        ends = (r or {}).get("levelEnds", [])
        if code != 0 or not ends or ends[0]["outcome"] != "won":
            raise SystemExit(f"economy: level {level} was not won within {frames} frames (exit {code}; {report})")
        state = r["finalState"]
        summary.append({"level": level, "deaths": r["deaths"], "LevelNum": state["LevelNum"],
                        "Money": state["Money"], "Diamond": state["Diamond"], "WeaponNum": state["WeaponNum"],
                        "UseGunName": state["UseGunName"], "spent": r["spent"], "frames": r["frames"]})
        print(f"economy: level {level} won after {r['deaths']} deaths in {r['frames']} frames "
              f"({time.time() - started:.0f} s); now {state['Money']} coins, {state['Diamond']} diamonds, "
              f"gun in hand {state['UseGunName']}", flush=True)
    copy_save(economy, os.path.join(saves, f"level{last_level}.db"))
    return summary


# ---------------------------------------------------------------- the measuring runs

def play_one(program, work, level, seed, frames):
    runs = os.path.join(work, "runs")
    base = os.path.join(runs, f"L{level}_s{seed}")
    save = base + ".db"
    copy_save(os.path.join(work, "saves", f"level{level}.db"), save)
    report = base + ".json"
    if os.path.exists(report):
        os.remove(report)
    code = run_game(program, ["--headless", "--autoplay", "--no-revivals", "--until-level-ends", "--seed", str(seed),
                              "--save", save, "--frames", str(frames), "--report", report], base + ".log")
    r = read_json(report) or {}
    remove_save(save)
    ends = [e for e in r.get("levelEnds", []) if e["LevelNum"] == level]
    end = ends[0] if ends else None
    return {
        "level": level, "seed": seed, "exit": code, "frames": r.get("frames", 0),
        "outcome": end["outcome"] if end else "unfinished",
        "hp": end["hp"] if end else None, "maxHp": end["maxHp"] if end else None,
        "miniSeconds": [m["seconds"] for m in r.get("miniLevels", []) if m["LevelNum"] == level],
        "deathsBy": r.get("deathsByEnemyKind", {}),
    }


def measure(program, work, levels, seeds, jobs, frames):
    os.makedirs(os.path.join(work, "runs"), exist_ok=True)
    results = []
    started = time.time()
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = [pool.submit(play_one, program, work, level, seed, frames) for level in levels for seed in seeds]
        for done, future in enumerate(concurrent.futures.as_completed(futures), 1):
            r = future.result()
            results.append(r)
            print(f"[{done}/{len(futures)} {time.time() - started:.0f} s] level {r['level']} seed {r['seed']}: "
                  f"{r['outcome']} ({r['frames']} frames)", flush=True)
    return sorted(results, key=lambda r: (r["level"], r["seed"]))


# ---------------------------------------------------------------- the table and the plot

def summarise(results):
    rows = []
    for level in sorted({r["level"] for r in results}):
        mine = [r for r in results if r["level"] == level]
        wins = [r for r in mine if r["outcome"] == "won"]
        minis = [s for r in mine for s in r["miniSeconds"]]
        deaths = {}
        for r in mine:
            for kind, n in r["deathsBy"].items():
                deaths[kind] = deaths.get(kind, 0) + n
        hp = [r["hp"] / r["maxHp"] * 100 for r in wins if r["maxHp"]]
        rows.append({
            "level": level, "n": len(mine), "wins": len(wins), "rate": 100.0 * len(wins) / len(mine),
            "miniMean": sum(minis) / len(minis) if minis else None,
            "miniMin": min(minis) if minis else None, "miniMax": max(minis) if minis else None,
            "deaths": deaths, "unfinished": sum(r["outcome"] == "unfinished" for r in mine),
            "hpMean": sum(r["hp"] for r in wins) / len(wins) if wins else None,
            "hpPercent": sum(hp) / len(hp) if hp else None,
        })
    return rows


def verdict(rows):
    notes = []
    for a, b in zip(rows, rows[1:]):
        if b["level"] == a["level"] + 1 and abs(b["rate"] - a["rate"]) > STEP:
            notes.append(f"levels {a['level']} and {b['level']} differ by {abs(b['rate'] - a['rate']):.0f} points")
    for r in rows:
        if abs(r["rate"] - target(r["level"])) > BAND:
            notes.append(f"level {r['level']}: {r['rate']:.0f} % is more than {BAND:.0f} points off the curve's "
                         f"{target(r['level']):.0f} %")
        if r["miniMean"] is not None and not (MINI_SECONDS[0] <= r["miniMean"] <= MINI_SECONDS[1]):
            notes.append(f"level {r['level']}: a mini level takes {r['miniMean']:.0f} s on average")
    return notes


def standard_error(row):
    """The binomial standard error of a win rate, in points."""
    p = row["rate"] / 100.0
    return 100.0 * (p * (1 - p) / row["n"]) ** 0.5


def noise_text(rows):
    n = min(r["n"] for r in rows)
    worst = 50.0 / n ** 0.5  # at a win rate of 50 %
    return (f"The noise: every level is played on N = {n} seeds (1..{n}; the map tuner chooses the maps on seeds "
            f"from {TUNE_SEEDS_FROM} on, never these). A win rate measured on N seeds has the binomial standard "
            f"error sqrt(p (1 - p) / N), at most {worst:.1f} points (at 50 %; given beside each rate), and the "
            f"step between two neighbouring levels about {worst * 2 ** 0.5:.1f} points, against the bounds' "
            f"{BAND:.0f} points off the line and {STEP:.0f} points a step.")


def fmt(value, pattern, empty="-"):
    return empty if value is None else pattern % value


def write_markdown(path, rows, economy, meta):
    lines = [
        "# Stillfire — the difficulty curve",
        "",
        "Measured by `tools/balance/balance.py` (the CMake target `balance`) with the built-in player on the",
        "committed maps and tables. Each level is played from the save a player has on reaching it: the",
        "economy is played through from a fresh save by the built-in player (seed 1, revivals taken, its",
        "careful spending of coins and diamonds on the start screen), the save copied at the start of each",
        "level. Then every level is played on seeds 1..N from a copy of its save with revivals declined",
        "(`--no-revivals --until-level-ends`): the first try, won or lost.",
        "",
        f"The target: the first-try win rate falls from about {CURVE_FROM:.0f} % at level 1 to about "
        f"{CURVE_TO:.0f} % at level 16 (within {BAND:.0f}",
        f"points of the straight line), no step between neighbouring levels over {STEP:.0f} points, a mini "
        f"level {MINI_SECONDS[0]}-{MINI_SECONDS[1]} s.",
        "",
        "- **win rate**: levels won on the first try, of N seeds, with its binomial standard error",
        "  (target in brackets).",
        "- **s / mini level**: mean game seconds of play in a mini level, from its first move until its end",
        "  lift carried the soldier off (or the level was won in it), over every mini level cleared in the N",
        "  runs (lost runs count the ones they cleared); the range after it.",
        "- **deaths by enemy kind**: the kind of the enemy whose shot, grenade or blow brought the soldier",
        "  down, over the N runs (one death ends a lost run).",
        "- **HP left at the win**: mean hit points of the soldier at the win, and their share of his maximum.",
        "",
        noise_text(rows),
        "",
        "![win rate by level](balance.svg)",
        "",
        "| level | win rate | s / mini level | deaths by enemy kind | HP left at the win | N |",
        "|---:|---:|---:|---|---:|---:|",
    ]
    for r in rows:
        deaths = ", ".join(f"{k} {r['deaths'][k]}" for k in KINDS if r["deaths"].get(k)) or "none"
        if r["unfinished"]:
            deaths += f" (and {r['unfinished']} unfinished within the frame limit)"
        mini = fmt(r["miniMean"], "%.0f")
        if r["miniMean"] is not None:
            mini += f" ({r['miniMin']:.0f}-{r['miniMax']:.0f})"
        hp = fmt(r["hpMean"], "%.0f") + (f" ({r['hpPercent']:.0f} %)" if r["hpPercent"] is not None else "")
        lines.append(f"| {r['level']} | {r['rate']:.0f} % ±{standard_error(r):.1f} ({target(r['level']):.0f} %) | {mini} | {deaths} | {hp} | "
                     f"{r['n']} |")
    notes = verdict(rows)
    lines += ["", "Against the target: " + ("every level within its bounds." if not notes else "; ".join(notes) + "."),
              ""]
    if economy:
        lines += ["The economy as played through: the save at the start of each level (before the built-in player",
                  "spends its balances on the start screen), and the deaths the economy's own run of the level had",
                  "(revived).", "",
                  "| level | coins | diamonds | gun slots | gun in hand | deaths in the economy's run |",
                  "|---:|---:|---:|---:|---|---:|"]
        played = {e["level"]: e for e in economy}
        for e in economy:
            level = e["level"] + 1
            deaths = played[level]["deaths"] if level in played else "-"
            lines.append(f"| {level} | {e['Money']} | {e['Diamond']} | {e['WeaponNum']} | {e['UseGunName']} | {deaths} |")
        lines.append("")
    lines += [f"Measured {meta['date']}: {meta['seeds']} seeds a level, a run limited to {meta['frames']} frames "
              f"({meta['frames'] / 60:.0f} s of game time), {meta['seconds']:.0f} s on {meta['jobs']} processes.", ""]
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def write_svg(path, rows):
    w, h = 640, 400
    left, right, top, bottom = 60, 20, 40, 50
    pw, ph = w - left - right, h - top - bottom

    def x(level):
        return left + (level - 1) / 15.0 * pw

    def y(rate):
        return top + (100 - rate) / 100.0 * ph

    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}" '
           'font-family="sans-serif" font-size="12">',
           f'<rect width="{w}" height="{h}" fill="#ffffff"/>',
           f'<text x="{w / 2}" y="22" text-anchor="middle" font-size="15">First-try win rate by level</text>']
    band = [(x(l), y(min(100, target(l) + BAND))) for l in (1, 16)] + \
           [(x(l), y(max(0, target(l) - BAND))) for l in (16, 1)]
    out.append('<polygon fill="#cfe8d4" points="' + " ".join(f"{a:.1f},{b:.1f}" for a, b in band) + '"/>')
    out.append(f'<line x1="{x(1):.1f}" y1="{y(target(1)):.1f}" x2="{x(16):.1f}" y2="{y(target(16)):.1f}" '
               'stroke="#3a8a4a" stroke-width="1.5" stroke-dasharray="6,4"/>')
    for rate in range(0, 101, 20):
        out.append(f'<line x1="{left}" y1="{y(rate):.1f}" x2="{left + pw}" y2="{y(rate):.1f}" stroke="#dddddd"/>')
        out.append(f'<text x="{left - 8}" y="{y(rate) + 4:.1f}" text-anchor="end">{rate} %</text>')
    for level in range(1, 17):
        out.append(f'<text x="{x(level):.1f}" y="{top + ph + 18}" text-anchor="middle">{level}</text>')
    out.append(f'<text x="{left + pw / 2}" y="{h - 10}" text-anchor="middle">level</text>')
    out.append(f'<rect x="{left}" y="{top}" width="{pw}" height="{ph}" fill="none" stroke="#888888"/>')
    pts = [(x(r["level"]), y(r["rate"])) for r in rows]
    if pts:
        out.append('<polyline fill="none" stroke="#1f5fa8" stroke-width="2.5" points="' +
                   " ".join(f"{a:.1f},{b:.1f}" for a, b in pts) + '"/>')
        for (a, b), r in zip(pts, rows):
            out.append(f'<circle cx="{a:.1f}" cy="{b:.1f}" r="4" fill="#1f5fa8"/>')
            out.append(f'<text x="{a:.1f}" y="{b - 9:.1f}" text-anchor="middle" font-size="10">{r["rate"]:.0f}</text>')
    lx, ly = left + 12, top + ph - 44  # bottom left: the curve runs high there
    out.append(f'<rect x="{lx}" y="{ly + 8}" width="14" height="10" fill="#cfe8d4"/>')
    out.append(f'<text x="{lx + 20}" y="{ly + 17}">target 90 % to 40 %, ±{BAND:.0f} points</text>')
    out.append(f'<line x1="{lx}" y1="{ly + 30}" x2="{lx + 14}" y2="{ly + 30}" stroke="#1f5fa8" stroke-width="2.5"/>')
    out.append(f'<text x="{lx + 20}" y="{ly + 34}">measured ({min(r["n"] for r in rows) if rows else 0} seeds a level)</text>')
    out.append("</svg>")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


def parse_levels(text):
    if "-" in text:
        a, b = text.split("-")
        return list(range(int(a), int(b) + 1))
    return [int(v) for v in text.split(",")]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--program", default=os.path.join(ROOT, "build", "release", "stillfire"))
    parser.add_argument("--work", default=os.path.join(ROOT, "build", "release", "balance"))
    parser.add_argument("--seeds", type=int, default=200, help="seeds a level (1..N)")
    parser.add_argument("-j", "--jobs", type=int, default=8, help="runs side by side")
    parser.add_argument("--levels", default="1-16", help="e.g. 1-16, 12-16 or 3,7")
    parser.add_argument("--frames", type=int, default=60000, help="the frame limit of a measuring run")
    parser.add_argument("--economy-frames", type=int, default=120000, help="the frame limit of a level of the economy")
    parser.add_argument("--reuse-saves", action="store_true", help="keep the saves of an earlier run's economy")
    parser.add_argument("--from-results", help="write the table and plot from a results.json, playing nothing")
    parser.add_argument("--markdown", default=os.path.join(ROOT, "docs", "BALANCE.md"))
    parser.add_argument("--svg", default=os.path.join(ROOT, "docs", "balance.svg"))
    args = parser.parse_args()

    if args.from_results:
        data = read_json(args.from_results)
    else:
        if args.seeds >= TUNE_SEEDS_FROM:
            raise SystemExit(f"--seeds {args.seeds}: the seeds from {TUNE_SEEDS_FROM} on are the map tuner's")
        if not os.path.exists(args.program):
            raise SystemExit(f"no program at {args.program}: build it first")
        os.makedirs(args.work, exist_ok=True)
        levels = parse_levels(args.levels)
        started = time.time()
        economy_file = os.path.join(args.work, "economy.json")
        if args.reuse_saves and all(os.path.exists(os.path.join(args.work, "saves", f"level{l}.db")) for l in levels):
            economy = read_json(economy_file) or []
        else:
            economy = prepare_saves(args.program, args.work, max(levels), args.economy_frames)
            with open(economy_file, "w") as f:
                json.dump(economy, f, indent=1)
        results = measure(args.program, args.work, levels, range(1, args.seeds + 1), args.jobs, args.frames)
        data = {"results": results, "economy": economy,
                "meta": {"date": time.strftime("%Y-%m-%d"), "seeds": args.seeds, "frames": args.frames,
                         "jobs": args.jobs, "seconds": time.time() - started}}
        with open(os.path.join(args.work, "results.json"), "w") as f:
            json.dump(data, f, indent=1)
    rows = summarise(data["results"])
    write_markdown(args.markdown, rows, data["economy"], data["meta"])
    write_svg(args.svg, rows)
    for r in rows:
        print(f"level {r['level']:2}: {r['rate']:5.1f} % won (target {target(r['level']):.0f} %), "
              f"{fmt(r['miniMean'], '%.0f')} s a mini level, deaths {r['deaths']}, "
              f"hp at the win {fmt(r['hpPercent'], '%.0f')} %")
    notes = verdict(rows)
    print("within the bounds" if not notes else "\n".join(notes))


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""How often the autopilot wins each level, and how long it takes.

Plays every level of a range once per seed, headless, each run on a fresh saved progress, and
prints one line a level: wins out of runs, and the simulated seconds from the briefing's play to
the win (mean, fastest, slowest), then the losses by kind. Slow (hundreds of runs): it is a
figure for people, not part of the test suite.

    tools/autopilot/win_rates.py                       # levels 1-15, robot 1, seeds 1-20
    tools/autopilot/win_rates.py --levels 3-5 --robot 3 --seeds 5 --jobs 4
    tools/autopilot/win_rates.py --timed               # the twenty timed scenes (build indices 3-22)
    tools/autopilot/win_rates.py --timed 3-5,19 --seeds 5

A timed scene is played with `--autoplay --scene INDEX`; a survival arena is won by lasting out
its countdown.
"""
import argparse
import concurrent.futures
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def span(text):
    first, _, last = text.partition("-")
    return range(int(first), int(last or first) + 1)


def indices(text):
    out = []
    for part in text.split(","):
        out += list(span(part))
    return out


def play(exe, level, robot, seed, dt, limit, timed=False):
    data = tempfile.mkdtemp(prefix="zk-rates-")
    try:
        start = ["--scene", str(level)] if timed else ["--level", str(level), "--robot", str(robot)]
        cmd = [exe, "--headless", "--autoplay"] + start + ["--seed", str(seed), "--dt", str(dt), "--seconds",
                                                           str(limit), "--data-dir", data]
        out = subprocess.run(cmd, capture_output=True, text=True, check=False).stdout
        summary = json.loads(out.strip().splitlines()[-1])
        played = summary.get("autopilot", {}).get("levels", [])
        if not played:
            return level, seed, "unfinished", summary.get("time", 0.0)
        return level, seed, played[0]["outcome"], played[0]["seconds"]
    finally:
        shutil.rmtree(data, ignore_errors=True)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--exe", default=os.path.join(ROOT, "build", "release", "zarnovik"))
    p.add_argument("--levels", default="1-15", type=span)
    p.add_argument("--timed", nargs="?", const="3-22", default=None, type=indices,
                   help="timed scenes by build index instead of levels (default 3-22)")
    p.add_argument("--robot", default=1, type=int)
    p.add_argument("--seeds", default=20, type=int, help="seeds 1 to N")
    p.add_argument("--dt", default=0.05, type=float, help="frame time of the runs")
    p.add_argument("--limit", default=None, type=float,
                   help="seconds a run may take at most (900; 1100 for timed scenes, whose arenas last 1000)")
    p.add_argument("--jobs", default=os.cpu_count() or 2, type=int)
    p.add_argument("--json", action="store_true", help="one JSON object instead of the table")
    a = p.parse_args()
    if not os.access(a.exe, os.X_OK):
        sys.exit(f"no executable at {a.exe} (build first, or give --exe)")

    timed = a.timed is not None
    levels = a.timed if timed else list(a.levels)
    limit = a.limit or (1100 if timed else 900)
    runs = [(level, seed) for level in levels for seed in range(1, a.seeds + 1)]
    results = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
        futures = [pool.submit(play, a.exe, level, a.robot, seed, a.dt, limit, timed) for level, seed in runs]
        for f in concurrent.futures.as_completed(futures):
            level, seed, outcome, seconds = f.result()
            results.setdefault(level, []).append((seed, outcome, seconds))

    table = {}
    for level in levels:
        rows = sorted(results.get(level, []))
        wins = [s for _, o, s in rows if o == "success"]
        losses = {}
        for _, o, _ in rows:
            if o != "success":
                losses[o] = losses.get(o, 0) + 1
        table[level] = {
            "runs": len(rows), "wins": len(wins), "losses": losses,
            "seconds": {"mean": round(statistics.mean(wins), 1), "min": min(wins), "max": max(wins)} if wins else None,
        }
    if a.json:
        print(json.dumps({"robot": a.robot, "timed": timed, "seeds": a.seeds, "dt": a.dt, "levels": table}))
        return
    print(f"{'timed scenes' if timed else 'robot ' + str(a.robot)}, seeds 1-{a.seeds}, dt {a.dt}")
    print(f"{'scene' if timed else 'level'}  wins   seconds to win: mean  fastest  slowest   losses")
    for level, t in table.items():
        s = t["seconds"]
        secs = f"{s['mean']:>10.1f} {s['min']:>8.1f} {s['max']:>8.1f}" if s else f"{'-':>10} {'-':>8} {'-':>8}"
        losses = ", ".join(f"{n} {kind}" for kind, n in sorted(t["losses"].items())) or "-"
        print(f"{level:>5}  {t['wins']:>2}/{t['runs']:<2}          {secs}   {losses}")


if __name__ == "__main__":
    main()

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
    tools/autopilot/win_rates.py --allowed --seeds 5 --floor 4    # the ctest "winrate"

--allowed plays each level with every robot the level select lets on it and prints a table of
wins by level and robot; with --floor N the exit status is 1 when some level was won in fewer than
N seeds by each of its robots, so that a change that makes a mission unwinnable fails the tests.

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


def allowed(level):
    """The robots the level select lets on a level (SelectionScene::allows): robot 1 alone on
    levels 1 and 2, robots 1 to 5 on levels 3 to 15, robot 6 nowhere."""
    if level in (1, 2):
        return [1]
    return list(range(1, 6)) if 3 <= level <= 15 else []


def play(exe, level, robot, seed, dt, limit, timed=False):
    data = tempfile.mkdtemp(prefix="zk-rates-")
    try:
        start = ["--scene", str(level)] if timed else ["--level", str(level), "--robot", str(robot)]
        cmd = [exe, "--headless", "--autoplay"] + start + ["--seed", str(seed), "--dt", str(dt), "--seconds",
                                                           str(limit), "--data-dir", data]
        done = subprocess.run(cmd, capture_output=True, text=True, check=False)
        try:
            summary = json.loads(done.stdout.strip().splitlines()[-1])
        except (IndexError, ValueError):
            summary = None
        # A run that crashed or printed no summary is a loss of its own kind, never a silent gap.
        if done.returncode != 0 or summary is None:
            return level, seed, f"crash (exit {done.returncode})", 0.0
        played = summary.get("autopilot", {}).get("levels", [])
        if not played:
            return level, seed, "unfinished", summary.get("time", 0.0)
        return level, seed, played[0]["outcome"], played[0]["seconds"]
    finally:
        shutil.rmtree(data, ignore_errors=True)


def summarise(rows):
    wins = [s for _, o, s in rows if o == "success"]
    losses = {}
    for _, o, _ in rows:
        if o != "success":
            losses[o] = losses.get(o, 0) + 1
    return {
        "runs": len(rows), "wins": len(wins), "losses": losses,
        "seconds": {"mean": round(statistics.mean(wins), 1), "min": min(wins), "max": max(wins)} if wins else None,
    }


def print_table(title, table, first):
    print(title)
    print(f"{first}  wins   seconds to win: mean  fastest  slowest   losses")
    for level, t in table.items():
        s = t["seconds"]
        secs = f"{s['mean']:>10.1f} {s['min']:>8.1f} {s['max']:>8.1f}" if s else f"{'-':>10} {'-':>8} {'-':>8}"
        losses = ", ".join(f"{n} {kind}" for kind, n in sorted(t["losses"].items())) or "-"
        print(f"{level:>5}  {t['wins']:>2}/{t['runs']:<2}          {secs}   {losses}")


def print_grid(title, grid, floor):
    """Wins by level (rows) and robot (columns), the best of each level and whether it holds."""
    robots = sorted({r for by_robot in grid.values() for r in by_robot})
    print(title)
    print("level  " + "".join(f"robot {r:<3}" for r in robots) + "  best" + ("  floor" if floor else ""))
    for level, by_robot in grid.items():
        cells = "".join(f"{by_robot[r]['wins']:>2}/{by_robot[r]['runs']:<6}" if r in by_robot else f"{'-':>2}{'':7}"
                        for r in robots)
        best = max(t["wins"] for t in by_robot.values())
        mark = ("  ok" if best >= floor else "  BELOW") if floor else ""
        print(f"{level:>5}  {cells}  {best:>4}{mark}")


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--exe", default=os.path.join(ROOT, "build", "release", "zarnovik"))
    p.add_argument("--levels", default="1-15", type=span)
    p.add_argument("--timed", nargs="?", const="3-22", default=None, type=indices,
                   help="timed scenes by build index instead of levels (default 3-22)")
    p.add_argument("--robot", default=1, type=int)
    p.add_argument("--allowed", action="store_true",
                   help="every robot the level select allows on each level, instead of --robot")
    p.add_argument("--floor", default=0, type=int,
                   help="with --allowed: fail unless each level is won in this many seeds by one of its robots")
    p.add_argument("--seeds", default=20, type=int, help="seeds 1 to N")
    p.add_argument("--dt", default=0.05, type=float, help="frame time of the runs")
    p.add_argument("--limit", default=None, type=float,
                   help="seconds a run may take at most (900; 1100 for timed scenes, whose arenas last 1000)")
    p.add_argument("--jobs", default=os.cpu_count() or 2, type=int)
    p.add_argument("--json", action="store_true", help="one JSON object instead of the table")
    a = p.parse_args()
    if not os.access(a.exe, os.X_OK):
        sys.exit(f"no executable at {a.exe} (build first, or give --exe)")
    if a.floor and not a.allowed:
        sys.exit("--floor goes with --allowed")

    timed = a.timed is not None
    levels = a.timed if timed else list(a.levels)
    limit = a.limit or (1100 if timed else 900)
    robots = {level: (allowed(level) if a.allowed else [a.robot]) for level in levels}
    runs = [(level, robot, seed) for level in levels for robot in robots[level] for seed in range(1, a.seeds + 1)]
    results = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
        futures = {pool.submit(play, a.exe, level, robot, seed, a.dt, limit, timed): robot
                   for level, robot, seed in runs}
        for f in concurrent.futures.as_completed(futures):
            level, seed, outcome, seconds = f.result()
            results.setdefault((level, futures[f]), []).append((seed, outcome, seconds))

    grid = {level: {robot: summarise(sorted(results.get((level, robot), []))) for robot in robots[level]}
            for level in levels if robots[level]}
    below = [level for level, by_robot in grid.items() if max(t["wins"] for t in by_robot.values()) < a.floor]
    if a.json:
        out = {"timed": timed, "seeds": a.seeds, "dt": a.dt}
        if a.allowed:
            out.update(floor=a.floor, below=below, levels={level: {str(r): t for r, t in by_robot.items()}
                                                            for level, by_robot in grid.items()})
        else:
            out.update(robot=a.robot, levels={level: by_robot[a.robot] for level, by_robot in grid.items()})
        print(json.dumps(out))
    elif a.allowed:
        print_grid(f"wins by robot, seeds 1-{a.seeds}, dt {a.dt}", grid, a.floor)
        for level, by_robot in grid.items():
            for robot, t in by_robot.items():
                if t["losses"]:
                    kinds = ", ".join(f"{n} {kind}" for kind, n in sorted(t["losses"].items()))
                    print(f"level {level} robot {robot} lost: {kinds}")
    else:
        title = "timed scenes" if timed else f"robot {a.robot}"
        print_table(f"{title}, seeds 1-{a.seeds}, dt {a.dt}",
                    {level: by_robot[a.robot] for level, by_robot in grid.items()}, "scene" if timed else "level")
    if below:
        print(f"below the floor of {a.floor} wins in {a.seeds}: level " + ", ".join(map(str, below)), file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()

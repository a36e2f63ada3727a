#!/usr/bin/env python3
"""Soak: hours of simulated autopilot play must not leak, nor let resident memory grow.

Runs the headless game once with `--autoplay-rounds` (round after round: main menu, garage,
level select, a mission, home) at a fixed frame time for the simulated time asked for, on a fresh
data directory whose progress is a player's who has every robot and six open levels (so each
round cycle meets every robot from the start). While it runs it samples the resident set
(VmRSS in /proc/PID/status) many times a second, each sample counted to the round under way (the
autopilot logs "round N at T s" as it opens a round's level). A round's figure is the highest
RSS sampled in it; the reference is the highest over the first --window rounds that begin after
the warm-up, the end figure the highest over the last --window rounds: the same mix of robots,
levels and screens, compared as a whole, so that where a sample falls in a round does not count.

Reports each round, the simulated and wall time, the reference and end figures, the growth
between them and the peak, and fails when:

  * the game does not exit 0 by itself (under the dev build LeakSanitizer reports a leak at exit
    and turns the exit status non-zero), or its stderr carries a sanitizer report;
  * it logged an error, or fewer rounds than --min-rounds, or no round passed the garage;
  * the growth after warm-up is more than --max-growth percent.

    tests/reliability/soak.py --exe build/release/zarnovik --seconds 7200          # two hours
    tests/reliability/soak.py --exe build/dev/zarnovik --seconds 1800 --max-growth -1   # LSan
"""
import argparse
import os
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

ROUND = re.compile(r"autopilot: round (\d+) at ([\d.]+) s: level (\d+) with robot (\d+)")
PROGRESS = {"1stlevelComplete": 1, "LevelOpen": 6, "myCash": 100000}


def rss_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except (FileNotFoundError, ProcessLookupError):
        pass
    return None


def seed_progress(exe, data):
    """A store as the game makes it, then the progress of a player who owns every robot."""
    subprocess.run([exe, "--headless", "--frames", "1", "--data-dir", data], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=True)
    db = sqlite3.connect(os.path.join(data, "prefs.sqlite"))
    with db:
        db.executemany("INSERT OR REPLACE INTO prefs(key, value) VALUES (?, ?)", PROGRESS.items())
    db.close()


def mb(kb):
    return f"{kb / 1024:.1f} MB"


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--exe", required=True, help="the zarnovik executable")
    p.add_argument("--seconds", type=float, default=7200, help="simulated seconds to play")
    p.add_argument("--dt", type=float, default=0.05, help="frame time")
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--warmup", type=float, default=None,
                   help="simulated seconds before the reference sample (default: a sixth of the run)")
    p.add_argument("--max-growth", type=float, default=5.0,
                   help="percent of RSS growth allowed after warm-up (negative: report only)")
    p.add_argument("--window", type=int, default=6, help="rounds in the reference and the end figure")
    p.add_argument("--min-rounds", type=int, default=3)
    p.add_argument("--interval", type=float, default=0.02, help="wall seconds between RSS samples")
    p.add_argument("--keep", action="store_true", help="keep the data directory and log")
    a = p.parse_args()
    warmup = a.warmup if a.warmup is not None else a.seconds / 6

    work = tempfile.mkdtemp(prefix="zk-soak-")
    data, log = os.path.join(work, "data"), os.path.join(work, "game.log")
    seed_progress(a.exe, data)
    cmd = [a.exe, "--headless", "--autoplay-rounds", "--dt", str(a.dt), "--seconds", str(a.seconds),
           "--seed", str(a.seed), "--data-dir", data, "--log-file", log]
    print("soak: " + " ".join(cmd), flush=True)

    started = time.monotonic()
    samples = []  # (wall s, rss kB)
    rounds = []   # [round, simulated s at its start, level, robot, highest rss kB]
    text = ""
    with open(os.path.join(work, "stderr.txt"), "w+") as err, open(os.path.join(work, "stdout.txt"), "w+") as out:
        proc = subprocess.Popen(cmd, stdout=out, stderr=err, stdin=subprocess.DEVNULL)
        seen = 0
        while True:
            done = proc.poll() is not None
            rss = rss_kb(proc.pid) if not done else None
            if rss:
                samples.append((time.monotonic() - started, rss))
            try:
                with open(log, errors="replace") as f:
                    f.seek(seen)
                    new = f.read()
            except FileNotFoundError:
                new = ""
            # Only whole lines: the rest is read again next time.
            cut = new.rfind("\n") + 1
            seen += len(new[:cut].encode())
            text += new[:cut]
            for m in ROUND.finditer(new[:cut]):
                rounds.append([int(m[1]), float(m[2]), int(m[3]), int(m[4]), 0])
            if rss and rounds:
                rounds[-1][4] = max(rounds[-1][4], rss)
            if done:
                break
            time.sleep(a.interval)
        wall = time.monotonic() - started
        err.seek(0)
        stderr = err.read()
        out.seek(0)
        summary = out.read().strip().splitlines()

    failures = []
    if proc.returncode != 0:
        failures.append(f"the game exited with {proc.returncode}")
    for marker in ("LeakSanitizer", "AddressSanitizer", "runtime error:"):
        if marker in stderr:
            failures.append(f"{marker} reported:\n{stderr[-6000:]}")
            break
    errors = [line for line in text.splitlines() if line.startswith("[error]")]
    if errors:
        failures.append(f"{len(errors)} error(s) logged, the first: {errors[0]}")
    if len(rounds) < a.min_rounds:
        failures.append(f"only {len(rounds)} round(s) began (at least {a.min_rounds} wanted)")
    if summary and '"Garage"' not in summary[-1]:
        failures.append("no round passed through the garage")

    print(f"rounds {len(rounds)}, simulated {a.seconds:.0f} s at dt {a.dt}, wall {wall:.1f} s, "
          f"{len(samples)} RSS samples")
    for n, t, level, robot, rss in rounds:
        print(f"  round {n:>3} at {t:>7.1f} s  level {level:>2} robot {robot}  RSS {mb(rss)}")
    after = [r for r in rounds if r[1] >= warmup and r[4] > 0]
    if len(after) >= 2 * a.window:
        first, last = after[:a.window], after[-a.window:]
        warm, end = max(r[4] for r in first), max(r[4] for r in last)
        growth = 100.0 * (end - warm) / warm
        peak = max(rss for _, rss in samples)
        print(f"RSS after warm-up (rounds {first[0][0]}-{first[-1][0]}, from {first[0][1]:.0f} s) {mb(warm)}, "
              f"at the end (rounds {last[0][0]}-{last[-1][0]}, to {a.seconds:.0f} s) {mb(end)}: "
              f"growth {growth:+.2f} %; peak {mb(peak)}")
        if a.max_growth >= 0 and growth > a.max_growth:
            failures.append(f"RSS grew {growth:.2f} % after warm-up (at most {a.max_growth} % allowed)")
    elif a.max_growth >= 0:
        failures.append(f"{len(after)} round(s) began after the warm-up of {warmup:.0f} s, "
                        f"{2 * a.window} are needed for a growth figure")

    for f in failures:
        print("FAIL: " + f)
    if failures or a.keep:
        print(f"kept {work}")
    else:
        shutil.rmtree(work, ignore_errors=True)
    print("soak " + ("failed" if failures else "passed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

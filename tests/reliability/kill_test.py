#!/usr/bin/env python3
"""Kill test: the game killed -9 at a random moment, over and over, never loses a win or its store.

Runs the headless game with the autopilot again and again on one data directory, so progress
accumulates, and kills each run with SIGKILL at a random moment (some runs finish first). After
every run:

  * prefs.sqlite, copied with its journal as a crash leaves them, passes PRAGMA integrity_check
    (after the rollback any next start does);
  * every win the run logged ("mission: level N won, progress saved: myCash C, LevelOpen L", a
    line the game writes and flushes after the win's commit, as the success dialog opens) is in
    the store: myCash and LevelOpen at least what the line says, and "1stlevelComplete" set;
  * cash and the open level never go down from one run to the next;
  * the game never took the store for damaged (no prefs.sqlite.damaged-* file, no "prefs:"
    warning in the next run's log) and logged no error; a run that ended by itself exited 0.

Each run is a mission of level 1, 2 or 3 (which the autopilot wins) or, now and then, the
campaign from the main menu (menu, garage and level select writes). Kill times are drawn from
the wall time a calibration run of each kind takes on this machine, measured again every
RECALIBRATE runs as the machine's load changes: 40 % of them anywhere in the run, the rest in
the last 15 % of it, where the win is committed (some 10 ms before the run ends by itself).

    tests/reliability/kill_test.py --exe build/release/zarnovik --runs 1000
"""
import argparse
import os
import random
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

WIN = re.compile(r"mission: level (\d+) won, progress (saved|not saved): myCash (-?\d+), LevelOpen (-?\d+)")
# What each run plays, and how often.
PLANS = [("level 1", ["--level", "1", "--robot", "1"], 4),
         ("level 3", ["--level", "3", "--robot", "1"], 4),
         ("level 2", ["--level", "2", "--robot", "1"], 1),
         ("campaign", [], 1)]
RECALIBRATE = 50


def play(exe, data, log, args, seed, dt, kill_at):
    """One run; returns (killed, exit code, stderr text). kill_at None: let it end."""
    if os.path.exists(log):
        os.remove(log)
    cmd = [exe, "--headless", "--autoplay", "--dt", str(dt), "--seconds", "900", "--seed", str(seed),
           "--data-dir", data, "--log-file", log] + args
    with tempfile.TemporaryFile() as err:
        p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=err, stdin=subprocess.DEVNULL)
        killed = False
        try:
            p.wait(timeout=kill_at)
        except subprocess.TimeoutExpired:
            os.kill(p.pid, signal.SIGKILL)
            p.wait()
            killed = True
        err.seek(0)
        return killed, p.returncode, err.read().decode(errors="replace")


def read_log(log):
    try:
        with open(log, errors="replace") as f:
            return f.read()
    except FileNotFoundError:
        return ""


def store_as_left(data, scratch):
    """integrity_check's verdict and the values, read from a copy of the store and its journal as
    the kill left them (the copy takes the rollback, the game's own next start does the real one)."""
    src = os.path.join(data, "prefs.sqlite")
    if not os.path.exists(src):
        return "ok", {}
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    dst = os.path.join(scratch, "prefs.sqlite")
    for side in ("", "-journal"):
        if os.path.exists(src + side):
            shutil.copyfile(src + side, dst + side)
    db = sqlite3.connect(dst)
    try:
        verdict = "\n".join(r[0] for r in db.execute("PRAGMA integrity_check"))
        tables = [r[0] for r in db.execute("SELECT name FROM sqlite_schema WHERE type = 'table'")]
        values = dict(db.execute("SELECT key, value FROM prefs")) if "prefs" in tables else {}
        return verdict, values
    except sqlite3.DatabaseError as e:
        return f"unreadable: {e}", {}
    finally:
        db.close()


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--exe", required=True, help="the zarnovik executable")
    p.add_argument("--runs", type=int, default=200)
    p.add_argument("--seed", type=int, default=None, help="seed of the kill times and game seeds (default: random)")
    p.add_argument("--dt", type=float, default=0.05, help="frame time of the runs")
    p.add_argument("--keep", action="store_true", help="keep the data directory and logs")
    a = p.parse_args()
    seed = a.seed if a.seed is not None else random.randrange(1 << 30)
    rng = random.Random(seed)
    work = tempfile.mkdtemp(prefix="zk-kill-")
    data, log, scratch = os.path.join(work, "data"), os.path.join(work, "run.log"), os.path.join(work, "copy")
    print(f"kill test: {a.runs} runs, seed {seed}, dt {a.dt}, in {work}", flush=True)
    started = time.monotonic()

    # How long each kind of run takes here, to the end it reaches by itself, on a data directory
    # of its own whose navigation mesh is already in the cache, as it is for the test's runs.
    length = {}

    def calibrate(times):
        for name, args, _ in PLANS:
            if not args:
                continue
            cal = os.path.join(work, "calibration-" + name.replace(" ", ""))
            for _ in range(times):
                t0 = time.monotonic()
                killed, rc, err = play(a.exe, cal, log, args, 1, a.dt, None)
                length[name] = time.monotonic() - t0
                if rc != 0 or not WIN.search(read_log(log)):
                    print(f"FAIL: the calibration run of {name} did not end in a logged win (exit {rc})\n{err[-2000:]}")
                    return False
        length["campaign"] = 2 * max(v for k, v in length.items() if k != "campaign")
        return True

    if not calibrate(2):
        return 1
    print("calibration (wall s to the run's end): " + ", ".join(f"{k} {v:.2f}" for k, v in length.items()), flush=True)

    failures = []
    killed_runs = runs_with_win = wins = integrity_failures = 0
    last = {"myCash": 0, "LevelOpen": 0}
    kinds = [plan for plan in PLANS for _ in range(plan[2])]
    for run in range(1, a.runs + 1):
        if run % RECALIBRATE == 0 and not calibrate(1):
            return 1
        name, args, _ = rng.choice(kinds)
        d = length[name]
        kill_at = rng.uniform(0.05, 1.15 * d) if rng.random() < 0.4 else rng.uniform(0.85 * d, 1.0 * d)
        killed, rc, err = play(a.exe, data, log, args, rng.randrange(1, 1 << 31), a.dt, kill_at)
        killed_runs += killed
        text = read_log(log)
        problems = []
        if not killed and rc != 0:
            problems.append(f"exited with {rc} by itself: {err[-1500:]}")
        verdict, values = store_as_left(data, scratch)
        if verdict != "ok":
            integrity_failures += 1
            problems.append(f"integrity_check: {verdict}")
        won = WIN.findall(text)
        runs_with_win += bool(won)
        for level, saved, cash, opened in won:
            wins += 1
            if saved != "saved":
                problems.append(f"level {level}'s win says its progress was not saved")
            if values.get("myCash", 0) < int(cash) or values.get("LevelOpen", 0) < int(opened):
                problems.append(f"level {level}'s win (myCash {cash}, LevelOpen {opened}) is not in the store: {values}")
            if values.get("1stlevelComplete") != 1:
                problems.append(f"level {level}'s win left no 1stlevelComplete: {values}")
        for key, before in last.items():
            if values.get(key, 0) < before:
                problems.append(f"{key} went down from {before} to {values.get(key, 0)}")
            last[key] = max(before, values.get(key, 0))
        damaged = [f for f in os.listdir(data) if ".damaged-" in f] if os.path.isdir(data) else []
        if damaged:
            problems.append(f"the game took the store for damaged: {damaged}")
        for line in text.splitlines():
            if line.startswith("[error]") or (line.startswith("[warning]") and "prefs:" in line):
                problems.append("logged: " + line)
        if problems:
            failures.append(f"run {run} ({name}, {'killed at %.2f s' % kill_at if killed else 'ran to its end'}):\n  "
                            + "\n  ".join(problems))
            if os.path.exists(log):
                shutil.copyfile(log, os.path.join(work, f"run-{run}.log"))
        if run % 100 == 0:
            print(f"  {run} runs, {runs_with_win} with a win, {len(failures)} failed", flush=True)

    wall = time.monotonic() - started
    print(f"runs {a.runs}, killed {killed_runs}, ended by themselves {a.runs - killed_runs}, "
          f"runs with a win {runs_with_win}, wins verified {wins}, integrity failures {integrity_failures}, "
          f"store {last}, wall {wall:.1f} s")
    for f in failures:
        print("FAIL: " + f)
    if runs_with_win == 0:
        failures.append("no run logged a win: nothing was checked")
        print("FAIL: no run logged a win: nothing was checked (kill times too early for this machine?)")
    if failures or a.keep:
        print(f"kept {work}")
    else:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Generated data matches its generator.

Runs every generator in tools/scenes/ with --out into a scratch directory laid out as data/, and
compares each file it writes, byte for byte, with the one in data/. A hand edit of a generated
file is lost the next time someone runs the generator, and an edit of the generator that was
never run leaves the game on old data: either fails here, naming the file.

    tests/tools/generated_data_test.py
"""
import difflib
import glob
import os
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DATA = os.path.join(ROOT, "data")
SHOWN_DIFF_LINES = 30


def written(out):
    for top, _, files in os.walk(out):
        for name in files:
            yield os.path.relpath(os.path.join(top, name), out)


def first_lines_of_diff(ours, theirs, rel):
    def lines(path):
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.readlines()
    diff = difflib.unified_diff(lines(ours), lines(theirs), "data/" + rel, "generated/" + rel, n=1)
    return "".join(list(diff)[:SHOWN_DIFF_LINES])


def check(generator):
    """The problems found with one generator's output, as messages."""
    name = os.path.relpath(generator, ROOT)
    with tempfile.TemporaryDirectory(prefix="zk-generated-") as out:
        run = subprocess.run([sys.executable, generator, "--out", out], capture_output=True, text=True)
        if run.returncode != 0:
            return [f"{name} --out {out} exited {run.returncode}:\n{run.stderr.strip()}"]
        files = sorted(written(out))
        if not files:
            return [f"{name} --out {out} wrote nothing"]
        problems = []
        for rel in files:
            ours = os.path.join(DATA, rel)
            theirs = os.path.join(out, rel)
            if not os.path.isfile(ours):
                problems.append(f"data/{rel} is missing: {name} writes it")
                continue
            with open(ours, "rb") as a, open(theirs, "rb") as b:
                if a.read() == b.read():
                    continue
            problems.append(f"data/{rel} differs from what {name} writes\n"
                            + first_lines_of_diff(ours, theirs, rel))
        print(f"{name}: {len(files) - len(problems)} of {len(files)} files as in data/")
        return problems


def main():
    generators = sorted(glob.glob(os.path.join(ROOT, "tools", "scenes", "*.py")))
    if not generators:
        print("no generator in tools/scenes/", file=sys.stderr)
        return 1
    problems = [p for g in generators for p in check(g)]
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        print("Edit the generator, not its output; run it and commit both.", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

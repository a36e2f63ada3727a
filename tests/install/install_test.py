#!/usr/bin/env python3
"""The install as a packager and a player meet it.

Installs the build into a scratch prefix and checks the layout (program, data, desktop entry,
icons at every size, AppStream metadata, each validated when the validator is there), then runs
the installed program headless where nothing of the source tree can help it: from the prefix
(data beside bin/), as a lone copy found through $XDG_DATA_DIRS, and with no data anywhere (exit 2
naming the places looked at). The program must not carry the source tree's path either.

usage: install_test.py --build BUILD_DIR --source SOURCE_DIR
"""
import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile

APP_ID = "com.zarnovik.game"
ICON_SIZES = [16, 24, 32, 48, 64, 128, 256, 512]
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def run_game(exe, env, work):
    data = tempfile.mkdtemp(dir=work)
    log = os.path.join(data, "log")
    r = subprocess.run([exe, "--headless", "--frames", "60", "--data-dir", data, "--log-file", log],
                       env=env, cwd=work, capture_output=True, text=True, timeout=120)
    text = open(log).read() if os.path.exists(log) else ""
    return r, text


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--build", required=True)
    p.add_argument("--source", required=True)
    a = p.parse_args()
    work = tempfile.mkdtemp(prefix="zk-install-")
    try:
        prefix = os.path.join(work, "prefix")
        subprocess.run(["cmake", "--install", a.build, "--prefix", prefix], check=True, capture_output=True)
        exe = os.path.join(prefix, "bin", "zarnovik")
        share = os.path.join(prefix, "share")
        check(os.access(exe, os.X_OK), "bin/zarnovik is installed and runs")
        check(os.path.isfile(os.path.join(share, "zarnovik", "data", "scenes", "build.json")), "data/ under share/zarnovik")
        desktop = os.path.join(share, "applications", APP_ID + ".desktop")
        metainfo = os.path.join(share, "metainfo", APP_ID + ".metainfo.xml")
        check(os.path.isfile(desktop), "the desktop entry")
        check(os.path.isfile(metainfo), "the AppStream metadata")
        for n in ICON_SIZES:
            icon = os.path.join(share, "icons", "hicolor", f"{n}x{n}", "apps", APP_ID + ".png")
            check(os.path.isfile(icon) and png_size(icon) == (n, n), f"a {n}x{n} PNG icon")
        if shutil.which("desktop-file-validate"):
            r = subprocess.run(["desktop-file-validate", desktop], capture_output=True, text=True)
            check(r.returncode == 0 and not r.stdout.strip(), "desktop-file-validate: " + r.stdout + r.stderr)
        if shutil.which("appstreamcli"):
            r = subprocess.run(["appstreamcli", "validate", "--no-net", metainfo], capture_output=True, text=True)
            check(r.returncode == 0, "appstreamcli validate: " + r.stdout + r.stderr)

        with open(exe, "rb") as f:
            check(os.path.join(a.source, "data").encode() not in f.read(), "no source-tree data path in the program")

        env = {k: v for k, v in os.environ.items() if k != "XDG_DATA_DIRS"}
        env["XDG_DATA_DIRS"] = os.path.join(work, "nowhere")
        r, log = run_game(exe, env, work)
        check(r.returncode == 0, f"the installed program runs (exit {r.returncode}: {r.stderr[-400:]})")
        check(f'game data from "{os.path.join(share, "zarnovik", "data")}"' in log, "it reads the data under its prefix")

        lone = os.path.join(work, "elsewhere", "zarnovik")
        os.makedirs(os.path.dirname(lone))
        shutil.copy2(exe, lone)
        env["XDG_DATA_DIRS"] = os.path.join(work, "nowhere") + ":" + share
        r, log = run_game(lone, env, work)
        check(r.returncode == 0, f"a lone copy runs on $XDG_DATA_DIRS (exit {r.returncode}: {r.stderr[-400:]})")
        check(f'game data from "{os.path.join(share, "zarnovik", "data")}"' in log, "it reads the data $XDG_DATA_DIRS names")

        env["XDG_DATA_DIRS"] = os.path.join(work, "nowhere")
        r, _ = run_game(lone, env, work)
        check(r.returncode == 2 and "not installed" in r.stderr and os.path.join(work, "nowhere") in r.stderr,
              f"no data anywhere: exit 2 naming the places (exit {r.returncode}: {r.stderr[-400:]})")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print(f"install test: {'FAILED' if failures else 'passed'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

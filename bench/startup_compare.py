#!/usr/bin/python3
"""The program's start-up against a bare Qt Widgets window, in time and peak memory.

Usage: startup_compare.py [--runs N] [--xvfb] BIN_DIR [BIN_DIR ...]

Runs bench_bare_window (without and with a line of text) and bench_startup of each build
folder (BIN_DIR, e.g. build/bin) interleaved, N times each (20 unless given), offscreen, or
on an X server of its own with --xvfb. The bare windows of the first folder serve every
build. Prints the median time to the shown window and the median peak memory of each, and
their ratios to the bare window.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))

LINE = re.compile(r"after ([0-9.]+) ms, peak memory ([0-9.]+) MB")


def run(program, env):
    out = subprocess.run(program, env=env, cwd=os.path.dirname(program[0]), capture_output=True,
                         text=True, check=True).stdout
    match = LINE.search(out)
    if not match:
        raise RuntimeError(f"{program}: no measurement in {out!r}")
    return float(match.group(1)), float(match.group(2))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--xvfb", action="store_true")
    parser.add_argument("bins", nargs="+")
    args = parser.parse_args()
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    server = None
    if args.xvfb:
        import drive_program as drive
        server, name, _ = drive.start_xvfb()
        env.update(DISPLAY=name, QT_QPA_PLATFORM="xcb")
    bare = os.path.abspath(os.path.join(args.bins[0], "bench_bare_window"))
    programs = [("bare Qt window", [bare]), ("bare Qt window with text", [bare, "--text"])] + [
        (b, [os.path.abspath(os.path.join(b, "bench_startup"))]) for b in args.bins]
    samples = {label: [] for label, _ in programs}
    try:
        for _ in range(args.runs):
            for label, program in programs:
                samples[label].append(run(program, env))
    finally:
        if server:
            drive.stop_xvfb(server)
    base_time = statistics.median(t for t, _ in samples["bare Qt window"])
    base_memory = statistics.median(m for _, m in samples["bare Qt window"])
    where = "Xvfb" if args.xvfb else "offscreen"
    print(f"{where}, {args.runs} interleaved runs each, medians:")
    for label, _ in programs:
        time = statistics.median(t for t, _ in samples[label])
        memory = statistics.median(m for _, m in samples[label])
        print(f"  {label:24} {time:6.1f} ms ({time / base_time:.2f}x)  "
              f"{memory:5.1f} MB ({memory / base_memory:.2f}x)")
    return 0


if __name__ == "__main__":
    sys.exit(main())

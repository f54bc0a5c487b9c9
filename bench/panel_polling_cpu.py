#!/usr/bin/python3
"""Processor time of the real program while each polling panel is open, under Xvfb,
against the simulated meter on loopback (RTU over TCP).

Usage: panel_polling_cpu.py [--seconds S] [--rounds N] PROGRAM [PROGRAM ...]

For every round, every program in turn is started, its link switched on, and each
polling panel opened from the main panel; after a settling time its processor time is
read from /proc/<pid>/task/*/schedstat (nanoseconds on a core) over S seconds. Several
programs (for example a build before and after a change) are measured round by round,
interleaved, so a change of machine load touches each alike. Prints one line per panel
and program: the median share of one core over the rounds, and each round's share.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
import drive_program as drive  # noqa: E402

# Main-panel buttons by their Tab presses from the link switch, and the window they open.
PANELS = [
    ("live readings", 1, "Measurements"),
    ("quality", 2, "Quality"),
    ("energies", 3, "Energy"),
    ("maximum demand", 4, "Maximum demand"),
    ("maximum and minimum", 5, "Maximum and minimum"),
    ("harmonics", 6, "Harmonics"),
    ("events", 7, "Events"),
    ("I/O view", 8, "Inputs/Outputs"),
]
SETTLE = 3.0  # the panel's first reads and paints are start-up, not polling


def cpu_seconds(pid):
    """Time the process's threads have run on a core, in seconds."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass  # a thread that ended meanwhile
    return total / 1e9


def measure_program(d, program, env, work, seconds, only):
    """{panel name: share of one core in percent} for one run of one program."""
    shares = {}
    procs = []

    def start():
        procs.append(subprocess.Popen([program], env=env, cwd=work,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        return procs[-1]

    meter, port = drive.start_meter(work)
    try:
        proc, main_panel = drive.link_on(d, start, port)
        time.sleep(SETTLE)
        before, wall = cpu_seconds(proc.pid), time.monotonic()
        time.sleep(seconds)
        shares["main panel, link on"] = 100 * (cpu_seconds(proc.pid) - before) / (
            time.monotonic() - wall)
        at = 0  # Tab presses from the link switch to the focused control
        for name, tabs, title in PANELS:
            if only and name not in only:
                continue
            drive.press(d, "Tab", tabs - at)
            at = tabs
            drive.press(d, "space")
            window = drive.wait_window(d, title)
            time.sleep(SETTLE)
            before, wall = cpu_seconds(proc.pid), time.monotonic()
            time.sleep(seconds)
            shares[name] = 100 * (cpu_seconds(proc.pid) - before) / (time.monotonic() - wall)
            drive.close_window(d, window)
            drive.wait_gone(d, window)
            main_panel = drive.wait_window(d, "Zorvek1")
            drive.focus(d, main_panel)  # the focus comes back to the button just pressed
        drive.close_window(d, main_panel)
        proc.wait(timeout=60)
    finally:
        for p in procs:
            if p.poll() is None:
                p.kill()
        meter.kill()
    return shares


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--seconds", type=float, default=30.0)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--panel", action="append", help="measure only this panel")
    parser.add_argument("programs", nargs="+")
    args = parser.parse_args()
    server, name, d = drive.start_xvfb()
    work = tempfile.mkdtemp(prefix="zorvek1-polling-")
    env = dict(os.environ, DISPLAY=name, QT_QPA_PLATFORM="xcb",
               ZORVEK1_SETTINGS=os.path.join(work, "settings.json"))
    results = {p: {} for p in args.programs}
    try:
        for round_number in range(args.rounds):
            for program in args.programs:
                shares = measure_program(d, os.path.abspath(program), env, work, args.seconds,
                                         args.panel)
                for panel, share in shares.items():
                    results[program].setdefault(panel, []).append(share)
                    print(f"round {round_number + 1} {program}: {panel} {share:.3f}%",
                          file=sys.stderr, flush=True)
    finally:
        drive.stop_xvfb(server)
        shutil.rmtree(work, ignore_errors=True)
    for program in args.programs:
        print(program)
        for panel, shares in results[program].items():
            each = " ".join(f"{s:.3f}" for s in shares)
            print(f"  {panel:22} median {statistics.median(shares):.3f}% of one core  ({each})")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Start-up, memory and idle figures of Quillomet against the plain-Qt reference window.

Starts one Xvfb, then times both programs with startup_timer: a warm-up of each, then ROUNDS
rounds, each in a new shuffled order. Prints, for each program, the median and the range of
start-to-visible (the last drawing of the first burst after the map), the CPU time spent until
then, peak RSS and the count of shared objects; the median of the per-round ratios program /
reference; and the CPU ticks each spends in IDLE seconds with its window open and no input.
Ends the server it started.

Usage: python3 bench/run_startup.py [--build DIR] [--rounds N] [--idle SECONDS] [--seed N]
                                   [--program PATH] [--reference PATH]
"""

import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "tests"))
from xvfb import start_xvfb  # noqa: E402  (the tests' own way to an X server)

TARGET_TIME_RATIO = 1.10
TARGET_RSS_RATIO = 1.10
TARGET_EXTRA_OBJECTS = 2


def start_server():
    try:
        return start_xvfb()
    except (FileNotFoundError, RuntimeError) as failure:
        sys.exit(f"run_startup: {failure}")


def measure(timer, program, environment, idle=0):
    command = [timer] + (["--idle", str(idle)] if idle else []) + ["--", program]
    result = subprocess.run(command, env=environment, capture_output=True, text=True,
                            timeout=60 + idle)
    if result.returncode != 0:
        sys.exit(f"run_startup: {os.path.basename(program)}: {result.stderr.strip()}")
    return {key: float(value) for key, value in
            (field.split("=") for field in result.stdout.split())}


def spread(values, unit, digits=1):
    return (f"median {statistics.median(values):.{digits}f} {unit}"
            f"  (min {min(values):.{digits}f}, max {max(values):.{digits}f})")


def verdict(ok):
    return "meets" if ok else "MISSES"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build")
    # A start-up sways by 10 % or more from one launch to the next on a busy machine; 45 rounds
    # keep the median of the ratios within a few per cent from one run to the next.
    parser.add_argument("--rounds", type=int, default=45)
    parser.add_argument("--idle", type=int, default=10)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--program", help="another build of the program, to try a change")
    parser.add_argument("--reference", help="another reference window")
    options = parser.parse_args()

    timer = os.path.join(options.build, "bench", "startup_timer")
    programs = {
        "quillomet": options.program or os.path.join(options.build, "app", "quillomet"),
        "reference": options.reference or os.path.join(options.build, "bench", "reference_window"),
    }
    for path in [timer, *programs.values()]:
        if not os.access(path, os.X_OK):
            sys.exit(f"run_startup: {path} is not built")
    seed = options.seed if options.seed is not None else random.randrange(1 << 30)
    shuffler = random.Random(seed)

    server, display = start_server()
    runtime_dir = tempfile.mkdtemp(prefix="quillomet-bench-")
    environment = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb",
                       XDG_RUNTIME_DIR=runtime_dir)
    try:
        for path in programs.values():
            measure(timer, path, environment)  # warm-up: caches, fontconfig, the server
        rounds = []
        for _ in range(options.rounds):
            order = list(programs)
            shuffler.shuffle(order)
            rounds.append({name: measure(timer, programs[name], environment) for name in order})
        idle = {name: measure(timer, path, environment, options.idle)
                for name, path in programs.items()} if options.idle else {}
    finally:
        server.terminate()
        try:
            server.wait(timeout=5)
        except subprocess.TimeoutExpired:
            server.kill()
            server.wait()
        shutil.rmtree(runtime_dir, ignore_errors=True)

    print(f"Start-up on Xvfb {display}: {options.rounds} rounds after a warm-up, shuffled "
          f"(seed {seed}); {os.cpu_count()} cores")
    for name in programs:
        series = [r[name] for r in rounds]
        print(f"{name}:")
        print(f"  mapped          {spread([s['map_ms'] for s in series], 'ms')}")
        print(f"  first drawing   {spread([s['first_draw_ms'] for s in series], 'ms')}")
        print(f"  start-to-visible {spread([s['last_draw_ms'] for s in series], 'ms')}")
        print(f"  CPU until then  {spread([s['cpu_ms'] for s in series], 'ms')}")
        print(f"  peak RSS        {spread([s['vmhwm_kib'] / 1024 for s in series], 'MiB')}")
        print(f"  shared objects  {spread([s['shared_objects'] for s in series], '', 0)}")

    time_ratio = statistics.median(
        r["quillomet"]["last_draw_ms"] / r["reference"]["last_draw_ms"] for r in rounds)
    cpu_ratio = statistics.median(
        r["quillomet"]["cpu_ms"] / r["reference"]["cpu_ms"] for r in rounds)
    rss_ratio = statistics.median(
        r["quillomet"]["vmhwm_kib"] / r["reference"]["vmhwm_kib"] for r in rounds)
    extra_objects = statistics.median(
        r["quillomet"]["shared_objects"] - r["reference"]["shared_objects"] for r in rounds)
    print("quillomet / reference, median of the rounds:")
    print(f"  start-to-visible ratio {time_ratio:.3f}   target <= {TARGET_TIME_RATIO:.2f}: "
          f"{verdict(time_ratio <= TARGET_TIME_RATIO)}")
    print(f"  CPU time ratio         {cpu_ratio:.3f}   (no target: a busy machine sways it less)")
    print(f"  peak RSS ratio         {rss_ratio:.3f}   target <= {TARGET_RSS_RATIO:.2f}: "
          f"{verdict(rss_ratio <= TARGET_RSS_RATIO)}")
    print(f"  shared objects         {extra_objects:+.0f}      target <= "
          f"+{TARGET_EXTRA_OBJECTS}: {verdict(extra_objects <= TARGET_EXTRA_OBJECTS)}")
    for name, figures in idle.items():
        ticks = int(figures["idle_ticks"])
        target = f"   target 0 ticks: {verdict(ticks == 0)}" if name == "quillomet" else ""
        print(f"idle {options.idle} s, {name}: {ticks} CPU ticks, "
              f"{int(figures['idle_draws'])} drawings{target}")


if __name__ == "__main__":
    main()

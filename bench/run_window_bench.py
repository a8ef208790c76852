#!/usr/bin/env python3
"""Responsiveness of Quillomet's window, in process on Qt's offscreen platform.

Runs window_bench (Google Benchmark) with REPETITIONS repetitions, prints its table of medians,
and holds them against the targets: a keystroke until its value is stored, a Click until Text5
holds the total, and a Change that costs no more than in proportion to the text's length.

Usage: python3 bench/run_window_bench.py [--build DIR] [--repetitions N]
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

TARGET_KEYSTROKE_US = 50
TARGET_CLICK_US = 1000
TARGET_GROWTH = 12  # what 1 MB may cost, in multiples of what 100 KB costs


def verdict(ok):
    return "meets" if ok else "MISSES"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build")
    parser.add_argument("--repetitions", type=int, default=5)
    options = parser.parse_args()

    program = os.path.join(options.build, "bench", "window_bench")
    if not os.access(program, os.X_OK):
        sys.exit(f"run_window_bench: {program} is not built (it needs libbenchmark-dev)")
    scratch = tempfile.mkdtemp(prefix="quillomet-bench-")
    try:
        results = os.path.join(scratch, "results.json")
        environment = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=scratch)
        run = subprocess.run(
            [program, f"--benchmark_repetitions={options.repetitions}",
             "--benchmark_report_aggregates_only=true",
             f"--benchmark_out={results}", "--benchmark_out_format=json"],
            env=environment, check=True, stdout=subprocess.PIPE, text=True)
        # Google Benchmark's own table, medians only.
        for line in run.stdout.splitlines():
            if "_mean" not in line and "_stddev" not in line and "_cv" not in line:
                print(line)
        with open(results) as file:
            report = json.load(file)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}
    medians = {}
    for run in report["benchmarks"]:
        if run.get("aggregate_name") == "median":
            if run.get("error_occurred"):
                sys.exit(f"run_window_bench: {run['run_name']}: {run.get('error_message')}")
            medians[run["run_name"]] = run["real_time"] * scale[run["time_unit"]]

    print("Targets, medians of", options.repetitions, "repetitions:")
    keystroke = medians["BM_KeystrokeToStoredValue"]
    print(f"  keystroke to its stored value  {keystroke:9.1f} us   target <= "
          f"{TARGET_KEYSTROKE_US} us: {verdict(keystroke <= TARGET_KEYSTROKE_US)}")
    click = medians["BM_ClickToTotalText"]
    print(f"  Click to the total in Text5    {click:9.1f} us   target <= "
          f"{TARGET_CLICK_US} us: {verdict(click <= TARGET_CLICK_US)}")
    print(f"  (to the screen: keystroke {medians['BM_KeystrokeToPaintedBox']:.1f} us, "
          f"Click {medians['BM_ClickToPaintedTotal']:.1f} us)")
    for layer in ("BM_EventsChange", "BM_WindowChange"):
        for junk, kind in ((0, "digits"), (1, "digits with junk")):
            cost = {size: medians[f"{layer}/bytes:{size}/junk:{junk}"]
                    for size in (1 << 10, 100 << 10, 1 << 20)}
            growth = cost[1 << 20] / cost[100 << 10]
            # Through the real box the growth is mostly Qt's layout of a one-line text, which no
            # user makes that long: shown, not held against a target.
            target = (f"target <= x{TARGET_GROWTH}: {verdict(growth <= TARGET_GROWTH)}"
                      if layer == "BM_EventsChange" else "(no target)")
            print(f"  {layer[3:]:13s} {kind:17s} 1 KB {cost[1 << 10]:8.1f} us, "
                  f"100 KB {cost[100 << 10]:8.1f} us, 1 MB {cost[1 << 20]:8.1f} us: "
                  f"x{growth:4.1f}   {target}")


if __name__ == "__main__":
    main()

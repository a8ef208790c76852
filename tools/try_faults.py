#!/usr/bin/env python3
"""Puts deliberate faults into the desktop's sources one at a time, rebuilds, runs the desktop
tests and says of each fault whether a test caught it. A fault that survives is a change no test
notices: a test is missing, or the change cannot show. A developer's tool, not a gate.

Usage (from the source tree, after a build with tests):
    python3 tools/try_faults.py [--build build] [-R REGEX] [--only WORD] [FAULTS.tsv]

Each fault is one line of a tab-separated file: the file, the exact text to replace (it must
occur exactly once), the text to put in its place, and what the fault means. \\t and \\n stand
for a tab and a newline. Without a file, tools/faults.tsv is read. The source file is restored
after each fault, also when the run is interrupted.
"""

import argparse
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent


def unescape(text):
    return text.replace("\\n", "\n").replace("\\t", "\t")


def read_faults(path):
    faults = []
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        fields = line.split("\t")
        if len(fields) != 4:
            sys.exit(f"{path}:{number}: want file, old text, new text and meaning, tab-separated")
        file, old, new, meaning = fields
        faults.append((number, file, unescape(old), unescape(new), meaning))
    return faults


def run(command):
    done = subprocess.run(command, cwd=ROOT, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          text=True)
    return done.returncode, done.stdout


def failed_tests(ctest_output):
    """The names under ctest's "The following tests FAILED:", as "12 - tst_form8 (Failed)"."""
    names = []
    listing = False
    for line in ctest_output.splitlines():
        if line.startswith("The following tests FAILED:"):
            listing = True
        elif listing and " - " in line:
            names.append(line.split(" - ", 1)[1].split(" (")[0].strip())
    return names


def try_fault(fault, build, regex):
    number, file, old, new, meaning = fault
    path = ROOT / file
    original = path.read_text(encoding="utf-8")
    if original.count(old) != 1:
        return "stale", f"line {number}: the old text occurs {original.count(old)} times in {file}"
    path.write_text(original.replace(old, new), encoding="utf-8")
    try:
        if run(["cmake", "--build", build, "-j4"])[0] != 0:
            return "caught", "the build fails"
        command = ["ctest", "--test-dir", build, "-j4", "--timeout", "120"]
        if regex:
            command += ["-R", regex]
        status, output = run(command)
        if status == 0:
            return "survived", "every test passes"
        return "caught", "by " + ", ".join(failed_tests(output) or ["ctest"])
    finally:
        path.write_text(original, encoding="utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("faults", nargs="?", default=str(ROOT / "tools" / "faults.tsv"))
    parser.add_argument("--build", default="build", help="the build folder (default: build)")
    parser.add_argument("-R", dest="regex", help="run only the tests that match (ctest -R)")
    parser.add_argument("--only", help="try only the faults whose meaning holds this word")
    arguments = parser.parse_args()
    faults = read_faults(pathlib.Path(arguments.faults))
    if arguments.only:
        faults = [f for f in faults if arguments.only in f[4]]
    tally = {}
    try:
        for fault in faults:
            verdict, why = try_fault(fault, arguments.build, arguments.regex)
            tally[verdict] = tally.get(verdict, 0) + 1
            print(f"{verdict:8} {fault[1]}: {fault[4]} ({why})", flush=True)
    finally:
        # The build again from the restored sources, so the folder is left as it was found.
        run(["cmake", "--build", arguments.build, "-j4"])
    print(", ".join(f"{count} {verdict}" for verdict, count in sorted(tally.items())))
    return 1 if tally.get("stale") else 0


sys.exit(main())

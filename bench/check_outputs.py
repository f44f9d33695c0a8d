#!/usr/bin/env python3
"""Runs every benchmark program once, briefly, to check its outputs only:
each case compares what it converts with its peers (glibc iconv, ICU,
segyio) before it times anything, and reports a difference as an error. A
case whose peer is not installed is skipped; any other error fails the run.
For builds whose speed cannot be measured here (an aarch64 build under
qemu-user): the times are thrown away.

    python3 bench/check_outputs.py BUILD_DIR [--runner "qemu-aarch64"] [--filter REGEX]
"""
import argparse
import json
import os
import shlex
import subprocess
import sys

PROGRAMS = ["bench_limits", "bench_text_engine", "bench_session_fields", "bench_single_byte_lookup",
            "bench_numeric_arrays", "bench_table_loads", "bench_threads"]
# What a missing peer, a path of another processor, a case without a
# subject or more threads than the machine allows says: the case is skipped,
# not failed.
SKIP_REASONS = ("not installed", "no ICU converter", "ICU has no converter", "on this processor",
                "no set uses this file", "fewer allowed cores")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build_dir")
    parser.add_argument("--runner", default="", help="command that runs a program of the build (an emulator)")
    parser.add_argument("--filter", default="", help="only the cases whose name matches this regular expression")
    options = parser.parse_args()
    failures = 0
    for program in PROGRAMS:
        path = os.path.join(options.build_dir, "bin", program)
        if not os.path.exists(path):
            print("%s: not built" % program)
            failures += 1
            continue
        command = shlex.split(options.runner) + [path, "--benchmark_format=json", "--benchmark_min_time=0.001",
                                                  "--benchmark_repetitions=1"]
        if options.filter:
            command.append("--benchmark_filter=" + options.filter)
        run = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        if run.returncode != 0:
            print("%s: exited %d\n%s" % (program, run.returncode, run.stderr[-2000:]))
            failures += 1
            continue
        # No case matching the filter: nothing is printed.
        cases = json.loads(run.stdout).get("benchmarks", []) if run.stdout.strip() else []
        checked = skipped = 0
        for case in cases:
            message = case.get("error_message", "") if case.get("error_occurred") else None
            if message is None:
                checked += 1
            elif any(reason in message for reason in SKIP_REASONS):
                skipped += 1
            else:
                print("%s: %s: %s" % (program, case.get("name"), message))
                failures += 1
        print("%s: %d cases checked, %d skipped" % (program, checked, skipped))
    if failures:
        print("%d failures" % failures)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

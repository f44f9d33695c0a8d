#!/usr/bin/env python3
"""Builds the benchmark programs (if needed), runs them one after the other on
one thread (the Threads cases on 1, 2, 4 and 8, each thread on its own core),
and prints one table: each case's throughput, its ratio to each peer (glibc
iconv, ICU, segyio) and to the physical limit measured in the same run, then
the speed targets and whether this run meets them.

    python3 bench/run.py                  # build into build-bench/, run, print
    python3 bench/run.py --no-build --repetitions 1 --filter 'ToUCS2'
    python3 bench/run.py --baseline cbe73ec   # also one thread against that commit
    python3 bench/run.py --whole          # only the whole-process jobs (v4conv against iconv, uconv, segyio)
    python3 bench/run.py --no-whole       # only the benchmark programs

Ratios are speed ratios: above 1 the library is faster. Text throughput is
counted in bytes of legacy text for every implementation of a case. Only the
Python standard library is used. The whole-process jobs are described in
bench/whole_process_jobs.py.
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
import whole_process_jobs  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROGRAMS = ["bench_limits", "bench_text_engine", "bench_session_fields", "bench_numeric_arrays", "bench_table_loads",
            "bench_threads", "bench_single_byte_lookup"]
PEERS = ["iconv", "ICU", "segyio"]
OURS = "ZETV4"

TEXT_SETS = ["EBCDIC-PV-US", "IBM-930", "IBM-932", "EUC-KR"]
DOUBLE_BYTE_SETS = TEXT_SETS[1:]
LINEARITY_LIMIT = 1.2  # largest growth of the per-byte time from 16 MiB to 64 MiB
LARGEST_LOAD_MS = 5.0
THREAD_COUNTS = [1, 2, 4, 8]
THREADED_SPEEDUP = 5.0  # least total throughput of 8 threads, in units of one thread's
BASELINE_SHARE = 0.95  # least one-thread field throughput, in units of the baseline commit's
BASELINE_PROGRAM = "bench_session_fields"
BASELINE_FILTER = "^(ToSession|FromSession)/.*/80B-fields/ZETV4"


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build-dir", default=os.path.join(ROOT, "build-bench"),
                        help="CMake build directory (default: build-bench/ in the source tree)")
    parser.add_argument("--no-build", action="store_true", help="run the programs already built")
    parser.add_argument("--repetitions", type=int, default=3,
                        help="runs of each case; the median is reported (default 3)")
    parser.add_argument("--min-time", type=float, default=0.3,
                        help="least seconds of each run of a case (default 0.3)")
    parser.add_argument("--filter", default="", help="only the cases whose name matches this regular expression")
    parser.add_argument("--cpu", type=int, default=None,
                        help="pin the programs to this CPU with taskset (default: not pinned)")
    parser.add_argument("--keep-json", default=None, help="also write each program's JSON output into this folder")
    parser.add_argument("--baseline", default=None, metavar="REV",
                        help="also build commit REV of this repository (into BUILD_DIR-baseline) and run its "
                             "one-thread field conversions in the same run, against this tree's")
    jobs = parser.add_mutually_exclusive_group()
    jobs.add_argument("--whole", action="store_true", help="run only the whole-process jobs")
    jobs.add_argument("--no-whole", action="store_true", help="skip the whole-process jobs")
    whole_process_jobs.add_arguments(parser)
    return parser.parse_args()


def build(build_dir, root=ROOT):
    configure = ["cmake", "-S", root, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release", "-DZETV4_BUILD_BENCH=ON",
                 "-DZETV4_BUILD_TESTS=OFF"]
    jobs = str(os.cpu_count() or 2)
    for command in (configure, ["cmake", "--build", build_dir, "--target", "zetv4_benchmarks", "v4conv", "-j", jobs]):
        print("+ " + " ".join(command), file=sys.stderr)
        subprocess.run(command, check=True, stdout=sys.stderr)


def build_baseline(revision, build_dir):
    """The tree of commit revision, exported with git archive, built into build_dir."""
    source = build_dir + "-source"
    shutil.rmtree(source, ignore_errors=True)
    os.makedirs(source)
    print("+ git archive %s | tar -x -C %s" % (revision, source), file=sys.stderr)
    tree = subprocess.run(["git", "-C", ROOT, "archive", revision], check=True, stdout=subprocess.PIPE).stdout
    subprocess.run(["tar", "-x", "-C", source], input=tree, check=True)
    build(build_dir, source)


def run_program(path, options, pinned=True):
    command = [path, "--benchmark_format=json", "--benchmark_min_time=%g" % options.min_time]
    if options.repetitions > 1:
        # Runs of different cases interleaved, so that a change of the machine's
        # load during the run touches every implementation alike.
        command += ["--benchmark_repetitions=%d" % options.repetitions, "--benchmark_report_aggregates_only=true",
                    "--benchmark_enable_random_interleaving=true"]
    if options.filter:
        command.append("--benchmark_filter=" + options.filter)
    if pinned and options.cpu is not None and shutil.which("taskset"):
        command = ["taskset", "-c", str(options.cpu)] + command
    print("+ " + " ".join(command), file=sys.stderr)
    completed = subprocess.run(command, check=True, stdout=subprocess.PIPE, universal_newlines=True)
    return completed.stdout


class Measurement:
    """One implementation of one case: its speed, or why it was skipped."""

    def __init__(self, entry):
        self.error = entry.get("error_message") if entry.get("error_occurred") else None
        self.label = entry.get("label", "")
        self.bytes_per_second = entry.get("bytes_per_second")
        self.items_per_second = entry.get("items_per_second")
        scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[entry.get("time_unit", "ns")]
        self.seconds = entry.get("real_time", 0.0) * scale
        self.counters = entry


def collect(outputs):
    """Measurements keyed by case name (without the implementation) and implementation."""
    cases = {}
    for output in outputs:
        for entry in json.loads(output).get("benchmarks", []) if output.strip() else []:
            aggregate = entry.get("aggregate_name")
            if aggregate not in (None, "median") and not entry.get("error_occurred"):
                continue
            name = entry.get("run_name", entry["name"])
            name = re.sub(r"/real_time($|/)", r"\1", name)
            # A case run on several threads: "A/B/C/impl/threads:N" is case "A/B/C×N".
            threads = re.search(r"/threads:(\d+)$", name)
            name = name[:threads.start()] if threads else name
            case, _, implementation = name.rpartition("/")
            if threads:
                case += "×" + threads.group(1)
            cases.setdefault(case, {})
            # An error of any repetition stands for the case.
            if implementation not in cases[case] or entry.get("error_occurred"):
                cases[case][implementation] = Measurement(entry)
    return cases


# Rows of the table: how each kind of case is measured and what its limit is.
def row_kind(case):
    operation = case.split("/")[0]
    if operation in ("cvtr4", "cvtr8", "cvti4", "swapi4") or case.startswith("Limit/bswap32"):
        return "values"
    if operation == "LoadFirst":
        return "load"
    if operation == "LoadCached":
        return "cached"
    return "bytes"


def limit_of(case):
    operation = case.split("/")[0]
    if operation in ("ToUCS2", "FromUCS2", "ToSession", "FromSession"):
        return "Limit/lookup/16MiB"
    if operation in ("cvtr4", "cvtr8", "cvti4", "swapi4"):
        return "Limit/bswap32/16M"
    return None


def speed(measurement, kind):
    """Higher is faster: bytes per second, values per second, or loads per second."""
    if measurement is None or measurement.error:
        return None
    if kind == "bytes":
        return measurement.bytes_per_second
    if kind == "values":
        # Per byte where the widths differ (cvtr8 against the 32-bit limit).
        return measurement.bytes_per_second
    return 1.0 / measurement.seconds if measurement.seconds > 0 else None


def shown(measurement, kind):
    if measurement is None:
        return ""
    if measurement.error:
        return "skipped"
    if kind == "bytes":
        return "%.3f" % (measurement.bytes_per_second / 1e9)
    if kind == "values":
        return "%.2f" % (1e9 / measurement.items_per_second)
    if kind == "load":
        return "%.3f" % (measurement.seconds * 1e3)
    return "%.0f" % (measurement.seconds * 1e9)


UNITS = {"bytes": "GB/s", "values": "ns/value", "load": "ms/load", "cached": "ns/load"}


def ratio(ours, theirs):
    if ours is None or theirs is None or theirs == 0:
        return None
    return ours / theirs


def shown_ratio(value):
    return "" if value is None else "%.2f" % value


def ordered(cases):
    order = ["Limit", "ToUCS2", "FromUCS2", "ToSession", "FromSession", "cvtr4", "cvtr8", "cvti4", "swapi4",
             "LoadFirst", "LoadCached", "Threads"]
    sizes = ["16MiB", "80B-fields", "1MiB", "64MiB"]

    def key(case):
        parts = case.split("/")
        operation = order.index(parts[0]) if parts[0] in order else len(order)
        size = sizes.index(parts[2]) if len(parts) > 2 and parts[2] in sizes else 0
        subject = TEXT_SETS.index(parts[1].split("~")[0]) if parts[1].split("~")[0] in TEXT_SETS else 0
        return (operation, size, subject, case)

    return sorted(cases, key=key)


def one_thread_case(case):
    """The one-thread run of a Threads case ("...×8" to "...×1"), or None."""
    if not case.startswith("Threads/") or "×" not in case:
        return None
    return case.rpartition("×")[0] + "×1"


def print_table(headers, rows):
    widths = [max(len(str(cell)) for cell in column) for column in zip(headers, *rows)]
    line = lambda cells: "| " + " | ".join(str(c).ljust(w) for c, w in zip(cells, widths)) + " |"
    print(line(headers))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for row in rows:
        print(line(row))


def case_table(cases):
    headers = ["case", "unit", OURS] + PEERS + ["limit", "×iconv", "×ICU", "×segyio", "×limit", "note"]
    rows = []
    for case in ordered(cases):
        if case.split("/")[0] == LOOKUP:
            continue  # a table of its own
        implementations = cases[case]
        kind = row_kind(case)
        limit_case = limit_of(case)
        limit = cases.get(limit_case, {}).get("plain") if limit_case else None
        if case.startswith("Limit/"):
            plain = implementations.get("plain")
            rows.append([case, UNITS[kind], shown(plain, kind), "", "", "", "", "", "", "", "", ""])
            continue
        ours = implementations.get(OURS)
        ours_speed = speed(ours, kind)
        notes = []
        if ours is not None and ours.error:
            notes.append(ours.error)
        for peer in PEERS:
            measurement = implementations.get(peer)
            if measurement is not None and measurement.error:
                notes.append("%s: %s" % (peer, measurement.error))
            elif measurement is not None and measurement.label:
                notes.append("%s %s" % (peer, measurement.label))
        if ours is not None and not ours.error and ours.label:
            notes.append(ours.label)
        single = one_thread_case(case)
        if single is not None and single != case:
            speedup = ratio(ours_speed, speed(cases.get(single, {}).get(OURS), kind))
            if speedup is not None:
                notes.append("%.2f× 1 thread" % speedup)
        limit_speed = speed(limit, "bytes") if limit is not None else None
        rows.append([case, UNITS[kind], shown(ours, kind)] +
                    [shown(implementations.get(peer), kind) for peer in PEERS] +
                    [shown(limit, row_kind(limit_case)) if limit is not None else ""] +
                    [shown_ratio(ratio(ours_speed, speed(implementations.get(peer), kind))) for peer in PEERS] +
                    [shown_ratio(ratio(ours_speed, limit_speed))] + ["; ".join(notes)])
    print_table(headers, rows)


# The single-byte lookup alone (bench_single_byte_lookup): each path against
# the plain loop and ICU, writing into a buffer made once.
LOOKUP = "SBLookup"
LOOKUP_CHOSEN = "chosen"  # the path the lookup takes for the table on this processor
LOOKUP_PATHS = ["scalar", "AVX2", "AVX512VBMI", "gather"]


def lookup_table(cases):
    lookups = [case for case in cases if case.split("/")[0] == LOOKUP]
    if not lookups:
        return
    headers = ["lookup case", "unit", LOOKUP_CHOSEN] + LOOKUP_PATHS + ["ICU", "chosen ×scalar", "×ICU", "note"]
    rows = []
    for case in sorted(lookups):
        implementations = cases[case]
        chosen = implementations.get(LOOKUP_CHOSEN)
        chosen_speed = speed(chosen, "bytes")
        scalar = speed(implementations.get("scalar"), "bytes")
        icu = speed(implementations.get("ICU"), "bytes")
        notes = ["%s: %s" % (name, m.error) for name, m in sorted(implementations.items()) if m.error]
        if chosen is not None and chosen.label:
            notes.insert(0, "chosen: " + chosen.label)
        rows.append([case, "GB/s"] +
                    [shown(implementations.get(p), "bytes") for p in [LOOKUP_CHOSEN] + LOOKUP_PATHS + ["ICU"]] +
                    [shown_ratio(ratio(chosen_speed, scalar)), shown_ratio(ratio(chosen_speed, icu)),
                     "; ".join(notes)])
    print_table(headers, rows)


class Targets:
    def __init__(self, cases, baseline=None, baseline_name=None):
        self.cases = cases
        self.baseline = baseline or {}
        self.baseline_name = baseline_name
        self.rows = []

    def measurement(self, case, implementation):
        return self.cases.get(case, {}).get(implementation)

    def check(self, target, case, value, wanted, shown_value=None, at_least=True):
        if value is None:
            self.rows.append([target, case, "not measured", ""])
            return
        met = value >= wanted if at_least else value <= wanted
        self.rows.append([target, case, shown_value or "%.2f" % value, "met" if met else "MISSED"])

    def peer_ratio(self, target, case, peer, wanted):
        ours = speed(self.measurement(case, OURS), "bytes")
        theirs = speed(self.measurement(case, peer), "bytes")
        if case not in self.cases:
            return
        self.check(target, case, ratio(ours, theirs), wanted, None if ratio(ours, theirs) is None
                   else "%.2f× %s" % (ratio(ours, theirs), peer))

    def evaluate(self):
        for size in ("16MiB", "80B-fields"):
            self.peer_ratio("single-byte to UCS-2 ≥ 1.5× ICU", "ToUCS2/EBCDIC-PV-US/" + size, "ICU", 1.5)
        for size in ("16MiB", "80B-fields"):
            case = "%s/EBCDIC-PV-US/%s" % (LOOKUP, size)
            if case not in self.cases:
                continue
            chosen = self.measurement(case, LOOKUP_CHOSEN)
            value = ratio(speed(chosen, "bytes"), speed(self.measurement(case, "ICU"), "bytes"))
            self.check("vector single-byte lookup ≥ 1.5× ICU", case, value, 1.5,
                       None if value is None else "%.2f× ICU (%s)" % (value, chosen.label))
        lookup = speed(self.measurement("Limit/lookup/16MiB", "plain"), "bytes")
        case = "ToUCS2/EBCDIC-PV-US/16MiB"
        if case in self.cases:
            value = ratio(speed(self.measurement(case, OURS), "bytes"), lookup)
            self.check("single-byte to UCS-2 ≥ 60% of the lookup loop", case, value, 0.6,
                       None if value is None else "%.0f%% of the loop" % (100 * value))
        for size in ("16MiB", "80B-fields"):
            for code_set in DOUBLE_BYTE_SETS:
                self.peer_ratio("double-byte to UCS-2 ≥ 2× ICU", "ToUCS2/%s/%s" % (code_set, size), "ICU", 2.0)
        for size in ("16MiB", "80B-fields"):
            for code_set in TEXT_SETS:
                self.peer_ratio("UCS-2 to legacy ≥ ICU", "FromUCS2/%s/%s" % (code_set, size), "ICU", 1.0)
        for case in ordered(self.cases):
            if case.split("/")[0] in ("ToSession", "FromSession"):
                self.peer_ratio("80-byte session-text fields ≥ 2× iconv", case, "iconv", 2.0)
        self.reals()
        self.linearity()
        self.loads()
        self.threads()
        self.against_baseline()

    def reals(self):
        read4 = "cvtr4/read-BE-IBM/16M"
        if read4 in self.cases:
            self.peer_ratio("cvtr4 IBM to IEEE ≥ 2× segyio", read4, "segyio", 2.0)
            ours = self.measurement(read4, OURS)
            limit = self.measurement("Limit/bswap32/16M", "plain")
            if ours is not None and not ours.error and limit is not None and not limit.error:
                value = limit.items_per_second / ours.items_per_second  # times the bswap loop's time per value
                self.check("cvtr4 IBM to IEEE within 3× of the bswap loop", read4, value, 3.0,
                           "%.2f× the loop's time" % value, at_least=False)
        for direction in ("read-BE-IBM", "write-BE-IBM"):
            r4 = speed(self.measurement("cvtr4/%s/16M" % direction, OURS), "bytes")
            r8 = speed(self.measurement("cvtr8/%s/16M" % direction, OURS), "bytes")
            if r4 is not None and r8 is not None:
                value = r4 / r8
                self.check("cvtr8 within 2× of cvtr4 per byte", "cvtr8/%s/16M" % direction, value, 2.0,
                           "%.2f× cvtr4's time per byte" % value, at_least=False)

    def linearity(self):
        for operation in ("ToUCS2", "FromUCS2"):
            for code_set in TEXT_SETS:
                per_byte = []
                for size in ("16MiB", "64MiB"):
                    measurement = self.measurement("%s/%s/%s" % (operation, code_set, size), OURS)
                    per_byte.append(None if measurement is None or measurement.error
                                    else 1.0 / measurement.bytes_per_second)
                if any(value is None for value in per_byte):
                    continue
                growth = per_byte[1] / per_byte[0]
                self.check("time per byte at 64 MiB ≤ %.1f× that at 16 MiB" % LINEARITY_LIMIT,
                           "%s/%s 16→64 MiB" % (operation, code_set), growth, LINEARITY_LIMIT,
                           "%.2f×" % growth, at_least=False)

    def loads(self):
        largest = None
        for case, implementations in self.cases.items():
            if not case.startswith("LoadFirst/") or not case.endswith("/forward"):
                continue
            ours = implementations.get(OURS)
            if ours is None or ours.error or not ours.counters.get("double_byte"):
                continue
            if largest is None or ours.counters.get("file_bytes", 0) > largest[1]:
                largest = (case.split("/")[1], ours.counters.get("file_bytes", 0))
        if largest is None:
            return
        for table in ("forward", "inverse"):
            case = "LoadFirst/%s/%s" % (largest[0], table)
            ours = self.measurement(case, OURS)
            if ours is not None and not ours.error:
                milliseconds = ours.seconds * 1e3
                self.check("first load of the largest double-byte file < %g ms" % LARGEST_LOAD_MS, case,
                           milliseconds, LARGEST_LOAD_MS, "%.3f ms" % milliseconds, at_least=False)

    def threads(self):
        most = "×%d" % THREAD_COUNTS[-1]
        for case in ordered(self.cases):
            if not case.startswith("Threads/") or not case.endswith(most):
                continue
            value = ratio(speed(self.measurement(case, OURS), "bytes"),
                          speed(self.measurement(one_thread_case(case), OURS), "bytes"))
            self.check("%d threads, each on its own core, ≥ %g× 1 thread" % (THREAD_COUNTS[-1], THREADED_SPEEDUP),
                       case, value, THREADED_SPEEDUP, None if value is None else "%.2f× 1 thread" % value)

    def against_baseline(self):
        for case in ordered(self.baseline):
            if case not in self.cases:
                continue  # left out by --filter
            ours = speed(self.measurement(case, OURS), "bytes")
            before = speed(self.baseline[case].get(OURS), "bytes")
            value = ratio(ours, before)
            self.check("1 thread ≥ %g× %s" % (BASELINE_SHARE, self.baseline_name), case, value, BASELINE_SHARE,
                       None if value is None else "%.2f× %s" % (value, self.baseline_name))


def print_targets(rows):
    print_table(["target", "case", "measured", ""], rows)
    met = sum(1 for row in rows if row[3] == "met")
    print("\n%d of %d targets met." % (met, len(rows)))


def run_programs(options):
    """Runs the benchmark programs, prints their tables; the target rows."""
    outputs = []
    for program in PROGRAMS:
        path = os.path.join(options.build_dir, "bin", program)
        if not os.path.exists(path):
            sys.exit("%s is missing: build with -DZETV4_BUILD_BENCH=ON or drop --no-build" % path)
        # bench_threads pins each of its threads to a core of its own.
        output = run_program(path, options, pinned=program != "bench_threads")
        outputs.append(output)
        if options.keep_json:
            os.makedirs(options.keep_json, exist_ok=True)
            with open(os.path.join(options.keep_json, program + ".json"), "w") as file:
                file.write(output)
    cases = collect(outputs)
    baseline = None
    if options.baseline:
        baseline_dir = options.build_dir + "-baseline"
        if not options.no_build:
            build_baseline(options.baseline, baseline_dir)
        baseline_options = argparse.Namespace(**vars(options))
        baseline_options.filter = BASELINE_FILTER
        baseline = collect([run_program(os.path.join(baseline_dir, "bin", BASELINE_PROGRAM), baseline_options)])
    # A program whose cases the filter leaves out prints nothing.
    printed = [output for output in outputs if output.strip()]
    context = json.loads(printed[0]).get("context", {}) if printed else {}
    load = context.get("load_avg") or []
    print("Run on %s CPUs at %s MHz (load average %s at the start), one thread (Threads cases: ×N threads); "
          "median of %d runs of each case." %
          (context.get("num_cpus", "?"), context.get("mhz_per_cpu", "?"),
           " ".join("%.1f" % value for value in load) or "?", max(1, options.repetitions)))
    print("Units: GB/s of legacy text (reals: ns per value; loads: ms or ns per load). "
          "×peer and ×limit are speed ratios, above 1 the library is faster.\n")
    case_table(cases)
    print()
    lookup_table(cases)
    print()
    targets = Targets(cases, baseline, options.baseline)
    targets.evaluate()
    return targets.rows


def main():
    options = parse_arguments()
    if not options.no_build:
        build(options.build_dir)
    targets = []
    if not options.whole:
        targets += run_programs(options)
    if not options.no_whole:
        os.environ.setdefault("ZETReffilesPath", os.path.join(ROOT, "reffiles"))
        targets += whole_process_jobs.run_whole_process_jobs(options)
    print_targets(targets)


if __name__ == "__main__":
    main()

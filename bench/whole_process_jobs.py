#!/usr/bin/env python3
"""Whole-process jobs: the program a user runs, v4conv, against the tools the
user would pick instead, on the same files, one process per conversion.

    python3 bench/whole_process_jobs.py --build-dir build-bench   # or: bench/run.py --whole

Inputs are generated deterministically (128 MiB of UTF-8 Latin text with
accented letters and its IBM037 encoding; 64 MiB of UTF-8 Japanese text,
kana, kanji and ASCII, and its IBM-930 encoding; 64 MiB of big-endian IBM
singles; the 16 and 64 MiB prefixes for the linearity check), kept in the
build folder and read once before timing so that they are warm in the page
cache. Every output goes to a file on tmpfs. Before anything is timed, each
implementation's output is compared with the others'. Each command runs
--runs times (default 5), interleaved with the other implementations of its
job; the median wall time is reported, and the peak memory is the largest
resident set size of any run (from wait4). A job whose peer is missing is
listed as skipped. Only the Python standard library is used.
"""

import argparse
import os
import random
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MiB = 1 << 20
INPUT_VERSION = "1"  # raise when a generator changes, so that cached inputs are made again

SPEED_TARGET = 1.5       # v4conv at least this many times faster than the faster peer
MEMORY_TARGET_MIB = 32   # largest resident set of v4conv, whatever the input size
LINEARITY_TARGET = 1.2   # time per byte at 64 MiB over that at 16 MiB

OURS = "v4conv"


# ----------------------------------------------------------------------------
# Inputs


def latin_text(size, seed=37):
    """About size bytes of UTF-8 lines of Latin words, accented letters in many."""
    rng = random.Random(seed)
    plain = "abcdefghijklmnopqrstuvwxyz"
    accented = "éèàüöäçñßâêôîûëï"
    vocabulary = []
    for _ in range(4096):
        letters = [rng.choice(plain) for _ in range(2 + rng.randrange(4) + rng.randrange(5))]
        for _ in range(rng.randrange(3)):
            letters[rng.randrange(len(letters))] = rng.choice(accented)
        word = "".join(letters)
        if rng.random() < 0.15:
            word = word.capitalize()
        if rng.random() < 0.08:
            word += rng.choice(",.;:!?")
        vocabulary.append(word)
    return words_to_lines(rng, vocabulary, size)


def words_to_lines(rng, vocabulary, size):
    pieces = []
    total = 0
    while total < size:
        words = rng.choices(vocabulary, k=1 << 16)
        for start in range(0, len(words), 12):
            line = (" ".join(words[start:start + 12]) + "\n").encode("utf-8")
            pieces.append(line)
            total += len(line)
            if total >= size:
                break
    return cut_at_line(b"".join(pieces), size)


def cut_at_line(data, size):
    """The lines that fit in size bytes."""
    if len(data) <= size:
        return data
    return data[:data.rindex(b"\n", 0, size) + 1]


def japanese_characters(workdir):
    """Hiragana, katakana and JIS level-1 kanji that iconv and uconv encode
    alike in IBM-930, so that the peers agree on every input character."""
    candidates = [chr(c) for c in range(0x3041, 0x3094)] + [chr(c) for c in range(0x30A1, 0x30F7)]
    for lead in range(0xB0, 0xD0):
        for trail in range(0xA1, 0xFF):
            try:
                candidates.append(bytes([lead, trail]).decode("euc_jp"))
            except UnicodeDecodeError:
                pass
    candidates += ["\u3001", "\u3002", "\u3000"]
    listing = os.path.join(workdir, "japanese-candidates.txt")
    with open(listing, "wb") as file:
        file.write("".join(c + "\n" for c in candidates).encode("utf-8"))
    encodings = []
    for command in (["iconv", "-c", "-f", "UTF-8", "-t", "IBM930", listing],
                    ["uconv", "--callback", "skip", "-f", "UTF-8", "-t", "ibm-930_P120-1999", listing]):
        if shutil.which(command[0]) is None:
            continue
        encoded = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
        encodings.append(encoded.split(b"\x25"))  # IBM-930 line feed
    if not encodings:
        return None
    kept = []
    for index, character in enumerate(candidates):
        codes = {tuple(lines[index:index + 1]) for lines in encodings}
        if len(codes) == 1 and all(len(lines) > index and len(lines[index]) > 2 for lines in encodings):
            kept.append(character)
    return kept


def japanese_text(size, characters, seed=930):
    """About size bytes of UTF-8 lines: kanji compounds with hiragana endings,
    katakana words, ASCII words and numbers."""
    rng = random.Random(seed)
    kanji = [c for c in characters if ord(c) >= 0x4E00]
    hiragana = [c for c in characters if 0x3041 <= ord(c) <= 0x3093]
    katakana = [c for c in characters if 0x30A1 <= ord(c) <= 0x30F6]
    punctuation = [c for c in characters if c in "\u3001\u3002"] or ["."]
    ascii_words = ["ABC", "Tokyo", "OK", "No", "Model", "DATA", "x", "V4", "SET", "ok"]
    vocabulary = []
    for _ in range(4096):
        kind = rng.random()
        if kind < 0.55:
            word = "".join(rng.choices(kanji, k=1 + rng.randrange(3))) + "".join(
                rng.choices(hiragana, k=rng.randrange(4)))
        elif kind < 0.8:
            word = "".join(rng.choices(katakana, k=2 + rng.randrange(5)))
        elif kind < 0.9:
            word = rng.choice(ascii_words) + " " + str(rng.randrange(10000))
        else:
            word = rng.choice(hiragana) + rng.choice(punctuation)
        vocabulary.append(word)
    return words_to_lines(rng, vocabulary, size)


def ibm_singles(size, seed=4):
    """size bytes of normalised big-endian IBM singles within the IEEE range,
    amplitudes over several decades, about one value in 16 zero. A block of
    4 MiB is made and repeated."""
    rng = random.Random(seed)
    block_words = min(size, 4 * MiB) // 4
    words = []
    for _ in range(block_words):
        if rng.random() < 1 / 16:
            words.append(0)
            continue
        sign = rng.getrandbits(1) << 31
        exponent = 64 + rng.randrange(-6, 7)
        fraction = rng.randrange(0x100000, 0x1000000)
        words.append(sign | (exponent << 24) | fraction)
    block = struct.pack(">%dI" % len(words), *words)
    return (block * (size // len(block) + 1))[:size]


class Inputs:
    """The job inputs in a folder, made once and reused while INPUT_VERSION holds."""

    def __init__(self, folder):
        self.folder = folder
        self.problems = []

    def path(self, name):
        return os.path.join(self.folder, name)

    def make(self):
        os.makedirs(self.folder, exist_ok=True)
        stamp = self.path("VERSION")
        if os.path.exists(stamp) and open(stamp).read() == INPUT_VERSION:
            return
        print("+ generating the whole-process inputs in %s" % self.folder, file=sys.stderr)
        latin = latin_text(128 * MiB)
        for size, label in ((128 * MiB, "128MiB"), (64 * MiB, "64MiB"), (16 * MiB, "16MiB")):
            self.write("latin-%s.utf8" % label, cut_at_line(latin, size))
            self.encode(["iconv", "-f", "UTF-8", "-t", "IBM037"], "latin-%s.utf8" % label, "latin-%s.ibm037" % label)
        characters = japanese_characters(self.folder)
        if characters:
            japanese = japanese_text(64 * MiB, characters)
            for size, label in ((64 * MiB, "64MiB"), (16 * MiB, "16MiB")):
                self.write("japanese-%s.utf8" % label, cut_at_line(japanese, size))
                self.encode(["uconv", "-f", "UTF-8", "-t", "ibm-930_P120-1999"] if shutil.which("uconv") else
                            ["iconv", "-f", "UTF-8", "-t", "IBM930"],
                            "japanese-%s.utf8" % label, "japanese-%s.ibm930" % label)
        else:
            self.problems.append("no IBM-930 encoder (iconv or uconv) to make the Japanese inputs")
        reals = ibm_singles(64 * MiB)
        self.write("reals-64MiB.ibm", reals)
        self.write("reals-16MiB.ibm", reals[:16 * MiB])
        with open(stamp, "w") as file:
            file.write(INPUT_VERSION)

    def make_records(self, v4conv):
        """The records job's extract, when it is missing."""
        target = self.path(RECORDS_INPUT)
        if os.path.exists(target):
            return
        encoded = subprocess.run([v4conv, "records", "--encode", "--quiet", "--copybook", RECORDS_COPYBOOK,
                                  "--set", "20", RECORDS_EXAMPLE], stdout=subprocess.PIPE, check=True).stdout
        with open(RECORDS_EXAMPLE) as example:
            record = len(encoded) // len(example.read().splitlines())
        block = encoded * max(1, (8 * MiB) // len(encoded))
        with open(target + ".part", "wb") as out:
            left = (1024 * MiB) // record * record
            while left > 0:
                piece = block[:left]
                out.write(piece)
                left -= len(piece)
        os.replace(target + ".part", target)

    def write(self, name, data):
        with open(self.path(name), "wb") as file:
            file.write(data)

    def encode(self, command, source, target):
        with open(self.path(target), "wb") as out:
            subprocess.run(command + [self.path(source)], stdout=out, check=True)

    def warm(self, name):
        """Reads the file once so that the timed runs find it in the page cache."""
        with open(self.path(name), "rb") as file:
            while file.read(8 * MiB):
                pass


# ----------------------------------------------------------------------------
# Running and timing


class Run:
    def __init__(self, seconds, peak_kib, status, error):
        self.seconds = seconds
        self.peak_kib = peak_kib
        self.status = status
        self.error = error


def run_once(measure, command, output, error_file):
    """Runs command through the measure_process program, stdout to output:
    its wall time, peak RSS (KiB), exit status and what it wrote to stderr."""
    completed = subprocess.run([measure, output, error_file] + command, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, universal_newlines=True)
    if completed.returncode != 0:
        return Run(0.0, 0, 127, completed.stderr.strip())
    seconds, peak_kib, status = completed.stdout.split()
    with open(error_file, "rb") as err:
        message = err.read().decode("utf-8", "replace").strip()
    return Run(float(seconds), int(peak_kib), int(status), message)


def first_difference(a, b):
    """Byte offset where two files first differ, or None when they are equal."""
    with open(a, "rb") as fa, open(b, "rb") as fb:
        offset = 0
        while True:
            ca, cb = fa.read(MiB), fb.read(MiB)
            if ca != cb:
                for i in range(min(len(ca), len(cb))):
                    if ca[i] != cb[i]:
                        return offset + i
                return offset + min(len(ca), len(cb))
            if not ca:
                return None
            offset += len(ca)


class Job:
    def __init__(self, name, input_name, ours, peers, once=False):
        self.name = name
        self.input_name = input_name
        self.ours = ours            # v4conv arguments before IN
        self.peers = peers          # [(peer name, command before IN or None, why missing)]
        self.once = once            # a long job without peers: one run, the output thrown away
        self.results = {}           # implementation -> median Run, or a string why skipped/failed
        self.notes = []


def peer_command(program, arguments):
    path = shutil.which(program)
    if path is None:
        return None, "%s not installed" % program
    return [path] + arguments, ""


def build_jobs(v4conv, segyio_reals):
    iconv = lambda *arguments: peer_command("iconv", list(arguments))
    uconv = lambda *arguments: peer_command("uconv", list(arguments))
    if os.access(segyio_reals, os.X_OK):
        segyio = ([segyio_reals], "")
    else:
        segyio = (None, "segyio converter not built (install libsegyio-dev)")
    return [
        Job("decode EBCDIC-PV-US (set 20), 128 MiB", "latin-128MiB.ibm037", [v4conv, "decode", "--set", "20"],
            [("iconv",) + iconv("-f", "IBM037", "-t", "UTF-8"),
             ("uconv",) + uconv("-f", "ibm-37_P100-1995", "-t", "UTF-8")]),
        Job("encode EBCDIC-PV-US (set 20), 128 MiB", "latin-128MiB.utf8", [v4conv, "encode", "--set", "20"],
            [("iconv",) + iconv("-f", "UTF-8", "-t", "IBM037"),
             ("uconv",) + uconv("-f", "UTF-8", "-t", "ibm-37_P100-1995")]),
        Job("decode IBM-930 (set 47), 64 MiB", "japanese-64MiB.ibm930", [v4conv, "decode", "--set", "47"],
            [("iconv",) + iconv("-f", "IBM930", "-t", "UTF-8"),
             ("uconv",) + uconv("-f", "ibm-930_P120-1999", "-t", "UTF-8")]),
        Job("encode IBM-930 (set 47), 64 MiB", "japanese-64MiB.utf8", [v4conv, "encode", "--set", "47"],
            [("iconv",) + iconv("-f", "UTF-8", "-t", "IBM930"),
             ("uconv",) + uconv("-f", "UTF-8", "-t", "ibm-930_P120-1999")]),
        Job("reals big-endian IBM to IEEE, 64 MiB", "reals-64MiB.ibm",
            [v4conv, "reals", "--from", "ibm", "--to", "ieee", "--width", "4", "--order", "big"],
            [("segyio",) + segyio]),
        # No peer reads copybooks: the speed is stated, not compared.
        Job("records of a copybook to JSON Lines, 1 GiB fixed extract", RECORDS_INPUT,
            [v4conv, "records", "--copybook", RECORDS_COPYBOOK, "--set", "20"], [], once=True),
    ]


# The records job's extract: the example records, fixed-length, repeated to
# 1 GiB of whole records (made with v4conv itself when first needed).
RECORDS_COPYBOOK = os.path.join(ROOT, "examples", "records", "customer.cpy")
RECORDS_EXAMPLE = os.path.join(ROOT, "examples", "records", "customer.jsonl")
RECORDS_INPUT = "records-1GiB.fixed"


# The linearity check: v4conv on the 16 and 64 MiB prefixes of the same input.
LINEARITY = [
    ("decode EBCDIC-PV-US", "latin-%s.ibm037", ["decode", "--set", "20"]),
    ("encode EBCDIC-PV-US", "latin-%s.utf8", ["encode", "--set", "20"]),
    ("decode IBM-930", "japanese-%s.ibm930", ["decode", "--set", "47"]),
    ("encode IBM-930", "japanese-%s.utf8", ["encode", "--set", "47"]),
    ("reals IBM to IEEE", "reals-%s.ibm", ["reals", "--from", "ibm", "--to", "ieee", "--width", "4", "--order", "big"]),
]


class Bench:
    def __init__(self, options):
        self.options = options
        self.inputs = Inputs(options.inputs or os.path.join(options.build_dir, "whole-process-inputs"))
        self.scratch = tempfile.mkdtemp(prefix="zetv4-whole-", dir=options.output_dir)
        self.v4conv = os.path.join(options.build_dir, "bin", "v4conv")
        self.measure = os.path.join(options.build_dir, "bin", "measure_process")

    def output(self, implementation):
        return os.path.join(self.scratch, implementation.replace("/", "-") + ".out")

    def timed(self, commands, input_path):
        """commands: {implementation: command}. Interleaved runs; the median
        Run of each implementation, or the first failure as a message."""
        runs = {implementation: [] for implementation in commands}
        for _ in range(self.options.runs):
            for implementation, command in commands.items():
                run = run_once(self.measure, command + [input_path], self.output(implementation), self.output("stderr"))
                if run.status != 0:
                    return None, "%s: exit status %d: %s" % (implementation, run.status, run.error[:200])
                runs[implementation].append(run)
        medians = {}
        for implementation, measured in runs.items():
            seconds = statistics.median(run.seconds for run in measured)
            medians[implementation] = Run(seconds, max(run.peak_kib for run in measured), 0, "")
        return medians, None

    def run_job(self, job):
        input_path = self.inputs.path(job.input_name)
        if not os.path.exists(input_path):
            job.notes.append("input %s missing" % job.input_name)
            return
        self.inputs.warm(job.input_name)
        if job.once:
            run = run_once(self.measure, job.ours + [input_path], os.devnull, self.output("stderr"))
            job.results[OURS] = run if run.status == 0 else "failed (exit status %d: %s)" % (run.status, run.error[:160])
            if run.status == 0:
                job.notes.append("%.0f MB/s, one run" % (os.path.getsize(input_path) / run.seconds / 1e6))
            return
        commands = {OURS: job.ours}
        for peer, command, missing in job.peers:
            if command is None:
                job.results[peer] = "skipped (%s)" % missing
            else:
                commands[peer] = command
        # The outputs are compared before anything is timed; an implementation
        # whose output differs from v4conv's is reported, not hidden.
        checked = {}
        for implementation, command in commands.items():
            run = run_once(self.measure, command + [input_path], self.output(implementation), self.output("stderr"))
            if run.status != 0:
                job.results[implementation] = "failed (exit status %d: %s)" % (run.status, run.error[:160])
                continue
            checked[implementation] = command
        for implementation in checked:
            if implementation == OURS or OURS not in checked:
                continue
            offset = first_difference(self.output(OURS), self.output(implementation))
            if offset is not None:
                job.notes.append("v4conv's output differs from %s's at byte %d" % (implementation, offset))
        if not checked:
            return
        medians, failure = self.timed(checked, input_path)
        if failure is not None:
            job.notes.append("a timed run failed: " + failure)
            return
        job.results.update(medians)

    def linearity(self):
        rows = []
        for name, pattern, arguments in LINEARITY:
            per_byte = []
            for size in ("16MiB", "64MiB"):
                input_path = self.inputs.path(pattern % size)
                if not os.path.exists(input_path):
                    break
                self.inputs.warm(pattern % size)
                medians, failure = self.timed({OURS: [self.v4conv] + arguments}, input_path)
                if failure is not None:
                    break
                per_byte.append(medians[OURS].seconds / os.path.getsize(input_path))
            rows.append((name, per_byte))
        return rows

    def close(self):
        shutil.rmtree(self.scratch, ignore_errors=True)


# ----------------------------------------------------------------------------
# Report


def print_table(headers, rows):
    widths = [max(len(str(cell)) for cell in column) for column in zip(headers, *rows)]
    line = lambda cells: "| " + " | ".join(str(c).ljust(w) for c, w in zip(cells, widths)) + " |"
    print(line(headers))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for row in rows:
        print(line(row))


def shown_run(result):
    if result is None:
        return ""
    if isinstance(result, str):
        return result
    return "%.3f s, %.0f MiB" % (result.seconds, result.peak_kib / 1024)


def machine():
    model = "?"
    try:
        with open("/proc/cpuinfo") as cpuinfo:
            for line in cpuinfo:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    load = " ".join("%.1f" % value for value in os.getloadavg())
    return "%s, %d CPUs, load average %s at the end" % (model, os.cpu_count() or 0, load)


def report(jobs, linearity, runs):
    print("Whole processes on %s. Outputs on tmpfs, inputs warm in the page cache; median of %d runs, "
          "peak memory the largest resident set of any run.\n" % (machine(), runs))
    peers = []
    for job in jobs:
        for peer, _, _ in job.peers:
            if peer not in peers:
                peers.append(peer)
    rows, targets = [], []
    for job in jobs:
        ours = job.results.get(OURS)
        timed_peers = [job.results[p] for p, _, _ in job.peers if isinstance(job.results.get(p), Run)]
        ratio = ""
        if isinstance(ours, Run) and timed_peers:
            fastest = min(run.seconds for run in timed_peers)
            value = fastest / ours.seconds
            ratio = "%.2f×" % value
            met = value >= SPEED_TARGET and not job.notes
            targets.append(["v4conv ≥ %.1f× the faster peer" % SPEED_TARGET, job.name, ratio + (
                " (outputs differ)" if job.notes else ""), "met" if met else "MISSED"])
        elif isinstance(ours, Run):
            targets.append(["v4conv ≥ %.1f× the faster peer" % SPEED_TARGET, job.name, "no peer ran", "skipped"])
        if isinstance(ours, Run):
            peak = ours.peak_kib / 1024
            targets.append(["v4conv peak memory ≤ %d MiB" % MEMORY_TARGET_MIB, job.name, "%.1f MiB" % peak,
                            "met" if peak <= MEMORY_TARGET_MIB else "MISSED"])
        rows.append([job.name, shown_run(ours)] + [shown_run(job.results.get(p)) for p in peers] +
                    [ratio, "; ".join(job.notes)])
    print_table(["job", OURS] + peers + ["×faster peer", "note"], rows)
    print()
    linear_rows = []
    for name, per_byte in linearity:
        if len(per_byte) != 2:
            linear_rows.append([name, "", "", "not measured"])
            targets.append(["time per byte 64 MiB ≤ %.1f× 16 MiB" % LINEARITY_TARGET, name, "not measured", ""])
            continue
        growth = per_byte[1] / per_byte[0]
        linear_rows.append([name, "%.3f" % (per_byte[0] * 1e9), "%.3f" % (per_byte[1] * 1e9), "%.2f×" % growth])
        targets.append(["time per byte 64 MiB ≤ %.1f× 16 MiB" % LINEARITY_TARGET, "v4conv " + name,
                        "%.2f×" % growth, "met" if growth <= LINEARITY_TARGET else "MISSED"])
    print_table(["v4conv job", "ns/byte at 16 MiB", "ns/byte at 64 MiB", "growth"], linear_rows)
    print()
    return targets


def processor_families():
    """The kernel families this processor runs, narrowest first, as ZETV4_ISA
    names them (the library's own rule: AVX-512 needs F, BW, VL, VBMI and
    VBMI2 with BMI2)."""
    flags = set()
    try:
        with open("/proc/cpuinfo") as cpuinfo:
            for line in cpuinfo:
                if line.startswith(("flags", "Features")):
                    flags = set(line.split(":", 1)[1].split())
                    break
    except OSError:
        pass
    if "asimd" in flags:
        return ["scalar", "neon"]
    families = ["scalar"]
    if "avx2" in flags:
        families.append("avx2")
        if {"avx512f", "avx512bw", "avx512vl", "avx512vbmi", "avx512_vbmi2", "bmi2"} <= flags:
            families.append("avx512")
    return families


def chosen_families(option):
    """--families: empty for the library's own choice, "all" for every family
    the processor runs, or a comma-separated list of them."""
    if not option:
        return [None]
    available = processor_families()
    if option == "all":
        return available
    wanted = [name.strip() for name in option.split(",") if name.strip()]
    missing = [name for name in wanted if name not in available]
    if missing:
        sys.exit("this processor does not run the kernel families %s (it runs %s)" % (
            ", ".join(missing), ", ".join(available)))
    return wanted


def add_arguments(parser):
    parser.add_argument("--families", default="",
                        help="run the whole-process jobs once per kernel family, v4conv held to it with ZETV4_ISA: "
                             "'all' (every family this processor runs) or a list such as 'avx2,avx512' "
                             "(default: the library's own choice, once)")
    parser.add_argument("--runs", type=int, default=5, help="timed runs of each command; the median is reported")
    parser.add_argument("--inputs", default=None,
                        help="folder of the generated inputs (default: whole-process-inputs/ in the build folder)")
    parser.add_argument("--output-dir", default="/dev/shm" if os.path.isdir("/dev/shm") else None,
                        help="tmpfs folder for the outputs (default /dev/shm)")


def run_whole_process_jobs(options):
    """Runs every job (once per chosen kernel family) and prints its tables;
    returns the target rows."""
    bench = Bench(options)
    targets = []
    try:
        bench.inputs.make()
        for program in (bench.v4conv, bench.measure):
            if not os.access(program, os.X_OK):
                sys.exit("%s is missing: build the v4conv and zetv4_benchmarks targets" % program)
        bench.inputs.make_records(bench.v4conv)
        for family in chosen_families(options.families):
            # Only v4conv reads ZETV4_ISA; the peers run as they are.
            if family is None:
                os.environ.pop("ZETV4_ISA", None)
            else:
                os.environ["ZETV4_ISA"] = family
                print("+ whole process: kernel family %s" % family, file=sys.stderr)
            jobs = build_jobs(bench.v4conv, os.path.join(options.build_dir, "bin", "segyio_reals"))
            for job in jobs:
                print("+ whole process: %s" % job.name, file=sys.stderr)
                bench.run_job(job)
            print("+ whole process: linearity", file=sys.stderr)
            linearity = bench.linearity()
            if family is not None:
                print("### v4conv with ZETV4_ISA=%s\n" % family)
            rows = report(jobs, linearity, options.runs)
            if family is not None:
                rows = [[row[0] + " (" + family + ")"] + row[1:] for row in rows]
            targets += rows
    finally:
        bench.close()
        os.environ.pop("ZETV4_ISA", None)
    for problem in bench.inputs.problems:
        print("note: " + problem)
    return targets


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build-dir", default=os.path.join(ROOT, "build-bench"),
                        help="CMake build folder holding bin/v4conv and bin/segyio_reals")
    add_arguments(parser)
    options = parser.parse_args()
    os.environ.setdefault("ZETReffilesPath", os.path.join(ROOT, "reffiles"))
    targets = run_whole_process_jobs(options)
    print_table(["target", "job", "measured", ""], targets)


if __name__ == "__main__":
    main()

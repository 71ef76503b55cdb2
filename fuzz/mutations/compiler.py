#!/usr/bin/env python3
"""Feeds the compiler inputs mutated from the project's own C sources and intermediate files.

The seeds are the C files of the repository, the C sources inside the lit and end-to-end
tests (their `;--- name` parts, with the headers beside them) and the intermediate files
that Yelta writes for them. Each input is a seed changed by a few random edits (bytes,
lines, numbers, names, tokens, spliced lines of another seed); a C input goes through Tarn
(both passes) and through Yelta alone, an intermediate file through Yorva. Now and then an
output option names one of the inputs.

A finding is: a run ended by a signal, a sanitizer report, a run past the time limit, a
status outside 0-3, an internal compiler error of Tarn (the second pass refused what the
first wrote), or an input changed or removed by the run: the file given, and every file of
the folder that it names (an included file, the source named in an intermediate file). An
output that the command line names over another file of the folder may replace it. Each finding's inputs, command and output are kept in --keep; the summary
counts them by kind. The run is reproducible: --seed fixes the inputs.
"""
import argparse
import concurrent.futures
import glob
import hashlib
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OPTIMISATIONS = ["/Od", "", "/Og", "/Om", "/Ot"]
TOKENS = [b"{", b"}", b"(", b")", b"[", b"]", b";", b",", b"->", b"...", b"'", b'"', b"\\\n", b"\0",
          b"\xff", b"\r", b"#include \"x.h\"\n", b"#pragma ", b"#if 1\n", b"#endif\n", b"#define A(x) x x\n",
          b"int ", b"long ", b"float ", b"struct s ", b"union u ", b"enum e ", b"volatile ", b"const ",
          b"static ", b"extern ", b"void ", b"char *", b"sizeof ", b"return ", b"goto l; ", b"l: ",
          b"switch (", b"case 1: ", b"default: ", b"while (", b"for (;;)", b"if (", b"else ", b"*", b"&",
          b"<<", b">>=", b"?", b":", b"/*", b"*/", b"//", b"0x", b"1e308", b".5"]
NUMBERS = [b"0", b"1", b"-1", b"255", b"256", b"32767", b"32768", b"65535", b"65536", b"2147483647",
           b"2147483648", b"4294967295", b"4294967296", b"99999999999999999999", b"0xFFFFFFFF", b"1e999"]
SANITIZER = re.compile(rb"AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|runtime error:")


def split_parts(text):
    """The `;--- name` parts of a lit test: [(name, bytes)]."""
    parts = re.split(rb"^;--- (\S+)\n", text, flags=re.M)
    return [(n.decode("latin-1"), b) for n, b in zip(parts[1::2], parts[2::2]) if b"/" not in n]


def collect_seeds():
    """Seeds as {name: bytes} folders: each holds one or more .c or .int files."""
    folders = []
    for path in sorted(glob.glob(ROOT + "/**/*.test", recursive=True)):
        if "/build/" in path:
            continue
        parts = split_parts(open(path, "rb").read())
        if any(n.endswith((".c", ".int")) for n, _ in parts):
            folders.append(dict(parts))
    for path in sorted(glob.glob(ROOT + "/**/*.c", recursive=True)):
        if "/build/" in path:
            continue
        folder = {os.path.basename(path): open(path, "rb").read()}
        for h in glob.glob(os.path.join(os.path.dirname(path), "*.h")):
            folder[os.path.basename(h)] = open(h, "rb").read()
        folders.append(folder)
    return folders


def run(command, cwd, timeout):
    """(status, output, timed_out); a negative status is the signal that ended the run."""
    proc = subprocess.Popen(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            stdin=subprocess.DEVNULL, start_new_session=True)
    try:
        out, _ = proc.communicate(timeout=timeout)
        return proc.returncode, out, False
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        out, _ = proc.communicate()
        return proc.returncode, out, True


def intermediate_of(folder, name, opt, bin_dir, timeout):
    """The seed's folder with Yelta's intermediate file of one of its C files, or None."""
    d = tempfile.mkdtemp(prefix="mutate-seed.")
    try:
        write_folder(d, folder)
        command = [os.path.join(bin_dir, "Yelta"), "/tarn", "/T", "M610", "/Fix.int"] + ([opt] if opt else []) + [name]
        run(command, d, timeout)
        path = os.path.join(d, "x.int")
        # The sources stay beside it: it names them.
        return dict(folder, **{"x.int": open(path, "rb").read()}) if os.path.exists(path) else None
    finally:
        shutil.rmtree(d, ignore_errors=True)


def add_intermediate_seeds(folders, bin_dir, timeout, pool):
    """Yelta's intermediate file of each C seed, at the default options and at /Om."""
    jobs = [pool.submit(intermediate_of, f, n, opt, bin_dir, timeout)
            for f in folders for n in f if n.endswith(".c") for opt in ["", "/Om"]]
    return [m for m in (j.result() for j in jobs) if m]


def write_folder(d, folder):
    os.makedirs(d, exist_ok=True)
    for name, data in folder.items():
        with open(os.path.join(d, name), "wb") as f:
            f.write(data)


# Mutations: each takes the bytes, the random source and the other seeds' lines.
def flip_byte(b, rnd, _):
    if not b:
        return b
    i = rnd.randrange(len(b))
    return b[:i] + bytes([b[i] ^ (1 << rnd.randrange(8))]) + b[i + 1:]


def insert_token(b, rnd, _):
    i = rnd.randrange(len(b) + 1)
    return b[:i] + rnd.choice(TOKENS) + b[i:]


def delete_span(b, rnd, _):
    if not b:
        return b
    i = rnd.randrange(len(b))
    return b[:i] + b[i + rnd.randint(1, 64):]


def repeat_span(b, rnd, _):
    if not b:
        return b
    i = rnd.randrange(len(b))
    span = b[i:i + rnd.randint(1, 200)]
    return b[:i] + span * rnd.randint(2, 40) + b[i:]


def swap_lines(b, rnd, _):
    lines = b.split(b"\n")
    i, j = rnd.randrange(len(lines)), rnd.randrange(len(lines))
    lines[i], lines[j] = lines[j], lines[i]
    return b"\n".join(lines)


def splice_line(b, rnd, others):
    lines = b.split(b"\n")
    lines.insert(rnd.randrange(len(lines) + 1), rnd.choice(others))
    return b"\n".join(lines)


def replace_number(b, rnd, _):
    found = list(re.finditer(rb"\b\d+\b", b))
    if not found:
        return insert_token(b, rnd, _)
    m = rnd.choice(found)
    return b[:m.start()] + rnd.choice(NUMBERS) + b[m.end():]


def replace_name(b, rnd, _):
    found = list(re.finditer(rb"\b[A-Za-z_@$][A-Za-z0-9_$.]*\b", b))
    if not found:
        return insert_token(b, rnd, _)
    m, other = rnd.choice(found), rnd.choice(found)
    new = other.group() if rnd.random() < 0.7 else b"n" * rnd.choice([31, 32, 254, 255, 256, 5000])
    return b[:m.start()] + new + b[m.end():]


def swap_fields(b, rnd, _):
    """Two tab-separated fields of the intermediate file exchanged."""
    found = list(re.finditer(rb"[^\t\n,]+", b))
    if len(found) < 2:
        return flip_byte(b, rnd, _)
    m, other = rnd.choice(found), rnd.choice(found)
    return b[:m.start()] + other.group() + b[m.end():]


def truncate(b, rnd, _):
    return b[:rnd.randrange(len(b) + 1)]


C_MUTATIONS = [flip_byte, insert_token, insert_token, delete_span, repeat_span, swap_lines, splice_line,
               splice_line, replace_number, replace_name, truncate]
INT_MUTATIONS = [flip_byte, delete_span, repeat_span, swap_lines, splice_line, splice_line, replace_number,
                 replace_name, swap_fields, swap_fields, truncate]


def mutate(folder, main, rnd, lines):
    data, edits = folder[main], []
    mutations = INT_MUTATIONS if main.endswith(".int") else C_MUTATIONS
    for _ in range(rnd.choice([1, 1, 2, 3, 5])):
        m = rnd.choice(mutations)
        data = m(data, rnd, lines)
        edits.append(m.__name__)
    out = dict(folder)
    out[main] = data
    return out, edits


def commands(bin_dir, main, folder, rnd):
    """The runs of one input: [(tool, argv)]."""
    opt = [o for o in [rnd.choice(OPTIMISATIONS)] if o]
    others = sorted(inputs_of(folder, main) - {main}) or [n for n in folder if n != main]
    if main.endswith(".int"):
        output = ["/Fa" + rnd.choice(others + [main])] if others and rnd.random() < 0.1 else []
        return [("Yorva", [os.path.join(bin_dir, "Yorva"), "/TARN", "/W3"] + opt + output + [main])]
    listing = [rnd.choice(["/LE", "/LP", "/Zg", "/CT", ""])]
    listing = [w for w in listing if w]
    if listing == ["/CT"]:
        listing.append(rnd.choice(others) if others and rnd.random() < 0.3 else "x.ct")
    output = ["/Fa" + rnd.choice(others)] if others and rnd.random() < 0.1 else []
    tarn = [os.path.join(bin_dir, "Tarn"), "/T", "M610", "/W3"] + opt + ([] if listing[:1] == ["/LP"] else output)
    yelta = [os.path.join(bin_dir, "Yelta"), "/tarn", "/T", "M610", "/W3"] + opt
    return [("Tarn", tarn + listing + [main]), ("Yelta", yelta + listing + ["/Fix.int", main])]


def snapshot(d):
    seen = {}
    for name in os.listdir(d):
        path = os.path.join(d, name)
        if os.path.isfile(path) and not os.path.islink(path):
            seen[name] = hashlib.sha1(open(path, "rb").read()).hexdigest()
    return seen


def inputs_of(folder, main):
    """The file given and the files of the folder that it names."""
    return {main} | {n for n in folder if n.encode() in folder[main]}


def check(tool, status, out, timed_out, before, after):
    """The kinds of finding of one run; `before` holds the inputs' digests."""
    kinds = []
    if timed_out:
        kinds.append("hang")
    elif status < 0:
        kinds.append("signal %d" % -status)
    elif status not in (0, 1, 2, 3):
        kinds.append("status %d" % status)
    if SANITIZER.search(out):
        kinds.append("sanitizer")
    if tool == "Tarn" and b"F1002" in out:
        kinds.append("internal error")
    for name, digest in before.items():
        if after.get(name) != digest:
            kinds.append("input %s" % ("removed" if name not in after else "replaced"))
    return kinds


def signature(kind, tool, out, argv):
    """What tells two findings of one kind apart: for an input lost, the output options; else
    the sanitizer's report or first frame, the failed assertion, or the message (the pass's
    own under Tarn's internal error)."""
    if kind.startswith("input"):
        return (kind, tool, " ".join(w[:3] for w in argv if w[:3] in ("/Fa", "/CT", "/LE", "/LP", "/Zg")).encode())
    for pattern in [rb"runtime error: .*", rb"#\d+ 0x[0-9a-f]+ in (\S+) (\S+)", rb"Assertion .*",
                    rb": (?:Fatal )?Error : [EF](?!1002)\d{4} : .*", rb"[EF]\d{4} : .*"]:
        m = re.search(pattern, out)
        if m:
            return (kind, tool, m.group(0)[:160])
    return (kind, tool, b"")


def try_input(k, folder, main, edits, bin_dir, timeout, rnd_seed):
    rnd = random.Random(rnd_seed)
    findings = []
    d = tempfile.mkdtemp(prefix="mutate.")
    try:
        for tool, argv in commands(bin_dir, main, folder, rnd):
            shutil.rmtree(d)
            write_folder(d, folder)
            before = {n: h for n, h in snapshot(d).items() if n in inputs_of(folder, main)}
            status, out, timed_out = run(argv, d, timeout)
            for kind in check(tool, status, out, timed_out, before, snapshot(d)):
                findings.append({"kind": kind, "tool": tool, "argv": argv, "status": status, "out": out,
                                 "edits": edits, "input": k})
    finally:
        shutil.rmtree(d, ignore_errors=True)
    return findings


def keep_finding(keep, n, f, folder):
    d = os.path.join(keep, "%04d-%s-%s" % (n, f["tool"], re.sub(r"\W+", "-", f["kind"])))
    write_folder(d, folder)
    with open(os.path.join(d, "finding.txt"), "wb") as out:
        out.write(("kind: %s\nstatus: %s\nedits: %s\ncommand: %s\n\n" % (
            f["kind"], f["status"], " ".join(f["edits"]),
            " ".join([os.path.basename(f["argv"][0])] + f["argv"][1:]))).encode())
        out.write(f["out"][-20000:])
    return d


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--bin", default=os.path.join(ROOT, "build/dev/bin"), help="the build's bin folder")
    ap.add_argument("--count", type=int, default=3000, help="inputs to try")
    ap.add_argument("--seed", type=int, default=1, help="the random seed")
    ap.add_argument("--timeout", type=float, default=30, help="seconds a run may take")
    ap.add_argument("--jobs", type=int, default=2, help="runs at a time")
    ap.add_argument("--keep", default="mutation-findings", help="folder for the findings")
    args = ap.parse_args()
    bin_dir = os.path.abspath(args.bin)
    start = time.time()
    pool = concurrent.futures.ThreadPoolExecutor(args.jobs)
    c_seeds = collect_seeds()
    int_seeds = add_intermediate_seeds(c_seeds, bin_dir, args.timeout, pool) + \
        [f for f in c_seeds if any(n.endswith(".int") for n in f)]
    seeds = c_seeds + int_seeds
    c_seeds = [f for f in c_seeds if any(n.endswith(".c") for n in f)]
    lines = [l for f in seeds for data in f.values() for l in data.split(b"\n") if l.strip()]
    print("seeds: %d C folders, %d intermediate files (%.0f s)" % (len(c_seeds), len(int_seeds), time.time() - start),
          flush=True)
    rnd = random.Random(args.seed)
    inputs = []
    for k in range(args.count):
        # Half the inputs are C sources, half intermediate files.
        kind = ".c" if rnd.random() < 0.5 else ".int"
        folder = rnd.choice(c_seeds if kind == ".c" else int_seeds)
        main = rnd.choice([n for n in folder if n.endswith(kind)])
        mutated, edits = mutate(folder, main, rnd, lines)
        inputs.append((k, mutated, main, edits, rnd.random()))
    os.makedirs(args.keep, exist_ok=True)
    counts, kept, runs = {}, set(), 0
    with pool:
        jobs = [pool.submit(try_input, k, f, m, e, bin_dir, args.timeout, s) for k, f, m, e, s in inputs]
        for n, job in enumerate(concurrent.futures.as_completed(jobs), 1):
            for f in job.result():
                counts[f["kind"]] = counts.get(f["kind"], 0) + 1
                sig = signature(f["kind"], f["tool"], f["out"], f["argv"])
                if sig not in kept:
                    kept.add(sig)
                    print("finding: %s in %s -> %s" % (f["kind"], f["tool"],
                                                       keep_finding(args.keep, len(kept), f, inputs[f["input"]][1])),
                          flush=True)
            if n % 250 == 0:
                print("%d inputs, %.0f s" % (n, time.time() - start), flush=True)
    print("%d inputs (%d C, %d intermediate) in %.0f s; findings: %s" % (
        args.count, sum(1 for i in inputs if i[2].endswith(".c")), sum(1 for i in inputs if i[2].endswith(".int")),
        time.time() - start, ", ".join("%s %d" % kv for kv in sorted(counts.items())) or "none"))
    return 1 if counts else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Random C programs checked on the simulator against their own evaluation.

  randomc.py show SEED                    the program of SEED and its expected values
  randomc.py check [options] SEEDS...     builds each at every option set (cprogram.sh),
                                          runs it and compares the values
  randomc.py shrink [options] SEED SET    the smallest program of SEED still wrong at SET

SEEDS are numbers or ranges (1-50). check keeps the source of each program that fails,
with what failed, in --keep (default: the current folder), and prints the closing line
"N passed, N failed"; its status is 1 when any failed.
"""
import argparse
import concurrent.futures
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import emit  # noqa: E402
import evaluate  # noqa: E402
import generate  # noqa: E402

TOOLS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SETS = ["/Od", "-", "/Og", "/Om", "/Ot", "/Orp", "/ML/Od", "/ML"]


def defined_program(seed, size):
    """The program of seed made defined, with its expected results; a program whose run is
    too long is replaced by the next one drawn from the same seed."""
    for attempt in range(100):
        program = generate.generate(seed * 100 + attempt, size)
        try:
            return program, evaluate.make_defined(program)
        except evaluate.TooLong:
            continue
    raise RuntimeError("no program of bounded run for seed %d" % seed)


def expectations(results):
    """(name, size, text) of each result, as the runner prints it."""
    out = []
    for decl, storage in results.items():
        data = emit.result_bytes(storage)
        out.append(("_" + decl.name, len(data), emit.result_text(data)))
    return out


class Build:
    """Where the tool chain is: the build's bin and lib folders and the chip descriptions."""

    def __init__(self, args):
        self.bin, self.lib, self.chips = args.bin, args.lib, args.chips

    def run(self, folder, source, expected, sets=None):
        """Builds and runs source in folder (cprogram.sh); the values it printed, or the
        error text of a build or run that failed."""
        command = ["sh", os.path.join(TOOLS, "cprogram.sh"), self.bin, self.lib, self.chips]
        if sets:
            command += ["--sets", " ".join(sets)]
        command += [source] + ["%s:%d" % (name, size) for name, size, _ in expected]
        done = subprocess.run(command, cwd=folder, capture_output=True, text=True)
        if done.returncode != 0:
            return None, done.stderr.strip()
        values = {}
        for line in done.stdout.splitlines():
            name, _, value = line.partition("=")
            values[name] = value
        return values, None


def differences(values, expected):
    return ["%s=%s (expected %s)" % (name, values.get(name), text)
            for name, _, text in expected if values.get(name) != text]


def check_source(build, folder, source, expected):
    """'' when every set gives the expected values, else what went wrong and at which sets."""
    values, error = build.run(folder, source, expected)
    if values is not None:
        wrong = differences(values, expected)
        return "every set: " + ", ".join(wrong) if wrong else ""
    if "gives other values" not in error:
        return summary(error)
    # The sets disagree: find the wrong ones, each built alone.
    report = []
    for s in SETS:
        sub = os.path.join(folder, "alone" + s.replace("/", "_"))
        os.makedirs(sub, exist_ok=True)
        values, error = build.run(sub, source, expected, [s])
        if values is None:
            report.append("%s: %s" % (s, summary(error)))
        else:
            wrong = differences(values, expected)
            if wrong:
                report.append("%s: %s" % (s, ", ".join(wrong)))
    return "; ".join(report)


def check_seed(build, seed, size, keep):
    program, results = defined_program(seed, size)
    expected = expectations(results)
    with tempfile.TemporaryDirectory(prefix="randomc.") as folder:
        source = os.path.join(folder, "rc%d.c" % seed)
        with open(source, "w") as f:
            f.write(emit.program_text(program, "randomc.py seed %d size %d" % (seed, size)))
        failure = check_source(build, folder, source, expected)
        if failure:
            kept = os.path.join(keep, "rc%d.c" % seed)
            with open(source) as f:
                text = f.read()
            with open(kept, "w") as f:
                f.write(text + "/* %s */\n" % failure.replace("*/", "* /"))
    return seed, failure


def seeds_of(words):
    out = []
    for w in words:
        first, _, last = w.partition("-")
        out += range(int(first), int(last or first) + 1)
    return out


def check(args):
    build = Build(args)
    failed = 0
    seeds = seeds_of(args.seeds)
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for seed, failure in pool.map(lambda s: check_seed(build, s, args.size, args.keep), seeds):
            if failure:
                failed += 1
                print("seed %d: %s" % (seed, failure), flush=True)
            elif args.verbose:
                print("seed %d: ok" % seed, flush=True)
    print("%d passed, %d failed" % (len(seeds) - failed, failed))
    return 1 if failed else 0


def show(args):
    program, results = defined_program(args.seed, args.size)
    sys.stdout.write(emit.program_text(program, "randomc.py seed %d size %d" % (args.seed, args.size)))
    for name, size, text in expectations(results):
        print("// %s:%d %s" % (name, size, text))
    return 0


def shrink(args):
    import shrink as shrinker
    build = Build(args)
    program, results = defined_program(args.seed, args.size)
    if args.error is None:
        # Only the results found wrong at first are compared from then on, so that what
        # computes the others can go.
        with tempfile.TemporaryDirectory(prefix="randomc.") as folder:
            source = os.path.join(folder, "rc.c")
            with open(source, "w") as f:
                f.write(emit.program_text(program, ""))
            expected = expectations(results)
            values, error = build.run(folder, source, expected, [args.set])
        if values is None:
            print("the program does not build at %s: %s" % (args.set, summary(error)), file=sys.stderr)
            return 1
        wrong = {name for name, _, text in expected if values.get(name) != text}
        program.results = [d for d in program.results if "_" + d.name in wrong]
    else:
        program.results = []
    text = shrinker.shrink(program, lambda p, r: still_wrong(build, p, r, args.set, args.error))
    sys.stdout.write(text)
    return 0


def still_wrong(build, program, results, set_name, error_text):
    expected = expectations(results)
    with tempfile.TemporaryDirectory(prefix="randomc.") as folder:
        source = os.path.join(folder, "rc.c")
        with open(source, "w") as f:
            f.write(emit.program_text(program, "shrunk"))
        values, error = build.run(folder, source, expected, [set_name])
        if error_text is not None:
            return values is None and error_text in error
        return values is not None and bool(differences(values, expected))


def summary(error):
    """The first line of a failure and its first error message."""
    lines = error.splitlines()
    errors = [l.strip() for l in lines[1:] if "rror" in l]
    return "; ".join(lines[:1] + errors[:1])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bin", default=os.environ.get("J5_BIN", "build/dev/bin"))
    parser.add_argument("--lib", default=os.environ.get("J5_LIB", "build/dev/lib"))
    parser.add_argument("--chips", default=os.path.join(TOOLS, "..", "..", "chips"))
    parser.add_argument("--size", type=int, default=40, help="statements per program, roughly")
    sub = parser.add_subparsers(dest="command", required=True)
    p = sub.add_parser("show")
    p.add_argument("seed", type=int)
    p = sub.add_parser("check")
    p.add_argument("seeds", nargs="+")
    p.add_argument("--jobs", "-j", type=int, default=2)
    p.add_argument("--keep", default=".")
    p.add_argument("--verbose", "-v", action="store_true")
    p = sub.add_parser("shrink")
    p.add_argument("seed", type=int)
    p.add_argument("set")
    p.add_argument("--error", help="shrink while the build fails with this text (else: while values are wrong)")
    args = parser.parse_args()
    for name in ("bin", "lib", "chips"):
        setattr(args, name, os.path.abspath(getattr(args, name)))
    return {"show": show, "check": check, "shrink": shrink}[args.command](args)


if __name__ == "__main__":
    sys.exit(main())

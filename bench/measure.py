#!/usr/bin/env python3
"""Times a command of ours beside a peer's command on the same work, fairly on a loaded
machine: the two run in alternation, in several series; each series keeps the best of a
few runs of each, and the figures quoted are the median of the series with the range
(lowest to highest series). Peak memory comes from the same runs. With --instructions
each command also runs once under callgrind, whose instruction count does not depend on
the load.

  measure.py --work TEXT --ours "CMD" [--peer-name NAME --peer "CMD"] [--cwd DIR]
             [--memory] [--table FILE]
  measure.py --print-table FILE

A row is printed and, with --table, added to FILE (one JSON object a line); --print-table
prints the rows of such a file as one table. A command that fails is reported, never
fatal: benchmarks do not fail a build. BENCH_SERIES (5), BENCH_REPEAT (3) and
BENCH_INSTRUCTIONS (1 for --instructions) change the defaults."""
import argparse
import json
import os
import re
import shlex
import statistics
import subprocess
import sys
import time


def run_once(argv, cwd):
    """Wall seconds, peak resident KB and exit status of one run."""
    start = time.perf_counter()
    with open(os.devnull, "wb") as null:
        proc = subprocess.Popen(argv, cwd=cwd, stdout=null, stderr=null)
        _, status, usage = os.wait4(proc.pid, 0)
    seconds = time.perf_counter() - start
    return seconds, usage.ru_maxrss, os.waitstatus_to_exitcode(status)


def instructions(argv, cwd):
    """Instructions executed, counted by callgrind; None when valgrind is missing."""
    try:
        out = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"] + argv, cwd=cwd,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True).stderr
    except FileNotFoundError:
        return None
    m = re.search(r"Collected : (\d+)", out)
    return int(m.group(1)) if m else None


def series(commands, cwd, count, repeat):
    """Per command: the best seconds and the peak KB of each series, and the exit statuses."""
    results = [{"seconds": [], "kb": [], "status": set()} for _ in commands]
    for _ in range(count):
        for argv, r in zip(commands, results):
            best, peak = None, 0
            for _ in range(repeat):
                seconds, kb, status = run_once(argv, cwd)
                r["status"].add(status)
                best = seconds if best is None else min(best, seconds)
                peak = max(peak, kb)
            r["seconds"].append(best)
            r["kb"].append(peak)
    return results


def summary(values):
    return {"median": statistics.median(values), "low": min(values), "high": max(values)}


def measure(args):
    commands = [shlex.split(args.ours)] + ([shlex.split(args.peer)] if args.peer else [])
    count = int(os.environ.get("BENCH_SERIES", args.series))
    repeat = int(os.environ.get("BENCH_REPEAT", args.repeat))
    results = series(commands, args.cwd, count, repeat)
    key = "kb" if args.memory else "seconds"
    row = {"work": args.work, "unit": "MB" if args.memory else "s", "peer_name": args.peer_name or ""}
    for name, r in zip(("ours", "peer"), results):
        values = [v / 1024 for v in r[key]] if args.memory else r[key]
        row[name] = summary(values)
        row[name + "_failed"] = any(s != 0 for s in r["status"])
    if args.peer:
        ratios = [o / p for o, p in zip(results[0][key], results[1][key]) if p > 0]
        row["ratio"] = {"median": row["ours"]["median"] / row["peer"]["median"],
                        "low": min(ratios), "high": max(ratios)}
    if args.instructions or os.environ.get("BENCH_INSTRUCTIONS") == "1":
        row["instructions"] = [instructions(argv, args.cwd) for argv in commands]
    print(format_row(row))
    if args.table:
        with open(args.table, "a") as f:
            f.write(json.dumps(row) + "\n")


def figure(s, unit):
    if s is None:
        return "—"
    digits = 1 if unit == "MB" else 3
    text = f"{s['median']:.{digits}f}"
    if s["low"] != s["high"]:
        text += f" ({s['low']:.{digits}f}–{s['high']:.{digits}f})"
    return f"{text} {unit}"


def format_row(row):
    unit = row["unit"]
    ours = figure(row["ours"], unit) + (" FAILED" if row.get("ours_failed") else "")
    peer = ""
    if row.get("peer"):
        peer = f"{row['peer_name']}: {figure(row['peer'], unit)}" + (" FAILED" if row.get("peer_failed") else "")
    ratio = ""
    if row.get("ratio"):
        r = row["ratio"]
        ratio = f"{r['median']:.2f} ({r['low']:.2f}–{r['high']:.2f})"
    counts = row.get("instructions")
    if counts and all(counts):
        ratio += f"; instructions {counts[0] / 1e6:.0f} M" + (
            f" / {counts[1] / 1e6:.0f} M = {counts[0] / counts[1]:.2f}" if len(counts) > 1 else "")
    return f"| {row['work']} | {ours} | {peer or '—'} | {ratio or '—'} |"


def print_table(path):
    print("| work | this project, median (range of series) | peer | ratio ours / peer |")
    print("|---|---|---|---|")
    if not os.path.exists(path):
        return
    with open(path) as f:
        for line in f:
            if line.startswith("{"):
                print(format_row(json.loads(line)))
            elif line.strip():
                print(line.rstrip())


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--work")
    p.add_argument("--ours")
    p.add_argument("--peer")
    p.add_argument("--peer-name")
    p.add_argument("--cwd", default=".")
    p.add_argument("--memory", action="store_true", help="compare peak memory instead of time")
    p.add_argument("--instructions", action="store_true")
    p.add_argument("--series", type=int, default=5)
    p.add_argument("--repeat", type=int, default=3)
    p.add_argument("--table")
    p.add_argument("--print-table")
    args = p.parse_args()
    if args.print_table:
        print_table(args.print_table)
        return
    if not args.work or not args.ours:
        p.error("--work and --ours are needed")
    measure(args)


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Times a command of ours beside a peer's command on the same work, fairly on a loaded
machine: the two run in alternation, in several series; each series keeps the best of a
few runs of each, and the figures quoted are the median of the series with the range
(lowest to highest series). Peak memory comes from the same runs. With --instructions
each command also runs once under callgrind, whose instruction count does not depend on
the load.

  measure.py --work TEXT --ours "CMD" [--peer-name NAME --peer "CMD"] [--cwd DIR]
             [--peer-cwd DIR] [--memory] [--key KEY] [--table FILE]
  measure.py --growth KEY KEY... --work TEXT --table FILE
  measure.py --print-table FILE

A row is printed and, with --table, added to FILE (one JSON object a line); --memory adds
a second row, of the peak memory. --growth adds a row of how the time of the rows with
those keys grows from one to the next, ours and the peer's. --print-table prints the rows
of such a file as one table (a line of the file that is not JSON is printed as it
stands). A command that fails is reported, never fatal: benchmarks do not fail a build.
BENCH_SERIES (5), BENCH_REPEAT (3) and BENCH_INSTRUCTIONS (1 for --instructions) change
the defaults."""
import argparse
import json
import os
import re
import shlex
import statistics
import subprocess
import sys
import tempfile
import time


GNU_TIME = "/usr/bin/time"


def run_once(argv, cwd):
    """Wall seconds, peak resident KB and exit status of one run. A child forked from this
    process would count this process's memory as its own, so GNU time, a small process,
    starts the command and reports its peak."""
    with tempfile.NamedTemporaryFile("r") as peak, open(os.devnull, "wb") as null:
        launcher = [GNU_TIME, "-q", "-f", "%M", "-o", peak.name] if os.path.exists(GNU_TIME) else []
        start = time.perf_counter()
        proc = subprocess.Popen(launcher + argv, cwd=cwd, stdout=null, stderr=null)
        _, status, usage = os.wait4(proc.pid, 0)
        seconds = time.perf_counter() - start
        text = peak.read().split()
    kb = int(text[-1]) if launcher and text and text[-1].isdigit() else usage.ru_maxrss
    return seconds, kb, os.waitstatus_to_exitcode(status)


def instructions(argv, cwd):
    """Instructions executed, counted by callgrind; None when valgrind is missing."""
    try:
        out = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"] + argv, cwd=cwd,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True).stderr
    except FileNotFoundError:
        return None
    m = re.search(r"Collected : (\d+)", out)
    return int(m.group(1)) if m else None


def series(commands, count, repeat):
    """Per (argv, folder): the best seconds and the peak KB of each series, and the exit statuses."""
    results = [{"seconds": [], "kb": [], "status": set()} for _ in commands]
    for _ in range(count):
        for (argv, cwd), r in zip(commands, results):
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


def row_of(args, results, memory):
    key = "kb" if memory else "seconds"
    work = args.work + (", peak memory" if memory else "")
    row = {"work": work, "unit": "MB" if memory else "s", "peer_name": args.peer_name or "",
           "key": None if memory else args.key}
    for name, r in zip(("ours", "peer"), results):
        values = [v / 1024 for v in r[key]] if memory else r[key]
        row[name] = summary(values)
        row[name + "_failed"] = any(s != 0 for s in r["status"])
    if len(results) > 1:
        ratios = [o / p for o, p in zip(results[0][key], results[1][key]) if p > 0]
        row["ratio"] = {"median": row["ours"]["median"] / row["peer"]["median"],
                        "low": min(ratios), "high": max(ratios)}
    return row


def emit(row, table):
    print(format_row(row), flush=True)
    if table:
        with open(table, "a") as f:
            f.write(json.dumps(row) + "\n")


def measure(args):
    commands = [(shlex.split(args.ours), args.cwd)]
    if args.peer:
        commands.append((shlex.split(args.peer), args.peer_cwd or args.cwd))
    count = int(os.environ.get("BENCH_SERIES", args.series))
    repeat = int(os.environ.get("BENCH_REPEAT", args.repeat))
    results = series(commands, count, repeat)
    row = row_of(args, results, False)
    if args.instructions or os.environ.get("BENCH_INSTRUCTIONS") == "1":
        row["instructions"] = [instructions(argv, cwd) for argv, cwd in commands]
    emit(row, args.table)
    if args.memory:
        emit(row_of(args, results, True), args.table)


def growth(args):
    """How the medians of the keyed rows grow, step by step."""
    rows = {}
    if args.table and os.path.exists(args.table):
        with open(args.table) as f:
            for line in f:
                if line.startswith("{"):
                    r = json.loads(line)
                    if r.get("key"):
                        rows[r["key"]] = r
    found = [rows[k] for k in args.growth if k in rows]
    if len(found) < 2:
        return
    def steps(side):
        values = [r[side]["median"] for r in found if r.get(side)]
        if len(values) < 2:
            return "—"
        return ", ".join(f"× {b / a:.2f}" for a, b in zip(values, values[1:]))
    peer = found[0].get("peer_name") or "peer"
    line = f"| {args.work} | {steps('ours')} | {peer}: {steps('peer')} | — |"
    print(line, flush=True)
    with open(args.table, "a") as f:
        f.write(line + "\n")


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
    p.add_argument("--peer-cwd", help="the peer's folder, when not --cwd")
    p.add_argument("--memory", action="store_true", help="compare peak memory instead of time")
    p.add_argument("--instructions", action="store_true")
    p.add_argument("--series", type=int, default=5)
    p.add_argument("--repeat", type=int, default=3)
    p.add_argument("--key", help="names the row for --growth")
    p.add_argument("--growth", nargs="+", metavar="KEY")
    p.add_argument("--table")
    p.add_argument("--print-table")
    args = p.parse_args()
    if args.print_table:
        print_table(args.print_table)
        return
    if args.growth:
        growth(args)
        return
    if not args.work or not args.ours:
        p.error("--work and --ours are needed")
    measure(args)


if __name__ == "__main__":
    sys.exit(main())

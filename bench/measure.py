#!/usr/bin/env python3
"""Times a command of ours beside a peer's command on the same work, fairly on a loaded
machine: the two run in alternation, in several series; each series keeps the best of a
few runs of each, and the figures quoted are the median of the series with the range
(lowest to highest series); the ratio is the median of the series' own ratios, and --goal
says whether it stays at or below the goal. Peak memory comes from the same runs. With
--instructions each command also runs once under callgrind, whose instruction count does
not depend on the load.

  measure.py --work TEXT --ours "CMD" [--peer-name NAME --peer "CMD"] [--cwd DIR]
             [--peer-cwd DIR] [--memory] [--key KEY] [--goal RATIO] [--table FILE]
  measure.py --work TEXT --ours-name NAME --ours "CMD" [--ours-name NAME --ours "CMD"]...
             [--peer-name NAME --peer "CMD"]... [--peer-limit SECONDS] [--peer-memory MB]
             [--slow SECONDS] ...
  measure.py --growth KEY KEY... [--growth-limit FACTOR] --work TEXT --table FILE
  measure.py --print-table FILE

A row is printed and, with --table, added to FILE (one JSON object a line); --memory adds
a second row, of the peak memory. Several commands of ours and several peers all run in
the same series; each command of ours gets its row ("NAME, TEXT"), with every peer beside
it. A peer run that goes past --peer-limit seconds is stopped, and that peer is not run
again: its rows say so. --peer-memory runs the peers with that much address space at most
(a peer that needs more fails). A command whose run took longer than --slow seconds runs
once a series from then on. --growth adds a row of how the time of the rows with those
keys grows from one to the next, ours and the peer's (--growth-limit: the goal for one step
of ours). --print-table prints the rows of
such a file as one table (a line of the file that is not JSON is printed as it stands). A
command that fails is reported, never fatal: benchmarks do not fail a build.
BENCH_SERIES (5), BENCH_REPEAT (3) and BENCH_INSTRUCTIONS (1 for --instructions) change
the defaults."""
import argparse
import json
import os
import re
import resource
import shlex
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time


GNU_TIME = "/usr/bin/time"


class Command:
    """One command to time: its words, folder and limits, and what its runs gave."""

    def __init__(self, name, text, cwd, limit=None, memory_mb=None):
        self.name, self.argv, self.cwd = name, shlex.split(text), cwd
        self.limit, self.memory_mb = limit, memory_mb
        self.seconds, self.kb, self.status = [], [], set()
        self.stopped = False  # a run went past the limit
        self.slow = False     # a run took longer than --slow


def run_once(command):
    """Wall seconds, peak resident KB and exit status of one run, or None when the run went
    past the command's limit and was stopped. A child forked from this process would count
    this process's memory as its own, so GNU time, a small process, starts the command and
    reports its peak."""
    def limits():
        if command.memory_mb:
            size = command.memory_mb * 1024 * 1024
            resource.setrlimit(resource.RLIMIT_AS, (size, size))
    with tempfile.NamedTemporaryFile("r") as peak, open(os.devnull, "wb") as null:
        launcher = [GNU_TIME, "-q", "-f", "%M", "-o", peak.name] if os.path.exists(GNU_TIME) else []
        start = time.perf_counter()
        proc = subprocess.Popen(launcher + command.argv, cwd=command.cwd, stdout=null, stderr=null,
                                start_new_session=True, preexec_fn=limits if command.memory_mb else None)
        stopped = threading.Event()
        def stop():
            stopped.set()
            os.killpg(proc.pid, signal.SIGKILL)
        timer = threading.Timer(command.limit, stop) if command.limit else None
        if timer:
            timer.start()
        _, status, usage = os.wait4(proc.pid, 0)
        seconds = time.perf_counter() - start
        if timer:
            timer.cancel()
        if stopped.is_set():
            return None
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


def series(commands, count, repeat, slow):
    """Per command: the best seconds and the peak KB of each series, and the exit statuses."""
    for _ in range(count):
        for c in commands:
            if c.stopped:
                continue
            best, peak = None, 0
            for _ in range(1 if c.slow else repeat):
                run = run_once(c)
                if run is None:
                    c.stopped = True
                    break
                seconds, kb, status = run
                c.status.add(status)
                c.slow = c.slow or (slow is not None and seconds > slow)
                best = seconds if best is None else min(best, seconds)
                peak = max(peak, kb)
            if best is not None:
                c.seconds.append(best)
                c.kb.append(peak)


def summary(values):
    return {"median": statistics.median(values), "low": min(values), "high": max(values)}


def side_of(command, memory):
    """A command's figures in a row: null figures when it has none (it was stopped)."""
    values = [v / 1024 for v in command.kb] if memory else command.seconds
    side = {"name": command.name or "", "figures": summary(values) if values else None,
            "failed": any(s != 0 for s in command.status)}
    if command.stopped:
        side["stopped"] = command.limit
    if command.memory_mb:
        side["memory_limit"] = command.memory_mb
    return side


def ratio_of(ours, peer, memory):
    """The median of the ratios of single series (each ours over the peer's of the same
    series, run side by side), with their range: a series that the load slowed counts once
    for both sides instead of moving one side's median."""
    key = "kb" if memory else "seconds"
    a, b = getattr(ours, key), getattr(peer, key)
    ratios = [o / p for o, p in zip(a, b) if p > 0]
    if not ratios:
        return None
    return {"median": statistics.median(ratios), "low": min(ratios), "high": max(ratios)}


def row_of(args, ours, peers, memory, key):
    work = (ours.name + ", " if ours.name else "") + args.work + (", peak memory" if memory else "")
    row = {"work": work, "unit": "MB" if memory else "s", "key": None if memory else key,
           "goal": None if memory else args.goal,
           "ours": side_of(ours, memory)["figures"], "ours_failed": side_of(ours, memory)["failed"],
           "peers": [dict(side_of(p, memory), ratio=None if side_of(p, memory)["failed"] else ratio_of(ours, p, memory))
                     for p in peers]}
    # The first peer's figures as --growth reads them.
    if peers:
        row["peer_name"], row["peer"] = peers[0].name, row["peers"][0]["figures"]
    return row


def emit(row, table):
    print(format_row(row), flush=True)
    if table:
        with open(table, "a") as f:
            f.write(json.dumps(row) + "\n")


def named(names, texts, what):
    """Pairs each command with its name; one command may go without."""
    names = names or []
    if len(texts) > 1 and len(names) != len(texts):
        sys.exit(f"measure.py: every --{what} needs its --{what}-name when there are several")
    return list(zip(names or [None] * len(texts), texts))


def measure(args):
    ours = [Command(n, t, args.cwd) for n, t in named(args.ours_name, args.ours, "ours")]
    peers = [Command(n, t, args.peer_cwd or args.cwd, args.peer_limit, args.peer_memory)
             for n, t in named(args.peer_name, args.peer or [], "peer")]
    count = int(os.environ.get("BENCH_SERIES", args.series))
    repeat = int(os.environ.get("BENCH_REPEAT", args.repeat))
    series(ours + peers, count, repeat, args.slow)
    keys = args.key or [None] * len(ours)
    if len(keys) != len(ours):
        sys.exit("measure.py: one --key for each --ours")
    rows = [row_of(args, o, peers, False, k) for o, k in zip(ours, keys)]
    if args.instructions or os.environ.get("BENCH_INSTRUCTIONS") == "1":
        counts = {id(c): instructions(c.argv, c.cwd) for c in ours + peers}
        for o, row in zip(ours, rows):
            row["instructions"] = [counts[id(o)]] + [counts[id(p)] for p in peers[:1]]
    for o, row in zip(ours, rows):
        emit(row, args.table)
        if args.memory:
            emit(row_of(args, o, peers, True, None), args.table)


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
    def steps(values):
        if len(values) < 2 or not all(values):
            return "—"
        return ", ".join(f"× {b / a:.2f}" for a, b in zip(values, values[1:]))
    def growth_of(side, index):
        text = steps([r[side]["median"] for r in found if r.get(side)])
        # Instruction counts do not depend on the machine's load.
        counts = [(r.get("instructions") or [None, None])[index] for r in found]
        if len(counts) > index and all(counts):
            text += f"; instructions {steps(counts)}"
        return text
    peer = found[0].get("peer_name") or "peer"
    verdict = "—"
    ours = [r["ours"]["median"] for r in found if r.get("ours")]
    if args.growth_limit and len(ours) == len(found) and all(ours):
        worst = max(b / a for a, b in zip(ours, ours[1:]))
        verdict = f"goal ≤ {args.growth_limit:g} a step: {'holds' if worst <= args.growth_limit else 'does not hold'}"
    line = f"| {args.work} | {growth_of('ours', 0)} | {peer}: {growth_of('peer', 1)} | {verdict} |"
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


def peer_figure(side, unit):
    if side.get("stopped") is not None:
        return f"{side['name']}: stopped after {side['stopped']:g} s"
    text = f"{side['name']}: {figure(side['figures'], unit)}"
    if side.get("failed"):
        text += " FAILED" + (f" (address space limited to {side['memory_limit']} MB)" if side.get("memory_limit") else "")
    return text


def ratio_text(r):
    return f"{r['median']:.2f} ({r['low']:.2f}–{r['high']:.2f})"


def format_row(row):
    unit = row["unit"]
    ours = figure(row["ours"], unit) + (" FAILED" if row.get("ours_failed") else "")
    peers = row.get("peers", [])
    peer = "; ".join(peer_figure(p, unit) for p in peers)
    if len(peers) == 1:
        ratio = ratio_text(peers[0]["ratio"]) if peers[0].get("ratio") else ""
    else:
        ratio = "; ".join(f"{p['name']} {ratio_text(p['ratio'])}" for p in peers if p.get("ratio"))
    goal = row.get("goal")
    if goal is not None and len(peers) == 1 and peers[0].get("ratio"):
        holds = peers[0]["ratio"]["median"] <= goal
        ratio += f"; goal ≤ {goal:g}: {'holds' if holds else 'does not hold'}"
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
    p.add_argument("--ours", action="append")
    p.add_argument("--ours-name", action="append")
    p.add_argument("--peer", action="append")
    p.add_argument("--peer-name", action="append")
    p.add_argument("--peer-limit", type=float, help="seconds a peer run may take before it is stopped")
    p.add_argument("--peer-memory", type=int, help="MB of address space a peer run may take")
    p.add_argument("--slow", type=float, help="seconds past which a command runs once a series")
    p.add_argument("--cwd", default=".")
    p.add_argument("--peer-cwd", help="the peer's folder, when not --cwd")
    p.add_argument("--memory", action="store_true", help="compare peak memory instead of time")
    p.add_argument("--instructions", action="store_true")
    p.add_argument("--series", type=int, default=5)
    p.add_argument("--repeat", type=int, default=3)
    p.add_argument("--key", action="append", help="names the row for --growth (one per --ours)")
    p.add_argument("--goal", type=float, help="the most the time ratio ours / peer may be")
    p.add_argument("--growth", nargs="+", metavar="KEY")
    p.add_argument("--growth-limit", type=float, help="the most our time may grow in one step of --growth")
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

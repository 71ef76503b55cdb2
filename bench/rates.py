"""Rates of ours beside a peer's, taken fairly on a loaded machine: the two run in
alternation, round by round, in one script run, and each side's rate is measured on one
clock that both use (CPU with CPU, wall with wall). A run whose rate falls below half of its
side's best is taken again (twice at most); one that stays low is left out of the figures
and counted as noise in the row.

Used by the simulator benchmarks' scripts: they describe each side as a function that runs
once and returns its rates by name, and print the rows that `paired_rows` makes."""
import os
import statistics
import subprocess
import time

RETRIES = 2


def run_timed(argv, cwd=None, env=None):
    """Standard output, CPU seconds (user and system, with the children) and wall seconds
    of one run; a failed run raises."""
    start = time.perf_counter()
    proc = subprocess.Popen(argv, cwd=cwd, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    out = proc.stdout.read()
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        raise RuntimeError(f"{argv[0]} ended with status {os.waitstatus_to_exitcode(status)}")
    return out, usage.ru_utime + usage.ru_stime, wall


class Side:
    """One side: `run()` returns {rate name: rate}; the rates of every round are kept."""

    def __init__(self, name, run):
        self.name, self.run = name, run
        self.rates, self.noise = {}, {}

    def take(self):
        for key, value in self.run().items():
            self.rates.setdefault(key, []).append(value)


def alternate(sides, rounds):
    """Runs every side once a round, in turn; then repeats each run that fell below half
    of its side's best, keeping the better of the tries."""
    for _ in range(rounds):
        for side in sides:
            side.take()
    for side in sides:
        for key, values in side.rates.items():
            for i, value in enumerate(values):
                tries = 0
                while values[i] < max(values) / 2 and tries < RETRIES:
                    values[i] = max(values[i], side.run()[key])
                    tries += 1
            low = [v for v in values if v < max(values) / 2]
            side.noise[key] = len(low)
            side.rates[key] = [v for v in values if v >= max(values) / 2]


def figure(values, scale, unit):
    median = statistics.median(values) / scale
    if len(values) < 2:
        return f"{median:.1f} {unit}"
    return f"{median:.1f} ({min(values) / scale:.1f}–{max(values) / scale:.1f}) {unit}"


def paired_row(label, ours, ours_key, peer, peer_key, clock, goal):
    """A table row: both medians with their ranges, the ratio of the medians with the range
    of the rounds' ratios, and whether the goal (the least ratio, or None) holds."""
    a, b = ours.rates[ours_key], peer.rates[peer_key]
    ratio = statistics.median(a) / statistics.median(b)
    rounds = [x / y for x, y in zip(a, b)]
    noise = []
    for side, key in ((ours, ours_key), (peer, peer_key)):
        if side.noise.get(key):
            noise.append(f"{side.noise[key]} {side.name} run(s) left out as noise")
    text = (f"| {label} ({clock} time both) | {figure(a, 1e6, 'M instructions/s')} | "
            f"{peer.name}: {figure(b, 1e6, 'M/s')} | {ratio:.2f} ({min(rounds):.2f}–{max(rounds):.2f})")
    if goal is not None:
        text += f"; goal ≥ {goal:g}: {'holds' if ratio >= goal else 'does not hold'}"
    return text + ("; " + ", ".join(noise) if noise else "") + " |"


def write_rows(rows):
    for row in rows:
        print(row)
    table = os.environ.get("BENCH_TABLE")
    if table:
        with open(table, "a") as f:
            f.write("".join(r + "\n" for r in rows))

"""Measures the run-time routines by running programs on the simulator with j5run.

Cycles per call: a program makes 64 calls of a routine through its call sequence on
seeded random operands (ordinary numbers of a wide range of sizes, integers of random
bit lengths), a second program does the same without the calls; the difference of their
cycle counts divided by 64 is the cost of one call, the call and return included.

Stack use: the stack below the callers' sp is filled with a pattern before the run; the
lowest byte that no longer holds it, over all 64 calls, gives the routine's deepest use
below its entry sp (a result that the routine leaves below it included).
"""
import os
import random
import re
import struct
import subprocess
import sys
import tempfile

ROOT, BUILD = sys.argv[1], sys.argv[2]
BIN = os.path.join(BUILD, "bin")
LIB = os.path.join(BUILD, "lib", "Zq-J5-100", "sw")
CHIPS = os.path.join(ROOT, "tests", "chips")
TOP = 0xE800          # sp at the start of every call sequence
FILL_FROM = 0xE400    # the stack area watched for the pattern
CALLS = 64
TIMED = ["fadd", "fmul", "fdiv", "dadd", "dmul", "ddiv", "lmul", "ldiv"]


def read_conventions():
    routines = {}
    with open(os.path.join(ROOT, "toolchain", "runtime", "conventions.txt")) as f:
        for line in f:
            fields = line.split("#")[0].split()
            if len(fields) == 10:
                routines[fields[1]] = {"no": int(fields[0]), "in": fields[4].split(","), "out": fields[5],
                                       "caller": [s for s in fields[7].split(",") if s != "-"], "stack": fields[9]}
    return routines


def size_of(place):
    if place.startswith("E"):
        return int(place.split(":")[1])
    return 2 if place.startswith("e") else 1


def operand(name, size, rng):
    floating = name.startswith("f") and name not in ("fild", "fuld") or \
        name.startswith("d") and name not in ("dild", "duld")
    if floating:
        value = rng.choice([-1, 1]) * 10 ** rng.uniform(-6, 6)
        packed = struct.pack("<f", value) if size == 4 else struct.pack("<d", value)
        return list(packed)
    bits = rng.randint(1, 8 * size)
    return list((rng.getrandbits(bits) or 1).to_bytes(size, "little"))


def program(name, conv, calls, rng):
    lines = ["\ttype (M620)", "\tmodel small, near", "\tromwindow 0, 06fffh",
             "\textrn code : __%sj5sw" % name, "\tpublic $$stack_limit", "\tpublic DONE",
             "\tdseg at 0e000h", "$$stack_limit:\tds 2",
             "\tcseg at 0", "\tdw %d, BEGIN" % TOP, "BEGIN:",
             "; chst compares with the stack's lowest address: all of it here",
             "\tmov er0, #0", "\tst er0, $$stack_limit"]
    for _ in range(CALLS):
        for place in conv["in"]:
            size = size_of(place) if place != "E+0:A" else 2
            data = operand(name, size, rng)
            if place.startswith("E"):
                lines += ["\tmov r%d, #%d" % (i, b) for i, b in enumerate(data)]
                lines.append("\tpush %s" % ("qr0" if size == 8 else "xr0" if size == 4 else "er0"))
            else:
                first = int(re.sub(r"\D", "", place))
                lines += ["\tmov r%d, #%d" % (first + i, b) for i, b in enumerate(data)]
        if name == "chst":
            lines.append("\tmov er0, #16")
        if calls:
            lines.append("\tbl __%sj5sw" % name)
        for step in conv["caller"]:
            n = int(step[3:])
            lines.append("\tadd sp, #%d" % n if step.startswith("add") else
                         "\tpop %s" % ("qr0" if n == 8 else "xr0"))
        lines += ["\tmov r0, #%d" % (TOP & 0xFF), "\tmov r1, #%d" % (TOP >> 8), "\tmov sp, er0"]
    lines += ["DONE:\tbal $", "\tend"]
    return "\n".join(lines) + "\n"


def tool(args, folder, env=None):
    result = subprocess.run(args, cwd=folder, env=env, stdin=subprocess.DEVNULL, capture_output=True, text=True)
    if result.returncode > 1:
        sys.exit("%s failed:\n%s" % (args[0], result.stdout + result.stderr))
    return result.stdout


def simulate(name, conv, calls, folder):
    """Runs the program of 64 calls (or of none): its cycle count and the stack area's bytes."""
    rng = random.Random(conv["no"])
    text = program(name, conv, calls, rng).replace(
        "\tcseg at 0\n", "\tpublic STACK\n\tdseg at %d\nSTACK:\tds %d\n\tcseg at 0\n" % (FILL_FROM, TOP - FILL_FROM))
    with open(os.path.join(folder, "p.asm"), "w") as f:
        f.write(text)
    env = dict(os.environ, DCL=CHIPS, SORVI=LIB)
    tool([os.path.join(BIN, "Kasmo"), "p.asm", "/NPR"], folder, env)
    tool([os.path.join(BIN, "Trel"), "p.obj,p,p.map,longj5 floatj5 /S;"], folder, env)
    tool([os.path.join(BIN, "Wyst"), "p.abs;"], folder, env)
    out = tool([os.path.join(BIN, "j5run"), "p.hex", "p.map", "--chip", os.path.join(CHIPS, "M620.cs8"),
                "--romwin", "0,0x6FFF", "--stop", "DONE", "--fill", "%d,%d,165" % (FILL_FROM, TOP - 1),
                "--print", "STACK:%d" % (TOP - FILL_FROM)], folder)
    values = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
    if values.get("stop") != "symbol DONE":
        sys.exit("%s did not finish:\n%s" % (name, out))
    return int(values["cycles"]), bytes.fromhex(values["STACK"])


def deepest(conv, stack):
    """The routine's use below its entry sp: the lowest byte that lost the pattern."""
    pushed = sum(size_of(p) for p in conv["in"] if p.startswith("E"))
    entry = TOP - pushed
    lowest = next((FILL_FROM + i for i, b in enumerate(stack) if b != 0xA5), entry)
    return max(0, entry - lowest)


def main():
    conventions = read_conventions()
    with tempfile.TemporaryDirectory() as folder:
        print("routine   cycles/call   stack below entry sp   code selection's figure")
        for name, conv in sorted(conventions.items(), key=lambda item: item[1]["no"]):
            if name in ("indr", "regpush", "regpop"):
                continue
            with_calls, stack = simulate(name, conv, True, folder)
            cycles = ""
            if name in TIMED:
                cycles = "%.0f" % ((with_calls - simulate(name, conv, False, folder)[0]) / CALLS)
            print("%-9s %11s   %20d   %s" % (name, cycles, deepest(conv, stack), conv["stack"]), flush=True)
        print("indr pops the callee's address (no stack of its own); regpush leaves the 12 bytes")
        print("of the saved registers below the function's saved lr, which regpop releases.")


main()

#!/usr/bin/env python3
"""Writes three assembly sources of the same number of lines and the same mix of
statements: one for Kasmo (J5, compiler style: functions in code segments, data
segments, loads and stores, arithmetic, branches and calls), and the nearest
equivalents for the AVR and 8051 assemblers that the benchmark compares against."""
import random
import sys

LINES = int(sys.argv[2]) if len(sys.argv) > 2 else 200_000
OUT = sys.argv[1] if len(sys.argv) > 1 else "."
FUNCTION_LINES = 40
SEGMENT_FUNCTIONS = 100

rng = random.Random(5)


def reg(n=8):
    return rng.randrange(n)


def loop(fn, k):
    return f"{fn}_{(k // 8) * 8}"


# Per dialect: the text before the functions and the line count it stands for, the text
# that opens a code segment every SEGMENT_FUNCTIONS functions (or None), a function's
# prologue and epilogue, the label form, the text after the functions, and the ten statements of the mix. A statement
# is called with the function number, the line in it and a variable number; the call
# (index 6) falls back to the last statement in the first function, which has no callee.
J5 = dict(
    head="        TYPE (M620)\n        MODEL LARGE, NEAR\n        NOROMWIN\n"
    "VARS    SEGMENT DATA 2\n        RSEG VARS\n" + "".join(f"V{i}:    DS 2\n" for i in range(200)),
    head_lines=205,
    segment=lambda n: f"CODE{n} SEGMENT CODE\n        RSEG CODE{n}\n",
    enter="F{fn}:\n        PUSH LR\n", leave="        POP PC\n", label="L{fn}_{k}:\n", tail="        END\n",
    statements=[
        lambda fn, k, v: f"        L ER0, V{v}\n",
        lambda fn, k, v: f"        ST ER0, V{v}\n",
        lambda fn, k, v: f"        MOV R{reg()}, #{reg(256)}\n",
        lambda fn, k, v: f"        ADD ER{2 * reg(4)}, ER{2 * reg(4)}\n",
        lambda fn, k, v: f"        CMP R{reg()}, #{reg(100)}\n",
        lambda fn, k, v: f"        BNE L{loop(fn, k)}\n",
        lambda fn, k, v: f"        BL F{reg(fn)}\n",
        lambda fn, k, v: f"        L R0, {reg(16)}[FP]\n",
        lambda fn, k, v: f"        SLL R{reg()}, #{reg()}\n",
        lambda fn, k, v: f"        XOR R{reg()}, R{reg()}\n",
    ],
)

AVR = dict(
    head="        .data\n" + "".join(f"v{i}:    .skip 2\n" for i in range(200)) + "        .text\n",
    head_lines=203,
    segment=None,
    enter="f{fn}:\n        push r28\n", leave="        pop r28\n        ret\n", label="l{fn}_{k}:\n", tail="",
    statements=[
        lambda fn, k, v: f"        lds r24, v{v}\n",
        lambda fn, k, v: f"        sts v{v}, r24\n",
        lambda fn, k, v: f"        ldi r{16 + reg()}, {reg(256)}\n",
        lambda fn, k, v: f"        add r{reg()}, r{reg()}\n",
        lambda fn, k, v: f"        cpi r{16 + reg()}, {reg(100)}\n",
        lambda fn, k, v: f"        brne l{loop(fn, k)}\n",
        lambda fn, k, v: f"        call f{reg(fn)}\n",
        lambda fn, k, v: f"        ldd r24, Y+{reg(16)}\n",
        lambda fn, k, v: f"        lsl r{reg()}\n",
        lambda fn, k, v: f"        eor r{reg()}, r{reg()}\n",
    ],
)

MCS51 = dict(
    head="        .area DSEG (DATA)\n" + "".join(f"v{i}:    .ds 1\n" for i in range(200))
    + "        .area CSEG (CODE)\n",
    head_lines=203,
    segment=None,
    enter="f{fn}:\n        push acc\n", leave="        pop acc\n        ret\n", label="l{fn}_{k}:\n", tail="",
    statements=[
        lambda fn, k, v: f"        mov a, v{v}\n",
        lambda fn, k, v: f"        mov v{v}, a\n",
        lambda fn, k, v: f"        mov r{reg()}, #{reg(256)}\n",
        lambda fn, k, v: f"        add a, r{reg()}\n",
        lambda fn, k, v: f"        cjne a, #{reg(100)}, l{loop(fn, k)}\n",
        lambda fn, k, v: f"        jnz l{loop(fn, k)}\n",
        lambda fn, k, v: f"        lcall f{reg(fn)}\n",
        lambda fn, k, v: f"        mov a, @r{reg(2)}\n",
        lambda fn, k, v: "        rl a\n",
        lambda fn, k, v: f"        xrl a, r{reg()}\n",
    ],
)


def write_source(out, d):
    w = out.write
    w(d["head"])
    lines = d["head_lines"]
    fn = 0
    while lines < LINES:
        if d["segment"] and fn % SEGMENT_FUNCTIONS == 0:
            w(d["segment"](fn // SEGMENT_FUNCTIONS))
            lines += 2
        w(d["enter"].format(fn=fn))
        lines += 2
        for k in range(FUNCTION_LINES):
            r = rng.randrange(10)
            v = rng.randrange(200)
            if k % 8 == 0:
                w(d["label"].format(fn=fn, k=k))
                lines += 1
            if r == 6 and fn == 0:
                r = 9
            w(d["statements"][r](fn, k, v))
            lines += 1
        w(d["leave"])
        lines += d["leave"].count("\n")
        fn += 1
    w(d["tail"])


for name, dialect in (("bench.asm", J5), ("bench_avr.s", AVR), ("bench_51.asm", MCS51)):
    rng.seed(5)
    with open(f"{OUT}/{name}", "w") as f:
        write_source(f, dialect)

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


def j5(out):
    w = out.write
    w("        TYPE (M620)\n        MODEL LARGE, NEAR\n        NOROMWIN\n")
    w("VARS    SEGMENT DATA 2\n        RSEG VARS\n")
    for i in range(200):
        w(f"V{i}:    DS 2\n")
    lines = 205
    fn = 0
    while lines < LINES:
        if fn % SEGMENT_FUNCTIONS == 0:
            w(f"CODE{fn // SEGMENT_FUNCTIONS} SEGMENT CODE\n        RSEG CODE{fn // SEGMENT_FUNCTIONS}\n")
            lines += 2
        w(f"F{fn}:\n        PUSH LR\n")
        lines += 2
        for k in range(FUNCTION_LINES):
            r = rng.randrange(10)
            v = rng.randrange(200)
            if k % 8 == 0:
                w(f"L{fn}_{k}:\n")
                lines += 1
            if r == 0:
                w(f"        L ER0, V{v}\n")
            elif r == 1:
                w(f"        ST ER0, V{v}\n")
            elif r == 2:
                w(f"        MOV R{rng.randrange(8)}, #{rng.randrange(256)}\n")
            elif r == 3:
                w(f"        ADD ER{2 * rng.randrange(4)}, ER{2 * rng.randrange(4)}\n")
            elif r == 4:
                w(f"        CMP R{rng.randrange(8)}, #{rng.randrange(100)}\n")
            elif r == 5:
                w(f"        BNE L{fn}_{(k // 8) * 8}\n")
            elif r == 6 and fn > 0:
                w(f"        BL F{rng.randrange(fn)}\n")
            elif r == 7:
                w(f"        L R0, {rng.randrange(16)}[FP]\n")
            elif r == 8:
                w(f"        SLL R{rng.randrange(8)}, #{rng.randrange(8)}\n")
            else:
                w(f"        XOR R{rng.randrange(8)}, R{rng.randrange(8)}\n")
            lines += 1
        w("        POP PC\n")
        lines += 1
        fn += 1
    w("        END\n")


def avr(out):
    w = out.write
    w("        .data\n")
    for i in range(200):
        w(f"v{i}:    .skip 2\n")
    w("        .text\n")
    lines = 203
    fn = 0
    while lines < LINES:
        w(f"f{fn}:\n        push r28\n")
        lines += 2
        for k in range(FUNCTION_LINES):
            r = rng.randrange(10)
            v = rng.randrange(200)
            if k % 8 == 0:
                w(f"l{fn}_{k}:\n")
                lines += 1
            if r == 0:
                w(f"        lds r24, v{v}\n")
            elif r == 1:
                w(f"        sts v{v}, r24\n")
            elif r == 2:
                w(f"        ldi r{16 + rng.randrange(8)}, {rng.randrange(256)}\n")
            elif r == 3:
                w(f"        add r{rng.randrange(8)}, r{rng.randrange(8)}\n")
            elif r == 4:
                w(f"        cpi r{16 + rng.randrange(8)}, {rng.randrange(100)}\n")
            elif r == 5:
                w(f"        brne l{fn}_{(k // 8) * 8}\n")
            elif r == 6 and fn > 0:
                w(f"        call f{rng.randrange(fn)}\n")
            elif r == 7:
                w(f"        ldd r24, Y+{rng.randrange(16)}\n")
            elif r == 8:
                w(f"        lsl r{rng.randrange(8)}\n")
            else:
                w(f"        eor r{rng.randrange(8)}, r{rng.randrange(8)}\n")
            lines += 1
        w("        pop r28\n        ret\n")
        lines += 2
        fn += 1


def mcs51(out):
    w = out.write
    w("        .area DSEG (DATA)\n")
    for i in range(200):
        w(f"v{i}:    .ds 1\n")
    w("        .area CSEG (CODE)\n")
    lines = 203
    fn = 0
    while lines < LINES:
        w(f"f{fn}:\n        push acc\n")
        lines += 2
        for k in range(FUNCTION_LINES):
            r = rng.randrange(10)
            v = rng.randrange(200)
            if k % 8 == 0:
                w(f"l{fn}_{k}:\n")
                lines += 1
            if r == 0:
                w(f"        mov a, v{v}\n")
            elif r == 1:
                w(f"        mov v{v}, a\n")
            elif r == 2:
                w(f"        mov r{rng.randrange(8)}, #{rng.randrange(256)}\n")
            elif r == 3:
                w(f"        add a, r{rng.randrange(8)}\n")
            elif r == 4:
                w(f"        cjne a, #{rng.randrange(100)}, l{fn}_{(k // 8) * 8}\n")
            elif r == 5:
                w(f"        jnz l{fn}_{(k // 8) * 8}\n")
            elif r == 6 and fn > 0:
                w(f"        lcall f{rng.randrange(fn)}\n")
            elif r == 7:
                w(f"        mov a, @r{rng.randrange(2)}\n")
            elif r == 8:
                w(f"        rl a\n")
            else:
                w(f"        xrl a, r{rng.randrange(8)}\n")
            lines += 1
        w("        pop acc\n        ret\n")
        lines += 2
        fn += 1


for name, writer in (("bench.asm", j5), ("bench_avr.s", avr), ("bench_51.asm", mcs51)):
    rng.seed(5)
    with open(f"{OUT}/{name}", "w") as f:
        writer(f)

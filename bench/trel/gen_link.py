#!/usr/bin/env python3
"""gen_link.py FOLDER [OBJECTS LIBRARIES MODULES]: writes the sources of a link of the
given size (default 500 objects and 3 libraries of 300 modules) twice: J5 assembly for
Kasmo and Trel (j5/), and the nearest AVR equivalent for avr-as and avr-ld (avr/).
Every object calls the next one and two library functions; every library module calls
the next module of its library, so the library search takes every module. Each
function loads and stores words of its own and its neighbour's data and branches; its
body is shorter in a link too large for the chip otherwise."""
import os
import random
import sys

folder = sys.argv[1]
OBJECTS = int(sys.argv[2]) if len(sys.argv) > 2 else 500
LIBRARIES = int(sys.argv[3]) if len(sys.argv) > 3 else 3
MODULES = int(sys.argv[4]) if len(sys.argv) > 4 else 300
rng = random.Random(11)


def body_length(modules):
    """Instructions in a function body. The default link (1400 modules of 24) fills most
    of the chip's 128 KB of code; a larger link gets shorter bodies so that its code
    still fits: a function takes about 16 bytes besides about 3.2 per body instruction."""
    if modules <= 1400:
        return 24
    return max(1, int((120000 / modules - 16) / 3.2))


BODY = body_length(OBJECTS + LIBRARIES * MODULES)


def body_j5(w, name, own, other):
    for k in range(BODY):
        r = rng.randrange(6)
        if k % 8 == 0:
            w(f"{name}_{k}:\n")
        if r == 0:
            w(f"        L ER0, {other}\n")
        elif r == 1:
            w(f"        ST ER0, {own}\n")
        elif r == 2:
            w(f"        MOV R{rng.randrange(8)}, #{rng.randrange(256)}\n")
        elif r == 3:
            w(f"        ADD ER{2 * rng.randrange(4)}, ER{2 * rng.randrange(4)}\n")
        elif r == 4:
            w(f"        CMP R{rng.randrange(8)}, #{rng.randrange(100)}\n")
        else:
            w(f"        BNE {name}_{(k // 8) * 8}\n")


def body_avr(w, name, own, other):
    for k in range(BODY):
        r = rng.randrange(6)
        if k % 8 == 0:
            w(f"{name}_{k}:\n")
        if r == 0:
            w(f"        lds r24, {other}\n        lds r25, {other}+1\n")
        elif r == 1:
            w(f"        sts {own}, r24\n        sts {own}+1, r25\n")
        elif r == 2:
            w(f"        ldi r{16 + rng.randrange(8)}, {rng.randrange(256)}\n")
        elif r == 3:
            w(f"        add r{2 * rng.randrange(4)}, r{2 * rng.randrange(4)}\n")
        elif r == 4:
            w(f"        cpi r{16 + rng.randrange(8)}, {rng.randrange(100)}\n")
        else:
            w(f"        brne {name}_{(k // 8) * 8}\n")


def unit(kind, name, data, calls, other):
    """One module: function `name`, its data word `data`, the functions it calls and
    the data word of another module it reads."""
    if kind == "j5":
        out = ["        TYPE (M620)\n        MODEL LARGE, FAR\n        ROMWINDOW 0, 6FFFH\n"]
        w = out.append
        w(f"        PUBLIC {name}\n        PUBLIC {data}\n")
        for c in calls:
            w(f"        EXTRN CODE : {c}\n")
        if other != data:
            w(f"        EXTRN DATA : {other}\n")
        w(f"D{name} SEGMENT DATA WORD ANY\n        RSEG D{name}\n{data}: DS 2\n")
        if name == "F0":
            w("        CSEG AT 0\n        DW F0\n        DW F0\n")
        w(f"C{name} SEGMENT CODE\n        RSEG C{name}\n{name}:  PUSH LR\n")
        body_j5(w, name, data, other)
        for c in calls:
            w(f"        BL {c}\n")
        w("        POP PC\n        END\n")
    else:
        out = [f"        .global {name}\n        .global {data}\n"]
        w = out.append
        w(f"        .section .bss.{data}\n{data}: .skip 2\n")
        w(f"        .section .text.{name}\n{name}:  push r28\n")
        body_avr(w, name, data, other)
        for c in calls:
            w(f"        call {c}\n")
        w("        pop r28\n        ret\n")
    return "".join(out)


def write(kind, path, text):
    with open(os.path.join(folder, kind, path), "w") as f:
        f.write(text)


for kind, ext in (("j5", "asm"), ("avr", "s")):
    os.makedirs(os.path.join(folder, kind), exist_ok=True)
    for i in range(OBJECTS):
        calls = [f"F{i + 1}"] if i + 1 < OBJECTS else []
        calls += [f"L{(i + n) % LIBRARIES}_{(i * 7 + n) % MODULES}" for n in range(2)]
        other = f"V{i - 1}" if i > 0 else "V0"
        write(kind, f"o{i}.{ext}", unit(kind, f"F{i}", f"V{i}", calls, other))
    for k in range(LIBRARIES):
        for j in range(MODULES):
            calls = [f"L{k}_{j + 1}"] if j + 1 < MODULES else []
            write(kind, f"l{k}_{j}.{ext}", unit(kind, f"L{k}_{j}", f"W{k}_{j}", calls, f"W{k}_{j}"))

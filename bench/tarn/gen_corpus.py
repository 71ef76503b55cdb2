#!/usr/bin/env python3
"""Writes a corpus of C sources in the dialect both compilers take (C of 1989, no target
pragmas): gen_corpus.py FOLDER FILES FUNCTIONS. Each file holds FUNCTIONS functions with
loops, conditions, a switch, arithmetic on char, int and long, and calls between them."""
import os
import random
import sys


def function(r, n, file_index):
    lines = [f"static int f{file_index}_{n}(int a, int b)", "{", "    int i, s = 0;", "    long w = a;"]
    lines.append(f"    for (i = 0; i < {r.randint(3, 20)}; i++) {{")
    lines.append(f"        s += (a * {r.randint(2, 9)} + b) ^ i;")
    lines.append(f"        if (s > {r.randint(100, 900)}) s -= b;")
    lines.append("    }")
    lines.append("    switch (a & 7) {")
    for k in range(r.randint(2, 6)):
        lines.append(f"    case {k}: s += {r.randint(1, 99)}; break;")
    lines.append("    default: s--; break;")
    lines.append("    }")
    lines.append(f"    w = w * {r.randint(3, 300)} + s;")
    lines.append(f"    table{file_index}[s & 15] = (char)w;")
    if n:
        lines.append(f"    s += f{file_index}_{n - 1}(b, s);")
    lines.append("    return s + (int)(w >> 8);")
    lines.append("}")
    return lines


def main():
    folder, files, functions = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    r = random.Random(49)
    for i in range(files):
        lines = [f"char table{i}[16];", f"int result{i};"]
        for n in range(functions):
            lines += function(r, n, i)
        lines += [f"void run{i}(void)", "{", f"    result{i} = f{i}_{functions - 1}(3, 4);", "}"]
        with open(os.path.join(folder, f"c{i:03d}.c"), "w") as out:
            out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Code bytes of a program's own functions. code_size.py j5 MAP MODULE: the CODE segments
of MODULE in a link map of Trel (a function's segment "$$name$MODULE", or "$$NCODMODULE"
and "$$FCODMODULE" under /Zc). code_size.py sdcc REL: the CODE area of an object file of
sdcc's STM8 port (its "A CODE size N" line)."""
import re
import sys


def j5(map_path, module):
    total = 0
    pattern = re.compile(r"\sCODE\s+\S+\s+\S+\s+[0-9A-F]+\((\d+)\)\s+(\S+)\s*$")
    own = re.compile(r"^\$\$(\S+\$" + re.escape(module) + r"|[NF]COD" + re.escape(module) + r")$")
    with open(map_path, errors="replace") as f:
        for line in f:
            m = pattern.search(line)
            if m and own.match(m.group(2)):
                total += int(m.group(1))
    return total


def sdcc(rel_path):
    with open(rel_path, errors="replace") as f:
        for line in f:
            m = re.match(r"A CODE size ([0-9A-Fa-f]+)", line)
            if m:
                return int(m.group(1), 16)
    return 0


if __name__ == "__main__":
    print(j5(sys.argv[2], sys.argv[3]) if sys.argv[1] == "j5" else sdcc(sys.argv[2]))

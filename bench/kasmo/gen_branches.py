#!/usr/bin/env python3
"""gen_branches.py FILE N [--plain]: writes a source of N general branches whose distances
depend on one another: each branch jumps forward or back over a stretch of other branches
close to the short reach, so that one decision brings others in or out of range. A
relocatable code segment holds 2,500 branches, so the program fits a small chip; branches
across segments are long. With --plain every conditional branch is a GJMP, so that the
source assembles cleanly without /G (the baseline of the same statements)."""
import sys

def main():
    path, n = sys.argv[1], int(sys.argv[2])
    conditional = "GJMP" if "--plain" in sys.argv[3:] else "GBNE"
    out = ["        TYPE (M610)"]
    for i in range(n):
        if i % 2500 == 0:
            out.append(f"code{i} SEGMENT CODE")
            out.append(f"        RSEG code{i}")
        if i % 3 == 0:
            target = max(0, i - 40 - i % 70)
        else:
            target = min(n, i + 90 + i % 60)
        out.append(f"L{i}:  GJMP L{target}")
        if i % 97 == 0:
            out.append(f"        {conditional} L{min(n, i + 100)}")
    out.append(f"L{n}:  NOP")
    out.append("        END")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")

if __name__ == "__main__":
    main()

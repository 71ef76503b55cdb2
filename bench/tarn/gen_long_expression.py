#!/usr/bin/env python3
"""Writes one C source of a single long expression: gen_long_expression.py FILE SHAPE N,
SHAPE "sum" (a global assigned a sum of N globals, 16 terms a line: a source line holds
at most 65,535 bytes) or "chain" (a value read through N links of `->`). Both compilers
take it."""
import sys

path, shape, n = sys.argv[1], sys.argv[2], int(sys.argv[3])
if shape == "sum":
    terms = [f"v{k % 8}" for k in range(n)]
    lines = [" + ".join(terms[i:i + 16]) for i in range(0, n, 16)]
    text = "int v0, v1, v2, v3, v4, v5, v6, v7;\nvoid f(void)\n{\n    v1 = " + \
        "\n        + ".join(lines) + ";\n}\n"
else:
    text = "struct s { struct s *n; int x; };\nstruct s *p;\nint f(void)\n{\n    return p" + "->n" * n + "->x;\n}\n"
open(path, "w").write(text)

#!/usr/bin/env python3
"""manyincludes.py SOURCES HEADERS INCLUDES: writes a C project into the current folder
whose include tables are more than one record of a project file holds: SOURCES sources
s0.c, s1.c ..., source s including the INCLUDES headers from number s on (wrapping at
HEADERS), each header named by its number and 244 more letters; s0.c holds main. The
source names go to sources.txt, one a line."""
import sys


def name(h):
    return "h%02d_%s.h" % (h, "x" * 244)


sources, headers, includes = (int(a) for a in sys.argv[1:4])
for h in range(headers):
    with open(name(h), "w") as f:
        f.write("#define V%d %d\n" % (h, h))
with open("sources.txt", "w") as listed:
    for s in range(sources):
        used = [(s + i) % headers for i in range(includes)]
        with open("s%d.c" % s, "w") as f:
            f.writelines('#include "%s"\n' % name(h) for h in used)
            f.write("int f%d(void) { return %s; }\n" % (s, " + ".join("V%d" % h for h in used)))
            if s == 0:
                f.write("void main(void) {}\n")
        listed.write("s%d.c\n" % s)

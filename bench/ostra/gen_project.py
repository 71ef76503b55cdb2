#!/usr/bin/env python3
"""Writes a generated C project into FOLDER: SOURCES sources, each including INCLUDES of
a pool of headers, and a Makefile that builds the same objects and absolute file with
the same tools, each object depending on its source and the headers it includes.

  gen_project.py FOLDER SOURCES INCLUDES
"""
import os
import sys


def main():
    folder, sources, includes = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    headers = max(includes * 3, 1)
    for h in range(headers):
        with open(os.path.join(folder, "h%03d.h" % h), "w") as f:
            f.write("#define H%03d_VALUE %d\nint h%03d_function(int value);\n" % (h, h + 1, h))
    names = ["s%04d" % s for s in range(sources)]
    rules = []
    for s, name in enumerate(names):
        used = ["h%03d.h" % ((s * 7 + i) % headers) for i in range(includes)]
        with open(os.path.join(folder, name + ".c"), "w") as f:
            f.writelines('#include "%s"\n' % h for h in used)
            values = " + ".join("H%s_VALUE" % h[1:4] for h in used)
            f.write("\nint %s_value(int x)\n{\n    return x * 3 + %s;\n}\n" % (name, values))
            if s == 0:
                f.write("\nvoid main(void)\n{\n}\n")
        rules.append("%s.obj: %s.c %s\n" % (name, name, " ".join(used)))
    objects = " ".join(n + ".obj" for n in names)
    with open(os.path.join(folder, "Makefile"), "w") as f:
        f.write("OBJECTS = %s\n\n" % objects)
        f.write("bench.abs: $(OBJECTS)\n\t$(TREL) /D /SD /NS /CC '/ROMWIN(0,7FFFH)' $(OBJECTS) ',bench.abs,,;' < /dev/null > /dev/null\n\n")
        f.write("%.obj:\n\t$(TARN) /T M610 /SD $*.c > /dev/null && $(KASMO) $*.asm /SD /NPR > /dev/null\n\n")
        f.writelines(rules)
    with open(os.path.join(folder, "sources.txt"), "w") as f:
        f.writelines(n + ".c\n" for n in names)


if __name__ == "__main__":
    main()

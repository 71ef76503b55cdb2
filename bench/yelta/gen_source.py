# Writes a macro-heavy C source of about the given number of lines for preprocessing
# benchmarks: a chain of nested headers (each defining object-like and function-like
# macros and guarded against a second inclusion), then functions whose bodies call nested
# macros, stringize and paste, inside conditional groups. Standard C, so that every
# preprocessor reads it alike.
import os
import sys

folder, lines = sys.argv[1], int(sys.argv[2])
os.makedirs(os.path.join(folder, "inc"), exist_ok=True)
depth = 8
for level in range(depth):
    with open(os.path.join(folder, "inc", "h%d.h" % level), "w") as f:
        f.write("#ifndef H%d_INCLUDED\n#define H%d_INCLUDED\n" % (level, level))
        if level + 1 < depth:
            f.write('#include "h%d.h"\n' % (level + 1))
        for i in range(40):
            f.write("#define K%d_%d (%d + %d)\n" % (level, i, level, i))
            f.write("#define ADD%d_%d(a, b) ((a) + (b) * K%d_%d)\n" % (level, i, level, i))
        f.write("#define STR%d(x) #x\n#define CAT%d(a, b) a##b\n" % (level, level))
        f.write("#define MAX%d(a, b) ((a) > (b) ? (a) : (b))\n" % level)
        f.write("#endif\n")

with open(os.path.join(folder, "main.c"), "w") as f:
    f.write('#include "inc/h0.h"\n#define LOOP(n, body) for (i = 0; i < (n); ++i) { body; }\n')
    written, n = 2, 0
    while written < lines:
        level, i = n % depth, n % 40
        f.write("/* function %d */\n" % n)
        f.write("#if K%d_%d > 3 || defined(CAT%d)\n" % (level, i, level))
        f.write("int CAT%d(fn_, %d)(int x, int y) {\n" % (level, n))
        f.write("  int i, s = ADD%d_%d(x, y);\n" % (level, i))
        f.write("  LOOP(MAX%d(x, K%d_%d), s += ADD%d_%d(s, i))\n" % (level, level, i, level, (i + 1) % 40))
        f.write("  const char *name = STR%d(ADD%d_%d(x, y));\n" % (level, level, i))
        f.write("  return MAX%d(ADD%d_%d(s, 1), ADD%d_%d(y, 2)) + (int)sizeof name;\n" % (level, level, i, level, (i + 3) % 40))
        f.write("}\n#else\nint CAT%d(fn_, %d)(void) { return 0; }\n#endif\n" % (level, n))
        written += 11
        n += 1

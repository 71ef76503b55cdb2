# Writes one stress source for the compiler's optimiser benchmark, in standard C that
# every compiler reads alike:
#   block N      one function whose body is N statements in one block
#   ifchain N    if / else if chains of N branches in all, 25 to a chain
#   switch N     a switch of N cases
#   functions N  N small functions, each with a branch, a loop and repeated expressions
#   loops N      loop nests N deep, a few of them
#   sums N       N long sums, each of 40 globals and reading the sum before it
#   segments N   N segment pragmas, each with an object or a function after it, in groups
#                of four: a Seginit segment, a Segnoinit segment of its name, a Segconst
#                and a Segcode segment (two lines each: a file has fewer than 65535 lines)
#   chars N      N file-scope char objects, each initialised with 1
#   ints N       the same with int objects
#   globals N    N file-scope objects of mixed types (chars, longs, tables, pointers, casts)
#                with constant initialisers
import sys

kind, n, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
out = ["int g0, g1, g2, g3;", "int arr[64];"]
if kind == "block":
    out.append("void f(int a, int b) {\n  int x = 0, y = 1, z = 2;")
    for i in range(n):
        v = "xyz"[i % 3]
        out.append("  %s = %s + a * b + %d;" % (v, "xyz"[(i + 1) % 3], i % 97))
    out.append("  g0 = x + y + z;\n}")
elif kind == "ifchain":
    # An else-if nests: each chain stays below the 32 open statements the compiler takes.
    out.append("int f(int k, int a, int b) {\n  int r = 0;")
    for i in range(n):
        out.append("  %sif (k == %d) r = a * b + %d;" % ("else " if i % 25 else "", i, i))
    out.append("  return r;\n}")
elif kind == "switch":
    out.append("int f(int k, int a) {\n  int r = 0;\n  switch (k) {")
    for i in range(n):
        out.append("  case %d: r = a + %d; break;" % (i * 3, i))
    out.append("  default: r = -1;\n  }\n  return r;\n}")
elif kind == "functions":
    for i in range(n):
        out.append("int f%d(int a, int b) {\n  int i, s = 0, t = a * b;" % i)
        out.append("  if (a > %d) s = a * b + 1; else s = a * b - 1;" % (i % 50))
        out.append("  for (i = 0; i < 10; i++) s = s + t + i;")
        out.append("  g%d = s + a * b;\n  return s;\n}" % (i % 4))
elif kind == "loops":
    for f in range(8):
        out.append("void f%d(int a) {" % f)
        names = ["i%d" % d for d in range(n)]
        out.append("  int %s;" % ", ".join(names))
        for d, v in enumerate(names):
            out.append("  " * (d + 1) + "for (%s = 0; %s < %d; %s++) {" % (v, v, 2 + d % 3, v))
        out.append("  " * (n + 1) + "g%d = g%d + a * %s + %s;" % (f % 4, f % 4, names[-1], names[0]))
        for d in reversed(range(n)):
            out.append("  " * (d + 1) + "}")
        out.append("}")
elif kind == "sums":
    out = ["int v0, v1, v2, v3, v4, v5, v6, v7;", "void f(void) {"]
    for i in range(n):
        terms = " + ".join("v%d" % ((i + j) % 8) for j in range(40))
        out.append("  v%d = %s;" % ((i + 1) % 8, terms))
    out.append("}")
elif kind == "segments":
    out = []
    for g in range(0, n, 4):
        out += ['#pragma Seginit "d%d"' % g, "int v%d = %d;" % (g, g % 97),
                '#pragma Segnoinit "d%d"' % g, "int w%d;" % g,
                '#pragma Segconst "t%d"' % g, "const int c%d = %d;" % (g, g % 97),
                '#pragma Segcode "k%d"' % g, "int f%d(int a) { return a + v%d; }" % (g, g)]
    out += ["#pragma Segcode", "int main(void) { return v0; }"]
elif kind in ("chars", "ints"):
    out = ["%s x%d = 1;" % (kind[:-1], i) for i in range(n)]
elif kind == "globals":
    forms = ["char c%d = %d;", "unsigned char u%d = %d;", "int i%d = -%d;", "long l%d = %dL;",
             "char t%d[4] = {1, 2, 1, %d};", "const char k%d = (char)%d;", "unsigned int w%d = %d;"]
    out = [forms[i % len(forms)] % (i, i % 300) for i in range(n)]
    out += ["int *p%d = &i%d;" % (i, i) for i in range(2, n, 7 * 16)]
else:
    sys.exit("unknown kind " + kind)
with open(path, "w") as f:
    f.write("\n".join(out) + "\n")

#!/usr/bin/env python3
"""overinputs.py: every output option of Tarn, Yelta and Yorva named like every kind of
input (the source, an include file, the intermediate file, a response file), by name, by a
./ path, by a symbolic and by a hard link, with and without a compile error. Each run must
end with the given fatal message and leave the input as it was. Prints one line per case
that fails and a summary line."""
import os
import shutil
import subprocess
import tempfile

GOOD = b'#include "inc.h"\nint g;\nvoid f(void) { g = N; }\n'
BAD = b'#include "inc.h"\nint g;\nvoid f(void) { g = N }\n'
INCLUDE = b'#define N 1\n'
RESPONSE_TEXT = b'/W3\n'

# (program, the arguments before the file, the input the output is named after, the
# output's name as the option makes it from NAME, the fatal message). NAME is the name
# by which the case spells the input; "t.c" is the source, "inc.h" the include file.
CASES = [
    ("Tarn", ["/T", "M610", "/Fa{name}"], "source", "F0051"),
    ("Tarn", ["/T", "M610", "/Fa{name}"], "include", "F0051"),
    ("Tarn", ["/T", "M610", "/Fa{name}"], "response", "F0051"),
    ("Tarn", ["/T", "M610", "/CT", "{name}"], "source", "F0053"),
    ("Tarn", ["/T", "M610", "/CT", "{name}"], "include", "F0053"),
    ("Tarn", ["/T", "M610", "/CT", "{name}"], "response", "F0053"),
    ("Tarn", ["/T", "M610"], "include as t.asm", "F0051"),
    ("Tarn", ["/T", "M610", "/Zg"], "include as t.pro", "F0051"),
    ("Tarn", ["/T", "M610", "/LE"], "include as t.ler", "F0052"),
    ("Tarn", ["/T", "M610", "/LP"], "include as t.i", "F0051"),
    ("Tarn", ["/T", "M610", "/#1"], "include as ~$t.c", "F0051"),
    ("Yelta", ["/tarn", "/T", "M610", "/Fi{name}"], "source", "F0051"),
    ("Yelta", ["/tarn", "/T", "M610", "/Fi{name}"], "include", "F0051"),
    ("Yelta", ["/tarn", "/T", "M610", "/Fi{name}"], "response", "F0051"),
    ("Yelta", ["/tarn", "/T", "M610", "/CT", "{name}"], "source", "F0053"),
    ("Yelta", ["/tarn", "/T", "M610", "/CT", "{name}"], "include", "F0053"),
    ("Yelta", ["/tarn", "/T", "M610", "/CT", "{name}"], "response", "F0053"),
    ("Yelta", ["/tarn", "/T", "M610", "/Zg"], "include as t.pro", "F0051"),
    ("Yelta", ["/tarn", "/T", "M610", "/LE"], "include as t.ler", "F0052"),
    ("Yelta", ["/tarn", "/T", "M610", "/LP"], "include as t.i", "F0051"),
    ("Yorva", ["/TARN", "/Fa{name}"], "intermediate", "F0015"),
    ("Yorva", ["/TARN", "/Fa{name}"], "source", "F0015"),
    ("Yorva", ["/TARN", "/Fa{name}"], "source in the header only", "F0015"),
    ("Yorva", ["/TARN", "/Fa{name}"], "include", "F0015"),
    ("Yorva", ["/TARN", "/Fa{name}"], "response", "F0015"),
    ("Yorva", ["/TARN"], "intermediate as x.asm", "F0015"),
    ("Yorva", ["/TARN", "/LE"], "intermediate as x.ler", "F0015"),
]
SPELLINGS = ["name", "./name", "symlink", "hardlink"]


def run(args, cwd):
    done = subprocess.run(args, cwd=cwd, stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    return done.returncode, done.stdout.decode("latin-1")


def intermediate_of(folder, source_text):
    """x.int made by the first pass from a good source (a bad one makes none)."""
    with open(os.path.join(folder, "t.c"), "wb") as f:
        f.write(GOOD)
    status, text = run(["Yelta", "/tarn", "/T", "M610", "/Fix.int", "t.c"], folder)
    if status != 0:
        raise SystemExit("overinputs: the first pass failed on the fixture\n" + text)
    with open(os.path.join(folder, "t.c"), "wb") as f:
        f.write(source_text)


def without_cfile(path):
    """The intermediate file without its CFILE lines: only its header names the source."""
    with open(path, "rb") as f:
        lines = f.read().splitlines(keepends=True)
    with open(path, "wb") as f:
        f.write(b"".join(line for line in lines if b"CFILE" not in line))


def set_up(folder, kind, error):
    """Writes the inputs; gives the input's file name and what it holds."""
    source = BAD if error else GOOD
    with open(os.path.join(folder, "inc.h"), "wb") as f:
        f.write(INCLUDE)
    with open(os.path.join(folder, "t.c"), "wb") as f:
        f.write(source)
    base = kind.split(" as ")[0]
    fixed = kind.split(" as ")[1] if " as " in kind else None
    if base == "intermediate":
        intermediate_of(folder, source)
        if fixed:
            os.rename(os.path.join(folder, "x.int"), os.path.join(folder, fixed))
        return fixed or "x.int"
    if base == "response":
        with open(os.path.join(folder, "r.rsp"), "wb") as f:
            f.write(RESPONSE_TEXT)
        return "r.rsp"
    if base == "include" and fixed:
        # The source includes the file under the name the output takes.
        os.rename(os.path.join(folder, "inc.h"), os.path.join(folder, fixed))
        with open(os.path.join(folder, "t.c"), "wb") as f:
            f.write(source.replace(b'"inc.h"', b'"' + fixed.encode() + b'"'))
        return fixed
    return {"source": "t.c", "source in the header only": "t.c", "include": "inc.h"}[base]


def spelled(folder, input_name, spelling):
    if spelling == "name":
        return input_name
    if spelling == "./name":
        return "./" + input_name
    link = "link-" + input_name.replace("~$", "")
    if spelling == "symlink":
        os.symlink(input_name, os.path.join(folder, link))
    else:
        os.link(os.path.join(folder, input_name), os.path.join(folder, link))
    return link


def command(program, options, kind, name, input_name):
    args = [program] + [o.replace("{name}", name) for o in options]
    base = kind.split(" as ")[0]
    if program == "Yorva":
        if base == "response":
            return args + ["@" + name, "x.int"]
        return args + [input_name if base == "intermediate" else "x.int"]
    if base == "response":
        return args + ["@" + name, "t.c"]
    return args + ["t.c"]


def main():
    failed = total = 0
    for program, options, kind, message in CASES:
        fixed_name = " as " in kind
        spellings = ["name"] if fixed_name else SPELLINGS
        for spelling in spellings:
            for error in (False, True):
                if program == "Yorva" and error:
                    continue  # an intermediate file has no compile errors of its own
                folder = tempfile.mkdtemp(prefix="overinputs-")
                try:
                    input_name = set_up(folder, kind, error)
                    if program == "Yorva" and kind.split(" as ")[0] != "intermediate":
                        intermediate_of(folder, BAD if error else GOOD)
                    if kind.endswith("header only"):
                        without_cfile(os.path.join(folder, "x.int"))
                    with open(os.path.join(folder, input_name), "rb") as f:
                        before = f.read()
                    name = spelled(folder, input_name, spelling)
                    args = command(program, options, kind, name, input_name)
                    status, text = run(args, folder)
                    total += 1
                    path = os.path.join(folder, input_name)
                    kept = os.path.isfile(path) and not os.path.islink(path) and open(path, "rb").read() == before
                    problems = []
                    if not kept:
                        problems.append("input changed or gone")
                    if status < 2:
                        problems.append("status %d" % status)
                    # A failed compile may end before the output is looked at.
                    if message not in text and not error:
                        problems.append("no " + message)
                    if problems:
                        failed += 1
                        print("FAILED %s %s | %s by %s%s: %s" % (program, " ".join(args[1:]), kind, spelling,
                                                                 " with an error" if error else "",
                                                                 ", ".join(problems)))
                        print("  " + text.strip().replace("\n", "\n  "))
                finally:
                    shutil.rmtree(folder)
    print("%d cases, %d failed" % (total, failed))


main()

# Writes the listing test's source: 60 lines, a 150-character line and a splice.
import os
import sys

path = sys.argv[1]
os.makedirs(os.path.dirname(path), exist_ok=True)
lines = ["int a%d;" % i for i in range(1, 61)]
lines[2] = "// " + "x" * 147
lines[4] = "int spliced\\"
lines[5] = "_name;"
with open(path, "w") as f:
    f.write("\n".join(lines) + "\n")

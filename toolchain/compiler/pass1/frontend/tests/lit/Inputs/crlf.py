# Checks that every line of a preprocessed file ends in CR LF and writes it with LF ends,
# so that it compares with an expected text.
import sys

data = open(sys.argv[1], "rb").read()
lines = data.split(b"\n")
if lines and lines[-1] == b"":
    lines.pop()
for number, line in enumerate(lines, 1):
    if not line.endswith(b"\r"):
        sys.exit("line %d does not end in CR LF" % number)
sys.stdout.buffer.write(b"".join(line[:-1] + b"\n" for line in lines))

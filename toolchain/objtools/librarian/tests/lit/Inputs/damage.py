#!/usr/bin/env python3
"""damage.py IN OUT HOW: copies a library with one fault and prints "damaged at XH", the
file offset of the record (or byte) the fault lies in. HOW: header-sum (a checksum of
the header record), index-sum (of the second index record), module-sum (of the second
record of the second module), module-cut (the first module's last record runs into the
next module), stray (one byte after the index records)."""
import sys


def records(data, start, end):
    """Offsets of the records from start up to end."""
    pos, out = start, []
    while pos + 3 <= end:
        out.append(pos)
        pos += 3 + (data[pos + 1] | data[pos + 2] << 8)
    return out


data = bytearray(open(sys.argv[1], "rb").read())
index = int.from_bytes(data[6:10], "little")
indexes = records(data, index, len(data))
modules = [int.from_bytes(data[p + 11:p + 15], "little") for p in indexes]
how = sys.argv[3]
if how == "header-sum":
    at = 0
    data[3] ^= 1
elif how == "index-sum":
    at = indexes[1]
    data[at + 3] ^= 1
elif how == "module-sum":
    at = records(data, modules[1], index)[1]
    data[at + 3] ^= 1
elif how == "module-cut":
    at = records(data, modules[0], modules[1])[-1]
    data[at + 1] += 2  # two bytes longer than the module holds
elif how == "stray":
    at = len(data)
    data.append(0)
else:
    sys.exit("unknown fault " + how)
open(sys.argv[2], "wb").write(data)
print("damaged at %XH" % at)

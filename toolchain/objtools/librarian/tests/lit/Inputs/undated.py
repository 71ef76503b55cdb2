#!/usr/bin/env python3
"""undated.py IN OUT: copies a library with the date and time fields (index record offsets
3 to 9) of every index record set to zero and the checksums fixed, so that two libraries
made at different times compare equal."""
import sys

data = bytearray(open(sys.argv[1], "rb").read())
pos = int.from_bytes(data[6:10], "little")
while pos + 3 <= len(data):
    length = data[pos + 1] | data[pos + 2] << 8
    end = pos + 3 + length
    if data[pos] == 0x28:
        data[pos + 3:pos + 10] = bytes(7)
        data[end - 1] = (-sum(data[pos:end - 1])) & 0xFF
    pos = end
open(sys.argv[2], "wb").write(data)

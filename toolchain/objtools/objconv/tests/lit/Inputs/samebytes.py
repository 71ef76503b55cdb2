#!/usr/bin/env python3
"""samebytes.py ABS HEXFILE (-intel | -motorola) [START END]: reads HEXFILE with srec_cat and
fails unless its bytes equal the code and table content of the absolute file ABS, address
by address (limited to the linear range START-END when given)."""
import subprocess
import sys


def abs_content(path, lo, hi):
    data = open(path, "rb").read()
    image = {}
    pos = 0
    while pos + 3 <= len(data):
        rtype, length = data[pos], data[pos + 1] | data[pos + 2] << 8
        body = data[pos + 3:pos + 2 + length]
        pos += 3 + length
        if rtype != 0x06 or (body[7] == 3 and body[0] == 0):
            continue
        base = body[0] * 0x10000 + int.from_bytes(body[1:5], "little")
        for i, b in enumerate(body[8:]):
            if lo <= base + i <= hi:
                image[base + i] = b
    return image


def hex_content(path, kind):
    # srec_cat's ASCII-hex form: "$A<address>," sets the address, each pair of digits
    # is one byte at the next address.
    text = subprocess.run(["srec_cat", path, kind, "-o", "-", "-ascii_hex"], check=True,
                          capture_output=True, text=True).stdout
    image = {}
    address = 0
    for word in text.replace("\x02", " ").replace("\x03", " ").split():
        if word.startswith("$A"):
            address = int(word[2:].rstrip(","), 16)
        elif word.startswith("$"):
            continue
        else:
            image[address] = int(word, 16)
            address += 1
    return image


def main():
    lo, hi = (int(sys.argv[4], 0), int(sys.argv[5], 0)) if len(sys.argv) > 5 else (0, 0xFFFFFFFF)
    want = abs_content(sys.argv[1], lo, hi)
    got = hex_content(sys.argv[2], sys.argv[3])
    if want != got:
        missing = sorted(set(want) - set(got))[:5]
        extra = sorted(set(got) - set(want))[:5]
        wrong = sorted(a for a in want if a in got and want[a] != got[a])[:5]
        sys.exit("bytes differ: missing %s extra %s wrong %s" % (
            [hex(a) for a in missing], [hex(a) for a in extra], [hex(a) for a in wrong]))
    print("same %d bytes" % len(want))


main()

#!/usr/bin/env python3
"""absdump.py FILE: one line per record of an absolute (or object) file, checked for
framing and checksum. Content records show their place and bytes; every other record
shows its type and body in hex.
  CONTENT 00:0100 seg=0 usage=00 : 00 E0 13 90 ...
  0x16 : 00 00 ...
"""
import sys

data = open(sys.argv[1], "rb").read()
at = 0
while at < len(data):
    if at + 3 > len(data):
        sys.exit("truncated record at %d" % at)
    rtype = data[at]
    length = data[at + 1] | (data[at + 2] << 8)
    rec = data[at:at + 3 + length]
    if len(rec) != 3 + length or sum(rec) & 0xFF:
        sys.exit("bad record at %d" % at)
    body = rec[3:-1]
    hexed = " ".join("%02X" % b for b in body)
    if rtype == 0x06:
        addr = int.from_bytes(body[1:5], "little")
        seg = int.from_bytes(body[5:7], "little")
        data_hex = " ".join("%02X" % b for b in body[8:])
        print("CONTENT %02X:%04X seg=%d usage=%02X : %s" % (body[0], addr, seg, body[7], data_hex))
    else:
        print("0x%02X : %s" % (rtype, hexed))
    at += 3 + length

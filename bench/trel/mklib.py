#!/usr/bin/env python3
"""mklib.py LIBRARY OBJECT...: packs object files into a library file: the library
header, the modules in the order of their names, then one index record per module
with its position, header fields and public names."""
import sys


def le16(v):
    return bytes([v & 0xFF, (v >> 8) & 0xFF])


def le32(v):
    return bytes([(v >> (8 * i)) & 0xFF for i in range(4)])


def name(b):
    return bytes([len(b)]) + b


def frame(rtype, body):
    rec = bytes([rtype]) + le16(len(body) + 1) + body
    return rec + bytes([(-sum(rec)) & 0xFF])


def records(data):
    at = 0
    while at < len(data):
        length = data[at + 1] | (data[at + 2] << 8)
        yield data[at], data[at + 3:at + 2 + length]
        at += 3 + length


def module_info(data):
    publics = []
    for rtype, body in records(data):
        if rtype == 0x02:
            n = body[0]
            mod = body[1:1 + n]
            family, core = body[1 + n], body[2 + n]
            t = body[3 + n]
            target = body[4 + n:4 + n + t]
            rest = body[4 + n + t:]
            header = (mod, family, core, target, rest[0], rest[1] | (rest[2] << 8), rest[3], rest[4])
        elif rtype == 0x16:
            at = 0
            while at < len(body):
                n = body[at + 13]
                publics.append(body[at + 14:at + 14 + n])
                at += 14 + n
    return header, publics


mods = []
for path in sys.argv[2:]:
    data = open(path, "rb").read()
    header, publics = module_info(data)
    mods.append((header[0], data, header, publics))
mods.sort(key=lambda m: m[0])
offset, offsets = 15, []
for m in mods:
    offsets.append(offset)
    offset += len(m[1])
out = frame(0x2C, bytes([4]) + le16(len(mods)) + le32(offset) + bytes([0, 0, 3, 0]))
for m in mods:
    out += m[1]
for m, at in zip(mods, offsets):
    mod, family, core, target, translator, version, model, fmt = m[2]
    body = bytes([1, 1]) + le16(2026) + bytes(4) + le32(at) + name(mod) + bytes([family, core]) + name(target)
    body += bytes([translator]) + le16(version) + bytes([model, fmt, 0])
    body += b"".join(name(p) for p in sorted(set(m[3])))
    out += frame(0x28, body)
open(sys.argv[1], "wb").write(out)

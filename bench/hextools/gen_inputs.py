#!/usr/bin/env python3
"""gen_inputs.py DIR: writes the benchmark inputs of the HEX tools: eight Intel HEX files of
128 KB each that fill 0x00000-0xFFFFF between them, an absolute file of one module with
1 MB of content in records of 1000 bytes (segments 0-15), and the same content as a flat
binary image of 1 MB (0xFF where no record puts a byte) for the peer converters."""
import os
import random
import sys

out = sys.argv[1]
rng = random.Random(5)
os.makedirs(out, exist_ok=True)


def intel_file(path, base, size):
    lines, segment = [], 0
    data = bytes(rng.randrange(256) for _ in range(size))
    for i in range(0, size, 16):
        a = base + i
        if a >> 16 != segment:
            segment = a >> 16
            body = bytes([2, 0, 0, 2, (segment << 4) & 0xFF, 0])
            lines.append(":" + body.hex().upper() + "%02X" % (-sum(body) & 0xFF))
        chunk = data[i:i + 16]
        body = bytes([len(chunk), (a >> 8) & 0xFF, a & 0xFF, 0]) + chunk
        lines.append(":" + body.hex().upper() + "%02X" % (-sum(body) & 0xFF))
    lines.append(":00000001FF")
    open(path, "w", newline="").write("".join(l + "\r\n" for l in lines))


def record(rtype, body):
    rec = bytes([rtype, (len(body) + 1) & 0xFF, (len(body) + 1) >> 8]) + body
    return rec + bytes([(-sum(rec)) & 0xFF])


def name(text):
    return bytes([len(text)]) + text.encode()


def abs_file(path, image_path):
    parts = [record(0x02, name("BIG") + bytes([4, 0]) + name("M620") + bytes([2, 51, 1, 4, 3, 0, 0]) + bytes(5)),
             record(0x80, bytes(23))]
    image = bytearray(b"\xff" * 0x100000)
    for segment in range(16):
        for offset in range(0, 0x10000 - 1000, 1000):
            data = bytes(rng.randrange(256) for _ in range(1000))
            parts.append(record(0x06, bytes([segment]) + offset.to_bytes(4, "little") + bytes(3) + data))
            image[segment * 0x10000 + offset:segment * 0x10000 + offset + 1000] = data
    parts.append(record(0x04, name("BIG")))
    open(path, "wb").write(b"".join(parts))
    open(image_path, "wb").write(image)


for k in range(8):
    intel_file(os.path.join(out, "part%d.hex" % k), k * 0x20000, 0x20000)
abs_file(os.path.join(out, "big.abs"), os.path.join(out, "big.bin"))

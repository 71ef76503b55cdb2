#!/usr/bin/env python3
"""mkhex.py OUT (intel|srec) ADDRESS=BYTES...: writes a HEX or S-record file with the data
runs given; BYTES is hexadecimal digits or COUNT*XX, or COUNT+ for COUNT bytes counting
up from the address's low byte. Lines end in CR LF."""
import sys


def run_bytes(address, layout):
    if layout.endswith("+"):
        return bytes((address + i) & 0xFF for i in range(int(layout[:-1], 0)))
    if "*" in layout:
        count, value = layout.split("*")
        return bytes([int(value, 16)]) * int(count, 0)
    return bytes.fromhex(layout)


def intel(runs):
    lines, segment = [], 0
    for address, data in runs:
        for i in range(0, len(data), 16):
            a = address + i
            chunk = data[i:i + 16]
            if a >> 16 != segment:
                segment = a >> 16
                body = bytes([2, 0, 0, 2, (segment << 4) & 0xFF, 0])
                lines.append(":" + body.hex().upper() + "%02X" % (-sum(body) & 0xFF))
            body = bytes([len(chunk), (a >> 8) & 0xFF, a & 0xFF, 0]) + chunk
            lines.append(":" + body.hex().upper() + "%02X" % (-sum(body) & 0xFF))
    return lines + [":00000001FF"]


def srec(runs):
    lines = ["S00E00004A352044454255474745520D"]
    for address, data in runs:
        for i in range(0, len(data), 16):
            a = address + i
            chunk = data[i:i + 16]
            body = bytes([len(chunk) + 4, (a >> 16) & 0xFF, (a >> 8) & 0xFF, a & 0xFF]) + chunk
            lines.append("S2" + body.hex().upper() + "%02X" % (~sum(body) & 0xFF))
    return lines + ["S804000000FB"]


runs = []
for arg in sys.argv[3:]:
    address, layout = arg.split("=")
    address = int(address, 0)
    runs.append((address, run_bytes(address, layout)))
lines = intel(runs) if sys.argv[2] == "intel" else srec(runs)
open(sys.argv[1], "w", newline="").write("".join(line + "\r\n" for line in lines))

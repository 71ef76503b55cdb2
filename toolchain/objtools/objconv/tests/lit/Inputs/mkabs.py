#!/usr/bin/env python3
"""mkabs.py LIST OUT: writes the absolute file that LIST describes, record by record.

Lines of LIST ("#" starts a comment):
  header NAME [family=4 target=M610 translator=2 version=51,1]
  memory                                 a memory definition record with no ranges
  content SEG OFFSET TYPE (HEX... | size=N)   TYPE: CODE NVDATA TABLE or a number;
                                         size=N gives the bytes (offset + i) * 7 mod 256
  fixup BASEKIND                         one fix-up entry whose seventh byte is BASEKIND
  scope NAME KIND                        a scope record
  symbols SUBTYPE NAME=VALUE:USAGE[:state[:seg]] ...
  public NAME SEGNO                      a public definition entry
  record TYPE HEX...                     any record
  end NAME                               the module end record
Any line may end with "!badsum" (checksum off by one) or "!len=N" (length field N).
"""
import sys

USAGE = {"CODE": 0, "DATA": 1, "BIT": 2, "NVDATA": 3, "NVBIT": 4, "TABLE": 5, "TBIT": 6, "NUMBER": 7, "NONE": 8}


def num(text):
    return USAGE[text] if text in USAGE else int(text, 0)


def le16(v):
    return bytes([v & 0xFF, (v >> 8) & 0xFF])


def le32(v):
    return bytes([(v >> (8 * i)) & 0xFF for i in range(4)])


def name(text):
    b = text.encode()
    return bytes([len(b)]) + b


def frame(rtype, body, badsum=False, length=None):
    n = len(body) + 1 if length is None else length
    rec = bytes([rtype]) + le16(n) + body
    check = (-sum(rec)) & 0xFF
    return rec + bytes([(check + 1) & 0xFF if badsum else check])


def opts(words):
    return dict(w.split("=", 1) for w in words if "=" in w)


def content_bytes(offset, words):
    o = opts(words)
    if "size" in o:
        return bytes(((offset + i) * 7) & 0xFF for i in range(int(o["size"], 0)))
    return bytes.fromhex("".join(w for w in words if "=" not in w))


def body_of(words):
    kind = words[0]
    if kind == "header":
        o = opts(words[2:])
        minor, major = (int(v) for v in o.get("version", "51,1").split(","))
        return 0x02, (name(words[1]) + bytes([int(o.get("family", "4")), 0]) + name(o.get("target", "M610"))
                      + bytes([int(o.get("translator", "2")), minor, major, 1, 3, 0, 0]) + bytes(5))
    if kind == "memory":
        return 0x80, bytes(23)
    if kind == "content":
        seg, off, usage = int(words[1], 0), int(words[2], 0), num(words[3])
        return 0x06, bytes([seg]) + le32(off) + le16(0) + bytes([usage]) + content_bytes(off, words[4:])
    if kind == "fixup":
        entry = bytearray(16)
        entry[6] = int(words[1], 0)
        return 0x08, bytes(entry)
    if kind == "scope":
        return 0x10, bytes([int(words[2])]) + name(words[1])
    if kind == "symbols":
        body = bytes([int(words[1])])
        for w in words[2:]:
            sym, rest = w.split("=")
            parts = rest.split(":")
            value, usage = int(parts[0], 0), num(parts[1])
            state = int(parts[2]) if len(parts) > 2 else 2
            seg = int(parts[3], 0) if len(parts) > 3 else 0
            body += le16(0) + bytes([usage, 0, 0, 0, state, seg]) + le32(value) + name(sym)
        return 0x12, body
    if kind == "public":
        return 0x16, bytes([0]) + le16(int(words[2], 0)) + bytes(10) + name(words[1])
    if kind == "record":
        return int(words[1], 0), bytes.fromhex("".join(words[2:]))
    if kind == "end":
        return 0x04, name(words[1])
    raise SystemExit("mkabs: unknown line: " + " ".join(words))


def main():
    out = bytearray()
    for line in open(sys.argv[1]):
        words = line.split("#", 1)[0].split()
        if not words:
            continue
        badsum = "!badsum" in words
        length = None
        for w in words:
            if w.startswith("!len="):
                length = int(w[5:], 0)
        words = [w for w in words if not w.startswith("!")]
        rtype, body = body_of(words)
        out += frame(rtype, body, badsum, length)
    open(sys.argv[2], "wb").write(out)


main()

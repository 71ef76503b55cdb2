#!/usr/bin/env python3
"""mkobj.py LIST: writes the object and library files that LIST describes, in the
folder of LIST, byte by byte from the record layouts.

The list holds lines ("#" starts a comment):
  object FILE                      starts an object file
  header NAME [target= core= family= translator= version= model= format= float= cver=a,b,c]
  memory [noromwin window=S-E allowed=S-E:V,... rom=S-E,... nvramp=... ram=... nvram=...
          above=S:O-S:O:K,... vector=S-E sfr=S-E iram=S-E progseg=N dataseg=N]
  segment NAME TYPE SIZE [number= state= seg= align= flags= after=]
  area TYPE START SIZE [seg= state=]          an absolute area (segment number 0)
  communal NAME TYPE SIZE [number= state= seg= flags=]
  public NAME SEGNO TYPE VALUE [state= seg= flags=]
  extern NAME TYPE [index= state= seg=]
  content SEGNO [size= addr= usage= pseg= data=HEX]
  fixup BASEKIND BASE USAGE [pos= flags= op= shift= field= state= pseg= value=]
                                             BASEKIND: seg rel ext comm abs
  record TYPE HEX...                         any record, framed and checksummed
  bytes HEX...                               bytes as they are
  end                                        the module end record
  claim NAME                                 a public the library index names, not the module
  library FILE [format=3] OBJECT...          a library of objects made above
Entries of one kind on consecutive lines share one record. Any record line may end
with "!badsum" (checksum off by one) or "!len=N" (length field N).
"""
import os
import sys

TYPES = {"CODE": 0, "DATA": 1, "BIT": 2, "NVDATA": 3, "NVBIT": 4, "TABLE": 5, "TBIT": 6, "NUMBER": 7, "NONE": 8}
BASES = {"seg": 0, "rel": 1, "ext": 2, "comm": 3, "abs": 4}
KINDS = {"ROM": 0, "RAM": 1, "NVRAM": 2}


def num(text, table=None):
    if table and text in table:
        return table[text]
    return int(text, 0)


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
    if badsum:
        check = (check + 1) & 0xFF
    return rec + bytes([check])


def span(text):
    a, b = text.split("-")
    return int(a, 16), int(b, 16)


def ranges(text, kind):
    return [span(r) + (kind,) for r in text.split(",") if r]


def memory_body(opts):
    program = ranges(opts.get("rom", "0-7FFF"), 0) + ranges(opts.get("nvramp", ""), 2)
    data = ranges(opts.get("ram", "E000-EFFF"), 1) + ranges(opts.get("nvram", ""), 2)
    above = []
    for r in opts.get("above", "").split(","):
        if r:
            start, rest = r.split("-")
            end, kind = rest.rsplit(":", 1)
            ss, so = (int(x, 16) for x in start.split(":"))
            es, eo = (int(x, 16) for x in end.split(":"))
            above.append((ss, so, es, eo, KINDS[kind]))
    allowed = []
    for w in opts.get("allowed", "1000-7FFF:1").split(","):
        if w:
            s, v = w.split(":")
            allowed.append(span(s) + (int(v, 0),))
    window = (0, 0) if "noromwin" in opts else span(opts.get("window", "1000-7FFF"))
    body = bytes([len(program)]) + b"".join(le16(s) + le16(e) + bytes([k]) for s, e, k in program)
    body += b"".join(le16(x) for x in span(opts.get("vector", "0-FF")))
    body += bytes([len(allowed)]) + b"".join(le16(s) + le16(e) + bytes([v]) for s, e, v in allowed)
    body += bytes([1 if "noromwin" in opts else 0]) + le16(window[0]) + le16(window[1])
    body += bytes([len(data)]) + b"".join(le16(s) + le16(e) + bytes([k]) for s, e, k in data)
    body += b"".join(le16(x) for x in span(opts.get("sfr", "F000-FFFF")))
    body += b"".join(le16(x) for x in span(opts.get("iram", "E000-EFFF")))
    body += bytes([int(opts.get("progseg", "1"), 0), int(opts.get("dataseg", "1"), 0), len(above)])
    body += b"".join(bytes([ss]) + le16(so) + bytes([es]) + le16(eo) + bytes([k]) for ss, so, es, eo, k in above)
    return body


class Module:
    def __init__(self, path):
        self.path = path
        self.out = b""
        self.kind = None
        self.entries = b""
        self.entry_type = None
        self.flags = {}
        self.name = ""
        self.header = {}
        self.publics = []
        self.counters = {"segment": 0, "communal": 0, "extern": 0}

    def flush(self):
        if self.kind is not None:
            self.out += frame(self.entry_type, self.entries, self.flags.get("badsum"), self.flags.get("len"))
        self.kind = None
        self.entries = b""

    def entry(self, kind, rtype, body, flags):
        if self.kind != kind:
            self.flush()
            self.kind, self.entry_type, self.flags = kind, rtype, flags
        self.entries += body

    def record(self, rtype, body, flags):
        self.flush()
        self.out += frame(rtype, body, flags.get("badsum"), flags.get("len"))


def split_opts(words):
    pos, opts, flags = [], {}, {}
    for w in words:
        if w == "!badsum":
            flags["badsum"] = True
        elif w.startswith("!len="):
            flags["len"] = int(w[5:], 0)
        elif "=" in w:
            k, v = w.split("=", 1)
            opts[k] = v
        elif w == "noromwin":
            opts[w] = "1"
        else:
            pos.append(w)
    return pos, opts, flags


def header(m, pos, o, flags):
    m.name = pos[0]
    cver = [int(x, 0) for x in o.get("cver", "0,0,0").split(",")]
    h = {k: int(o.get(k, d), 0) for k, d in
         [("family", "4"), ("core", "0"), ("translator", "1"), ("version", "0x013D"), ("model", "1"),
          ("format", "3"), ("float", "0")]}
    h["target"] = o.get("target", "ML")
    m.header = h
    body = name(m.name) + bytes([h["family"], h["core"]]) + name(h["target"]) + bytes([h["translator"]])
    body += le16(h["version"]) + bytes([h["model"], h["format"], 0, h["float"], cver[2], cver[1], cver[0], 0, 0])
    m.record(0x02, body, flags)


def segment(m, pos, o, flags):
    m.counters["segment"] += 1
    number = int(o.get("number", str(m.counters["segment"])), 0)
    state, seg = int(o.get("state", "0"), 0), int(o.get("seg", "0"), 0)
    body = bytes([0]) + le16(number) + bytes([num(pos[1], TYPES)]) + le16(int(o.get("flags", "0"), 0))
    body += bytes([0, 0]) + le32(0) + bytes([state, seg]) + le32(0) + le32(int(pos[2], 0))
    body += bytes([int(o.get("align", "1"), 0)]) + le16(int(o.get("after", "0"), 0)) + name(pos[0])
    m.entry("segment", 0x0E, body, flags)


def area(m, pos, o, flags):
    state, seg = int(o.get("state", "2"), 0), int(o.get("seg", "0"), 0)
    start = int(pos[1], 0)
    body = bytes([0]) + le16(0) + bytes([num(pos[0], TYPES)]) + le16(0)
    body += bytes([state, seg]) + le32(start) + bytes([state, seg]) + le32(start) + le32(int(pos[2], 0))
    body += bytes([0]) + le16(0) + name("")
    m.entry("area", 0x0E, body, flags)


def communal(m, pos, o, flags):
    m.counters["communal"] += 1
    number = int(o.get("number", str(m.counters["communal"])), 0)
    body = bytes([0]) + le16(number) + bytes([num(pos[1], TYPES)]) + le16(int(o.get("flags", "0"), 0))
    body += bytes([int(o.get("state", "0"), 0), int(o.get("seg", "0"), 0)]) + le32(0) + le32(int(pos[2], 0))
    body += name(pos[0])
    m.entry("communal", 0x17, body, flags)


def public(m, pos, o, flags):
    segno, utype = int(pos[1], 0), num(pos[2], TYPES)
    default_state = "3" if utype == 7 else ("2" if segno == 0 else "0")
    body = bytes([0]) + le16(segno) + bytes([utype]) + le16(0) + bytes([int(o.get("flags", "0"), 0)])
    body += bytes([int(o.get("state", default_state), 0), int(o.get("seg", "0"), 0)]) + le32(int(pos[3], 0))
    body += name(pos[0])
    m.publics.append(pos[0])
    m.entry("public", 0x16, body, flags)


def extern(m, pos, o, flags):
    m.counters["extern"] += 1
    index = int(o.get("index", str(m.counters["extern"])), 0)
    utype = num(pos[1], TYPES)
    state = int(o.get("state", "3" if utype == 7 else "0"), 0)
    body = bytes([0]) + le16(index) + bytes([utype, state, int(o.get("seg", "0"), 0)]) + name(pos[0])
    m.entry("extern", 0x18, body, flags)


def content(m, pos, o, flags):
    size = int(o.get("size", "2"), 0)
    data = bytes.fromhex(o["data"]) if "data" in o else bytes(size)
    body = bytes([int(o.get("pseg", "0"), 0)]) + le32(int(o.get("addr", "0"), 0)) + le16(int(pos[0], 0))
    body += bytes([int(o.get("usage", "0"), 0)]) + data
    m.record(0x06, body, flags)


def fixup(m, pos, o, flags):
    opt = lambda key, default="0": int(o.get(key, default), 0)
    body = le16(opt("pos")) + bytes([opt("flags"), opt("op"), opt("shift"), opt("field"), num(pos[0], BASES)])
    body += le16(int(pos[1], 0)) + bytes([opt("state"), opt("pseg")]) + le32(opt("value") & 0xFFFFFFFF)
    body += bytes([num(pos[2], TYPES)])
    m.entry("fixup", 0x08, body, flags)


def library(objects, folder, pos, o):
    mods = sorted((objects[p] for p in pos[1:]), key=lambda m: m.name.encode())
    offset, offsets = 15, []
    for m in mods:
        offsets.append(offset)
        offset += len(m.out)
    out = frame(0x2C, bytes([4]) + le16(len(mods)) + le32(offset) + bytes([0, 0, int(o.get("format", "3"), 0), 0]))
    for m in mods:
        out += m.out
    for m, at in zip(mods, offsets):
        h = m.header
        body = bytes([1, 1]) + le16(2026) + bytes([0, 0, 0, 0]) + le32(at) + name(m.name)
        body += bytes([h["family"], h["core"]]) + name(h["target"]) + bytes([h["translator"]]) + le16(h["version"])
        body += bytes([h["model"], h["format"], 0])
        body += b"".join(name(p) for p in sorted(set(m.publics), key=str.encode))
        out += frame(0x28, body)
    with open(os.path.join(folder, pos[0]), "wb") as f:
        f.write(out)


HANDLERS = {"header": header, "segment": segment, "area": area, "communal": communal, "public": public,
            "extern": extern, "content": content, "fixup": fixup}


def main(listing):
    folder = os.path.dirname(os.path.abspath(listing))
    objects, current = {}, None

    def close():
        if current is not None:
            current.flush()
            with open(os.path.join(folder, current.path), "wb") as f:
                f.write(current.out)
            objects[current.path] = current

    for raw in open(listing):
        words = raw.split("#", 1)[0].split()
        if not words:
            continue
        pos, opts, flags = split_opts(words[1:])
        op = words[0]
        if op == "object":
            close()
            current = Module(pos[0])
        elif op == "library":
            close()
            current = None
            library(objects, folder, pos, opts)
        elif op == "memory":
            current.record(0x80, memory_body(opts), flags)
        elif op == "end":
            current.record(0x04, name(current.name) + bytes(2), flags)
        elif op == "record":
            current.record(int(pos[0], 0), bytes(int(x, 16) for x in pos[1:]), flags)
        elif op == "claim":
            current.publics.append(pos[0])
        elif op == "bytes":
            current.flush()
            current.out += bytes(int(x, 16) for x in pos)
        else:
            HANDLERS[op](current, pos, opts, flags)
    close()


if __name__ == "__main__":
    main(sys.argv[1])

#!/usr/bin/env python3
"""Reads an intermediate file as the second pass will: line by line, each line by its first
word, its tokens by the second pass's rules (names, quoted segment names, operand names,
numbers). Prints one normalised line per line that carries meaning; forms the second pass
does not read yet are printed with "FLAG". A line it cannot read ends the run with status 1
and its line number."""

import re
import sys

NAME = r"[$?_A-Za-z][$?_A-Za-z0-9]*"
HEX = r"0[0-9a-f]*h"
SEGMENT = rf"''|'{NAME}'|'0x[0-9a-f]{{2}}:0x[0-9a-f]{{4}}'"
PREFIX = r"(?:r\.|c\.|v\.|zp\.|n\.|f\.|h\.|np\.|fp\.|hp\.|diff\.)*"
FLOAT = r"-?\d+\.\d+e[+-]\d+[fl]"
OPERAND_BODIES = [
    (rf"#{FLOAT}", False), (rf"#\${NAME}", False), (rf"#{HEX}", False), (rf"#{NAME}", False), (rf"#_\$L\d+", False), (NAME, False), (rf"\[{NAME}\]", False),
    (r"@R\d+", False), (r"@T\d+", False), (r"#@T\d+", False), (r"\[@R\d+\]", False), (r"\[@T\d+\]", False), (r"\[@R\d+\]\.\d+", False), (rf"\[{NAME}\]\.\d+", False),
    (rf"{NAME}\]", False), (rf"{HEX}", True), (rf"{HEX}\[{NAME}\]", True), (rf"\[{HEX}\]\.\d+", True),
]
DIRECTIVE_WORDS = {"stasm", "fnasm", "asasm"}


class Unreadable(Exception):
    pass


def full(pattern, text):
    return re.fullmatch(pattern, text) is not None


def operand(text):
    """The operand's normal form and whether it is a flagged form."""
    body = re.sub(rf"^{PREFIX}", "", text)
    for pattern, flagged in OPERAND_BODIES:
        if full(pattern, body):
            return text, flagged
    raise Unreadable(f"operand '{text}'")


def unquote_directive(text):
    if not (text.startswith('"') and text.endswith('"')) or len(text) < 2:
        raise Unreadable("directive text")
    inner = text[1:-1]
    out, i = [], 0
    while i < len(inner):
        c = inner[i]
        if c == "\\":
            if i + 1 >= len(inner):
                raise Unreadable("backslash at the end of a string")
            out.append(inner[i + 1])
            i += 2
            continue
        if c == '"':
            raise Unreadable("quote inside a string")
        out.append(c)
        i += 1
    return "".join(out)


def header_fields(rest):
    fields = [f.strip() for f in rest.split(",")]
    if len(fields) != 17:
        raise Unreadable("FUNCTION fields")
    on_off, numbers, segment, physical, flags = fields[0:2], fields[2:6], fields[6], fields[7], fields[8:]
    for f in on_off:
        if f not in ("on", "off"):
            raise Unreadable(f"on/off '{f}'")
    for n in numbers:
        if not full(r"\d+", n):
            raise Unreadable(f"number '{n}'")
    if not full(SEGMENT, segment):
        raise Unreadable(f"segment name {segment}")
    if not full(r"'\d+'", physical):
        raise Unreadable(f"segment number {physical}")
    for f, word in zip(flags, ("OD", "OM", "OT", "OL", "OG", "OA", "ZP", "ORP", "ORPN")):
        if f not in (word + "_ON", word + "_OFF"):
            raise Unreadable(f"flag '{f}'")
    return fields


def read_data_line(text, state):
    """A data definition line, or None. Forms the second pass does not read yet are flagged."""
    in_dataseg = state.get("block") == "DATASEG_INFO"
    words = text.split(None, 1)
    if not words:
        return None
    word, rest = words[0], (words[1].strip() if len(words) > 1 else "")
    if text == "align":
        return "ALIGN"
    if word in ("dseg", "tseg", "nvseg"):
        m = re.fullmatch(rf"#({HEX}) at ({HEX})", rest)
        if not m:
            raise Unreadable(word)
        return word.upper() + " " + " ".join(m.groups())
    if word == "ds" and full(HEX, rest):
        return "DS " + rest
    if word in ("db", "dw"):
        if full(HEX, rest) or full(r"\d+", rest):
            return word.upper() + " " + rest
        if word == "dw" and full(NAME, rest):
            return "DW " + rest
        if word == "db" and full(NAME, rest):
            return "FLAG DB " + rest
        m = re.fullmatch(rf"({NAME}) \+ ({HEX}|\d+)", rest)
        if word == "dw" and m:
            return "FLAG DW " + rest
        m = re.fullmatch(rf"(OFFSET|SEG) \(({NAME})( \+ (?:{HEX}|\d+))?\)", rest)
        if m and (m.group(1) == "OFFSET") == (word == "dw"):
            return ("FLAG " if m.group(3) else "") + word.upper() + " " + rest
        m = re.fullmatch(rf"(size|seg) ({NAME})", rest)
        if m and (m.group(1) == "size") == (word == "dw"):
            return word.upper() + " " + rest
        raise Unreadable(f"{word} operand")
    if word == "DW":
        m = re.fullmatch(rf"SIZE\s+({NAME})", rest)
        if not m:
            raise Unreadable("DW SIZE")
        return "DW SIZE " + m.group(1)
    if word == "DB":
        m = re.fullmatch(r'("(?:[^"\\]|\\.)*")(, 00H)?', rest)
        if not m:
            raise Unreadable("DB string")
        flagged = in_dataseg and not m.group(2)
        return ("FLAG " if flagged else "") + "DB " + rest
    return None


def read_line(line, state):
    if line.startswith("##") or not line.strip():
        return None
    if line.startswith(";;"):
        return "COMMENT " + line[2:]
    words = line.split(None, 1)
    first, rest = words[0], (words[1] if len(words) > 1 else "")
    if first in DIRECTIVE_WORDS:
        return first.upper() + " " + unquote_directive(rest.strip())
    if first == "FUNCTION":
        name, _, fields = rest.partition("\t")
        if not full(NAME, name):
            raise Unreadable(f"function name '{name}'")
        state["function"] = name
        return "FUNCTION " + name + " " + " ".join(header_fields(fields))
    if first == "ENDFN":
        if rest != state.get("function"):
            raise Unreadable("ENDFN of another function")
        state["function"] = None
        return "ENDFN " + rest
    if first == "type":
        if not full(r'"[^"\\]*"', rest):
            raise Unreadable("type")
        return "TYPE " + rest[1:-1]
    if first in ("noromwin", "FASTFLOAT", "opton", "optoff") and not rest:
        return first.upper()
    if first == "stacksize":
        if not full(HEX, rest):
            raise Unreadable("stack size")
        return "STACKSIZE " + rest
    if first == "romwindow":
        parts = [p.strip() for p in rest.split(",")]
        if len(parts) != 2 or not all(full(HEX, p) for p in parts):
            raise Unreadable("romwindow")
        return "ROMWINDOW " + " ".join(parts)
    m = re.fullmatch(rf"({NAME}_INFO|CONTENT_OF_INIT)[ \t]+({SEGMENT})[ \t]+BEGIN", line)
    if m:
        state["block"] = m.group(1)
        return "BEGIN " + m.group(1) + " " + m.group(2)
    m = re.fullmatch(rf"({NAME}_INFO|CONTENT_OF_INIT) END", line)
    if m:
        state["block"] = None
        return "END " + m.group(1)
    m = re.fullmatch(rf"EXTERN_SEGMENT_INFO ('{NAME}') (data|table|code|nvdata)", line)
    if m:
        return "EXTERN_SEGMENT " + " ".join(m.groups())
    data = read_data_line(line.strip(), state)
    if data:
        return data
    if first == "public":
        if not full(NAME, rest):
            raise Unreadable("public name")
        return "PUBLIC " + rest
    if first == "extrn":
        m = re.fullmatch(rf"(code|data|table|nvdata|number)(?: (near|far))? : ({NAME})", rest)
        if not m:
            raise Unreadable("extrn")
        return "EXTRN " + " ".join(g for g in m.groups() if g)
    m = re.fullmatch(rf"({NAME}) comm (data) ({HEX})( #00h| ANY)?", line.strip())
    if m:
        return "COMM " + " ".join(g.strip() for g in m.groups() if g)
    m = re.fullmatch(rf"cseg #({HEX}) at (0[0-9a-fA-F]*h)", line.strip())
    if m:
        return "CSEG " + " ".join(m.groups())
    m = re.fullmatch(rf"({NAME}) :", line)
    if m:
        return "LABEL " + m.group(1)
    if first in ("n.SWITCH_TABLE_BEGIN", "f.SWITCH_TABLE_BEGIN", "n.SWITCH_TABLE_END", "f.SWITCH_TABLE_END"):
        return "SWITCH " + first
    in_code = state.get("function") or state.get("block") == "CONTENT_OF_INIT"
    if line.startswith("\t") and in_code and full(r"[a-z]+", first):
        operands = [o.strip() for o in rest.split(",")] if rest else [""]
        forms, flagged = [], False
        for text in operands:
            if text == "" and len(operands) == 1:
                continue
            form, bad = operand(text)
            forms.append(form)
            flagged |= bad
        return ("FLAG " if flagged else "") + "INSN " + first + (" " + " ".join(forms) if forms else "")
    raise Unreadable("no line form")


def main():
    if len(sys.argv) != 2:
        print("usage: read_intermediate.py FILE", file=sys.stderr)
        return 2
    state = {}
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    if data and not data.endswith(b"\n"):
        print("unreadable: the last line has no line feed", file=sys.stderr)
        return 1
    for number, raw in enumerate(data.decode("latin-1").split("\n")[:-1], start=1):
        try:
            out = read_line(raw, state)
        except Unreadable as e:
            print(f"line {number}: cannot read ({e}): {raw}")
            return 1
        if out is not None:
            print(out)
    if state.get("function"):
        print("unreadable: the file ends inside a function")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Writes an intermediate file for the code benchmarks of Yorva: SHAPE "small" (COUNT small
functions, each with an argument loop), "large" (one function of COUNT statements over eight
locals, with a forward branch every twenty statements) or "long" (one function of COUNT
expressions, each a chain of 100 additions); OPTIONS "on" sets each function's /Od, "off"
the default options, "om" or "ot" /Om or /Ot as well."""
import sys

path, shape, count, options = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
switch = "OD_ON" if options == "on" else "OD_OFF"
om = "OM_ON" if options == "om" else "OM_OFF"
ot = "OT_ON" if options == "ot" else "OT_OFF"


def head(name, out):
    out.append(f"\nFUNCTION\t{name}\toff,\toff,\t0,\t2,\t0,\t4,\t'$$b$x',\t'0',\t{switch},\t{om},\t{ot},"
               "\tOL_ON,\tOG_ON,\tOA_OFF,\tZP_OFF,\tORP_OFF,\tORPN_OFF")


out = [";; Compile Options : /T M610 /MS ", ";; Version Number  : Ver.3.41.8", ";; File Name       : x.c", "",
       "type\t\"M610\""]
label = 0
if shape == "small":
    for n in range(count):
        head(f"_f{n}", out)
        top, test = label, label + 1
        label += 2
        out += ["\tmovi\t#00h,\tn.ls$2", "\tmovi\t#00h,\tn.li$0", f"\tjmp\t_$L{test}", f"_$L{top} :",
                "\taddi\tn.ab$2,\tn.ls$2,\t@R0", "\tmovi\t@R0,\tn.ls$2", "\taddi\tn.li$0,\t#01h,\t@R1",
                "\tmovi\t@R1,\tn.li$0", f"_$L{test} :", "\tcmpi\tn.li$0,\tn.aa$0", f"\tjmpls\t_$L{top}",
                "\tretval\tn.ls$2", "\treturn", f"ENDFN\t_f{n}"]
elif shape == "large":
    head("_big", out)
    for k in range(count):
        a, b, d = f"n.lv$" + str(2 * (k % 8)), f"n.lv$" + str(2 * ((k + 3) % 8)), f"n.lv$" + str(2 * ((k + 5) % 8))
        out += [f"\taddi\t{a},\t{b},\t@R{k}", f"\tmovi\t@R{k},\t{d}"]
        if k % 20 == 19:
            out += [f"\tcmpi\t{d},\t#064h", f"\tjmpls\t_$L{label}", f"\tmovi\t#00h,\t{a}", f"_$L{label} :"]
            label += 1
    out += ["\tretval\tn.lv$0", "\treturn", "ENDFN\t_big"]
else:
    head("_long", out)
    r = 0
    for k in range(count):
        prev = f"n.lv${2 * (k % 8)}"
        for t in range(100):
            out.append(f"\taddi\t{prev},\tn.lv${2 * ((k + t) % 8)},\t@R{r}")
            prev = f"@R{r}"
            r += 1
        out.append(f"\tmovi\t{prev},\tn.lv${2 * ((k + 1) % 8)}")
    out += ["\tretval\tn.lv$0", "\treturn", "ENDFN\t_long"]
out += ["", "DATASEG_INFO '' BEGIN", "\textrn code near : _main", "DATASEG_INFO END", ""]
open(path, "w").write("\n".join(out))

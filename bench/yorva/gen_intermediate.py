#!/usr/bin/env python3
"""Writes a large intermediate file of the forms the first pass produces: many functions
of instruction lines, labels, source comments and debug directives, then the data blocks.

usage: gen_intermediate.py FILE LINES [OPTIONS]: OPTIONS "on" sets each function's /Od, "om"
or "ot" /Om or /Ot; else the default options.
"""
import sys


def switches(options):
    od = "OD_ON" if options == "on" else "OD_OFF"
    om = "OM_ON" if options == "om" else "OM_OFF"
    ot = "OT_ON" if options == "ot" else "OT_OFF"
    return f"{od},\t{om},\t{ot},\tOL_OFF,\tOG_ON,\tOA_OFF,\tZP_OFF,\tORP_OFF,\tORPN_OFF"

BODY = [
    ";;  x = a + b * 3;",
    "\tstasm \"CLINEA 0000H 0001H 0%03XH 0001H 0010H\"",
    "\tmuli\t_b%d,\t#03h,\t@R1",
    "\taddi\tax$1,\t@R1,\t@R2",
    "\tmovi\t@R2,\tn._x%d",
    "\tcmpi\t@R2,\t#0100h",
    "\tjmpne\t_$L%d",
    "\tmovl\t#012345678h,\t-4[FP]",
    "\tmovd\t#03ff8000000000000h,\tf._d",
    "_$L%d :",
]


def main():
    path, lines = sys.argv[1], int(sys.argv[2])
    function_switches = switches(sys.argv[3] if len(sys.argv) > 3 else "off")
    out = [";; Compile Options : /T J5TEST /MS ", ";; Version Number  : Ver.3.41.8", ";; File Name       : big.c",
           "", "type\t\"J5TEST\"", "stacksize 0400h"]
    n = 0
    while len(out) < lines - 20:
        out.append("")
        out.append("FUNCTION\t_f%d\toff,\toff,\t0,\t2,\t0,\t0,\t'$$f%d$big',\t'0',\t%s" % (n, n, function_switches))
        for i in range(20):
            for line in BODY:
                out.append(line.replace("%03X", "%03X" % (i % 0xFFF)).replace("%d", str(n * 100 + i)))
        out.append("\tretval\t@R2")
        out.append("ENDFN\t_f%d" % n)
        n += 1
    out.append("")
    out.append("DATASEG_INFO '' BEGIN")
    for i in range(n):
        out.append("\tpublic\t_f%d" % i)
    out.append("\t_x comm data 02h #00h")
    out.append("DATASEG_INFO END")
    open(path, "w").write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()

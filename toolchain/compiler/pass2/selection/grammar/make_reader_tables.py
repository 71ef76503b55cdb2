#!/usr/bin/env python3
"""Builds the parse tables of the intermediate file reader from its grammar text.

bison computes the LALR(1) automaton (read back from its XML report); this script checks
its conflicts (a shift/reduce conflict resolved as a shift is how the reader works, any
other conflict fails the build) and writes the tables, the rule list with each rule's
reduction routine, and the declarations of those routines as C++.

usage: make_reader_tables.py BISON GRAMMAR OUT_DIR
"""
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET


def fail(message):
    sys.stderr.write("make_reader_tables: " + message + "\n")
    sys.exit(1)


class Grammar:
    def __init__(self):
        self.tokens = {}        # grammar name -> code
        self.token_text = {}    # code -> fixed text (None for a family)
        self.rules = []         # (lhs, [symbols], action, argument)
        self.nonterminals = []  # in order of first definition


def read_grammar(path):
    g = Grammar()
    lhs = None
    for number, raw in enumerate(open(path, encoding="utf-8"), 1):
        # Comments are whole lines: "#" is also a token of the grammar.
        line = raw.strip()
        if line.startswith("#") or not line:
            continue
        if line.startswith("token "):
            m = re.fullmatch(r'token (\d+) ("[^"]*"|[a-z][a-z-]*)', line)
            if not m:
                fail("%s:%d: bad token line" % (path, number))
            code, name = int(m.group(1)), m.group(2)
            g.tokens[name] = code
            g.token_text[code] = name[1:-1] if name.startswith('"') else None
            continue
        if line.startswith("|"):
            if lhs is None:
                fail("%s:%d: '|' without a rule" % (path, number))
            body = line[1:]
        else:
            m = re.fullmatch(r"([A-Z][A-Za-z0-9]*) -> ?(.*)", line)
            if not m:
                fail("%s:%d: bad rule line" % (path, number))
            lhs, body = m.group(1), m.group(2)
            if lhs not in g.nonterminals:
                g.nonterminals.append(lhs)
        action, argument = None, None
        if "=>" in body:
            body, act = body.split("=>", 1)
            m = re.fullmatch(r"\s*([A-Za-z_][A-Za-z0-9_]*)(?:\((\w+)\))?\s*", act)
            if not m:
                fail("%s:%d: bad action" % (path, number))
            action, argument = m.group(1), m.group(2)
        symbols = re.findall(r'"[^"]*"|[^\s"]+', body)
        g.rules.append((lhs, symbols, action, argument))
    for lhs, symbols, _, _ in g.rules:
        for s in symbols:
            if s not in g.tokens and s not in g.nonterminals:
                fail("unknown symbol %s in a rule of %s" % (s, lhs))
    return g


def bison_name(g, symbol):
    if symbol in g.tokens:
        return "T%d" % g.tokens[symbol]
    return symbol


def write_bison_input(g, path):
    out = ["%define lr.type lalr"]
    out.append("%token " + " ".join("T%d" % c for c in sorted(set(g.tokens.values())) if c != 0))
    out.append("%start " + g.nonterminals[0])
    out.append("%%")
    for lhs, symbols, _, _ in g.rules:
        rhs = " ".join(bison_name(g, s) for s in symbols) or "%empty"
        out.append("%s : %s ;" % (lhs, rhs))
    out.append("%%")
    open(path, "w").write("\n".join(out) + "\n")


def token_code(g, bison_symbol):
    if bison_symbol == "$end":
        return 0
    m = re.fullmatch(r"T(\d+)", bison_symbol)
    return int(m.group(1)) if m else None


def read_automaton(g, xml_path):
    root = ET.parse(xml_path).getroot()
    # bison numbers the rules as they stand, after its own rule 0 ($accept).
    for rule in root.iter("rule"):
        n = int(rule.get("number"))
        if n == 0:
            continue
        lhs = rule.find("lhs").text
        if lhs != g.rules[n - 1][0]:
            fail("rule %d is %s in bison's report" % (n, lhs))
        if rule.get("usefulness") != "useful":
            fail("rule %d of %s is never used" % (n, lhs))
    states = []
    for state in root.iter("state"):
        number = int(state.get("number"))
        shifts, gotos, reduces, default = {}, {}, {}, None
        for t in state.iter("transition"):
            symbol, target = t.get("symbol"), int(t.get("state"))
            if t.get("type") == "shift":
                shifts[token_code(g, symbol)] = target
            else:
                gotos[g.nonterminals.index(symbol)] = target
        for r in state.iter("reduction"):
            symbol, rule = r.get("symbol"), r.get("rule")
            if r.get("enabled") == "false":
                if token_code(g, symbol) not in shifts:
                    fail("state %d: reduce/reduce conflict on %s" % (number, symbol))
                continue
            if rule == "accept":
                continue
            if symbol == "$default":
                default = int(rule)
            else:
                reduces[token_code(g, symbol)] = int(rule)
        states.append((number, shifts, gotos, reduces, default))
    states.sort()
    final = [n for n, shifts, _, _, _ in states if 0 in shifts]
    if len(final) != 1:
        fail("no single state accepts the end of the input")
    return states, final[0]


def action_list(g):
    names, arity = [], {}
    for _, _, action, argument in g.rules:
        if action is None:
            continue
        has = argument is not None
        if action in arity and arity[action] != has:
            fail("action %s is used with and without an argument" % action)
        if action not in arity:
            arity[action] = has
            names.append(action)
    return names, arity


HEADER = """// Generated by make_reader_tables.py from ReaderGrammar.txt: do not edit.
// The reader's parse tables and the routines its reductions run.
#pragma once

#include <cstdint>

#include "ReductionArguments.h"

namespace yorva {

struct Pass2;

enum ReductionAction : std::uint16_t {
  RA_None,
%(enum)s
  kReductionActions
};

%(decls)s

struct GrammarRule {
  std::uint16_t lhs;          // nonterminal number
  std::uint8_t length;        // symbols on the right-hand side
  std::uint16_t action;       // ReductionAction
  std::int16_t argument;
  const char* text;           // the production, for traces
};

struct ShiftEntry {
  std::uint16_t state;
  std::uint8_t token;
  std::uint16_t target;
};

struct GotoEntry {
  std::uint16_t state;
  std::uint16_t nonterminal;
  std::uint16_t target;
};

struct ReduceEntry {
  std::uint16_t state;
  std::uint8_t token;
  std::uint16_t rule;
};

constexpr std::uint16_t kNoRule = 0xFFFF;
constexpr int kGrammarStates = %(states)d;
constexpr int kGrammarTokens = %(tokens)d;
constexpr int kGrammarNonterminals = %(nonterminals)d;
constexpr int kGrammarRules = %(rules)d;
constexpr std::uint16_t kFinalState = %(final)d;

extern const GrammarRule kGrammarRules_[kGrammarRules];
extern const ShiftEntry kShiftEntries[];
extern const int kShiftEntryCount;
extern const GotoEntry kGotoEntries[];
extern const int kGotoEntryCount;
extern const ReduceEntry kReduceEntries[];
extern const int kReduceEntryCount;
extern const std::uint16_t kDefaultReductions[kGrammarStates];
// The fixed text of each token code, or null for a token family.
extern const char* const kTokenTexts[kGrammarTokens];
extern const char* const kReductionActionNames[kReductionActions];
using ReductionRoutine = void (*)(Pass2&, int);
extern const ReductionRoutine kReductionRoutines[kReductionActions];

}  // namespace yorva
"""


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def write_outputs(g, states, final, out_dir):
    names, arity = action_list(g)
    index = {name: i + 1 for i, name in enumerate(names)}
    decls = []
    for name in names:
        decls.append("void %s(Pass2& p%s);" % (name, ", int argument" if arity[name] else ""))
    tokens = max(g.token_text) + 1
    header = HEADER % {
        "enum": "\n".join("  RA_%s," % n for n in names),
        "decls": "\n".join(decls),
        "states": len(states),
        "tokens": tokens,
        "nonterminals": len(g.nonterminals),
        "rules": len(g.rules) + 1,
        "final": final,
    }
    body = ['// Generated by make_reader_tables.py from ReaderGrammar.txt: do not edit.',
            '#include "ReaderGrammar.h"', '', 'namespace yorva {', '']
    body.append("const GrammarRule kGrammarRules_[kGrammarRules] = {")
    body.append('    {0, 0, RA_None, 0, "$accept"},')
    for lhs, symbols, action, argument in g.rules:
        text = "%s -> %s" % (lhs, " ".join(symbols))
        act = "RA_" + action if action else "RA_None"
        arg = argument if argument else "0"
        body.append("    {%d, %d, %s, %s, %s}," % (g.nonterminals.index(lhs), len(symbols), act, arg, c_string(text)))
    body.append("};")
    shifts = [(n, t, s) for n, sh, _, _, _ in states for t, s in sorted(sh.items())]
    gotos = [(n, a, s) for n, _, go, _, _ in states for a, s in sorted(go.items())]
    reduces = [(n, t, r) for n, _, _, re_, _ in states for t, r in sorted(re_.items())]
    for name, kind, rows in (("kShiftEntries", "ShiftEntry", shifts), ("kGotoEntries", "GotoEntry", gotos),
                             ("kReduceEntries", "ReduceEntry", reduces)):
        body.append("const %s %s[] = {" % (kind, name))
        for i in range(0, len(rows), 6):
            body.append("    " + " ".join("{%d, %d, %d}," % r for r in rows[i:i + 6]))
        if not rows:
            body.append("    {0, 0, 0},")
        body.append("};")
        body.append("const int %sCount = %d;" % (name.replace("Entries", "Entry"), len(rows)))
    body.append("const std::uint16_t kDefaultReductions[kGrammarStates] = {")
    defaults = ["kNoRule" if d is None else str(d) for _, _, _, _, d in states]
    for i in range(0, len(defaults), 12):
        body.append("    " + ", ".join(defaults[i:i + 12]) + ",")
    body.append("};")
    body.append("const char* const kTokenTexts[kGrammarTokens] = {")
    for code in range(tokens):
        text = g.token_text.get(code)
        body.append("    %s," % (c_string(text) if text is not None else "nullptr"))
    body.append("};")
    body.append("const char* const kReductionActionNames[kReductionActions] = {")
    body.append('    "",')
    for name in names:
        body.append("    %s," % c_string(name))
    body.append("};")
    body.append("const ReductionRoutine kReductionRoutines[kReductionActions] = {")
    body.append("    nullptr,")
    for name in names:
        if arity[name]:
            body.append("    [](Pass2& p, int argument) { %s(p, argument); }," % name)
        else:
            body.append("    [](Pass2& p, int) { %s(p); }," % name)
    body.append("};")
    body.append("")
    body.append("}  // namespace yorva")
    write_text(os.path.join(out_dir, "ReaderGrammar.h"), header)
    write_text(os.path.join(out_dir, "ReaderGrammar.cpp"), "\n".join(body) + "\n")


def write_text(path, text):
    open(path, "w").write(text)


def main():
    if len(sys.argv) != 4:
        fail("usage: make_reader_tables.py BISON GRAMMAR OUT_DIR")
    bison, grammar_path, out_dir = sys.argv[1:]
    g = read_grammar(grammar_path)
    y = os.path.join(out_dir, "ReaderGrammar.y")
    xml = os.path.join(out_dir, "ReaderGrammar.xml")
    write_bison_input(g, y)
    run = subprocess.run([bison, "-Wall", "-Wno-conflicts-sr", "-Werror", "--xml=" + xml,
                          "-o", os.path.join(out_dir, "ReaderGrammar.bison.c"), y],
                         capture_output=True, text=True)
    if run.returncode != 0:
        fail("bison refused the grammar:\n" + run.stderr)
    states, final = read_automaton(g, xml)
    write_outputs(g, states, final, out_dir)


if __name__ == "__main__":
    main()

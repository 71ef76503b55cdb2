#!/usr/bin/env python3
"""Builds the instruction matcher's tables from its grammar text.

The matcher is an LR(0) automaton in which a state that can shift the token shifts. A
state that can also reduce must be marked in the grammar (a shift-first rule, or the item
of a fallback rule); any other conflict, and a reduce/reduce conflict anywhere, fails the
build. The output is a header and a source with the rules, one row per state (its
reduction and how it reduces) and the shift and goto tables as plain arrays.

usage: make_matcher_tables.py GRAMMAR OUT_DIR
"""
import os
import re
import sys

END_TOKENS = (0, 11, 12, 21)  # end, label, branch, return: nothing follows them


def fail(message):
    sys.stderr.write("make_matcher_tables: " + message + "\n")
    sys.exit(1)


class Rule:
    def __init__(self, number, lhs, rhs, action, mark, item):
        self.number, self.lhs, self.rhs = number, lhs, rhs
        self.action, self.mark, self.item = action, mark, item


def parse_item(text, where):
    m = re.fullmatch(r"([A-Z][A-Za-z0-9]*) -> (.*)", text.strip())
    if not m or m.group(2).split().count(".") != 1:
        fail("%s: bad fallback item" % where)
    symbols = m.group(2).split()
    return m.group(1), tuple(s for s in symbols if s != "."), symbols.index(".")


def read_grammar(path):
    tokens, rules = {}, []
    for number, raw in enumerate(open(path, encoding="utf-8"), 1):
        line, where = raw.strip(), "%s:%d" % (path, number)
        if not line or line.startswith("#"):
            continue
        m = re.fullmatch(r"token (\d+) ([a-z][a-z0-9-]*)", line)
        if m:
            tokens[m.group(2)] = int(m.group(1))
            continue
        m = re.fullmatch(r"(\d+) ([A-Z][A-Za-z0-9]*) -> ([^=]*?)(?: => ([a-z_0-9]+)(?: (.*))?)?", line)
        if not m:
            fail("%s: bad line" % where)
        mark, item = m.group(5), None
        if mark and mark.startswith("fallback "):
            item, mark = parse_item(mark[len("fallback "):], where), "fallback"
        elif mark not in (None, "shift-first"):
            fail("%s: unknown mark %s" % (where, mark))
        rules.append(Rule(int(m.group(1)), m.group(2), tuple(m.group(3).split()), m.group(4), mark, item))
    nonterminals = []
    for r in rules:
        if r.lhs not in nonterminals:
            nonterminals.append(r.lhs)
    for r in rules:
        for s in r.rhs + ((r.item[0],) + r.item[1] if r.item else ()):
            if s not in tokens and s not in nonterminals:
                fail("rule %d: unknown symbol %s" % (r.number, s))
    if len({r.number for r in rules}) != len(rules):
        fail("two rules share a number")
    return tokens, nonterminals, rules


def build_automaton(tokens, nonterminals, rules):
    productions = [r for r in rules if r.mark != "fallback"]
    by_lhs = {}
    for r in productions:
        by_lhs.setdefault(r.lhs, []).append(r)

    def closure(items):
        result, work = set(items), list(items)
        while work:
            rule, dot = work.pop()
            if dot < len(rule.rhs) and rule.rhs[dot] in by_lhs:
                for r in by_lhs[rule.rhs[dot]]:
                    if (r, 0) not in result:
                        result.add((r, 0))
                        work.append((r, 0))
        return frozenset(result)

    start = closure([(productions[0], 0)])
    states, index, transitions = [start], {start: 0}, []
    i = 0
    while i < len(states):
        moves = {}
        for rule, dot in states[i]:
            if dot < len(rule.rhs):
                moves.setdefault(rule.rhs[dot], []).append((rule, dot + 1))
        row = {}
        for symbol in sorted(moves, key=lambda s: (s not in tokens, tokens.get(s, 0), s)):
            target = closure(moves[symbol])
            if target not in index:
                index[target] = len(states)
                states.append(target)
            row[symbol] = index[target]
        transitions.append(row)
        i += 1
    return productions, states, transitions


def classify(tokens, rules, productions, states, transitions):
    """Per state: (mode, rule number). Modes: 0 shifts only, 1 reduces on any token, 2 shifts
    when it can and reduces otherwise, 3 as 2 but reduces only on the end tokens, 4 accepts."""
    fallbacks = [r for r in rules if r.mark == "fallback"]
    used = set()
    rows = []
    for n, items in enumerate(states):
        complete = [rule for rule, dot in items if dot == len(rule.rhs)]
        shifts = any(s in tokens for s in transitions[n])
        if complete == [productions[0]]:
            rows.append((4, productions[0].number))
            continue
        if not complete:
            rows.append((0, 0))
            continue
        if len(complete) > 1:
            fail("state %d: reduce/reduce conflict between rules %s" % (n, [r.number for r in complete]))
        rule = complete[0]
        if not shifts:
            rows.append((1, rule.number))
            continue
        if rule.mark == "shift-first":
            rows.append((2, rule.number))
            continue
        match = [f for f in fallbacks if f.lhs == rule.lhs and f.rhs == rule.rhs and
                 any(r.lhs == f.item[0] and r.rhs == f.item[1] and d == f.item[2] for r, d in items)]
        if len(match) != 1:
            fail("state %d: rule %d reduces where the state also shifts, unmarked" % (n, rule.number))
        used.add(match[0].number)
        rows.append((3, match[0].number))
    for f in fallbacks:
        if f.number not in used:
            fail("fallback rule %d matches no state" % f.number)
    return rows


def write_outputs(tokens, nonterminals, rules, states, transitions, rows, out_dir):
    actions = sorted({r.action for r in rules if r.action})
    top_rule = max(r.number for r in rules)
    by_number = {r.number: r for r in rules}
    token_count = max(tokens.values()) + 1
    h = ["// Generated by make_matcher_tables.py from MatcherGrammar.txt: do not edit.",
         "#pragma once", "", "#include <cstdint>", "", "namespace yorva {", "",
         "enum MatcherAction : std::uint8_t {", "  MA_None,"]
    h += ["  MA_%s," % a for a in actions]
    h += ["};", "",
          "enum MatcherMode : std::uint8_t { MM_Shift, MM_Reduce, MM_ShiftFirst, MM_Fallback, MM_Accept };", "",
          "struct MatcherRule {",
          "  std::uint8_t lhs;     // nonterminal, counted from kMatcherTokens",
          "  std::uint8_t length;  // symbols on the right side",
          "  std::uint8_t action;  // MatcherAction",
          "};", "",
          "struct MatcherStateRow {",
          "  std::uint8_t mode;    // MatcherMode",
          "  std::uint8_t rule;    // the rule it reduces by, 0 none",
          "};", "",
          "constexpr int kMatcherTokens = %d;" % token_count,
          "constexpr int kMatcherNonterminals = %d;" % len(nonterminals),
          "constexpr int kMatcherStates = %d;" % len(states),
          "constexpr int kMatcherRules = %d;  // numbered 1 .. kMatcherRules - 1" % (top_rule + 1),
          "",
          "extern const MatcherRule kMatcherRules_[kMatcherRules];",
          "extern const MatcherStateRow kMatcherStateRows[kMatcherStates];",
          "// The target of a shift, or 0: state 0 is entered only at the start.",
          "extern const std::uint8_t kMatcherShifts[kMatcherStates][kMatcherTokens];",
          "extern const std::uint8_t kMatcherGotos[kMatcherStates][kMatcherNonterminals];",
          "extern const char* const kMatcherRuleTexts[kMatcherRules];",
          "", "}  // namespace yorva", ""]
    c = ["// Generated by make_matcher_tables.py from MatcherGrammar.txt: do not edit.",
         '#include "MatcherGrammar.h"', "", "namespace yorva {", "",
         "const MatcherRule kMatcherRules_[kMatcherRules] = {"]
    for n in range(top_rule + 1):
        r = by_number.get(n)
        if r is None:
            c.append("    {0, 0, MA_None},")
        else:
            c.append("    {%d, %d, MA_%s}," % (nonterminals.index(r.lhs), len(r.rhs), r.action or "None"))
    c.append("};")
    c.append("const MatcherStateRow kMatcherStateRows[kMatcherStates] = {")
    modes = ["MM_Shift", "MM_Reduce", "MM_ShiftFirst", "MM_Fallback", "MM_Accept"]
    for mode, rule in rows:
        c.append("    {%s, %d}," % (modes[mode], rule))
    c.append("};")
    c.append("const std::uint8_t kMatcherShifts[kMatcherStates][kMatcherTokens] = {")
    for row in transitions:
        c.append("    {" + ", ".join(str(row.get(t, 0)) for t in sorted(tokens, key=tokens.get)) + "},")
    c.append("};")
    c.append("const std::uint8_t kMatcherGotos[kMatcherStates][kMatcherNonterminals] = {")
    for row in transitions:
        c.append("    {" + ", ".join(str(row.get(s, 0)) for s in nonterminals) + "},")
    c.append("};")
    c.append("const char* const kMatcherRuleTexts[kMatcherRules] = {")
    for n in range(top_rule + 1):
        r = by_number.get(n)
        c.append('    "%s",' % ("%s -> %s" % (r.lhs, " ".join(r.rhs)) if r else ""))
    c += ["};", "", "}  // namespace yorva", ""]
    if len(states) > 255:
        fail("more states than the tables' bytes hold")
    open(os.path.join(out_dir, "MatcherGrammar.h"), "w").write("\n".join(h))
    open(os.path.join(out_dir, "MatcherGrammar.cpp"), "w").write("\n".join(c))


def main():
    if len(sys.argv) != 3:
        fail("usage: make_matcher_tables.py GRAMMAR OUT_DIR")
    tokens, nonterminals, rules = read_grammar(sys.argv[1])
    if sorted(tokens.values()) != list(range(len(tokens))):
        fail("token codes must run from 0 without gaps")
    productions, states, transitions = build_automaton(tokens, nonterminals, rules)
    rows = classify(tokens, rules, productions, states, transitions)
    write_outputs(tokens, nonterminals, rules, states, transitions, rows, sys.argv[2])


if __name__ == "__main__":
    main()

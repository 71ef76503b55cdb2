#!/usr/bin/env python3
"""The parse tables of the C grammar, the table of its rule actions, and the checks both
must pass.

Runs the generator (bison) on the grammar file for its tables and its report, reads the
action that each rule names as ACT(name), and writes the table of actions by rule number.
The build fails when:
  - the grammar without its error productions has a conflict that no precedence resolves:
    that grammar must decide every valid input alone;
  - the rules read here and the generator's rules differ (the table would be misnumbered);
  - a state could reduce by more than one rule (the driver reduces without looking at the
    token, so such a state would be ambiguous), or two rules conflict on one token;
  - a conflict resolved by precedence involves a rule other than a binary operator or a
    rule that states its precedence with %prec.
What the error productions add are shift/reduce conflicts only: their phrases are
prefixes of valid ones, so each such token can be shifted, and the driver shifts whenever
it can.

usage: CGrammarActions.py bison grammar.y tables.cpp actions.inc
"""
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

ERROR_ACTIONS = {
    "error_production_action",
    "prefix_error_production_action",
    "unclosed_call_error_action",
    "argument_list_error_action",
    "statement_error_production_action",
    "statement_head_error_action",
    "conditional_error_action",
}
BINARY_RULES = "binary_expression"
# The nonterminals whose phrase leaves one operand on the semantic stack; a rule's action
# takes the operands of its right side and, when its left side is one of these, leaves one.
OPERAND_SYMBOLS = {
    "expression", "assignment_expression", "constant_expression", "conditional_expression",
    "binary_expression", "cast_expression", "unary_expression", "postfix_expression",
    "primary_expression", "call_head", "argument_list", "type_name",
}
# The heads of "?:" hold the condition, and the condition and the true value; the head of
# "," and those of "&&" and "||" their left operand.
OPERAND_COUNTS = {
    "comma_head": 1, "conditional_question": 1, "conditional_colon": 2, "logical_and_head": 1, "logical_or_head": 1,
}


class Rule:
    def __init__(self, lhs, rhs, action, prec):
        self.lhs, self.rhs, self.action, self.prec = lhs, rhs, action, prec

    def text(self):
        return "%s: %s" % (self.lhs, " ".join(self.rhs))


def fail(message):
    sys.stderr.write("CGrammarActions.py: error: %s\n" % message)
    sys.exit(1)


def rules_section(text):
    parts = text.split("\n%%")
    if len(parts) < 3:
        fail("the grammar has no rules section between two %% lines")
    return parts[1]


def tokens(section):
    """Identifiers, punctuation, directives and action blocks, comments dropped."""
    i, n = 0, len(section)
    while i < n:
        c = section[i]
        if c.isspace():
            i += 1
        elif section.startswith("/*", i):
            end = section.find("*/", i + 2)
            if end < 0:
                fail("unclosed comment in the rules")
            i = end + 2
        elif section.startswith("//", i):
            end = section.find("\n", i)
            i = n if end < 0 else end
        elif c == "{":
            depth, j = 0, i
            while j < n:
                if section[j] == "{":
                    depth += 1
                elif section[j] == "}":
                    depth -= 1
                    if depth == 0:
                        break
                j += 1
            yield ("action", section[i + 1:j])
            i = j + 1
        elif c in ":|;":
            yield (c, c)
            i += 1
        elif c == "%":
            m = re.match(r"%[a-z-]+", section[i:])
            yield ("directive", m.group(0))
            i += len(m.group(0))
        else:
            m = re.match(r"[A-Za-z_][A-Za-z0-9_.]*|'[^']*'|[0-9]+", section[i:])
            if not m:
                fail("unexpected character %r in the rules" % c)
            yield ("symbol", m.group(0))
            i += len(m.group(0))


def read_rules(text):
    rules = []
    stream = list(tokens(rules_section(text)))
    i = 0
    while i < len(stream):
        kind, lhs = stream[i]
        if kind != "symbol" or i + 1 >= len(stream) or stream[i + 1][0] != ":":
            fail("a rule must begin with its left side and ':' (near %r)" % lhs)
        i += 2
        rhs, action, prec = [], None, None
        while True:
            kind, value = stream[i]
            i += 1
            if kind == "symbol":
                rhs.append(value)
            elif kind == "action":
                m = re.fullmatch(r"\s*ACT\((\w+)\)\s*", value)
                if not m:
                    fail("the action of %s: %s must be ACT(name)" % (lhs, " ".join(rhs)))
                action = m.group(1)
            elif kind == "directive" and value == "%prec":
                prec = stream[i][1]
                i += 1
            elif kind in "|;":
                rules.append(Rule(lhs, rhs, action, prec))
                rhs, action, prec = [], None, None
                if kind == ";":
                    break
            else:
                fail("unexpected %s in the rules of %s" % (value, lhs))
    return rules


def check_numbering(rules, report):
    reported = report.find("grammar").find("rules")
    numbered = [r for r in reported if r.get("usefulness") == "useful"]
    if len(numbered) != len(rules) + 1:
        fail("the generator has %d rules, the grammar file %d" % (len(numbered) - 1, len(rules)))
    for rule, element in zip(rules, numbered[1:]):
        rhs = [s.text for s in element.find("rhs").findall("symbol")]
        if element.find("lhs").text != rule.lhs or rhs != rule.rhs:
            fail("rule %s is numbered differently by the generator" % rule.text())


def check_states(rules, report):
    by_number = {i + 1: rule for i, rule in enumerate(rules)}
    for state in report.find("automaton"):
        number = state.get("number")
        actions = state.find("actions")
        shifts = {t.get("symbol") for t in actions.find("transitions") if t.get("type") == "shift"}
        reductions = [r for r in actions.find("reductions") if r.get("rule").isdigit()]
        enabled = {int(r.get("rule")) for r in reductions if r.get("enabled") == "true"}
        if len(enabled) > 1:
            texts = ", ".join(by_number[r].text() for r in sorted(enabled))
            fail("state %s could reduce by more than one rule: %s" % (number, texts))
        for r in reductions:
            if r.get("enabled") != "true" and r.get("symbol") not in shifts:
                rule = by_number[int(r.get("rule"))]
                fail("state %s: reduce/reduce conflict on %s (%s)" % (number, r.get("symbol"), rule.text()))
        solved = state.find("solved-conflicts")
        for resolution in solved if solved is not None else []:
            rule = by_number[int(resolution.get("rule"))]
            if rule.prec is None and rule.lhs != BINARY_RULES:
                fail("state %s: the conflict of %s on %s was resolved by precedence"
                     % (number, rule.text(), resolution.get("symbol")))


def symbol_number(report, name):
    for element in report.find("grammar").find("nonterminals"):
        if element.get("name") == name:
            return int(element.get("symbol-number"))
    fail("the grammar has no nonterminal %s" % name)


def write_table(rules, report, path):
    lines = [
        "// Generated from CGrammar.y by CGrammarActions.py: the action of every rule, by the",
        "// rule numbers of the generated tables (1 is the start rule, then the grammar's rules",
        "// in the order they are written), with the operands each takes and leaves.",
        "constexpr int kDeclaratorSymbol = %d;" % symbol_number(report, "declarator"),
    ]
    for name in sorted({r.action for r in rules if r.action}):
        lines.append("void %s(Pass1& p);" % name)
    lines += [
        "const GrammarRule kGrammarRules[] = {",
        "    {nullptr, \"\", false, 0, false},",
        "    {nullptr, \"$accept: translation_unit $end\", false, 0, false},",
    ]
    for rule in rules:
        action = "&" + rule.action if rule.action else "nullptr"
        error = "true" if rule.action in ERROR_ACTIONS else "false"
        operands = sum(1 if s in OPERAND_SYMBOLS else OPERAND_COUNTS.get(s, 0) for s in rule.rhs)
        yields = "true" if rule.lhs in OPERAND_SYMBOLS else "false"
        lines.append("    {%s, \"%s\", %s, %d, %s}," % (action, rule.text(), error, operands, yields))
    lines.append("};")
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")


def without_error_productions(text, rules):
    """The grammar file with the error productions left out and no epilogue."""
    kept = [r for r in rules if r.action not in ERROR_ACTIONS]
    body = []
    for lhs in dict.fromkeys(r.lhs for r in kept):
        alternatives = []
        for r in (r for r in kept if r.lhs == lhs):
            alternatives.append(" ".join(r.rhs) + (" %%prec %s" % r.prec if r.prec else ""))
        body.append("%s\n  : %s\n  ;" % (lhs, "\n  | ".join(alternatives)))
    prologue = text.split("\n%%")[0]
    return prologue + "\n%%\n" + "\n".join(body) + "\n%%\n"


def run_generator(bison, arguments):
    result = subprocess.run([bison] + arguments, capture_output=True, text=True)
    if result.returncode != 0:
        sys.stderr.write(result.stderr)
        fail("the generator failed")


def main():
    if len(sys.argv) != 5:
        fail("usage: CGrammarActions.py bison grammar.y tables.cpp actions.inc")
    bison, grammar, tables, actions = sys.argv[1:]
    with open(grammar) as f:
        text = f.read()
    rules = read_rules(text)
    with tempfile.TemporaryDirectory() as work:
        valid = os.path.join(work, "valid.y")
        with open(valid, "w") as f:
            f.write(without_error_productions(text, rules))
        run_generator(bison, ["-Wall", "-Werror", "-Wno-precedence", "-Wno-other", "-o", os.path.join(work, "valid.c"), valid])
        report = os.path.join(work, "report.xml")
        run_generator(bison, ["-Wall", "-Werror", "-Wno-conflicts-sr", "-Wno-counterexamples", "-Wno-other",
                              "--xml=" + report, "-o", tables, grammar])
        root = ET.parse(report).getroot()
    check_numbering(rules, root)
    check_states(rules, root)
    write_table(rules, root, actions)


if __name__ == "__main__":
    main()

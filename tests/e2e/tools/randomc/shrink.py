"""Shrinks a failing generated program on its tree: statements deleted, compound statements
replaced by their bodies, expressions replaced by an operand or a constant, calls to a
function dropped with it, while the program stays defined (`evaluate.make_defined` runs
on every candidate) and the test still fails. Each candidate is tried on a copy; the
first that still fails is kept, until no candidate does."""
import copy

from cmodel import (AddressOf, Array, Assign, Call, CallStmt, Const, For, If, INT, Pointer, Scalar,
                    Struct, Switch, While)
import emit
import evaluate


def statement_slots(statements):
    """(list, index) of every statement, each before the statements inside it."""
    for i, s in enumerate(statements):
        yield statements, i
        for b in evaluate.inner_blocks(s):
            yield from statement_slots(b)


def all_slots(program):
    for f in program.functions:
        yield from statement_slots(f.body)


def body_of(s):
    out = []
    for b in evaluate.inner_blocks(s):
        out += b
    return out


def expression_slots(program):
    """(node, attribute, index) of every expression below a statement or another expression."""
    roots = []
    for f in program.functions:
        roots += [(d, "init", None) for d in f.locals if isinstance(d, Scalar) and d.init is not None]
        for s in evaluate.all_statements(f.body):
            for name in ("value", "test", "call"):
                if getattr(s, name, None) is not None and not isinstance(getattr(s, name), (Scalar, Array, Pointer, Struct)):
                    roots.append((s, name, None))
    out = []
    while roots:
        node, name, i = roots.pop(0)
        out.append((node, name, i))
        e = get(node, name, i)
        for child in ("operand", "left", "right", "test", "yes", "no", "index"):
            if getattr(e, child, None) is not None:
                roots.append((e, child, None))
        if isinstance(e, Call):
            roots += [(e, "args", k) for k in range(len(e.args))]
    return out


def get(node, name, i):
    v = getattr(node, name)
    return v[i] if i is not None else v


def put(node, name, i, value):
    if i is None:
        setattr(node, name, value)
    else:
        getattr(node, name)[i] = value


def replacements(e):
    """Simpler expressions in place of e: its operands, then 0 and 1."""
    out = []
    if isinstance(e, (AddressOf,)):
        return out
    for child in ("operand", "left", "right", "yes", "no"):
        c = getattr(e, child, None)
        if c is not None and not isinstance(c, AddressOf):
            out.append(c)
    if not (isinstance(e, Const) and e.value in (0, 1)):
        out += [Const(0, INT), Const(1, INT)]
    return out


def calls_of(program, f):
    return [s for g in program.functions for s in evaluate.all_statements(g.body)
            if isinstance(s, CallStmt) and s.call.func is f]


class Shrinker:
    def __init__(self, program, fails):
        self.program, self.fails = program, fails

    def attempt(self, change):
        """Applies change(copy) to a copy; keeps the copy when it is defined and still fails."""
        candidate = copy.deepcopy(self.program)
        if change(candidate) is False:
            return False
        try:
            results = evaluate.make_defined(candidate)
        except (evaluate.Rejected, RecursionError):
            return False
        if not self.fails(candidate, results):
            return False
        self.program = candidate
        return True

    def drop_functions(self):
        changed = False
        k = 0
        while k < len(self.program.functions) - 1:
            def change(p, k=k):
                f = p.functions[k]
                if any(isinstance(e, Call) and e.func is f for e in evaluate.expressions(p)):
                    return False
                for g in p.functions:
                    remove_calls(g.body, f)
                del p.functions[k]
            if self.attempt(change):
                changed = True
            else:
                k += 1
        return changed

    def drop_statements(self):
        changed = False
        k = 0
        while k < len(list(all_slots(self.program))):
            def delete(p, k=k):
                statements, i = list(all_slots(p))[k]
                del statements[i]

            def flatten(p, k=k):
                statements, i = list(all_slots(p))[k]
                inner = body_of(statements[i])
                if not inner and not evaluate.inner_blocks(statements[i]):
                    return False
                statements[i:i + 1] = inner
            if self.attempt(delete) or self.attempt(flatten):
                changed = True
            else:
                k += 1
        return changed

    def simplify_expressions(self):
        changed = False
        k = 0
        while k < len(expression_slots(self.program)):
            done = False
            count = len(replacements(get(*expression_slots(self.program)[k])))
            for j in range(count):
                def change(p, k=k, j=j):
                    node, name, i = expression_slots(p)[k]
                    put(node, name, i, replacements(get(node, name, i))[j])
                if self.attempt(change):
                    changed = done = True
                    break
            if not done:
                k += 1
        return changed

    def drop_declarations(self):
        changed = False
        k = 0
        while k < len(unused_declarations(self.program)):
            if self.attempt(lambda p, k=k: drop_declaration(p, k)):
                changed = True
            else:
                k += 1
        return changed

    def run(self):
        while (self.drop_functions() | self.drop_statements() | self.simplify_expressions() |
               self.drop_declarations()):
            pass
        return self.program


def remove_calls(statements, f):
    statements[:] = [s for s in statements if not (isinstance(s, CallStmt) and s.call.func is f)]
    for s in statements:
        for b in evaluate.inner_blocks(s):
            remove_calls(b, f)


def name_counts(program):
    import re
    counts = {}
    for w in re.findall(r"[A-Za-z_][A-Za-z0-9_]*", emit.program_text(program, "")):
        counts[w] = counts.get(w, 0) + 1
    return counts


def unused_declarations(program):
    """(owner list, declaration) of every object that nothing but its declaration names."""
    counts = name_counts(program)
    out = [(program.globals, d) for d in program.globals if d not in program.results]
    for f in program.functions:
        out += [(f.locals, d) for d in f.locals]
        out += [(f.params, d) for d in f.params]
    return [(owner, d) for owner, d in out if counts.get(d.name, 0) == 1]


def drop_declaration(program, k):
    owner, d = unused_declarations(program)[k]
    for f in program.functions:
        if owner is f.params:
            i = f.params.index(d)
            for e in evaluate.expressions(program):
                if isinstance(e, Call) and e.func is f:
                    del e.args[i]
    owner.remove(d)


def shrink(program, fails):
    """The text of the smallest program found that still fails."""
    p = Shrinker(program, fails).run()
    return emit.program_text(p, "shrunk")

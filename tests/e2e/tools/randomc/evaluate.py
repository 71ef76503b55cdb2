"""Runs a generated program with the target's semantics and gives the final values of its
result globals, or the first node whose plain form would be undefined (`Fault`).

`make_defined` runs the program again and again, each time giving the faulting node its
safe form, until a run ends without a fault: what the program computes is then exactly
defined by C on the target. Constant subtrees are checked the same way even where the
run does not reach them, since the compiler folds them; and a division, shift or index
that the run never computes takes its safe form too, since the compiler may still find
it constant by what it knows of the variables it reads (and warn, or place an address
outside the chip).
"""
from cmodel import (Array, Assign, AddressOf, Binary, Break, Call, CallStmt, Cast, Cond, Const,
                    Continue, CopyStruct, Deref, Field, For, If, Index, INT, PIndex, Pointer,
                    PointTo, Return, Scalar, Step, Struct, Switch, UINT, Unary, Var, While, arith,
                    promote, wrap)

STEP_LIMIT = 200000


class Fault(Exception):
    def __init__(self, node, kind):
        super().__init__(kind)
        self.node, self.kind = node, kind


class Rejected(Exception):
    """A program that cannot be made defined by the safe forms alone."""


class TooLong(Rejected):
    pass


class NoValue(Rejected):
    """The value of a call that ended without a return."""


class Storage:
    """One object's values: a scalar's `value`, an array's `values`, a structure's `fields`."""

    def __init__(self, decl):
        self.decl = decl
        if isinstance(decl, Array):
            self.values = [0] * decl.length
        elif isinstance(decl, Struct):
            self.fields = {m.name: 0 for m in decl.stype.members}
        else:
            self.value = 0


class Ref:
    """A pointer's value: an object and, for an array, an element index."""

    def __init__(self, storage, index=None):
        self.storage, self.index = storage, index


class Place:
    """An lvalue found: how to read and store it, with the type a store converts to."""

    def __init__(self, storage, key, type, bits=None):
        self.storage, self.key, self.type, self.bits = storage, key, type, bits

    def read(self):
        s = self.storage
        if self.key is None:
            return s.value
        if isinstance(self.key, str):
            return s.fields[self.key]
        return s.values[self.key]

    def store(self, value):
        if self.bits is not None:
            value &= (1 << self.bits) - 1
        elif self.type is not None:
            value = wrap(value, self.type)
        s = self.storage
        if self.key is None:
            s.value = value
        elif isinstance(self.key, str):
            s.fields[self.key] = value
        else:
            s.values[self.key] = value
        return value


class BreakOut(Exception):
    pass


class ContinueOn(Exception):
    pass


class ReturnFrom(Exception):
    def __init__(self, value):
        super().__init__()
        self.value = value


def type_of(e):
    """The C type of an integer expression (a bit field's read is always under a cast)."""
    if isinstance(e, Const):
        return e.type
    if isinstance(e, Var):
        return e.decl.type
    if isinstance(e, Index):
        return e.array.elem
    if isinstance(e, (PIndex, Deref)):
        return e.pointer.target
    if isinstance(e, Field):
        return e.member.type
    if isinstance(e, Unary):
        return INT if e.op == "!" else promote(type_of(e.operand))
    if isinstance(e, Binary):
        if e.op in ("<<", ">>"):
            return promote(type_of(e.left))
        if e.op in ("<", "<=", ">", ">=", "==", "!=", "&&", "||"):
            return INT
        return arith(type_of(e.left), type_of(e.right))
    if isinstance(e, Cond):
        return arith(type_of(e.yes), type_of(e.no))
    if isinstance(e, Cast):
        return e.type
    if isinstance(e, Call):
        return e.func.result
    raise TypeError(e)


class Machine:
    def __init__(self, program):
        self.program = program
        self.globals = {}
        self.steps = 0
        self.frames = [{}]
        self.running = []
        # The divisions, shifts and indexes computed (by id), whatever their values.
        self.computed = set()

    def storage(self, decl):
        frame = self.frames[-1]
        if decl in frame:
            return frame[decl]
        return self.globals[decl]

    def tick(self):
        self.steps += 1
        if self.steps > STEP_LIMIT:
            raise TooLong()

    # Objects and their initial values.

    def create(self, decl, table):
        s = Storage(decl)
        table[decl] = s
        if isinstance(decl, Array) and decl.init:
            s.values[:len(decl.init)] = [wrap(v, decl.elem) for v in decl.init]
        elif isinstance(decl, Struct) and decl.init:
            for m, v in zip(decl.stype.members, decl.init):
                Place(s, m.name, m.type, m.bits).store(v)
        elif isinstance(decl, Pointer) and decl.init is not None:
            s.value = self.pointer_value(decl.init)
        elif isinstance(decl, Scalar) and decl.init is not None:
            s.value = wrap(self.value(decl.init), decl.type)
        return s

    def run(self):
        for d in self.program.globals:
            self.create(d, self.globals)
        for f in self.program.functions:
            for d in f.locals:
                if d.static:
                    self.create(d, self.globals)
        self.call(self.program.main, [])
        return {d: self.globals[d] for d in self.program.results}

    # Lvalues.

    def place(self, e):
        if isinstance(e, Var):
            return Place(self.storage(e.decl), None, e.decl.type)
        if isinstance(e, Index):
            i = self.index(e, e.array.length)
            return Place(self.storage(e.array), i, e.array.elem)
        if isinstance(e, PIndex):
            ref = self.storage(e.pointer).value
            i = self.index(e, e.pointer.length) + ref.index
            if not 0 <= i < ref.storage.decl.length:
                raise Fault(e, "index")
            return Place(ref.storage, i, e.pointer.target)
        if isinstance(e, Deref):
            ref = self.storage(e.pointer).value
            return Place(ref.storage, ref.index, e.pointer.target)
        if isinstance(e, Field):
            if isinstance(e.base, Pointer):
                s = self.storage(e.base).value.storage
            else:
                s = self.storage(e.base)
            return Place(s, e.member.name, e.member.type, e.member.bits)
        raise TypeError(e)

    def index(self, e, length):
        self.computed.add(id(e))
        i = self.value(e.index)
        if e.fixed:
            return wrap(i, UINT) % length
        if not 0 <= i < length:
            raise Fault(e, "index")
        return i

    def pointer_value(self, e):
        if isinstance(e, AddressOf):
            t = e.target
            if isinstance(t, Var):
                return Ref(self.storage(t.decl))
            if isinstance(t, Index):
                return Ref(self.storage(t.array), self.index(t, t.array.length))
            if isinstance(t, Array):
                return Ref(self.storage(t), 0)
            return Ref(self.storage(t))
        if isinstance(e, Var):
            return self.storage(e.decl).value
        raise TypeError(e)

    # Values.

    def value(self, e):
        self.tick()
        if isinstance(e, Const):
            return wrap(e.value, e.type)
        if isinstance(e, (Var, Index, PIndex, Deref, Field)):
            return self.place(e).read()
        if isinstance(e, Cast):
            return wrap(self.value(e.operand), e.type)
        if isinstance(e, Unary):
            return self.unary(e)
        if isinstance(e, Binary):
            return self.binary(e)
        if isinstance(e, Cond):
            t = type_of(e)
            return wrap(self.value(e.yes if self.value(e.test) else e.no), t)
        if isinstance(e, Call):
            v = self.call(e.func, [self.argument(p, a) for p, a in zip(e.func.params, e.args)])
            if v is None:
                raise NoValue()
            return v
        raise TypeError(e)

    def argument(self, param, arg):
        if isinstance(param, Pointer):
            return self.pointer_value(arg)
        return wrap(self.value(arg), param.type)

    def unary(self, e):
        v = self.value(e.operand)
        if e.op == "!":
            return int(v == 0)
        t = type_of(e)
        if e.op == "~":
            return wrap(~v, t)
        if t.signed and -v > t.max and not e.wrap:
            raise Fault(e, "overflow")
        return wrap(-v, t)

    def binary(self, e):
        op = e.op
        if op == "&&":
            return int(bool(self.value(e.left)) and bool(self.value(e.right)))
        if op == "||":
            return int(bool(self.value(e.left)) or bool(self.value(e.right)))
        a, b = self.value(e.left), self.value(e.right)
        self.computed.add(id(e))
        if op in ("<<", ">>"):
            return self.shift(e, a, b)
        t = arith(type_of(e.left), type_of(e.right))
        a, b = wrap(a, t), wrap(b, t)
        if op in ("<", "<=", ">", ">=", "==", "!="):
            return int({"<": a < b, "<=": a <= b, ">": a > b, ">=": a >= b, "==": a == b, "!=": a != b}[op])
        if op in ("/", "%"):
            if b == 0 or (t.signed and a == t.min and b == -1):
                raise Fault(e, "divide")
            q = abs(a) // abs(b)
            q = q if (a < 0) == (b < 0) else -q
            return wrap(q if op == "/" else a - q * b, t)
        r = {"+": a + b, "-": a - b, "*": a * b, "&": a & b, "|": a | b, "^": a ^ b}[op]
        if t.signed and not t.min <= r <= t.max and not e.wrap:
            raise Fault(e, "overflow")
        return wrap(r, t)

    def shift(self, e, a, count):
        t = promote(type_of(e.left))
        if e.mask:
            count &= t.bits - 1
        if not 0 <= count < t.bits:
            raise Fault(e, "count")
        if e.op == ">>":
            return wrap(a, t) >> count
        r = a << count
        if t.signed and not e.wrap and (a < 0 or r > t.max):
            raise Fault(e, "overflow")
        return wrap(r, t)

    # Statements.

    def call(self, f, args):
        self.tick()
        frame = {}
        for p, a in zip(f.params, args):
            frame[p] = s = Storage(p)
            s.value = a
        self.frames.append(frame)
        self.running.append(f)
        try:
            for d in f.locals:
                if not d.static:
                    self.create(d, frame)
            self.block(f.body)
            result = None
        except ReturnFrom as r:
            result = r.value
        finally:
            self.frames.pop()
            self.running.pop()
        return result

    def block(self, statements):
        for s in statements:
            self.statement(s)

    def statement(self, s):
        self.tick()
        if isinstance(s, Assign):
            self.assign(s)
        elif isinstance(s, Step):
            p = self.place(s.target)
            v = p.read()
            t = promote(p.type) if p.bits is None else INT
            r = v + 1 if s.op == "++" else v - 1
            if p.bits is None and t.signed and p.type.bits >= 16 and not t.min <= r <= t.max and not s.wrap:
                raise Fault(s, "overflow")
            p.store(r)
        elif isinstance(s, PointTo):
            self.storage(s.pointer).value = self.pointer_value(s.value)
        elif isinstance(s, CopyStruct):
            src = self.place_of_struct(s.source)
            dst = self.place_of_struct(s.target)
            dst.fields = dict(src.fields)
        elif isinstance(s, CallStmt):
            if s.target is None:
                c = s.call
                self.call(c.func, [self.argument(p, a) for p, a in zip(c.func.params, c.args)])
            else:
                self.place(s.target).store(self.value(s.call))
        elif isinstance(s, If):
            self.block(s.yes if self.value(s.test) else (s.no or []))
        elif isinstance(s, For):
            self.for_loop(s)
        elif isinstance(s, While):
            self.while_loop(s)
        elif isinstance(s, Switch):
            self.switch(s)
        elif isinstance(s, Break):
            raise BreakOut()
        elif isinstance(s, Continue):
            raise ContinueOn()
        elif isinstance(s, Return):
            v = None
            if s.value is not None:
                v = wrap(self.value(s.value), self.running[-1].result)
            raise ReturnFrom(v)
        else:
            raise TypeError(s)

    def place_of_struct(self, decl):
        if isinstance(decl, Pointer):
            return self.storage(decl).value.storage
        return self.storage(decl)

    def assign(self, s):
        p = self.place(s.target)
        if s.op == "=":
            p.store(self.value(s.value))
            return
        # The compound form computes in the converted type of both operands, once.
        op = s.op[:-1]
        self.computed.add(id(s))
        old = p.read()
        v = self.value(s.value)
        node = Binary(op, Const(old, p.type), Const(v, type_of(s.value)))
        node.wrap = s.wrap
        node.mask = s.mask
        try:
            p.store(self.binary(node))
        except Fault as f:
            raise Fault(s, f.kind)

    def for_loop(self, s):
        c = self.storage(s.counter)
        c.value = wrap(s.first, s.counter.type)
        while True:
            self.tick()
            v, limit = c.value, s.limit
            if not {"<": v < limit, "<=": v <= limit, ">": v > limit, ">=": v >= limit, "!=": v != limit}[s.op]:
                break
            try:
                self.block(s.body)
            except BreakOut:
                break
            except ContinueOn:
                pass
            c.value = wrap(c.value + s.step, s.counter.type)

    def while_loop(self, s):
        c = self.storage(s.counter)
        c.value = 0
        if not s.do and not c.value < s.limit:
            return
        while True:
            self.tick()
            try:
                self.block(s.body)
            except BreakOut:
                break
            c.value = wrap(c.value + 1, s.counter.type)
            if not c.value < s.limit:
                break

    def switch(self, s):
        v = self.value(s.value)
        arms = list(s.cases) + ([([], s.default[0], s.default[1])] if s.default is not None else [])
        start = next((i for i, (values, _, _) in enumerate(s.cases) if v in values), None)
        if start is None and s.default is not None:
            start = len(arms) - 1
        if start is None:
            return
        try:
            for _, body, brk in arms[start:]:
                self.block(body)
                if brk:
                    break
        except BreakOut:
            pass


def run(program):
    """The final values (storage) of the program's result globals; raises Fault or TooLong."""
    return Machine(program).run()


def children(e):
    """The expressions an expression reads."""
    if isinstance(e, (Unary, Cast)):
        return [e.operand]
    if isinstance(e, Binary):
        return [e.left, e.right]
    if isinstance(e, Cond):
        return [e.test, e.yes, e.no]
    if isinstance(e, (Index, PIndex)):
        return [e.index]
    if isinstance(e, Call):
        return e.args
    if isinstance(e, AddressOf) and isinstance(e.target, (Var, Index)):
        return [e.target]
    return []


def is_constant(e):
    if isinstance(e, Const):
        return True
    return isinstance(e, (Unary, Cast, Binary, Cond)) and all(is_constant(c) for c in children(e))


def statement_expressions(s):
    """The expressions a statement holds itself (not those of the statements inside it)."""
    if isinstance(s, Assign):
        return [s.target, s.value]
    if isinstance(s, Step):
        return [s.target]
    if isinstance(s, CallStmt):
        return [s.call] + ([s.target] if s.target is not None else [])
    if isinstance(s, PointTo):
        return [s.value]
    if isinstance(s, (If, Switch)):
        return [s.test if isinstance(s, If) else s.value]
    if isinstance(s, Return) and s.value is not None:
        return [s.value]
    return []


def inner_blocks(s):
    """The statement lists a statement holds."""
    if isinstance(s, If):
        return [s.yes] + ([s.no] if s.no is not None else [])
    if isinstance(s, (For, While)):
        return [s.body]
    if isinstance(s, Switch):
        return [body for _, body, _ in s.cases] + ([s.default[0]] if s.default else [])
    return []


def all_statements(statements):
    for s in statements:
        yield s
        for b in inner_blocks(s):
            yield from all_statements(b)


def expressions(program):
    """Every expression node of the program, parents before their children."""
    decls = list(program.globals)
    for f in program.functions:
        decls += f.locals
    roots = [d.init for d in decls if isinstance(d, (Scalar, Pointer)) and d.init is not None]
    for f in program.functions:
        for s in all_statements(f.body):
            roots += statement_expressions(s)
    out = []
    while roots:
        e = roots.pop()
        out.append(e)
        roots += children(e)
    return out


def constant_faults(program):
    """A fault of a subtree made of constants alone, anywhere in the program, or None."""
    m = Machine(program)
    for e in expressions(program):
        try:
            if is_constant(e):
                m.value(e)
            elif isinstance(e, Index) and not e.fixed and is_constant(e.index):
                # A constant index makes a constant address, which the linker refuses
                # outside the chip's memory, even where the run never goes.
                m.index(e, e.array.length)
            elif isinstance(e, Binary) and is_constant(e.right):
                constant_operand_fault(m, e, e.op, e.left, e.right)
        except Fault as f:
            return f
    for f in program.functions:
        for s in all_statements(f.body):
            if isinstance(s, Assign) and s.op != "=" and is_constant(s.value):
                try:
                    constant_operand_fault(m, s, s.op[:-1], s.target, s.value)
                except Fault as fault:
                    return fault
    return None


def constant_operand_fault(m, node, op, left, right):
    """Raises the fault of a division by a constant 0 or a shift by a constant count out
    of range, which the compiler reports even where the run never goes."""
    v = m.value(right)
    if op in ("/", "%") and v == 0:
        raise Fault(node, "divide")
    if op in ("<<", ">>") and not getattr(node, "mask", False) and not 0 <= v < promote(type_of(left)).bits:
        raise Fault(node, "count")


def unreached_faults(program, computed):
    """The divisions, shifts and indexes the run never computed whose divisor, count or
    index is no constant, each as the fault its safe form mends."""
    out = []
    for e in expressions(program):
        if id(e) in computed:
            continue
        if isinstance(e, Index) and not e.fixed and not is_constant(e.index):
            out.append(Fault(e, "index"))
        elif isinstance(e, Binary) and not is_constant(e.right):
            if e.op in ("/", "%"):
                out.append(Fault(e, "divide"))
            elif e.op in ("<<", ">>") and not e.mask:
                out.append(Fault(e, "count"))
    for f in program.functions:
        for s in all_statements(f.body):
            if isinstance(s, Assign) and id(s) not in computed and not is_constant(s.value):
                if s.op in ("/=", "%="):
                    out.append(Fault(s, "divide"))
                elif s.op in ("<<=", ">>=") and not s.mask:
                    out.append(Fault(s, "count"))
    return out


def fix(fault):
    """Gives the faulting node its safe form."""
    n = fault.node
    if fault.kind == "index":
        n.fixed = True
    elif fault.kind == "count":
        n.mask = True
    elif fault.kind == "divide":
        if isinstance(n, Assign):
            n.value = Const(3, type_of(n.value))
        else:
            n.right = Const(3, type_of(n.right))
    else:
        n.wrap = True


def make_defined(program):
    """Fixes the program's faults one by one; the final values of its results, or TooLong."""
    while True:
        fault = constant_faults(program)
        if fault is None:
            m = Machine(program)
            try:
                results = m.run()
            except Fault as f:
                fault = f
            else:
                # What the run never computed changes none of its values.
                for f in unreached_faults(program, m.computed):
                    fix(f)
                return results
        fix(fault)

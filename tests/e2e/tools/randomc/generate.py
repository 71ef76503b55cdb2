"""Builds a random C program from a seed: globals, structures with bit fields, a few
functions that call the ones before them, and main, which calls them all and leaves its
results in globals.

What keeps it well defined: every object is initialised before it is read (locals at
their declaration, globals by C); loops run on counters that nothing else writes, with
constant bounds; pointers always hold the address of a live object of their kind; a
function is either pure (it writes only its own locals, so it may be called inside any
expression) or called only as a whole statement, never in an expression that reads what
it writes. Arithmetic that could overflow, divide by zero or shift too far is left to
`evaluate.make_defined`, which gives each such node its safe form where the run meets it.
"""
import random

from cmodel import (Array, Assign, AddressOf, Binary, Break, Call, CallStmt, Cast, Cond, Const,
                    Continue, CopyStruct, Deref, Field, For, Function, If, Index, INT, LONG,
                    Member, PIndex, Pointer, PointTo, Program, Return, Scalar, Step, Struct,
                    StructType, Switch, UCHAR, UINT, ULONG, CHAR, Unary, Var, While, TYPES,
                    promote)
from emit import spellings

TYPE_WEIGHTS = [(CHAR, 2), (UCHAR, 2), (INT, 4), (UINT, 3), (LONG, 2), (ULONG, 2)]
BINARY_OPS = ["+", "-", "*", "&", "|", "^", "<<", ">>", "/", "%",
              "<", "<=", ">", ">=", "==", "!=", "&&", "||"]
BINARY_WEIGHTS = [6, 5, 3, 3, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1]
COMPOUND_OPS = ["+=", "-=", "*=", "&=", "|=", "^=", "<<=", ">>=", "/=", "%="]


class Scope:
    """What a function's code may name: objects it reads, objects it may write."""

    def __init__(self, gen, function):
        self.gen, self.function = gen, function
        self.locals = []

    def objects(self, kind):
        return [d for d in self.gen.program.globals + self.function.params + self.locals
                if isinstance(d, kind)]

    def scalars(self):
        return [d for d in self.objects(Scalar)]

    def writable(self, d):
        if getattr(d, "counter", False):
            return False
        if self.function.pure:
            return d in self.locals or d in self.function.params
        return True


class Generator:
    def __init__(self, seed, size):
        self.r = random.Random(seed)
        self.size = size
        self.program = Program()
        self.count = 0

    def name(self, prefix):
        self.count += 1
        return "%s%d" % (prefix, self.count)

    def pick_type(self):
        types, weights = zip(*TYPE_WEIGHTS)
        return self.r.choices(types, weights)[0]

    def constant(self, t=None):
        t = t or self.pick_type()
        r = self.r.random()
        if r < 0.45:
            v = self.r.randint(0, 10)
        elif r < 0.7:
            v = self.r.choice([t.min, t.max, t.max - 1, t.min + 1, 0x7F, 0x80, 0xFF, 0x100,
                               0x7FFF, 0x8000, 0xFFFF, 0x10000, 1000, -1, -2, 100])
        else:
            v = self.r.randint(t.min, t.max)
        v = max(t.min, min(t.max, v))
        spelling = self.r.choice(spellings(abs(v), promote(t)))
        return Const(v, t, spelling)

    # The program.

    def generate(self):
        p = self.program
        for _ in range(self.r.randint(1, 2)):
            p.structs.append(self.struct_type())
        for _ in range(self.r.randint(5, 9)):
            p.globals.append(self.global_scalar())
        for _ in range(self.r.randint(1, 3)):
            t = self.pick_type()
            length = self.r.randint(2, 6)
            init = [self.constant(t).value for _ in range(length)] if self.r.random() < 0.6 else None
            p.globals.append(Array(self.name("a"), t, length, init))
        for s in p.structs:
            for _ in range(self.r.randint(1, 2)):
                init = None
                if self.r.random() < 0.4:
                    init = [self.constant(m.type).value for m in s.members]
                p.globals.append(Struct(self.name("s"), s, self.r.random() < 0.15, init))
        for _ in range(self.r.randint(0, 2)):
            p.globals.append(self.global_pointer())
        for _ in range(self.r.randint(2, 5)):
            p.functions.append(self.function())
        p.main = self.main()
        p.functions.append(p.main)
        p.results += [d for d in p.globals if isinstance(d, (Scalar, Array)) and not d.static]
        return p

    def struct_type(self):
        members = []
        for i in range(self.r.randint(2, 5)):
            r = self.r.random()
            if r < 0.3:
                members.append(Member("f%d" % i, UINT, self.r.randint(1, 15)))
            elif r < 0.45:
                members.append(Member("f%d" % i, UCHAR, self.r.randint(1, 7)))
            else:
                members.append(Member("m%d" % i, self.pick_type()))
        return StructType(self.name("t"), members)

    def global_scalar(self):
        t = self.pick_type()
        init = self.constant(t) if self.r.random() < 0.6 else None
        return Scalar(self.name("g"), t, init, volatile=self.r.random() < 0.15,
                      static=self.r.random() < 0.15)

    def global_pointer(self):
        r = self.r.random()
        arrays = [d for d in self.program.globals if isinstance(d, Array)]
        structs = [d for d in self.program.globals if isinstance(d, Struct) and not d.volatile]
        if r < 0.4 and arrays:
            a = self.r.choice(arrays)
            return Pointer(self.name("gp"), a.elem, self.r.randint(1, a.length), init=AddressOf(a))
        if r < 0.6 and structs:
            s = self.r.choice(structs)
            return Pointer(self.name("gp"), stype=s.stype, init=AddressOf(s))
        scalars = [d for d in self.program.globals if isinstance(d, Scalar) and not d.volatile]
        s = self.r.choice(scalars)
        return Pointer(self.name("gp"), s.type, init=AddressOf(Var(s)))

    # Functions.

    def function(self):
        pure = self.r.random() < 0.4
        params = []
        for _ in range(self.r.randint(0, 4)):
            if self.r.random() < 0.2:
                params.append(self.pointer_param())
            else:
                params.append(Scalar(self.name("p"), self.pick_type()))
        result = self.pick_type() if pure or self.r.random() < 0.7 else None
        f = Function(self.name("f"), params, result, pure)
        scope = Scope(self, f)
        self.locals(scope)
        f.body = self.block(scope, self.r.randint(2, max(3, self.size // 6)), 0, False)
        if result is not None:
            f.body.append(Return(self.expression(scope, 3)))
        f.locals = scope.locals
        return f

    def main(self):
        f = Function("main", [], None, False)
        f.static = False
        scope = Scope(self, f)
        self.locals(scope)
        body = []
        for g in self.program.functions:
            body += self.block(scope, self.r.randint(0, 2), 0, False)
            body.append(self.call_statement(scope, g))
        body += self.block(scope, self.r.randint(1, 4), 0, False)
        body += self.epilogue()
        f.body = body
        f.locals = scope.locals
        return f

    def epilogue(self):
        """Copies of what the runner cannot print by name: statics and structure members."""
        out = []
        for d in list(self.program.globals):
            if isinstance(d, Scalar) and d.static:
                out.append(self.result_copy(d.type, Var(d)))
            elif isinstance(d, Struct):
                for m in d.stype.members:
                    out.append(self.result_copy(m.type, Field(d, m)))
        return out

    def result_copy(self, t, value):
        r = Scalar(self.name("r"), t)
        self.program.globals.append(r)
        return Assign(Var(r), "=", value)

    def pointer_param(self):
        r = self.r.random()
        arrays = [d for d in self.program.globals if isinstance(d, Array)]
        structs = [d for d in self.program.globals if isinstance(d, Struct) and not d.volatile]
        if r < 0.4 and arrays:
            a = self.r.choice(arrays)
            return Pointer(self.name("q"), a.elem, self.r.randint(1, a.length))
        if r < 0.6 and structs:
            return Pointer(self.name("q"), stype=self.r.choice(structs).stype)
        scalars = [d for d in self.program.globals if isinstance(d, Scalar) and not d.volatile]
        return Pointer(self.name("q"), self.r.choice(scalars).type)

    def locals(self, scope):
        for _ in range(self.r.randint(1, 4)):
            t = self.pick_type()
            scope.locals.append(Scalar(self.name("l"), t, self.expression(scope, 2)))
        if self.r.random() < 0.3:
            t = self.pick_type()
            n = self.r.randint(2, 5)
            scope.locals.append(Array(self.name("la"), t, n, [self.constant(t).value for _ in range(n)]))
        if self.r.random() < 0.25 and self.program.structs:
            st = self.r.choice(self.program.structs)
            scope.locals.append(Struct(self.name("ls"), st, init=[self.constant(m.type).value for m in st.members]))
        if self.r.random() < 0.3 and not scope.function.pure:
            t = self.pick_type()
            scope.locals.append(Scalar(self.name("st"), t, self.constant(t), static=True))
        if self.r.random() < 0.4:
            target = self.pointer_target(scope, None)
            if target is not None:
                p, value = target
                p.init = value
                scope.locals.append(p)

    def pointer_target(self, scope, pointer):
        """A pointer of a fresh kind with a value for it (pointer None), or a new value of
        the kind of `pointer`; None when scope holds nothing of that kind."""
        r = self.r.random()
        arrays = scope.objects(Array)
        structs = [d for d in scope.objects(Struct) if not d.volatile]
        scalars = [d for d in scope.scalars() if not d.volatile and not getattr(d, "counter", False)]
        if pointer is None:
            if r < 0.35 and arrays:
                a = self.r.choice(arrays)
                return Pointer(self.name("lp"), a.elem, self.r.randint(1, a.length)), AddressOf(a)
            if r < 0.55 and structs:
                s = self.r.choice(structs)
                return Pointer(self.name("lp"), stype=s.stype), AddressOf(s)
            if scalars:
                s = self.r.choice(scalars)
                s.address_taken = True
                return Pointer(self.name("lp"), s.type), AddressOf(Var(s))
            return None
        if pointer.stype is not None:
            fits = [s for s in structs if s.stype is pointer.stype]
            return (pointer, AddressOf(self.r.choice(fits))) if fits else None
        if pointer.length is not None:
            fits = [a for a in arrays if a.elem is pointer.target and a.length >= pointer.length]
            return (pointer, AddressOf(self.r.choice(fits))) if fits else None
        fits = [AddressOf(Var(s)) for s in scalars if s.type is pointer.target]
        fits += [AddressOf(Index(a, Const(self.r.randrange(a.length), INT)))
                 for a in arrays if a.elem is pointer.target]
        return (pointer, self.r.choice(fits)) if fits else None

    # Statements.

    def block(self, scope, count, depth, in_loop):
        return [self.statement(scope, depth, in_loop) for _ in range(count)]

    def statement(self, scope, depth, in_loop):
        kinds = ["assign", "compound", "step", "call", "pointto", "copy"]
        weights = [10, 6, 2, 3, 1, 1]
        if depth < 3:
            kinds += ["if", "for", "while", "switch"]
            weights += [4, 3, 2, 2]
        if in_loop:
            kinds += ["break", "continue"]
            weights += [1, 1 if in_loop == "for" else 0]
        if scope.function.result is not None:
            kinds.append("return")
            weights.append(1)
        while True:
            kind = self.r.choices(kinds, weights)[0]
            s = getattr(self, "make_" + kind)(scope, depth, in_loop)
            if s is not None:
                return s

    def target(self, scope, bit_fields=True):
        """An lvalue the scope may write, or None."""
        choices = []
        for d in scope.scalars():
            if scope.writable(d):
                choices.append(lambda d=d: Var(d))
        for a in scope.objects(Array):
            if scope.writable(a):
                choices.append(lambda a=a: Index(a, self.index(scope, a.length)))
        for s in scope.objects(Struct):
            if scope.writable(s):
                members = [m for m in s.stype.members if bit_fields or m.bits is None]
                if members:
                    choices.append(lambda s=s, m=members: Field(s, self.r.choice(m)))
        if not scope.function.pure:
            for p in scope.objects(Pointer):
                if p.stype is not None:
                    members = [m for m in p.stype.members if bit_fields or m.bits is None]
                    if members:
                        choices.append(lambda p=p, m=members: Field(p, self.r.choice(m)))
                elif p.length is not None:
                    choices.append(lambda p=p: PIndex(p, self.index(scope, p.length)))
                else:
                    choices.append(lambda p=p: Deref(p))
        return self.r.choice(choices)() if choices else None

    def make_assign(self, scope, depth, in_loop):
        t = self.target(scope)
        return Assign(t, "=", self.expression(scope, 3)) if t else None

    def make_compound(self, scope, depth, in_loop):
        t = self.target(scope, bit_fields=False)
        if t is None:
            return None
        op = self.r.choice(COMPOUND_OPS)
        if op in ("<<=", ">>="):
            value = self.shift_count(scope, promote(self.type_of(t)))
        elif op in ("/=", "%="):
            value = self.divisor(scope)
        else:
            value = self.expression(scope, 2)
        return Assign(t, op, value)

    def make_step(self, scope, depth, in_loop):
        t = self.target(scope)
        return Step(t, self.r.choice(["++", "--"]), self.r.random() < 0.5) if t else None

    def make_call(self, scope, depth, in_loop):
        callees = [f for f in self.program.functions if f.pure or not scope.function.pure]
        if not callees:
            return None
        try:
            return self.call_statement(scope, self.r.choice(callees))
        except NoArgument:
            return None

    def call_statement(self, scope, f):
        target = None
        if f.result is not None and self.r.random() < 0.85:
            plain = [d for d in scope.scalars() if scope.writable(d)]
            if plain:
                target = Var(self.r.choice(plain))
        return CallStmt(target, self.call(scope, f))

    def call(self, scope, f, depth=3):
        args = []
        for p in f.params:
            if isinstance(p, Pointer):
                pointers = [q for q in scope.objects(Pointer) if q.target is p.target and q.stype is p.stype
                            and (p.length is None) == (q.length is None) and (q.length or 0) >= (p.length or 0)]
                value = self.pointer_target(scope, p)
                if pointers and (value is None or self.r.random() < 0.3):
                    args.append(Var(self.r.choice(pointers)))
                else:
                    if value is None:
                        raise NoArgument()
                    if isinstance(value[1].target, Var):
                        value[1].target.decl.address_taken = True
                    args.append(value[1])
            else:
                args.append(self.expression(scope, depth - 1))
        return Call(f, args)

    def make_pointto(self, scope, depth, in_loop):
        pointers = [p for p in scope.objects(Pointer) if scope.writable(p) and p not in scope.function.params]
        if not pointers:
            return None
        p = self.r.choice(pointers)
        if p in self.program.globals:
            # A global pointer keeps to globals: a local's address would outlive its frame.
            value = self.pointer_target(Scope(self, Function("", [], None, False)), p)
        else:
            value = self.pointer_target(scope, p)
        if value is None:
            return None
        if isinstance(value[1].target, Var):
            value[1].target.decl.address_taken = True
        return PointTo(p, value[1])

    def make_copy(self, scope, depth, in_loop):
        structs = [s for s in scope.objects(Struct) if not s.volatile]
        structs += [p for p in scope.objects(Pointer) if p.stype is not None and not scope.function.pure]
        pairs = [(a, b) for a in structs for b in structs
                 if a is not b and a.stype is b.stype and scope.writable(a)]
        return CopyStruct(*self.r.choice(pairs)) if pairs else None

    def make_if(self, scope, depth, in_loop):
        yes = self.block(scope, self.r.randint(1, 3), depth + 1, in_loop)
        no = self.block(scope, self.r.randint(1, 2), depth + 1, in_loop) if self.r.random() < 0.5 else None
        return If(self.condition(scope), yes, no)

    def counter(self, scope):
        t = self.r.choice([INT, INT, UCHAR, CHAR, UINT, LONG])
        c = Scalar(self.name("i"), t, Const(0, t))
        c.counter = True
        scope.locals.append(c)
        return c

    def make_for(self, scope, depth, in_loop):
        c = self.counter(scope)
        trips = self.r.randint(0, 5)
        step = self.r.choice([1, 1, 1, 2, 3])
        low = self.r.randint(-3 if c.type.signed else 0, 4)
        if self.r.random() < 0.6:
            first, op, limit = low, self.r.choice(["<", "<=", "!="]), low + trips * step
            if op == "<=":
                limit -= 1
        else:
            first, op, limit, step = low + trips * step, self.r.choice([">", ">=", "!="]), low, -step
            if op == ">=":
                limit += 1
                if limit <= 0 and not c.type.signed:
                    op = ">"
                    limit -= 1
            if limit < 0 and not c.type.signed:
                return None
        if not c.type.signed and min(first, limit) < 0:
            return None
        body = self.block(scope, self.r.randint(1, 3), depth + 1, "for")
        return For(c, first, op, limit, step, body)

    def make_while(self, scope, depth, in_loop):
        c = self.counter(scope)
        body = self.block(scope, self.r.randint(1, 3), depth + 1, "while")
        return While(c, self.r.randint(0 if self.r.random() < 0.2 else 1, 5), body, self.r.random() < 0.4)

    def make_switch(self, scope, depth, in_loop):
        r = self.r.random()
        if r < 0.5:
            value = Binary("&", self.expression(scope, 2), Const(7, INT))
        elif r < 0.8:
            value = Binary("%", Cast(UCHAR, self.expression(scope, 2)), Const(6, INT))
        else:
            value = self.leaf(scope)
        values = self.r.sample(range(0, 9), self.r.randint(1, 5))
        cases, i = [], 0
        while i < len(values):
            n = self.r.choice([1, 1, 1, 2])
            body = self.block(scope, self.r.randint(0, 2), depth + 1, in_loop)
            cases.append((values[i:i + n], body, self.r.random() < 0.8))
            i += n
        default = None
        if self.r.random() < 0.6:
            default = (self.block(scope, self.r.randint(1, 2), depth + 1, in_loop), True)
        return Switch(value, cases, default)

    def make_break(self, scope, depth, in_loop):
        return If(self.condition(scope), [Break()], None)

    def make_continue(self, scope, depth, in_loop):
        return If(self.condition(scope), [Continue()], None)

    def make_return(self, scope, depth, in_loop):
        if depth == 0 or self.r.random() < 0.5:
            return None
        return If(self.condition(scope), [Return(self.expression(scope, 2))], None)

    # Expressions.

    def type_of(self, e):
        from evaluate import type_of
        return type_of(e)

    def condition(self, scope):
        e = self.expression(scope, 3)
        if self.r.random() < 0.6:
            e = Binary(self.r.choice(["<", "<=", ">", ">=", "==", "!="]), e, self.expression(scope, 1))
        return e

    def index(self, scope, length):
        r = self.r.random()
        counters = [d for d in scope.locals if getattr(d, "counter", False)]
        if r < 0.4 and counters:
            return Var(self.r.choice(counters))
        if r < 0.7:
            return Const(self.r.randrange(length), self.r.choice([INT, INT, UCHAR, LONG]))
        return self.expression(scope, 1)

    def shift_count(self, scope, t):
        if self.r.random() < 0.7:
            return Const(self.r.randrange(t.bits), self.r.choice([INT, INT, UCHAR, LONG]))
        return self.expression(scope, 1)

    def divisor(self, scope):
        if self.r.random() < 0.6:
            c = self.constant()
            if c.value in (0, -1):
                c.value = 7
            return c
        return self.expression(scope, 1)

    def leaf(self, scope):
        r = self.r.random()
        if r < 0.25:
            return self.constant()
        if r < 0.65:
            return Var(self.r.choice(scope.scalars()))
        if r < 0.75 and scope.objects(Array):
            a = self.r.choice(scope.objects(Array))
            return Index(a, self.index(scope, a.length))
        if r < 0.88 and scope.objects(Struct):
            s = self.r.choice(scope.objects(Struct))
            return self.field(s)
        pointers = scope.objects(Pointer)
        if pointers:
            p = self.r.choice(pointers)
            if p.stype is not None:
                return self.field(p)
            if p.length is not None:
                return PIndex(p, self.index(scope, p.length))
            return Deref(p)
        return Var(self.r.choice(scope.scalars()))

    def field(self, base):
        stype = base.stype
        m = self.r.choice(stype.members)
        e = Field(base, m)
        if m.bits is not None:
            # How a bit field's value promotes is the compiler's choice: a cast says it.
            e = Cast(self.r.choice([INT, UINT, LONG, UCHAR]), e)
        return e

    def expression(self, scope, depth):
        if depth <= 0 or self.r.random() < 0.2:
            return self.leaf(scope)
        r = self.r.random()
        if r < 0.6:
            op = self.r.choices(BINARY_OPS, BINARY_WEIGHTS)[0]
            left = self.expression(scope, depth - 1)
            if op in ("<<", ">>"):
                right = self.shift_count(scope, promote(self.type_of(left)))
            elif op in ("/", "%"):
                right = self.divisor(scope)
            else:
                right = self.expression(scope, depth - 1)
            return Binary(op, left, right)
        if r < 0.7:
            return Unary(self.r.choice(["-", "~", "!"]), self.expression(scope, depth - 1))
        if r < 0.78:
            return Cond(self.condition(scope), self.expression(scope, depth - 1), self.expression(scope, depth - 1))
        if r < 0.9:
            return Cast(self.pick_type(), self.expression(scope, depth - 1))
        pure = [f for f in self.program.functions if f.pure]
        if pure:
            try:
                return self.call(scope, self.r.choice(pure), depth)
            except NoArgument:
                pass
        return self.leaf(scope)


class NoArgument(Exception):
    pass


def generate(seed, size):
    return Generator(seed, size).generate()

"""The target's integer types and the tree of a generated C program.

int is 16 bits and long 32 on the J5, plain char is signed; conversions wrap in two's
complement. Every tree node that may meet undefined behaviour carries the mark of its
safe form (`wrap`, `mask`, `fixed`), which the evaluator sets when the plain form would
fault and the emitter then spells out, so that the program stays close to what a person
writes wherever the plain form is well defined.
"""


class IntType:
    def __init__(self, name, bits, signed):
        self.name, self.bits, self.signed = name, bits, signed
        self.size = bits // 8
        self.min = -(1 << (bits - 1)) if signed else 0
        self.max = (1 << (bits - 1)) - 1 if signed else (1 << bits) - 1

    def __repr__(self):
        return self.name

    def __deepcopy__(self, memo):
        return self     # the types are compared by identity


CHAR = IntType("char", 8, True)
UCHAR = IntType("unsigned char", 8, False)
INT = IntType("int", 16, True)
UINT = IntType("unsigned", 16, False)
LONG = IntType("long", 32, True)
ULONG = IntType("unsigned long", 32, False)
TYPES = [CHAR, UCHAR, INT, UINT, LONG, ULONG]
UNSIGNED_OF = {CHAR: UCHAR, UCHAR: UCHAR, INT: UINT, UINT: UINT, LONG: ULONG, ULONG: ULONG}


def wrap(value, t):
    """The value converted to t as the target converts: modulo 2**bits."""
    value &= (1 << t.bits) - 1
    if t.signed and value > t.max:
        value -= 1 << t.bits
    return value


def promote(t):
    return INT if t.bits < 16 else t


def arith(a, b):
    """The usual arithmetic conversions of two integer types (long holds every unsigned)."""
    a, b = promote(a), promote(b)
    if ULONG in (a, b):
        return ULONG
    if LONG in (a, b):
        return LONG
    if UINT in (a, b):
        return UINT
    return INT


# Objects: every declared name is one of these; the evaluator keeps its storage.

class Scalar:
    def __init__(self, name, type, init=None, volatile=False, static=False):
        self.name, self.type, self.init = name, type, init
        self.volatile, self.static = volatile, static
        self.address_taken = False


class Array:
    def __init__(self, name, elem, length, init=None, static=False):
        self.name, self.elem, self.length, self.init, self.static = name, elem, length, init, static
        self.volatile = False


class Member:
    def __init__(self, name, type, bits=None):
        self.name, self.type, self.bits = name, type, bits


class StructType:
    def __init__(self, tag, members):
        self.tag, self.members = tag, members


class Struct:
    def __init__(self, name, stype, volatile=False, init=None):
        self.name, self.stype, self.volatile, self.init = name, stype, volatile, init
        self.static = False


class Pointer:
    """A pointer to scalars of `target` (length None: only `*p`), to arrays of `target`
    with at least `length` elements (read as `p[i]`), or to a structure (`stype`)."""

    def __init__(self, name, target=None, length=None, stype=None, init=None):
        self.name, self.target, self.length, self.stype, self.init = name, target, length, stype, init
        self.volatile, self.static = False, False


# Expressions.

class Const:
    def __init__(self, value, type, spelling="dec"):
        self.value, self.type, self.spelling = value, type, spelling


class Var:
    def __init__(self, decl):
        self.decl = decl


class Index:
    """array[index]; `fixed` keeps the index in range as (unsigned)(index) % length."""

    def __init__(self, array, index):
        self.array, self.index, self.fixed = array, index, False


class PIndex:
    def __init__(self, pointer, index):
        self.pointer, self.index, self.fixed = pointer, index, False


class Deref:
    def __init__(self, pointer):
        self.pointer = pointer


class Field:
    """s.member, or p->member when `through` is a Pointer."""

    def __init__(self, base, member):
        self.base, self.member = base, member


class Unary:
    def __init__(self, op, operand):
        self.op, self.operand, self.wrap = op, operand, False


class Binary:
    """`wrap` computes + - * << in the unsigned type; `mask` keeps a shift count in
    range; `fixed` replaced a divisor that could be 0 or -1 by `divisor`."""

    def __init__(self, op, left, right):
        self.op, self.left, self.right = op, left, right
        self.wrap = self.mask = False


class Cond:
    def __init__(self, test, yes, no):
        self.test, self.yes, self.no = test, yes, no


class Cast:
    def __init__(self, type, operand):
        self.type, self.operand = type, operand


class Call:
    def __init__(self, func, args):
        self.func, self.args = func, args


class AddressOf:
    """&object (a scalar, an array element or a structure) or an array's name."""

    def __init__(self, target):
        self.target = target


# Statements.

class Assign:
    def __init__(self, target, op, value):
        self.target, self.op, self.value = target, op, value
        self.wrap = self.mask = False


class Step:
    """x++, ++x, x-- or --x as a statement."""

    def __init__(self, target, op, prefix):
        self.target, self.op, self.prefix, self.wrap = target, op, prefix, False


class PointTo:
    def __init__(self, pointer, value):
        self.pointer, self.value = pointer, value


class CopyStruct:
    def __init__(self, target, source):
        self.target, self.source = target, source


class CallStmt:
    def __init__(self, target, call):
        self.target, self.call = target, call


class If:
    def __init__(self, test, yes, no):
        self.test, self.yes, self.no = test, yes, no


class For:
    """for (counter = first; counter OP limit; counter += step) body."""

    def __init__(self, counter, first, op, limit, step, body):
        self.counter, self.first, self.op, self.limit, self.step, self.body = counter, first, op, limit, step, body


class While:
    """counter = 0; while (counter < limit) { body counter++; }, or its do-while form."""

    def __init__(self, counter, limit, body, do):
        self.counter, self.limit, self.body, self.do = counter, limit, body, do


class Switch:
    """cases: (values, body, ends_with_break); default: (body, ends_with_break) or None."""

    def __init__(self, value, cases, default):
        self.value, self.cases, self.default = value, cases, default


class Break:
    pass


class Continue:
    pass


class Return:
    def __init__(self, value):
        self.value = value


class Function:
    def __init__(self, name, params, result, pure):
        self.name, self.params, self.result, self.pure = name, params, result, pure
        self.locals, self.body = [], []
        self.static = True


class Program:
    def __init__(self):
        self.structs, self.globals, self.functions = [], [], []
        self.main = None
        self.results = []   # the globals whose final values the run prints

"""Writes a generated program as C source, and its expected results as the runner prints
them. Every operation is parenthesised, so the text never depends on precedence."""
from cmodel import (Array, Assign, AddressOf, Binary, Break, Call, CallStmt, Cast, Cond, Const,
                    Continue, CopyStruct, Deref, Field, For, If, Index, INT, LONG, PIndex, Pointer,
                    PointTo, Return, Scalar, Step, Struct, Switch, UNSIGNED_OF, Unary, Var, While,
                    CHAR, UCHAR, UINT, ULONG, arith, promote, wrap)
from evaluate import type_of

SUFFIX = {INT: "", UINT: "u", LONG: "L", ULONG: "UL"}


def constant(value, t, spelling="dec"):
    """A constant of type t whose spelling gives that type by C's rules."""
    if t in (CHAR, UCHAR):
        return "((%s)%s)" % (t.name, constant(value, INT, spelling))
    if value < 0:
        if value == t.min:
            return "(-%s - 1)" % constant(t.max, t, spelling)
        return "(-%s)" % constant(-value, t, spelling)
    if spelling == "char":
        return "'%c'" % value
    if spelling == "bare":      # a decimal beyond int is long, a hex beyond its type's half unsigned
        return ("0x%X" % value) if t in (UINT, ULONG) else str(value)
    if spelling == "hex":
        return "0x%X%s" % (value, SUFFIX[t])
    return "%d%s" % (value, SUFFIX[t])


def spellings(value, t):
    """The spellings `constant` may use for value (>= 0) of type t."""
    out = ["dec", "hex"]
    if t is INT and 32 <= value <= 126 and chr(value) not in "'\\":
        out.append("char")
    if (t is LONG and 32767 < value) or (t is UINT and 0x7FFF < value) or (t is ULONG and 0x7FFFFFFF < value):
        out.append("bare")
    return out


def expression(e):
    if isinstance(e, Const):
        return constant(wrap(e.value, e.type), e.type, e.spelling)
    if isinstance(e, Var):
        return e.decl.name
    if isinstance(e, Index):
        return "%s[%s]" % (e.array.name, index(e, e.array.length))
    if isinstance(e, PIndex):
        return "%s[%s]" % (e.pointer.name, index(e, e.pointer.length))
    if isinstance(e, Deref):
        return "(*%s)" % e.pointer.name
    if isinstance(e, Field):
        sep = "->" if isinstance(e.base, Pointer) else "."
        return "%s%s%s" % (e.base.name, sep, e.member.name)
    if isinstance(e, Cast):
        return "((%s)%s)" % (e.type.name, expression(e.operand))
    if isinstance(e, Unary):
        if e.wrap:
            t = type_of(e)
            return "((%s)-(%s)%s)" % (t.name, UNSIGNED_OF[t].name, expression(e.operand))
        return "(%s%s)" % (e.op, expression(e.operand))
    if isinstance(e, Binary):
        return binary(e.op, e.left, e.right, e.wrap, e.mask)
    if isinstance(e, Cond):
        return "(%s ? %s : %s)" % (expression(e.test), expression(e.yes), expression(e.no))
    if isinstance(e, Call):
        return "%s(%s)" % (e.func.name, ", ".join(argument(p, a) for p, a in zip(e.func.params, e.args)))
    if isinstance(e, AddressOf):
        t = e.target
        if isinstance(t, Array):
            return t.name
        if isinstance(t, Struct):
            return "&" + t.name
        return "&" + expression(t)
    raise TypeError(e)


def index(e, length):
    if e.fixed:
        return "(unsigned)%s %% %du" % (expression(e.index), length)
    return expression(e.index)


def binary(op, left, right, wrap_it, mask, left_text=None):
    """left op right; wrapped: computed in the unsigned type; masked: the count in range."""
    l = left_text or expression(left)
    r = expression(right)
    if op in ("<<", ">>"):
        t = promote(type_of(left))
        if mask:
            r = "(%s & %d)" % (r, t.bits - 1)
    else:
        t = arith(type_of(left), type_of(right))
    if wrap_it:
        u = UNSIGNED_OF[t].name
        if op in ("<<", ">>"):
            return "((%s)((%s)%s %s %s))" % (t.name, u, l, op, r)
        return "((%s)((%s)%s %s (%s)%s))" % (t.name, u, l, op, u, r)
    return "(%s %s %s)" % (l, op, r)


def argument(param, arg):
    if isinstance(param, Pointer) or type_of(arg) is param.type:
        return expression(arg)
    return "(%s)%s" % (param.type.name, expression(arg))


def declaration(d, indent=""):
    words = []
    if d.static:
        words.append("static")
    if d.volatile:
        words.append("volatile")
    if isinstance(d, Scalar):
        text = "%s %s" % (d.type.name, d.name)
        init = d.init
        if init is not None:
            text += " = " + expression(init)
    elif isinstance(d, Array):
        text = "%s %s[%d]" % (d.elem.name, d.name, d.length)
        if d.init:
            text += " = { %s }" % ", ".join(constant(v, d.elem) for v in d.init)
    elif isinstance(d, Struct):
        text = "struct %s %s" % (d.stype.tag, d.name)
        if d.init:
            text += " = { %s }" % ", ".join(constant(v, m.type) for m, v in zip(d.stype.members, d.init))
    else:
        target = "struct %s" % d.stype.tag if d.stype else d.target.name
        text = "%s *%s" % (target, d.name)
        if d.init is not None:
            text += " = " + expression(d.init)
    return indent + " ".join(words + [text]) + ";"


def struct_type(s):
    lines = ["struct %s {" % s.tag]
    for m in s.members:
        bits = " : %d" % m.bits if m.bits is not None else ""
        lines.append("    %s %s%s;" % (m.type.name, m.name, bits))
    return lines + ["};"]


def statement(s, indent):
    if isinstance(s, Assign):
        return [indent + assignment(s) + ";"]
    if isinstance(s, Step):
        target = expression(s.target)
        if s.wrap:
            t = type_of(s.target)
            u = UNSIGNED_OF[t].name
            return [indent + "%s = (%s)((%s)%s %s 1u);" % (target, t.name, u, target, s.op[0])]
        return [indent + (s.op + target if s.prefix else target + s.op) + ";"]
    if isinstance(s, PointTo):
        return [indent + "%s = %s;" % (s.pointer.name, expression(s.value))]
    if isinstance(s, CopyStruct):
        return [indent + "%s = %s;" % (struct_object(s.target), struct_object(s.source))]
    if isinstance(s, CallStmt):
        call = expression(s.call)
        return [indent + (expression(s.target) + " = " + call if s.target is not None else call) + ";"]
    if isinstance(s, If):
        lines = [indent + "if (%s) {" % expression(s.test)] + block(s.yes, indent)
        if s.no is not None:
            lines += [indent + "} else {"] + block(s.no, indent)
        return lines + [indent + "}"]
    if isinstance(s, For):
        t = promote(s.counter.type)
        c = s.counter.name
        step = ("%s++" % c if s.step == 1 else "%s--" % c if s.step == -1 else
                "%s += %d" % (c, s.step) if s.step > 0 else "%s -= %d" % (c, -s.step))
        head = "for (%s = %s; %s %s %s; %s)" % (c, constant(s.first, s.counter.type), c, s.op,
                                                 constant(s.limit, t), step)
        return [indent + head + " {"] + block(s.body, indent) + [indent + "}"]
    if isinstance(s, While):
        c = s.counter.name
        test = "%s < %s" % (c, constant(s.limit, promote(s.counter.type)))
        body = block(s.body, indent) + [indent + "    %s++;" % c]
        if s.do:
            return [indent + "%s = 0;" % c, indent + "do {"] + body + [indent + "} while (%s);" % test]
        return [indent + "%s = 0;" % c, indent + "while (%s) {" % test] + body + [indent + "}"]
    if isinstance(s, Switch):
        lines = [indent + "switch (%s) {" % expression(s.value)]
        arms = [(["case %d:" % v for v in values], body, brk) for values, body, brk in s.cases]
        if s.default is not None:
            arms.append((["default:"], s.default[0], s.default[1]))
        for labels, body, brk in arms:
            lines += [indent + l for l in labels] + block(body, indent)
            if brk:
                lines.append(indent + "    break;")
            elif not body:
                lines.append(indent + "    ;")     # a label needs a statement after it
        return lines + [indent + "}"]
    if isinstance(s, Break):
        return [indent + "break;"]
    if isinstance(s, Continue):
        return [indent + "continue;"]
    if isinstance(s, Return):
        return [indent + ("return %s;" % expression(s.value) if s.value is not None else "return;")]
    raise TypeError(s)


def assignment(s):
    target = expression(s.target)
    if s.op == "=" or not (s.wrap or s.mask):
        return "%s %s %s" % (target, s.op, expression(s.value))
    return "%s = %s" % (target, binary(s.op[:-1], s.target, s.value, s.wrap, s.mask, target))


def struct_object(d):
    return "(*%s)" % d.name if isinstance(d, Pointer) else d.name


def block(statements, indent):
    out = []
    for s in statements:
        out += statement(s, indent + "    ")
    return out


def function(f):
    if f.params:
        params = ", ".join(declaration(p)[:-1] for p in f.params)
    else:
        params = "void"
    result = f.result.name if f.result else "void"
    head = "%s%s %s(%s)" % ("static " if f.static else "", result, f.name, params)
    lines = [head, "{"]
    lines += [declaration(d, "    ") for d in f.locals]
    lines += block(f.body, "")
    return lines + ["}"]


def program_text(program, title):
    lines = ["/* %s */" % title]
    for s in program.structs:
        lines += struct_type(s)
    lines += [declaration(d) for d in program.globals]
    for f in program.functions:
        lines += [""] + function(f)
    return "\n".join(lines) + "\n"


def result_bytes(storage):
    d = storage.decl
    if isinstance(d, Array):
        values, size = storage.values, d.elem.size
    else:
        values, size = [storage.value], d.type.size
    out = []
    for v in values:
        v &= (1 << (8 * size)) - 1
        out += [(v >> (8 * i)) & 0xFF for i in range(size)]
    return out


def result_text(data):
    """A value as the runner prints it: a number up to 8 bytes, else the bytes in order."""
    if len(data) <= 8:
        return "0x%0*X" % (2 * len(data), int.from_bytes(bytes(data), "little"))
    return "".join("%02X" % b for b in data)

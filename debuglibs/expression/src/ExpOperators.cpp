// The C arithmetic: two-operand and unary operators with their type rules and pointer
// arithmetic, the address mode's plain-number operators, and the results of the C modes.
#include <bit>
#include <cmath>

#include "ExpTypes.h"

namespace lumevo {
namespace {

bool isFunction(const ExpOperand& op) {
  const Hierarchy* h = currentElement(op);
  return h && h->kind == H_FUNCTION;
}

// Operands no two-operand operator takes.
bool refusedOperand(const ExpOperand& op) {
  return op.storage == STORAGE_LABEL || op.cls == OPERAND_ADDRESS || isFunction(op) ||
         isStructOrUnion(currentElement(op));
}

bool isComparison(int op) { return op == C_LT || op == C_LE || op == C_GT || op == C_GE; }
bool isLogical(int op) { return isComparison(op) || op == C_EQ || op == C_NE || op == C_ANDAND || op == C_OROR; }

// Short ranks just above char and below every other code.
int rank(int code) { return code == C_SHORT ? 1 : code * 2; }

// The operand whose type the result takes.
const ExpOperand* resultTypeSource(const ExpOperand& l, const ExpOperand& r) {
  const Hierarchy* lh = currentElement(l);
  const Hierarchy* rh = currentElement(r);
  if (!lh) return rh ? &r : nullptr;
  if (!rh) return &l;
  if (rank(rh->value1) > rank(lh->value1)) return &r;
  if (rh->value1 == lh->value1 && !(r.var.attrFlags & ATTR_SIGNED)) return &r;
  return &l;
}

// A value operand typed like the source operand's current element.
ExpOperand valueLike(const ExpOperand* source, std::uint64_t value) {
  ExpOperand v;
  v.value = value;
  if (source) {
    v.type.assign(source->type.begin() + static_cast<std::ptrdiff_t>(source->level), source->type.end());
    v.var.attrFlags = source->var.attrFlags;
    v.var.unit = source->var.unit;
  }
  return v;
}

// A float operand holds the 4-byte pattern of a float, double and long double the bits of a double.
double asDouble(const ExpOperand& op) {
  if (isBasic(currentElement(op), C_FLOAT)) return std::bit_cast<float>(static_cast<std::uint32_t>(op.value));
  if (isFloating(op)) return std::bit_cast<double>(op.value);
  return static_cast<double>(static_cast<std::int64_t>(op.value));
}

std::uint64_t floatBits(double d, const ExpOperand* type) {
  if (type && isBasic(currentElement(*type), C_FLOAT)) return std::bit_cast<std::uint32_t>(static_cast<float>(d));
  return std::bit_cast<std::uint64_t>(d);
}

int floatingBinary(int op, const ExpOperand& l, const ExpOperand& r) {
  double a = asDouble(l), b = asDouble(r);
  switch (op) {
    case C_LT: return addOperand(valueLike(nullptr, a < b));
    case C_LE: return addOperand(valueLike(nullptr, a <= b));
    case C_GT: return addOperand(valueLike(nullptr, a > b));
    case C_GE: return addOperand(valueLike(nullptr, a >= b));
    default: break;
  }
  double d = op == C_ADD ? a + b : op == C_SUB ? a - b : op == C_MUL ? a * b : a / b;
  const ExpOperand* type = resultTypeSource(l, r);
  return addOperand(valueLike(type, floatBits(d, type)));
}

bool integerResult(int op, std::uint64_t a, std::uint64_t b, std::uint64_t& v) {
  auto shift = static_cast<std::uint32_t>(b);
  switch (op) {
    case C_ADD: v = a + b; return true;
    case C_SUB: v = a - b; return true;
    case C_MUL: v = a * b; return true;
    case C_DIV: return b && (v = a / b, true);
    case C_MOD: return b && (v = a % b, true);
    case C_SHL: v = shift < 64 ? a << shift : 0; return true;
    case C_SHR: v = shift < 64 ? a >> shift : 0; return true;
    case C_LT: v = a < b; return true;
    case C_LE: v = a <= b; return true;
    case C_GT: v = a > b; return true;
    case C_GE: v = a >= b; return true;
    case C_EQ: v = a == b; return true;
    case C_NE: v = a != b; return true;
    case C_AND: v = a & b; return true;
    case C_XOR: v = a ^ b; return true;
    case C_OR: v = a | b; return true;
    case C_ANDAND: v = a && b; return true;
    case C_OROR: v = a || b; return true;
    default: return false;
  }
}

// Pointer or array plus or minus an integer, stepping by the element size.
int pointerArithmetic(int op, const ExpOperand& pointer, const ExpOperand& integer) {
  ExpOperand result = pointer;
  std::uint64_t step = integer.value * elementSize(pointer, pointer.level + 1);
  bool array = currentElement(pointer)->kind == H_ARRAY;
  std::uint64_t& moved = array ? result.address : result.value;
  moved = (op == C_ADD ? moved + step : moved - step) & 0xFFFFFFFF;
  if (array) result.steps.push_back(static_cast<std::uint16_t>(integer.value));
  return addOperand(std::move(result));
}

// The type rules that refuse an operator's operands.
bool typesRefused(int op, const ExpOperand& l, const ExpOperand& r) {
  bool lp = isPointerLike(l), rp = isPointerLike(r);
  bool floating = isFloating(l) || isFloating(r);
  switch (op) {
    case C_ADD:
    case C_SUB: return (lp && rp) || ((lp || rp) && floating);
    case C_MUL:
    case C_DIV: return lp || rp;
    case C_MOD:
    case C_SHL:
    case C_SHR:
    case C_AND:
    case C_XOR:
    case C_OR: return lp || rp || floating;
    default: return false;
  }
}

// A floating value is no address: its bits would make one, and the assembler attempt
// reads "2.3" as a bit address.
bool floatingValue(const ExpOperand& op) { return op.cls != OPERAND_OBJECT && isFloating(op); }

// The address mode's number for an operand: an object stands for its address.
std::uint64_t addressNumber(const ExpOperand& op) {
  bool object = op.cls == OPERAND_OBJECT && !op.type.empty() && op.storage != STORAGE_COMPUTED;
  return object ? op.address : op.value;
}

// Fills the scratch watch record and takes its value for the number and list modes.
bool scalarValue(int index, std::uint64_t& value) {
  ExpOperand* op = operandAt(index);
  if (!op) return expFail(EXP_ERR_EVAL), false;
  ExpState& s = expState();
  s.watch = watchResult{};
  if (!fillCWatch(*op)) return expFail(EXP_ERR_EVAL), false;
  int cls = s.watch.resultClass;
  if (cls != 5 && cls != 6 && cls != 10) return expFail(EXP_ERR_EVAL), false;
  value = s.watch.value;
  return true;
}

}  // namespace

int cBinary(int op, int left, int right) {
  ExpOperand* l = operandAt(left);
  ExpOperand* r = operandAt(right);
  if (!l || !r) return -1;
  if (refusedOperand(*l) || refusedOperand(*r) || typesRefused(op, *l, *r)) return evalFailure();
  bool lp = isPointerLike(*l), rp = isPointerLike(*r);
  if ((op == C_ADD || op == C_SUB) && (lp || rp)) return lp ? pointerArithmetic(op, *l, *r) : pointerArithmetic(op, *r, *l);
  bool floatingOp = op == C_ADD || op == C_SUB || op == C_MUL || op == C_DIV || isComparison(op);
  if (floatingOp && (isFloating(*l) || isFloating(*r))) return floatingBinary(op, *l, *r);
  std::uint64_t v = 0;
  if (!integerResult(op, l->value, r->value, v)) return evalFailure();
  return addOperand(valueLike(isLogical(op) ? nullptr : resultTypeSource(*l, *r), v));
}

int cUnary(int op, int operand) {
  ExpOperand* x = operandAt(operand);
  if (!x) return -1;
  if (op == C_LNOT) return addOperand(valueLike(nullptr, x->value == 0));
  ExpOperand v = valueLike(x, x->value);
  if (op == C_NEG && isFloating(*x)) {
    // A floating value changes its sign, not its bit pattern's two's complement.
    v.value ^= isBasic(currentElement(*x), C_FLOAT) ? 0x80000000ull : 0x8000000000000000ull;
  } else if (op == C_NEG) {
    v.value = ~x->value + 1;
  } else if (op == C_NOT) {
    v.value = ~x->value;
  }
  return addOperand(std::move(v));
}

int addrBinary(int op, int left, int right) {
  ExpOperand* l = operandAt(left);
  ExpOperand* r = operandAt(right);
  if (!l || !r) return -1;
  std::uint64_t v = 0;
  if (floatingValue(*l) || floatingValue(*r) || !integerResult(op, addressNumber(*l), addressNumber(*r), v))
    return evalFailure();
  return addOperand(valueLike(nullptr, v));
}

int addrUnary(int op, int operand) {
  ExpOperand* x = operandAt(operand);
  if (!x) return -1;
  if (floatingValue(*x)) return evalFailure();
  std::uint64_t n = addressNumber(*x);
  return addOperand(valueLike(nullptr, op == C_NEG ? ~n + 1 : n));
}

bool finishCAddress(int operand) {
  ExpOperand* x = operandAt(operand);
  if (!x || floatingValue(*x)) return expFail(EXP_ERR_EVAL), false;
  expState().result = addressNumber(*x);
  return true;
}

bool finishCNumber(int operand) { return scalarValue(operand, expState().result); }

bool appendCList(int operand) {
  std::uint64_t value = 0;
  if (!scalarValue(operand, value)) return false;
  expState().list.push_back(static_cast<DWORD>(value));
  return true;
}

bool finishCWatch(int operand) {
  ExpOperand* x = operandAt(operand);
  if (!x) return expFail(EXP_ERR_EVAL), false;
  expState().watch = watchResult{};
  if (!fillCWatch(*x)) return expFail(EXP_ERR_EVAL), false;
  return true;
}

}  // namespace lumevo

#include "OperatorCodegen.h"

#include <cstring>
#include <string>
#include <unordered_map>

#include "Diag.h"
#include "Flow.h"
#include "IrInstructions.h"
#include "Optimiser.h"
#include "Options.h"
#include "Pass1.h"
#include "Pragma.h"
#include "SemanticStack.h"
#include "Semantics.h"
#include "SymbolRecord.h"
#include "TypeDescriptor.h"

namespace yelta {

namespace {

CodegenState& state(Pass1& p) { return p.semantics.codegen; }

// ---- Opcodes by family and type class ----

constexpr const char* kArithmeticSuffix[7] = {"b", "c", "i", "p", "l", "f", "d"};
constexpr const char* kConversionSuffix[7] = {"bool", "b", "w", "p", "l", "f", "d"};

std::uint8_t opcodeNamed(Pass1& p, const std::string& mnemonic) {
  static const std::unordered_map<std::string, std::uint8_t> byName = [] {
    std::unordered_map<std::string, std::uint8_t> m;
    for (int i = 1; i < kIrOpcodes; ++i)
      if (*ir_mnemonic(i)) m.emplace(ir_mnemonic(i), static_cast<std::uint8_t>(i));
    return m;
  }();
  auto it = byName.find(mnemonic);
  // Every family member the actions ask for exists; a missing one is our fault.
  if (it == byName.end()) internal_error(p);
  return it->second;
}

int typeClass(const ValueRecord& v) {
  const std::uint8_t b = value_base(v);
  if (b == BT_Bit) return 0;
  if (b == BT_Struct || b == BT_Union) {
    if (!v.type_length) return ((v.flags & VF_Far) || ((v.flags >> VF_AddressClassShift) & 7) == 1) ? 3 : 2;
    return v.size == 3 && (v.type[0] == DV_Pointer || v.type[0] == DV_Array) ? 3 : 2;
  }
  switch (v.size) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 3;
    case 4: return b == BT_Float ? 5 : 4;
    case 8: return 6;
    default: return 0;
  }
}

int operandClass(const CodeOperand& o) { return o.value_record ? typeClass(*o.value_record) : 2; }
bool isUnsigned(const CodeOperand& o) { return o.value_record && (o.value_record->flags & VF_Unsigned); }
std::uint8_t kindOf(const CodeOperand& o) { return o.flags & IF_KindMask; }
std::uint8_t inner_kind_of(const CodeOperand& o) { return (o.flags & IF_InnerMask) >> IF_InnerShift; }
void setKind(CodeOperand& o, std::uint8_t k) { o.flags = (o.flags & ~IF_KindMask) | k; }
void setInner(CodeOperand& o, std::uint8_t k) {
  o.flags = (o.flags & ~IF_InnerMask) | (static_cast<std::uint32_t>(k) << IF_InnerShift);
}

// The family prefix of a conversion operator, by its source type; the target's class
// gives the rest of the mnemonic.
const char* conversionFamily(std::uint8_t op) {
  switch (op) {
    case OP_CharToInt: case 58: case 72: case 74: return "scb";
    case OP_UnsignedCharToInt: case 57: case 61: case 71: case 73: return "cb";
    case OP_BitToInt: case 64: case 66: case 67: case 69: return "cbool";
    case OP_IntToLong: case OP_IntToFloat: case OP_IntToDouble: case OP_IntToFar: return "scw";
    case OP_UnsignedToLong: case OP_UnsignedToFloat: case OP_UnsignedToDouble: case OP_UnsignedToFar: case 47: case 62:
      return "cw";
    case OP_LongToFloat: case OP_LongToDouble: return "scl";
    case OP_UnsignedLongToFloat: case OP_UnsignedLongToDouble: case 48: case 51: case 63: case 80: return "cl";
    case OP_FloatToDouble: case 49: case 52: case 54: case 68: return "cf";
    case 50: case 53: case 55: case 56: case 70: return "cd";
    case OP_FarToLong: case 77: case 78: return "cp";
    default: return nullptr;
  }
}

// The family of a two-operand operator, and whether it has an unsigned partner.
const char* binaryFamily(std::uint8_t op, bool leftUnsigned, bool bothUnsigned) {
  switch (op) {
    case OP_Add: return "add";
    case OP_Subtract: return "sub";
    case OP_Multiply: return bothUnsigned ? "umul" : "mul";
    case OP_Divide: return bothUnsigned ? "udiv" : "div";
    case OP_Remainder: return bothUnsigned ? "umod" : "mod";
    case OP_ShiftRight: return leftUnsigned ? "lrshift" : "arshift";
    case OP_ShiftLeft: return "lshift";
    case OP_BitAnd: return "band";
    case OP_BitOr: return "bor";
    case OP_Xor: return "xor";
    case OP_LogicalAnd: return "land";
    case OP_LogicalOr: return "lor";
    default: return nullptr;
  }
}

// ---- Instructions ----

IrOperand irOperand(const CodeOperand& e) {
  IrOperand o{};
  constexpr std::uint32_t copied = IF_KindMask | IF_Named | IF_BitMask | IF_InnerMask | IF_Page0;
  o.flags = e.flags & copied;
  o.temp = e.temp;
  const bool isVolatile = kindOf(e) == OK_Bit ? e.value_record && (e.value_record->flags & VF_Volatile) : (e.flags & IF_Volatile);
  operand_set_qualifiers(o, (e.flags & IF_Const) != 0, isVolatile);
  o.flags |= e.flags & (IF_Near | IF_Far | IF_Huge | IF_AreaMask | IF_Stack);
  if (e.value_record) {
    o.type = e.value_record->type;
    o.type_len = e.value_record->type_length;
  }
  o.value[0] = e.value[0];
  o.value[1] = e.value[1];
  o.var = e.var;
  o.offset = e.offset;
  o.text = e.text;
  if (o.type_len && o.type[0] == DV_Pointer) o.pointer_size = e.pointer_size;
  o.symbol = e.symbol;
  if (!o.symbol && e.value_record && e.value_record->kind == VK_Variable && e.value_record->name) o.symbol = e.value_record->symbol;
  return o;
}

void emitInstruction(Pass1& p, std::uint8_t opcode, const CodeOperand* a, const CodeOperand* b, const CodeOperand* c) {
  const std::uint16_t n = ir_new(p);
  IrInstruction* i = ir_at(p, n);
  i->opcode = opcode;
  if (a) i->op1 = irOperand(*a);
  if (b) i->op2 = irOperand(*b);
  if (c) i->op3 = irOperand(*c);
  ir_insert_after(p, state(p).cursor, n);
  state(p).cursor = n;
}

// A fresh temporary: numbers are never given twice within a function.
CodeOperand newResult(Pass1& p, ValueRecord* record, OperandNode* node) {
  CodegenState& s = state(p);
  if (s.temporaries == 0xFFFE) internal_error(p);
  CodeOperand r;
  r.temp = ++s.temporaries;
  r.flags = OK_Temporary;
  r.value_record = record;
  r.node = node;
  r.pointer_size = record ? record->size : 0;
  return r;
}

// ---- The token stream ----

const char* variableName(const ValueRecord& v) { return v.symbol ? internal_name(*v.symbol) : v.name; }

CodeOperand leafOperand(const ValueRecord& v) {
  CodeOperand o;
  o.value_record = const_cast<ValueRecord*>(&v);
  o.pointer_size = v.size;
  o.var = v.variable;
  if (v.flags & VF_Const) o.flags |= IF_Const;
  if (v.flags & VF_Volatile) o.flags |= IF_Volatile;
  if (v.flags & VF_Near) o.flags |= IF_Near;
  if (v.flags & VF_Far) o.flags |= IF_Far;
  if (v.flags & VF_Huge) o.flags |= IF_Huge;
  o.flags |= ((v.flags >> VF_AreaShift) & 3u) << 28;
  const char* name = variableName(v);
  switch (name ? name[0] : 0) {
    case 'a':
      o.flags |= std::uint32_t{OK_Frame};
      o.frame_symbol = v.symbol;
      if (!v.symbol) o.text = v.name;  // the hidden result address
      break;
    case '@': o.flags |= std::uint32_t{OK_Text} | IF_Named; o.text = v.name; break;
    case 'l': o.flags |= std::uint32_t{OK_Memory} | IF_Named | (std::uint32_t{OK_Frame} << IF_InnerShift); o.frame_symbol = v.symbol; break;
    default:
      o.flags |= std::uint32_t{OK_Memory} | IF_Named;
      if (!v.symbol) o.text = v.name;  // a compiler-made "$" name
      break;
  }
  return o;
}

CodeOperand immediateOperand(const ValueRecord& v) {
  CodeOperand o;
  o.value_record = const_cast<ValueRecord*>(&v);
  o.pointer_size = v.size;
  o.flags = OK_Immediate;
  const std::uint8_t b = value_base(v);
  if (b == BT_Float || b == BT_Double) o.var = b;
  else o.var = v.size > 2 ? BT_Long : BT_Int;
  o.offset = static_cast<std::uint16_t>(v.word[0]);
  o.value[0] = v.word[0];
  o.value[1] = v.word[1];
  return o;
}

CodeToken expandNode(Pass1& p, OperandNode* n) {
  CodegenState& s = state(p);
  if (n->node_class == NC_Operator) {
    if (n->right) s.walk.push_back({false, n->right, nullptr});
    if (n->left) s.walk.push_back({false, n->left, nullptr});
  }
  CodeToken t;
  t.node = n;
  switch (n->node_class) {
    case NC_Variable:
      t.kind = CT_Leaf;
      t.operand = leafOperand(*n->value);
      if (t.operand.flags & IF_Volatile) t.operand.node = n;  // so that its one read is kept
      break;
    case NC_Constant: t.kind = CT_Leaf; t.operand = immediateOperand(*n->value); break;
    case NC_Operator: t.kind = CT_Operator; t.op = n->op; t.operand.temp = n->temp; break;
    default: t.kind = CT_Other; break;
  }
  return t;
}

bool pendingName(const CodegenState& s, const ValueRecord* v) {
  return v->statement == s.statement && !(v->flags & VF_Stored);
}

ValueRecord* nextPendingName(const CodegenState& s, ValueRecord* from) {
  for (ValueRecord* v = from; v; v = v->next)
    if (pendingName(s, v)) return v;
  return nullptr;
}

CodeToken furtherName(Pass1& p, ValueRecord* v) {
  CodegenState& s = state(p);
  v->flags |= VF_Stored;
  if (ValueRecord* next = nextPendingName(s, v->next)) s.walk.push_back({true, nullptr, next});
  if (v->kind == VK_Variable) {
    CodeToken t;
    t.kind = CT_Leaf;
    t.operand = leafOperand(*v);
    return t;
  }
  return expandNode(p, v->target);
}

// The node's value as the temporary that already holds it.
CodeToken temporaryLeaf(Pass1& p, OperandNode* n, std::uint16_t temp) {
  CodeToken t;
  t.kind = CT_Leaf;
  t.operand = newResult(p, n->value, n);
  --state(p).temporaries;
  t.operand.temp = temp;
  return t;
}

// The names step: a node's pending names are announced one assignment token each, then
// the node's value is produced once (a computed node by its temporary).
CodeToken visitNode(Pass1& p, OperandNode* n) {
  CodegenState& s = state(p);
  if (s.counting != n) {
    s.counting = n;
    s.names_left = 0;
    for (ValueRecord* v = n->value->next; v; v = v->next)
      if (pendingName(s, v)) ++s.names_left;
  }
  if (s.names_left) {
    --s.names_left;
    CodeToken t;
    t.kind = CT_Assign;
    t.node = n;
    return t;
  }
  s.counting = nullptr;
  s.walk.pop_back();
  if (ValueRecord* first = nextPendingName(s, n->value->next)) s.walk.push_back({true, nullptr, first});
  if ((n->marks & 1) && n->temp && n->node_class != NC_Constant) return temporaryLeaf(p, n, n->temp);
  for (const auto& [object, temp] : s.stored_reads)
    if (object == n) return temporaryLeaf(p, n, temp);
  n->marks |= 2;
  const bool indirection = n->op == OP_Indirect || n->op == OP_ArrayElement || n->op == OP_BitFieldNear || n->op == OP_BitFieldFar;
  if (!(n->node_class == NC_Operator && indirection)) n->marks |= 1;
  return expandNode(p, n);
}

CodeToken produceToken(Pass1& p) {
  CodegenState& s = state(p);
  if (s.walk.empty()) return CodeToken{};
  const CodegenState::WalkItem item = s.walk.back();
  if (item.further_name) {
    s.walk.pop_back();
    return furtherName(p, item.record);
  }
  if (item.node->node_class >= NC_Control) {
    s.walk.pop_back();
    return expandNode(p, item.node);
  }
  return visitNode(p, item.node);
}

CodeToken& peekToken(Pass1& p) {
  CodegenState& s = state(p);
  if (!s.lookahead_ready) {
    s.lookahead = produceToken(p);
    s.lookahead_ready = true;
  }
  return s.lookahead;
}

CodeToken nextToken(Pass1& p) {
  CodeToken t = peekToken(p);
  state(p).lookahead_ready = false;
  return t;
}

// ---- The rule actions ----

std::uint8_t moveOpcode(Pass1& p, const ValueRecord* v) {
  if (!v) return opcodeNamed(p, "movi");
  const std::uint8_t b = value_base(*v);
  if (b == BT_Bit) return opcodeNamed(p, "movb");
  if ((b == BT_Struct || b == BT_Union) && !v->type_length) return opcodeNamed(p, "smov");
  switch (v->size) {
    case 1: return opcodeNamed(p, "movc");
    case 3: return std::uint8_t{IR_Movp};
    case 4: return opcodeNamed(p, b == BT_Float ? "movf" : "movl");
    case 8: return opcodeNamed(p, "movd");
    default: return opcodeNamed(p, "movi");
  }
}

CodeOperand sizeImmediate(std::uint16_t size) {
  CodeOperand o;
  o.flags = OK_Immediate;
  o.var = BT_Int;
  o.offset = size;
  return o;
}

bool isReturnVariable(const CodeOperand& o) {
  return o.value_record && o.value_record->kind == VK_Variable && o.value_record->name &&
         std::strcmp(o.value_record->name, "@ret") == 0;
}

// An object read through a pointer whose value is read again after it is stored (a parent
// compares it, or a second target takes it): it is read once into a temporary, which is
// the assignment's value. A volatile source is so read once, as written, and a volatile
// target is not read back; a compiler temporary as the target (a postfix operator's old
// value) already keeps the value.
bool readsStoredObjectAgain(Pass1& p, const CodeOperand& value, const CodeOperand& target) {
  const CodegenState& s = state(p);
  const OperandNode* n = value.node;
  if (!n) return false;
  const bool object = n->node_class == NC_Operator && (n->op == OP_Indirect || n->op == OP_ArrayElement) &&
                      (kindOf(value) == OK_ThroughPointer || kindOf(value) == OK_ThroughTemporary);
  const bool volatileVariable = n->node_class == NC_Variable && (value.flags & IF_Volatile);
  if (!object && !volatileVariable) return false;
  const ValueRecord* t = target.value_record;
  const bool temporary = t && t->kind == VK_Variable && t->name && t->name[0] == '@';
  const ValueRecord* v = value.value_record;
  if (!v || typeClass(*v) == 0 || ((value_base(*v) == BT_Struct || value_base(*v) == BT_Union) && !v->type_length)) return false;
  // A temporary that keeps the object for later blocks is one more copy of the value the
  // statement reads again.
  if (temporary) return object && n->uses >= 2 && t->variable && variable_entry(p, t->variable)->keeps_read;
  return n->uses >= 2 || nextPendingName(s, n->value->next);
}

CodeOperand assignment(Pass1& p, CodeOperand value, CodeOperand target) {
  if (isReturnVariable(target)) {
    if (value.value_record && value_base(*value.value_record) == BT_Bit && target.value_record->size == 2) {
      const CodeOperand widened = newResult(p, target.value_record, nullptr);
      emitInstruction(p, opcodeNamed(p, "cboolw"), &value, &widened, nullptr);
      value = widened;
    }
    emitInstruction(p, opcodeNamed(p, "retval"), &value, nullptr, nullptr);
    return target;
  }
  const std::uint8_t opcode = moveOpcode(p, value.value_record);
  if (readsStoredObjectAgain(p, value, target)) {
    const CodeOperand held = newResult(p, value.value_record, value.node);
    emitInstruction(p, opcode, &value, &held, nullptr);
    state(p).stored_reads.emplace_back(value.node, held.temp);
    value = held;
  }
  if (opcode == opcodeNamed(p, "smov")) {
    const CodeOperand size = sizeImmediate(value.value_record->size);
    emitInstruction(p, opcode, &value, &target, &size);
  } else {
    emitInstruction(p, opcode, &value, &target, nullptr);
  }
  return target;
}

// A relation as a value: the signed forms of the byte, word and long classes end in "s".
std::string relationMnemonic(std::uint8_t op, int column, bool isSigned) {
  static constexpr const char* kFamily[6] = {"lt", "gt", "le", "ge", "ee", "ne"};
  std::string name = std::string(kFamily[op - OP_Less]) + kArithmeticSuffix[column];
  if (isSigned && op < 20 && (column == 1 || column == 2 || column == 4)) name += "s";
  return name;
}

CodeOperand binaryOperation(Pass1& p, std::uint8_t op, OperandNode* node, CodeOperand left, CodeOperand right) {
  // A bit (a relation lifted by the optimiser) holds 0 or 1 and has only the logical right
  // shift.
  const bool leftUnsigned = isUnsigned(left) || (op == OP_ShiftRight && operandClass(left) == 0);
  const char* family = binaryFamily(op, leftUnsigned, leftUnsigned && isUnsigned(right));
  const bool relation = op >= OP_Less && op < OP_LogicalAnd;
  if (!family && !relation) internal_error(p);
  int column = operandClass(left);
  // An address on the right (the optimiser puts an index first) gives the class: i + table
  // on a far table is a far sum, whose segment must not be lost.
  if (right.value_record && right.value_record->type_length &&
      (right.value_record->type[0] == DV_Pointer || right.value_record->type[0] == DV_Array))
    column = operandClass(right);
  // A structure or union stands for its address ("p.b" is the address of p plus 2).
  for (CodeOperand* o : {&left, &right}) {
    const ValueRecord* v = o->value_record;
    const std::uint8_t b = v ? value_base(*v) : 0;
    const std::uint8_t k = kindOf(*o);
    if ((b == BT_Struct || b == BT_Union) && !v->type_length && k != OK_Immediate && k != OK_Temporary) {
      setInner(*o, k);
      setKind(*o, OK_Immediate);
    }
  }
  CodeOperand result = newResult(p, node->value, node);
  const std::uint8_t opcode =
      opcodeNamed(p, relation ? relationMnemonic(op, column, !leftUnsigned) : std::string(family) + kArithmeticSuffix[column]);
  emitInstruction(p, opcode, &left, &right, &result);
  IrInstruction* emitted = ir_at(p, state(p).cursor);
  if (op == OP_Subtract && (node->difference == 1 || node->difference == 2)) emitted->pointer_mode = node->difference;
  if (op == OP_Divide && node->difference == 3 && emitted->opcode == IR_DivInt) {
    emitted->pointer_mode = 3;
    const CodeOperand narrowed = newResult(p, node->value, node);
    emitInstruction(p, IR_Clw, &result, &narrowed, nullptr);
    result = narrowed;
  }
  node->temp = result.temp;
  return result;
}

// The operators equal to the first that follow it in the stream, taken before the operand.
unsigned unaryCount(Pass1& p, const CodeToken& first) {
  unsigned count = 1;
  while (peekToken(p).kind == CT_Operator && peekToken(p).op == first.op) {
    nextToken(p);
    ++count;
  }
  return count;
}

CodeOperand unaryRun(Pass1& p, const CodeToken& first, unsigned count, const CodeOperand& operand) {
  const char* family = first.op == OP_Complement ? "bnot" : first.op == OP_Not ? "lnot" : "neg";
  if (first.op != OP_Not && count % 2 == 0) return operand;
  CodeOperand result = newResult(p, first.node->value, first.node);
  const std::uint8_t opcode = opcodeNamed(p, std::string(family) + kArithmeticSuffix[operandClass(operand)]);
  emitInstruction(p, opcode, &operand, &result, nullptr);
  if (first.op == OP_Not && count % 2 == 0) {
    const CodeOperand again = newResult(p, first.node->value, first.node);
    emitInstruction(p, opcodeNamed(p, "lnotb"), &result, &again, nullptr);
    result = again;
  }
  first.node->temp = result.temp;
  return result;
}

CodeOperand conversion(Pass1& p, const CodeToken& t, const CodeOperand& operand) {
  const char* family = conversionFamily(t.op);
  if (!family) internal_error(p);
  const CodeOperand result = newResult(p, t.node->value, t.node);
  const std::uint8_t opcode = opcodeNamed(p, std::string(family) + kConversionSuffix[typeClass(*t.node->value)]);
  emitInstruction(p, opcode, &operand, &result, nullptr);
  // The writer marks the pointer-width conversions that a cast asked for.
  if (t.node->explicit_cast && (opcode == IR_Cwp || opcode == IR_Scwp || opcode == IR_Clp))
    ir_at(p, state(p).cursor)->far_cast = 3;
  t.node->temp = result.temp;
  return result;
}

CodeOperand addressOf(Pass1& p, const CodeToken& t, CodeOperand operand) {
  if (t.node->left->value->flags & VF_AddressTaken) return operand;
  // The address of a compiler-made aggregate names the bytes it needs.
  const ValueRecord* object = operand.value_record;
  const bool aggregate = kindOf(operand) == OK_Text && object && object->kind == VK_Variable && value_base(*object) >= BT_Double;
  const CodeOperand size = sizeImmediate(operand.pointer_size);
  setInner(operand, kindOf(operand));
  setKind(operand, OK_Immediate);
  const CodeOperand result = newResult(p, t.node->value, t.node);
  emitInstruction(p, t.node->value->size == 3 ? std::uint8_t{IR_Movp} : opcodeNamed(p, "movi"), &operand, &result,
                  aggregate ? &size : nullptr);
  t.node->temp = result.temp;
  return result;
}

CodeOperand dereference(Pass1& p, const CodeToken& t, CodeOperand pointer) {
  const std::uint8_t k = kindOf(pointer);
  const bool lvalue = pointer.value_record && (pointer.value_record->flags & VF_Lvalue);
  // A structure read through stands for its own address (its first member at offset 0).
  const ValueRecord* pv = pointer.value_record;
  const std::uint8_t pb = pv ? value_base(*pv) : 0;
  if ((pb == BT_Struct || pb == BT_Union) && !pv->type_length && k != OK_Temporary && k != OK_Immediate) {
    setInner(pointer, k);
    setKind(pointer, OK_Immediate);
    CodeOperand loaded = newResult(p, pointer.value_record, nullptr);
    emitInstruction(p, typeClass(*pv) == 3 ? std::uint8_t{IR_Movp} : opcodeNamed(p, "movi"), &pointer, &loaded, nullptr);
    pointer = loaded;
  } else if (!(k == OK_Temporary || k == OK_Text || (k == OK_Frame && !lvalue))) {
    CodeOperand loaded = newResult(p, pointer.value_record, nullptr);
    const std::uint16_t size = pointer.pointer_size;
    const std::uint8_t opcode = size == 1 ? opcodeNamed(p, "movc") : size == 3 ? std::uint8_t{IR_Movp} : size == 4 ? opcodeNamed(p, "movl")
                                                                                                     : opcodeNamed(p, "movi");
    emitInstruction(p, opcode, &pointer, &loaded, nullptr);
    pointer = loaded;
  }
  CodeOperand object = pointer;
  const std::uint8_t pk = kindOf(pointer);
  const std::uint8_t indirect = pk == OK_Memory ? std::uint8_t{OK_ThroughPointer} : pk == OK_Temporary ? std::uint8_t{OK_ThroughTemporary} : pk == OK_Text ? std::uint8_t{OK_Member} : pk;
  setKind(object, indirect);
  const ValueRecord& v = *t.node->value;
  object.flags &= ~(IF_Const | IF_Volatile | IF_Near | IF_Far | IF_Huge | IF_AreaMask);
  if (v.flags & VF_Const) object.flags |= IF_Const;
  if (v.flags & VF_Volatile) object.flags |= IF_Volatile;
  if (v.flags & VF_Near) object.flags |= IF_Near;
  if (v.flags & VF_Far) object.flags |= IF_Far;
  if (v.flags & VF_Huge) object.flags |= IF_Huge;
  object.value_record = t.node->value;
  // An object that is a pointer is as wide as its own type says (a far one is 3 bytes even
  // in a near array); an array or function object stands for its address, as wide as the
  // pointer that reached it.
  object.pointer_size = v.type_length && v.type[0] == DV_Pointer ? v.size : pointer.pointer_size;
  object.node = t.node;
  return object;
}

// A bit of a unit's memory: the unit's address in a temporary (a structure stands for its
// own address), the bit by its position.
CodeOperand bitSelection(Pass1& p, const CodeToken& t, CodeOperand base, const CodeOperand& position) {
  if (kindOf(base) != OK_Temporary) {
    const ValueRecord* v = base.value_record;
    const std::uint8_t b = v ? value_base(*v) : 0;
    const bool structure = (b == BT_Struct || b == BT_Union) && !v->type_length;
    if (structure && kindOf(base) != OK_Immediate) {
      setInner(base, kindOf(base));
      setKind(base, OK_Immediate);
    }
    const bool far = structure ? typeClass(*v) == 3 : base.pointer_size == 3;
    const CodeOperand loaded = newResult(p, base.value_record, nullptr);
    emitInstruction(p, far ? std::uint8_t{IR_Movp} : opcodeNamed(p, "movi"), &base, &loaded, nullptr);
    base = loaded;
  }
  CodeOperand bit = base;
  setInner(bit, kindOf(base));
  setKind(bit, OK_Bit);
  bit.flags = (bit.flags & ~(IF_BitMask | IF_Const | IF_Volatile)) | (std::uint32_t{position.offset} << IF_BitShift & IF_BitMask);
  // The access's own record says whether the unit is volatile.
  bit.value_record = t.node->value;
  bit.node = t.node;
  return bit;
}

// A compare-and-branch: the jump that follows takes the unsigned opcode after an unsigned
// compare, never after == and !=.
// A value of an unsigned type compares unsigned, with or without its unsigned mark (the
// byte of a widened unsigned char that the compare narrowed to has none).
CodeOperand compareForBranch(Pass1& p, const CodeToken& t, const CodeOperand& left, const CodeOperand& right) {
  const int column = operandClass(left);
  const std::uint8_t base = left.value_record ? value_base(*left.value_record) : std::uint8_t{BT_Int};
  const bool unsignedLeft =
      isUnsigned(left) || base == BT_UnsignedChar || base == BT_UnsignedInt || base == BT_UnsignedLong;
  const bool unsignedCompare = unsignedLeft && (column == 1 || column == 2 || column == 3 || column == 4);
  emitInstruction(p, opcodeNamed(p, std::string(unsignedCompare ? "ucmp" : "cmp") + kArithmeticSuffix[column]), &left,
                  &right, nullptr);
  state(p).jump_bias = t.op >= 37 ? 0 : column == 0 ? 1 : unsignedLeft ? 1 : 0;
  return left;
}

// An argument is moved to the stack operand; the second pass places it.
CodeOperand argumentPush(Pass1& p, const CodeToken& t, const CodeOperand& value) {
  CodeOperand stack;
  stack.flags = std::uint32_t{OK_Frame} | IF_Stack;
  const ValueRecord* v = t.node->value;
  const std::uint8_t opcode = moveOpcode(p, v);
  const CodeOperand size = sizeImmediate(v->size);
  emitInstruction(p, opcode, &value, &stack, opcode == opcodeNamed(p, "smov") ? &size : nullptr);
  return value;
}

// "call" (or "callnr" for a __noreg function, "swi" and "swinr" for a software-interrupt
// function); a call whose value is used names a result and the result's size.
CodeOperand call(Pass1& p, const CodeToken& t, CodeOperand function) {
  function.flags &= ~(IF_Const | IF_Volatile);
  // A pointer to the function is called through; one in the frame, or one read through
  // another pointer (a table's element), is loaded first.
  const ValueRecord* fv = function.value_record;
  const bool pointer = fv && (fv->flags & VF_Lvalue);
  const bool pointer_typed = pointer && fv->type_length && fv->type[0] == DV_Pointer;
  const std::uint8_t k = kindOf(function);
  const bool reached_through = k == OK_ThroughPointer || k == OK_ThroughTemporary || k == OK_Member;
  if (pointer && (k == OK_Frame || (pointer_typed && reached_through))) {
    // The width is the called pointer's own, not that of the pointer that reaches it.
    const CodeOperand loaded = newResult(p, function.value_record, nullptr);
    emitInstruction(p, fv->size == 3 ? std::uint8_t{IR_Movp} : opcodeNamed(p, "movi"), &function, &loaded, nullptr);
    function = loaded;
    setKind(function, OK_ThroughTemporary);
  } else if (pointer && (k == OK_Memory || k == OK_Temporary || k == OK_Text)) {
    setKind(function, static_cast<std::uint8_t>(k + 1));
  }
  const bool noreg = t.node->no_registers || (function.value_record && (function.value_record->flags & VF_Noreg));
  // A software-interrupt function is entered through its vector, unless it is called
  // through a pointer held in a temporary.
  const SymbolRecord* symbol = function.value_record ? function.value_record->symbol : nullptr;
  const bool swi = symbol && symbol->pragma_kind == PA_Swi && kindOf(function) != OK_ThroughTemporary;
  const std::uint8_t opcode = opcodeNamed(p, swi ? (noreg ? "swinr" : "swi") : noreg ? "callnr" : "call");
  const ValueRecord* named = t.node->value->next;
  if (!named) {
    emitInstruction(p, opcode, &function, nullptr, nullptr);
    return function;
  }
  const CodeOperand result = newResult(p, t.node->value, t.node);
  const CodeOperand size = sizeImmediate(named->size);
  emitInstruction(p, opcode, &function, &result, &size);
  t.node->temp = result.temp;
  return result;
}

// An array that is not assigned to, and a function that is not called, stand for their
// address, moved into a temporary.
CodeOperand decayed(Pass1& p, CodeOperand o) {
  const ValueRecord* v = o.value_record;
  const bool array = v && v->type_length && v->type[0] == DV_Array && !(v->flags & VF_Lvalue);
  const bool function = v && v->type_length && v->type[0] == DV_Function && !state(p).callee;
  state(p).callee = false;
  if (!(array || function) || kindOf(o) == OK_Temporary || inner_kind_of(o) == OK_Temporary || kindOf(o) == OK_Immediate) return o;
  setInner(o, kindOf(o));
  setKind(o, OK_Immediate);
  const CodeOperand result = newResult(p, o.value_record, nullptr);
  emitInstruction(p, o.pointer_size == 3 ? std::uint8_t{IR_Movp} : opcodeNamed(p, "movi"), &o, &result, nullptr);
  return result;
}

// A pattern of the stream waiting for its operands.
struct PendingPattern {
  CodeToken token;
  std::uint8_t needed = 0;
  std::uint8_t have = 0;
  unsigned count = 0;  // a unary run's length
  CodeOperand operands[2];
};

std::uint8_t operandsOf(const CodeToken& t) {
  if (t.kind == CT_Assign) return 2;
  if (t.op >= OP_BranchFirst && t.op <= OP_BranchLast) return 2;
  switch (t.op) {
    case OP_Argument: case OP_Call: case OP_Complement: case OP_Not: case OP_Negate: case OP_Address:
    case OP_Indirect: case OP_ArrayElement:
      return 1;
    default: return conversionFamily(t.op) ? 1 : 2;
  }
}

// What is read before a pattern's first operand.
void beforeOperands(Pass1& p, PendingPattern& pattern) {
  const CodeToken& t = pattern.token;
  if (t.kind != CT_Operator) return;
  if (t.op == OP_Call) state(p).callee = true;
  if (t.op == OP_Complement || t.op == OP_Not || t.op == OP_Negate) pattern.count = unaryCount(p, t);
}

CodeOperand reduce(Pass1& p, PendingPattern& pattern) {
  const CodeToken& t = pattern.token;
  CodeOperand* o = pattern.operands;
  if (t.kind == CT_Assign) return assignment(p, o[0], o[1]);
  if (t.op >= OP_BranchFirst && t.op <= OP_BranchLast) return compareForBranch(p, t, o[0], o[1]);
  switch (t.op) {
    case OP_Argument: return argumentPush(p, t, o[0]);
    case OP_Call: return call(p, t, o[0]);
    case OP_Complement: case OP_Not: case OP_Negate: return unaryRun(p, t, pattern.count, o[0]);
    case OP_Address: return addressOf(p, t, o[0]);
    case OP_Indirect: case OP_ArrayElement: return dereference(p, t, o[0]);
    case OP_BitFieldNear: case OP_BitFieldFar: return bitSelection(p, t, o[0], o[1]);
    default: break;
  }
  if (conversionFamily(t.op)) return conversion(p, t, o[0]);
  return binaryOperation(p, t.op, t.node, o[0], o[1]);
}

// One operand pattern of the stream, its actions run children first. The patterns waiting
// for operands are kept on a stack of their own: a tree may be as deep as the block is
// long once propagation has joined its statements.
CodeOperand expression(Pass1& p) {
  std::vector<PendingPattern> pending;
  for (;;) {
    const CodeToken t = nextToken(p);
    if (t.kind != CT_Assign && t.kind != CT_Leaf && t.kind != CT_Operator) internal_error(p);
    CodeOperand value;
    if (t.kind != CT_Leaf) {
      PendingPattern pattern;
      pattern.token = t;
      pattern.needed = operandsOf(t);
      beforeOperands(p, pattern);
      pending.push_back(pattern);
      continue;
    }
    value = decayed(p, t.operand);
    // Completed operands go to the pattern that waits for them; a complete one reduces.
    for (;;) {
      if (pending.empty()) return value;
      PendingPattern& top = pending.back();
      top.operands[top.have++] = value;
      if (top.token.kind == CT_Operator && top.token.op == OP_Call) state(p).callee = false;
      if (top.have < top.needed) break;
      value = reduce(p, top);
      pending.pop_back();
    }
  }
}

// ---- Statements ----

void lineRecord(Pass1& p, const TreeItem& item, bool isReturn) {
  CodegenState& s = state(p);
  // One line holds several records where the parts of a "for" header have spans of their own.
  const bool otherSpan = item.last_column != 0 && item.last_column != s.last_column;
  if (item.line == 0 || (item.line == s.last_line && !otherSpan)) return;
  s.last_line = item.line;
  s.last_column = item.last_column;
  const std::uint16_t n = ir_new(p);
  IrInstruction* i = ir_at(p, n);
  i->opcode = IR_Line;
  i->op1.flags = OK_LineMarker | (isReturn ? std::uint32_t{2} << IF_InnerShift : 0u);
  i->op1.offset = item.line;
  i->op1.line_a = item.file;
  i->op1.line_b = item.file_position;
  i->op1.col_a = item.first_column;
  i->op1.col_b = item.last_column;
  i->op1.col_c = 1;
  ir_insert_after(p, s.cursor, n);
  s.cursor = n;
}

// Labels, jumps and the return: the conditional jumps by control code, one higher after an
// unsigned compare.
void controlCode(Pass1& p, const OperandNode& n) {
  static constexpr const char* kJump[10] = {"", "jmpee", "jmpne", "jmp", "jmpges", "jmples", "jmpgs", "jmpls", "jmpne", "jmpee"};
  CodegenState& s = state(p);
  CodeOperand target;
  target.flags = OK_Label;
  target.offset = n.uses;
  if (n.op == CC_Label) {
    const std::uint16_t i = ir_new(p);
    ir_at(p, i)->opcode = IR_Label;
    ir_at(p, i)->op1.flags = OK_Label;
    ir_at(p, i)->op1.offset = n.uses;
    ir_insert_after(p, s.cursor, i);
    s.cursor = i;
    return;
  }
  if (n.op == CC_Return) return emitInstruction(p, opcodeNamed(p, "return"), nullptr, nullptr, nullptr);
  if (n.op >= 10) internal_error(p);
  const std::uint8_t opcode = static_cast<std::uint8_t>(opcodeNamed(p, kJump[n.op]) + s.jump_bias);
  s.jump_bias = 0;
  emitInstruction(p, opcode, &target, nullptr, nullptr);
}

// The markers that bracket the compare chain of a switch dispatched through a table.
void switchMarker(Pass1& p, bool begin) {
  CodegenState& s = state(p);
  const std::uint16_t i = ir_new(p);
  ir_at(p, i)->opcode = IR_Switch;
  ir_at(p, i)->op1.flags = OK_SwitchMarker | (p.options.far_code ? std::uint32_t{IF_Far} : 0u);
  ir_at(p, i)->op1.offset = begin ? 1 : 0;
  ir_insert_after(p, s.cursor, i);
  s.cursor = i;
}

bool returnsNext(const TreeItem& item) {
  const OperandNode* n = item.tree;
  if (n->node_class == NC_Control && n->op == CC_Return) return true;
  return n->node_class == NC_Control && n->op == CC_Label && item.next && item.next->tree->node_class == NC_Control &&
         item.next->tree->op == CC_Return;
}

// The zero fill of an initialised automatic object: its address plus the offset in a
// temporary, then a block move of zeros through it.
void zeroFillCode(Pass1& p, const OperandNode& n) {
  CodeOperand object = leafOperand(*n.left->value);
  setInner(object, kindOf(object));
  setKind(object, OK_Immediate);
  const CodeOperand offset = sizeImmediate(static_cast<std::uint16_t>(n.value->word[1]));
  CodeOperand address = newResult(p, nullptr, nullptr);
  emitInstruction(p, opcodeNamed(p, "addi"), &object, &offset, &address);
  const CodeOperand zero = sizeImmediate(0), count = sizeImmediate(static_cast<std::uint16_t>(n.value->word[0]));
  setKind(address, OK_ThroughTemporary);
  emitInstruction(p, opcodeNamed(p, "smov"), &zero, &address, &count);
}

void generateTree(Pass1& p, const TreeItem& item) {
  CodegenState& s = state(p);
  if (item.tree->node_class == NC_Statement) {
    lineRecord(p, item, false);
    return zeroFillCode(p, *item.tree);
  }
  if (item.tree->node_class == NC_Control) {
    lineRecord(p, item, returnsNext(item));
    return controlCode(p, *item.tree);
  }
  s.statement = item.sequence;
  s.walk.clear();
  s.walk.push_back({false, item.tree, nullptr});
  s.counting = nullptr;
  s.lookahead_ready = false;
  lineRecord(p, item, false);
  while (peekToken(p).kind != CT_EndOfTree) expression(p);
}

}  // namespace

void generate_function_code(Pass1& p) {
  SemanticState& sem = p.semantics;
  CodegenState& s = state(p);
  s = CodegenState{};
  rewrite_for_code_generation(p);
  std::uint16_t position = 0;
  const JumpTable* table = nullptr;
  for (std::uint16_t block : sem.flow.layout) {
    s.stored_reads.clear();
    for (const JumpTable& t : sem.flow.tables)
      if (t.block == block && !option_given(p, O_Od)) table = &t;
    for (const TreeItem* item = block_at(p, block).trees; item; item = item->next) {
      // Statements appended at one place follow each other there; a block laid out after
      // later ones (a loop's increment) follows the code before it.
      if (item->code_position > position) s.cursor = position = item->code_position;
      if (table && item == block_at(p, block).trees->next) switchMarker(p, true);
      generateTree(p, *item);
    }
    if (table) {
      if (table->default_label) {
        OperandNode jump{};
        jump.op = CC_Jump;
        jump.node_class = NC_Control;
        jump.uses = table->default_label;
        controlCode(p, jump);
      }
      switchMarker(p, false);
      table = nullptr;
    }
  }
  clear_operand_cache(p);
  sem.stack.entries.clear();
}

}  // namespace yelta

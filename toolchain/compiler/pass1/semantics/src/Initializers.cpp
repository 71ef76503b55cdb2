#include "Initializers.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "ArithmeticOperators.h"
#include "Assignment.h"
#include "ConstObjects.h"
#include "Conversions.h"
#include "Diag.h"
#include "Functions.h"
#include "Identifiers.h"
#include "ObjectOperators.h"
#include "OperatorNodes.h"
#include "PointerCompatibility.h"
#include "Pass1.h"
#include "Pools.h"
#include "Pragma.h"
#include "SegmentOperands.h"
#include "SemanticStack.h"
#include "Semantics.h"
#include "StaticData.h"
#include "StringLiterals.h"
#include "Structures.h"
#include "SymbolRecord.h"
#include "SymbolTable.h"
#include "TypeDescriptor.h"

namespace yelta {

namespace {

InitializerWalk& walk(Pass1& p) { return p.semantics.initializer; }
bool automatic(Pass1& p) { return current_initialised(p).mode == IM_Automatic; }

InitShape shapeOf(const InitType& t) {
  if (t.length) return t.descriptor[0] == DV_Array ? IS_Array : IS_Scalar;
  const std::uint8_t c = base_class_of(*t.base);
  return c == BC_Struct ? IS_Structure : c == BC_Union ? IS_Union : IS_Scalar;
}

bool isBitField(const InitType& t) { return !t.length && (t.base->flags & SF_BitField); }
bool isPointer(const InitType& t) { return t.length && t.descriptor[0] == DV_Pointer; }
bool isCharArray(const InitType& t) {
  return t.length == 3 && t.descriptor[0] == DV_Array && base_class_of(*t.base) == BC_Char;
}

// The base type code of the type's object, as an operand of it would have.
std::uint8_t baseCode(Pass1& p, const InitType& t) {
  SemanticEntry e;
  load_symbol_operand(p, const_cast<SymbolRecord&>(*t.base), e);
  return entry_base(e);
}

std::uint16_t typeSize(Pass1& p, const InitType& t) {
  if (!t.length) {
    const std::uint8_t c = base_class_of(*t.base);
    if (c == BC_Struct || c == BC_Union) return tag_size(p, t.base->tag);
    return base_class_size(c);
  }
  return type_size(p, t.descriptor, t.length, sized(*t.base));
}

InitFrame makeFrame(Pass1& p, const InitType& t, std::uint16_t start, bool braced) {
  InitFrame f;
  f.type = t;
  f.shape = shapeOf(t);
  f.start = start;
  f.braced = braced;
  switch (f.shape) {
    case IS_Array:
      f.count = get_le16(t.descriptor + 1);
      f.element_size = typeSize(p, {t.descriptor + 3, static_cast<std::uint16_t>(t.length - 3), t.base});
      // A far address takes 4 bytes as an array element.
      if (f.element_size == 3 && t.length > 3 && t.descriptor[3] == DV_Pointer) f.element_size = 4;
      break;
    case IS_Structure: f.count = tag_record(p, t.base->tag).member_count; break;
    default: f.count = 1; break;
  }
  return f;
}

// Unnamed members (bit-field padding) take no initialiser.
void skipUnnamed(Pass1& p, InitFrame& f) {
  if (f.shape != IS_Structure) return;
  const TagRecord& r = tag_record(p, f.type.base->tag);
  while (f.index < f.count && !r.members[f.index]->name[0]) ++f.index;
}

void elementOf(Pass1& p, const InitFrame& f, InitType& t, std::uint16_t& offset) {
  switch (f.shape) {
    case IS_Array:
      t = {f.type.descriptor + 3, static_cast<std::uint16_t>(f.type.length - 3), f.type.base};
      offset = static_cast<std::uint16_t>(f.start + f.index * f.element_size);
      return;
    case IS_Structure:
    case IS_Union: {
      const SymbolRecord* m = tag_record(p, f.type.base->tag).members[f.index];
      t = {m->descriptor, m->descriptor_length, m};
      offset = static_cast<std::uint16_t>(f.start + (f.shape == IS_Union ? 0 : m->member_offset));
      return;
    }
    default:
      t = f.type;
      offset = f.start;
  }
}

void fail(Pass1& p) {
  walk(p).failed = true;
  current_initialised(p).error = true;
}

std::uint16_t offsetNow(Pass1& p) { return automatic(p) ? walk(p).offset : current_initialised(p).offset; }

// ---- Automatic objects: assignments ----

// The object itself as the target of an assignment: a fresh node that is not const. Seen
// as a char, its address is that of its first byte.
void pushObjectTarget(Pass1& p, bool as_char = false) {
  SemanticEntry e;
  load_symbol_operand(p, *walk(p).object, e);
  e.flags &= ~static_cast<std::uint32_t>(EF_Const);
  if (as_char) {
    // The variable keeps the kind and size of its first use.
    variable_number(p, e.name, entry_size(p, e), VT_AddressTaken);
    e.descriptor = nullptr;
    e.descriptor_length = 0;
    e.tag = 0;
    e.flags = (e.flags & ~(EF_BaseMask | EF_Unsigned)) | BT_Char;
    e.lvalue = 1;
  }
  cache_find_variable(p, e);
  find_variable_node(p, e);
  e.node = p.semantics.current_node;
  e.value = p.semantics.current_value;
  push_operand(p, e);
  number_variable(p);
}

// An entry's pointer retyped to point at objects of type t (t null: at chars).
void pointAt(Pass1& p, SemanticEntry& a, const InitType* t) {
  static SymbolRecord charRecord = [] {
    SymbolRecord r{};
    set_base_class(r, BC_Char);
    return r;
  }();
  const std::uint16_t length = t ? t->length : 0;
  auto* d = reinterpret_cast<std::uint8_t*>(string_space(p, length + 2u));
  d[0] = DV_Pointer;
  d[1] = a.descriptor[1];
  if (length) std::memcpy(d + 2, t->descriptor, length);
  SemanticEntry shape;
  load_symbol_operand(p, const_cast<SymbolRecord&>(t ? *t->base : charRecord), shape);
  a.flags = (a.flags & ~(EF_BaseMask | EF_Unsigned | EF_Const | EF_Volatile | EF_BitField | EF_NarrowField)) |
            (shape.flags & (EF_BaseMask | EF_Unsigned));
  a.tag = shape.tag;
  a.descriptor = d;
  a.descriptor_length = static_cast<std::uint16_t>(length + 2);
  a.lvalue = 0;
  p.semantics.current_node = a.node;
  p.semantics.current_value = a.value;
  describe_operand(p, a);
}

// The address of the object's first byte, as a char pointer.
void takeAddress(Pass1& p, SemanticEntry& e) {
  if (e.value->variable) variable_entry(p, e.value->variable)->kind = VT_AddressTaken;
  auto* d = reinterpret_cast<std::uint8_t*>(string_space(p, 2));
  d[0] = DV_Pointer;
  d[1] = operand_is_far(p, e) ? Q_Far : Q_Near;
  build_operator_node(p, OP_Address, e.node, nullptr);
  e.descriptor = d;
  e.descriptor_length = 2;
  e.lvalue = 0;
  e.symbol = nullptr;
  e.flags &= ~(EF_Const | EF_Volatile | EF_ReadOnly);
  store_operand(p, e);
}

// The object's bytes at `offset` seen as type t: *(t *)((char *)&object + offset).
void pushElementTarget(Pass1& p, const InitType& t, std::uint16_t offset) {
  pushObjectTarget(p, true);
  takeAddress(p, top_operand(p));
  if (offset) {
    push_int_constant(p, offset);
    add_operands(p);
  }
  SemanticEntry& a = top_operand(p);
  pointAt(p, a, &t);
  build_operator_node(p, OP_Indirect, a.node, nullptr);
  a.descriptor = t.length ? a.descriptor + 2 : nullptr;
  a.descriptor_length = t.length;
  a.lvalue = 1;
  a.base_node = a.node;
  a.symbol = nullptr;
  store_operand(p, a);
}

// The value on top stored into the target at `offset`.
void assignValue(Pass1& p, const InitType& t, std::uint16_t offset, bool whole) {
  const SemanticEntry value = pop_operand(p);
  if (whole) pushObjectTarget(p);
  else pushElementTarget(p, t, offset);
  push_operand(p, value);
  const char* saved = p.semantics.assignment_text;
  p.semantics.assignment_text = "initializing";
  assign_operands(p);
  p.semantics.assignment_text = saved;
  if (top_operand(p).flags & EF_Error) fail(p);
  // Each initialiser is a full expression: "char *s = *next++;" steps next here, not at
  // whatever full expression comes next (inside the loop that follows).
  run_pending_increments(p);
  pop_operand(p);
  walk(p).offset = static_cast<std::uint16_t>(offset + (whole ? symbol_size(p, *walk(p).object) : typeSize(p, t)));
}

void assignConstant(Pass1& p, std::uint16_t offset, std::uint16_t value, bool byte) {
  static SymbolRecord charRecord = [] {
    SymbolRecord r{};
    set_base_class(r, BC_Char);
    return r;
  }();
  static SymbolRecord intRecord = [] {
    SymbolRecord r{};
    set_base_class(r, BC_Int);
    return r;
  }();
  push_int_constant(p, value);
  assignValue(p, {nullptr, 0, byte ? &charRecord : &intRecord}, offset, false);
}

// An appended statement that clears `bytes` bytes of the object from `offset` on.
void appendZeroFill(Pass1& p, std::uint16_t offset, std::uint16_t bytes) {
  SymbolRecord& s = *walk(p).object;
  pushObjectTarget(p);
  const SemanticEntry object = pop_operand(p);
  OperandNode* n = new_operand_node(p);
  n->node_class = NC_Statement;
  n->left = object.node;
  n->value->word[0] = bytes;
  n->value->word[1] = offset;
  n->value->symbol = &s;
  n->value->name = object.name;
  n->value->variable = object.value->variable;
  n->value->tag = s.tag;
  if (object.value->variable) variable_entry(p, object.value->variable)->kind = VT_AddressTaken;
  append_tree(p, n);
  walk(p).offset = static_cast<std::uint16_t>(offset + bytes);
}

void zeroFillAutomatic(Pass1& p, std::uint16_t bytes) {
  std::uint16_t at = walk(p).offset;
  if ((at & 1) && bytes) {
    assignConstant(p, at++, 0, true);
    --bytes;
  }
  if (bytes > 4) return appendZeroFill(p, at, bytes);
  for (; bytes >= 2; bytes = static_cast<std::uint16_t>(bytes - 2), at = static_cast<std::uint16_t>(at + 2))
    assignConstant(p, at, 0, false);
  if (bytes) assignConstant(p, at, 0, true);
}

// ---- Both kinds ----

void zeroFill(Pass1& p, std::uint16_t bytes) {
  if (!bytes || walk(p).failed) return;
  if (automatic(p)) return zeroFillAutomatic(p, bytes);
  emit_zero_fill(p, bytes);
}

// The bytes up to a member's place: one alignment byte, or zeros.
void padTo(Pass1& p, std::uint16_t target) {
  const std::uint16_t now = offsetNow(p);
  if (target <= now || walk(p).failed) return;
  if (target - now == 1 && (now & 1)) {
    if (automatic(p)) return assignConstant(p, now, 0, true);
    return emit_align(p);
  }
  zeroFill(p, static_cast<std::uint16_t>(target - now));
}

void flushBits(Pass1& p) {
  InitializerWalk& w = walk(p);
  if (!w.bits_pending) return;
  w.bits_pending = false;
  padTo(p, w.bits_offset);
  if (w.failed) return;
  if (automatic(p)) return assignConstant(p, w.bits_offset, w.bits, w.bits_char);
  if (w.bits_char) emit_byte(p, static_cast<std::uint8_t>(w.bits));
  else emit_word(p, w.bits);
}

void packBitField(Pass1& p, const InitType& t, std::uint16_t offset) {
  InitializerWalk& w = walk(p);
  std::int32_t value = 0;
  const bool constant = entry_integral_constant(top_operand(p), value);
  pop_operand(p);
  if (!constant) {
    report_error(p, E4029);
    return fail(p);
  }
  if (w.bits_pending && w.bits_offset != offset) flushBits(p);
  if (!w.bits_pending) {
    w.bits_pending = true;
    w.bits = 0;
    w.bits_offset = offset;
    w.bits_char = base_class_of(*t.base) == BC_Char;
  }
  const std::uint16_t width = t.base->base_size;
  const std::uint32_t mask = width >= 16 ? 0xFFFFu : (1u << width) - 1;
  w.bits = static_cast<std::uint16_t>(w.bits | ((static_cast<std::uint32_t>(value) & mask) << t.base->bit_position));
}

const StringLiteral* literalOf(Pass1& p, const SemanticEntry& e) {
  for (StringLiteral& l : p.semantics.literals)
    if (l.name == e.name) return &l;
  return nullptr;
}

// A literal that fills a char array needs no storage of its own for this use.
void fillCharArray(Pass1& p, const InitType& t, std::uint16_t offset) {
  const SemanticEntry e = pop_operand(p);
  auto* l = const_cast<StringLiteral*>(literalOf(p, e));
  if (!l) return fail(p);
  if (l->uses) --l->uses;
  const std::string text = l->text;
  std::uint16_t room = get_le16(t.descriptor + 1);
  if (!automatic(p)) {
    capture_string_value(p, *walk(p).object, text, room);
    return emit_string(p, text, room);
  }
  if (!room) room = static_cast<std::uint16_t>(text.size() + 1);
  if (text.size() > room) report_warning(p, W4007, {walk(p).object->name});
  const std::size_t n = std::min<std::size_t>(text.size() + 1, room);
  for (std::size_t i = 0; i < n && !walk(p).failed; ++i)
    assignConstant(p, static_cast<std::uint16_t>(offset + i), i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0, true);
  walk(p).offset = static_cast<std::uint16_t>(offset + n);
}

// ---- Static objects: the value's data line ----

bool standsForAddress(const SymbolRecord& s) {
  return s.descriptor_length && (s.descriptor[0] == DV_Array || s.descriptor[0] == DV_Function);
}

// A structure or union plus a constant is the address of a member ("&s.m").
bool isStructureObject(const SymbolRecord& s) {
  return !s.descriptor_length && (base_class_of(s) == BC_Struct || base_class_of(s) == BC_Union);
}

// The address constant an entry stands for: a name, or a name and a byte offset.
bool addressText(Pass1& p, const SemanticEntry& e, std::string& text, bool& literal) {
  literal = false;
  const SymbolRecord* s = nullptr;
  std::uint16_t offset = 0;
  if (is_string_literal(e)) {
    literal = true;
    text = e.name;
    return true;
  }
  const OperandNode* n = e.node;
  while (n && n->node_class == NC_Operator && (n->op == OP_Add || n->op == OP_Subtract) && n->right &&
         n->right->node_class == NC_Constant) {
    const auto k = static_cast<std::uint16_t>(n->right->value->word[0]);
    offset = static_cast<std::uint16_t>(offset + (n->op == OP_Add ? k : -k));
    n = n->left;
  }
  if (n && n->node_class == NC_Operator && n->op == OP_Address && n->left && n->left->node_class == NC_Variable) {
    s = n->left->value->symbol;
    if (!s) text = n->left->value->name;
  } else if (n == e.node && e.symbol && e.descriptor_length && e.descriptor[0] != DV_Pointer) {
    s = e.symbol;  // an array or a function stands for its address
  } else if (n != e.node && n && n->node_class == NC_Variable && n->value->symbol &&
             (standsForAddress(*n->value->symbol) || isStructureObject(*n->value->symbol))) {
    s = n->value->symbol;  // an array or a structure plus a constant: "buf + 1", "&buf[1]", "&s.m"
  } else {
    return false;
  }
  if (s) {
    if (scope_level_of(*s) > 0 && storage_of(*s) != SC_Static && storage_of(*s) != SC_Extern) {
      report_error(p, E4024);
      return false;
    }
    text = internal_name(*s);
  }
  if (offset) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, " + 0%hxh", offset);
    text += buffer;
  }
  return true;
}

std::size_t pointerLevels(const std::uint8_t* d, std::size_t length) {
  std::size_t levels = 0;
  for (std::size_t i = 0; i < length; i += entry_length(d[i]))
    if (d[i] != DV_Function) ++levels;
  return levels;
}

// W5002 for pointers of different depth, W4020 for the same depth to other base types.
void checkPointerValue(Pass1& p, const InitType& t, const SemanticEntry& v) {
  if (!v.descriptor_length) return;
  const std::size_t step = v.descriptor[0] == DV_Function ? 0 : entry_length(v.descriptor[0]);
  const std::size_t target = pointerLevels(t.descriptor + 2, t.length - 2u);
  const std::size_t value = pointerLevels(v.descriptor + step, v.descriptor_length - step);
  const std::uint8_t tb = baseCode(p, t), vb = entry_base(v);
  if (target != value) {
    if (tb != BT_Void && vb != BT_Void) report_warning(p, W5002, {"initializing"});
    return;
  }
  const bool voidSide = (tb == BT_Void || vb == BT_Void) && target == 0;
  const auto bare = [](std::uint8_t b) -> std::uint8_t {
    return b == BT_UnsignedChar ? std::uint8_t{BT_Char} : b == BT_UnsignedInt ? std::uint8_t{BT_Int} : b == BT_UnsignedLong ? std::uint8_t{BT_Long} : b;
  };
  if (!voidSide && (bare(tb) != bare(vb) || ((tb == BT_Struct || tb == BT_Union) && t.base->tag != v.tag)))
    report_warning(p, W4020);
}

void pointerData(Pass1& p, const InitType& t, SemanticEntry& v) {
  const bool far = typeSize(p, t) >= 3;
  if (v.node && v.node->node_class == NC_Constant && !is_string_literal(v)) {
    const std::uint32_t value = v.node->value->word[0];
    if (far) return emit_far_pointer(p, value);
    return emit_word(p, static_cast<std::uint16_t>(value));
  }
  if (is_string_literal(v)) literal_takes_class(p, v, far);
  std::string text;
  bool literal = false;
  if (v.descriptor_length || (v.node && v.node->node_class == NC_Operator)) {
    const std::uint16_t errors = p.diag.errors;
    if (!addressText(p, v, text, literal)) {
      if (p.diag.errors == errors) {
        report_error(p, E4006);
        report_error(p, E4034);
      }
      return fail(p);
    }
    checkPointerValue(p, t, v);
    check_swi_address(p, t.descriptor, t.length, v);
    if (far) return emit_address(p, text);
    return emit_symbol_word(p, text, literal);
  }
  report_error(p, E4031);
  fail(p);
}

void arithmeticData(Pass1& p, const InitType& t, SemanticEntry& v) {
  const std::uint8_t base = baseCode(p, t);
  if (v.descriptor_length || entry_base(v) == BT_Struct || entry_base(v) == BT_Union) {
    report_error(p, E5026, {"initializing"});
    return fail(p);
  }
  if (!v.node || v.node->node_class != NC_Constant) {
    std::string text;
    bool literal = false;
    const std::uint16_t size = typeSize(p, t);
    if (size <= 2 && v.node && v.node->node_class == NC_Operator && addressText(p, v, text, literal)) {
      if (size == 1) return emit_symbol_byte(p, text, literal);
      return emit_symbol_word(p, text, literal);
    }
    if (!walk(p).failed) report_error(p, E4031);
    return fail(p);
  }
  convert_value(p, v, base);
  if (!v.node || v.node->node_class != NC_Constant) {
    report_error(p, E4031);
    return fail(p);
  }
  const std::uint32_t low = v.node->value->word[0], high = v.node->value->word[1];
  switch (base_type_size(base)) {
    case 1: return emit_byte(p, static_cast<std::uint8_t>(low));
    case 2: return emit_word(p, static_cast<std::uint16_t>(low));
    case 4: return emit_long(p, low, base == BT_Float);
    case 8: return emit_double(p, static_cast<std::uint64_t>(high) << 32 | low);
    default: report_error(p, E5026, {"initializing"}); return fail(p);
  }
}

// A segment's size or start, in the width of the object: a far start as an address, a
// long with its zero high part.
void segmentData(Pass1& p, const InitType& t, const SemanticEntry& v) {
  const char* text = segment_operand_text(v);
  const bool size = is_segment_size_operand(v);
  const std::uint8_t base = baseCode(p, t);
  const bool integral = !t.length && base != BT_Void && base < BT_FarAddress;
  const bool longObject = !t.length && (base == BT_Long || base == BT_UnsignedLong);
  if ((!integral && !longObject && !isPointer(t)) || (size && isPointer(t))) {
    report_error(p, E5026, {"initializing"});
    return fail(p);
  }
  // A start-up move cannot carry the assembler's size of a segment.
  if (current_initialised(p).by_moves && size) {
    report_error(p, E4031);
    return fail(p);
  }
  const std::uint16_t width = typeSize(p, t);
  const bool farValue = !size && v.descriptor_length == 2 && (v.descriptor[1] & Q_Far);
  if (farValue && width == 2) report_warning(p, W4025);
  if (farValue && width >= 3) emit_address(p, text);
  else if (current_initialised(p).by_moves) emit_symbol_word(p, text, false);
  else write_segment_operand_data(p, text, width == 1 ? 1 : 2);
  const std::uint16_t written = farValue && width >= 3 ? 3 : width == 1 ? 1 : 2;
  if (width > written) emit_zero_fill(p, static_cast<std::uint16_t>(width - written));
}

// A static value ends as a data line and leaves no tree behind. At file scope no block
// start ever empties the operand cache, so it is emptied after each value and the items
// of the value's trees are handed out again. Kept, the cache's chains would grow with
// every declaration: a constant retyped in place (a char value folded as unsigned char,
// then described as char) stays in its chain under a type that no later lookup asks for.
// Inside a function the values are computed in a cache of their own, emptied the same
// way, and only the items made since the initialiser began are handed out again.
void staticValue(Pass1& p, const InitType& t) {
  SemanticEntry& v = top_operand(p);
  capture_initializer_value(p, *walk(p).object, v, walk(p).captured++);
  if (segment_operand_text(v)) segmentData(p, t, v);
  else if (isPointer(t)) pointerData(p, t, v);
  else arithmeticData(p, t, v);
  pop_operand(p);
  clear_operand_cache(p);
  SemanticState& st = p.semantics;
  if (scope_level(p) == 0) reset_tree_pools(p);
  else if (st.function_cache_set_aside && tree_pool_marks(p)[kTreeItemsMark] == st.function_pool_marks[kTreeItemsMark])
    reset_tree_pools_to(p, st.function_pool_marks);  // the value made no statement
}

// A static object inside a function: its values neither find nor leave nodes in the
// block's cache, which comes back as it was once the initialiser ends.
void setFunctionCacheAside(Pass1& p, const SymbolRecord& s) {
  SemanticState& st = p.semantics;
  if (scope_level(p) == 0 || storage_of(s) != SC_Static) return;
  st.function_cache = st.cache;
  st.cache = OperandCacheState{};
  st.function_cache_set_aside = true;
  st.function_pool_marks = tree_pool_marks(p);
}

void restoreFunctionCache(Pass1& p) {
  SemanticState& st = p.semantics;
  if (!st.function_cache_set_aside) return;
  st.cache = st.function_cache;
  st.function_cache_set_aside = false;
}

// ---- The walk ----

void advance(Pass1& p) {
  InitializerWalk& w = walk(p);
  if (!w.frames.empty()) ++w.frames.back().index;
}

void storeAt(Pass1& p, const InitType& t, std::uint16_t offset, bool whole) {
  InitializerWalk& w = walk(p);
  if (isBitField(t)) return packBitField(p, t, offset);
  flushBits(p);
  padTo(p, offset);
  if (w.failed) return static_cast<void>(pop_operand(p));
  if (isCharArray(t) && is_string_literal(top_operand(p))) return fillCharArray(p, t, offset);
  if (automatic(p)) return assignValue(p, t, offset, whole);
  staticValue(p, t);
}

// The next element of the innermost level, leaving the unbraced levels that are full;
// false (E4036 given) when the object is full.
bool nextElement(Pass1& p, InitType& t, std::uint16_t& offset) {
  InitializerWalk& w = walk(p);
  for (;;) {
    InitFrame& f = w.frames.back();
    skipUnnamed(p, f);
    const bool full = f.shape == IS_Scalar ? f.index >= 1 : (f.count && f.index >= f.count);
    if (!full) {
      elementOf(p, f, t, offset);
      return true;
    }
    if (f.braced || w.frames.size() == 1) {
      report_error(p, E4036);
      return false;
    }
    w.frames.pop_back();
    advance(p);
  }
}

// Where the next value goes: the next element, entered while it is an aggregate (a char
// array stops a literal).
bool nextSlot(Pass1& p, bool string_value, InitType& t, std::uint16_t& offset) {
  InitializerWalk& w = walk(p);
  for (;;) {
    if (!nextElement(p, t, offset)) return false;
    if (w.frames.back().shape == IS_Scalar) return true;
    const InitShape shape = shapeOf(t);
    if (shape == IS_Scalar || (string_value && isCharArray(t))) return true;
    w.frames.push_back(makeFrame(p, t, offset, false));
  }
}

// The root without braces: a scalar, a char array from a literal, or (automatic) a whole
// structure from a structure value.
void unbracedRoot(Pass1& p) {
  InitFrame& root = walk(p).frames.front();
  // A copy: filling an automatic array pushes onto the operand stack, which may move.
  const SemanticEntry v = top_operand(p);
  const bool structureValue = !v.descriptor_length && (entry_base(v) == BT_Struct || entry_base(v) == BT_Union);
  if (root.shape == IS_Scalar) return storeAt(p, root.type, 0, true), advance(p);
  if (root.shape == IS_Array && isCharArray(root.type) && is_string_literal(v)) {
    fillCharArray(p, root.type, 0);
    if (!get_le16(root.type.descriptor + 1)) {
      const auto* l = literalOf(p, v);
      root.count = static_cast<std::uint16_t>((l ? l->text.size() : 0) + 1);
    }
    return advance(p);
  }
  if (root.shape != IS_Array && automatic(p) && structureValue) return storeAt(p, root.type, 0, true), advance(p);
  report_error(p, root.shape == IS_Array ? E4037 : E4038);
  pop_operand(p);
  fail(p);
}

// A literal first in the braces of a char array fills the array as it does without them
// (char s[] = {"abc"}); the level is then full, and an array without bound takes the
// literal's length.
bool bracedLiteral(Pass1& p) {
  const InitFrame& f = walk(p).frames.back();
  if (!f.braced || f.index || !isCharArray(f.type) || !is_string_literal(top_operand(p))) return false;
  const StringLiteral* l = literalOf(p, top_operand(p));
  const auto length = static_cast<std::uint16_t>((l ? l->text.size() : 0) + 1);
  storeAt(p, f.type, f.start, false);
  InitFrame& filled = walk(p).frames.back();
  filled.index = filled.count ? filled.count : length;
  return true;
}

// A level is complete: its rest is zero-filled; an array without bound takes its count.
void closeLevel(Pass1& p, InitFrame& f) {
  flushBits(p);
  if (f.shape == IS_Array && !f.count) {
    f.count = f.index;
    put_le16(const_cast<std::uint8_t*>(f.type.descriptor + 1), f.count);
  }
  const std::uint16_t size = typeSize(p, f.type);
  padTo(p, static_cast<std::uint16_t>(f.start + size));
}

}  // namespace

bool in_static_initializer(const Pass1& p) {
  const InitializerWalk& w = p.semantics.initializer;
  return w.active && w.object && storage_of(*w.object) == SC_Static;
}

void begin_initializer(Pass1& p, SymbolRecord* s, bool already_defined) {
  InitializerWalk& w = walk(p);
  w = InitializerWalk{};
  w.active = true;
  // What an initialiser that never ended (a syntax error) set aside is dropped: the error
  // stops the output, and that cache and its marks may belong to a finished function.
  p.semantics.function_cache_set_aside = false;
  if (!s || !begin_initialised_object(p, *s, already_defined)) {
    w.failed = true;
    return;
  }
  w.object = s;
  setFunctionCacheAside(p, *s);
  w.frames.push_back(makeFrame(p, {s->descriptor, s->descriptor_length, s}, 0, false));
}

void end_initializer(Pass1& p) {
  InitializerWalk& w = walk(p);
  if (!w.failed && !w.frames.empty()) {
    InitFrame& root = w.frames.front();
    if (!w.root_opened) {
      if (root.shape == IS_Array && !get_le16(root.type.descriptor + 1) && root.count)
        put_le16(const_cast<std::uint8_t*>(root.type.descriptor + 1), root.count);
      closeLevel(p, root);
    }
    end_initialised_object(p);
  }
  restoreFunctionCache(p);
  w.active = false;
  w.frames.clear();
}

// ---- The grammar's actions ----

void init_expression(Pass1& p) {
  InitializerWalk& w = walk(p);
  if (w.failed || w.frames.empty() || (top_operand(p).flags & EF_Error)) {
    if (!(top_operand(p).flags & EF_Error) || w.failed || w.frames.empty()) {
      pop_operand(p);
      return;
    }
    pop_operand(p);
    return fail(p);
  }
  if (!w.root_opened) return unbracedRoot(p);
  if (bracedLiteral(p)) return;
  InitType t;
  std::uint16_t offset = 0;
  if (!nextSlot(p, is_string_literal(top_operand(p)), t, offset)) {
    pop_operand(p);
    return fail(p);
  }
  storeAt(p, t, offset, false);
  advance(p);
}

void init_list_open(Pass1& p) {
  InitializerWalk& w = walk(p);
  if (w.failed || w.frames.empty()) return;
  if (!w.root_opened) {
    w.root_opened = true;
    w.frames.front().braced = true;
    return;
  }
  InitType t;
  std::uint16_t offset = 0;
  if (!nextElement(p, t, offset)) return fail(p);
  w.frames.push_back(makeFrame(p, t, offset, true));
}

void init_list_close(Pass1& p) {
  InitializerWalk& w = walk(p);
  if (w.failed || w.frames.empty()) return;
  while (w.frames.size() > 1 && !w.frames.back().braced) w.frames.pop_back();
  closeLevel(p, w.frames.back());
  if (w.frames.size() == 1) return;
  w.frames.pop_back();
  advance(p);
}

void init_first_element(Pass1&) {}
void init_next_element(Pass1&) {}

}  // namespace yelta

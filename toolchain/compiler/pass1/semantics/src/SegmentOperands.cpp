/*
 * Builds the stack entry for a segment's size or start address. Inside a function body the result
 * is something code can read: a shared file constant for the size, or the address of a named char
 * object for the start. In a static initialiser it is a variable node whose name is the text to
 * write and whose kind_mark tells size from start, which segment_operand_text and
 * is_segment_size_operand test later.
 */
#include "SegmentOperands.h"

#include <cstring>

#include "Declarations.h"
#include "Diag.h"
#include "Functions.h"
#include "Identifiers.h"
#include "Initializers.h"
#include "ObjectOperators.h"
#include "OperatorNodes.h"
#include "Options.h"
#include "Pass1.h"
#include "Pools.h"
#include "SemanticStack.h"
#include "StringLiterals.h"
#include "SymbolRecord.h"
#include "TypeDescriptor.h"

namespace yelta {

namespace {

// Entries and value records hold plain char pointers, so a temporary string is copied into string
// space with its terminator before it serves as a name.
const char* keep(Pass1& p, const std::string& text) {
  char* s = string_space(p, text.size() + 1);
  std::memcpy(s, text.c_str(), text.size() + 1);
  return s;
}

// The operators of a function body apply to it; a static initialiser writes it as data.
bool inFunctionBody(const Pass1& p) { return scope_level(p) > 0 && !in_static_initializer(p); }

constexpr std::uint32_t kStatic = std::uint32_t{SC_Static - 1} << EF_StorageShift;

// Makes the leaf and puts it in e; the push itself is left to the caller, which first completes
// the value record through e.value.
void pushVariable(Pass1& p, SemanticEntry& e) {
  find_variable_node(p, e);
  e.node = p.semantics.current_node;
  e.value = p.semantics.current_value;
}

// The file's constant that holds the segment's size, shared by every use of one segment.
const char* sizeConstant(Pass1& p, const std::string& segment, std::uint8_t memory) {
  // Segment and memory must both match, so near and far uses of one segment get separate
  // constants.
  for (StringLiteral& l : p.semantics.literals) {
    if (l.size_of_segment == segment && l.memory == memory) {
      ++l.uses;
      return l.name;
    }
  }
  StringLiteral l;
  l.memory = memory;
  l.name = keep(p, "_$ST" + std::to_string(p.decl.static_count++));
  l.size_of_segment = segment;
  p.semantics.literals.push_back(l);
  return l.name;
}

void pushSize(Pass1& p, const std::string& segment) {
  SemanticEntry e;
  e.flags = std::uint32_t{BT_UnsignedInt} | EF_Unsigned | kStatic;
  e.scalar_size = 2;
  if (!inFunctionBody(p)) {
    e.name = keep(p, "SIZE    " + segment);
    pushVariable(p, e);
    e.value->kind_mark = SOM_Size;
    return push_operand(p, e);
  }
  // Far applies when data_access is 2, or when it is 0 and O_far is given; any other setting means
  // near.
  const bool far = p.options.data_access == 2 || (p.options.data_access == 0 && option_given(p, O_far));
  if (far && option_given(p, O_nofar)) report_error(p, E4059);
  e.name = sizeConstant(p, segment, far ? 2 : 1);
  e.flags |= EF_Const | (far ? OPF_Far : OPF_Near);
  e.lvalue = 1;
  pushVariable(p, e);
  e.value->variable = variable_number(p, e.name, 2, VT_InMemory);
  push_operand(p, e);
}

// A pointer to void, near or far, that holds the segment's start.
void pushBase(Pass1& p, const std::string& segment, bool far) {
  auto* d = reinterpret_cast<std::uint8_t*>(string_space(p, 2));
  d[0] = DV_Pointer;
  d[1] = far ? Q_Far : Q_Near;
  SemanticEntry e;
  e.flags = std::uint32_t{BT_Void} | EF_Unsigned | kStatic;
  if (!inFunctionBody(p)) {
    e.name = keep(p, segment);
    e.descriptor = d;
    e.descriptor_length = 2;
    pushVariable(p, e);
    e.value->kind_mark = SOM_Base;
    return push_operand(p, e);
  }
  // The address of the segment's first byte, seen as a pointer to void.
  SemanticEntry start;
  start.name = keep(p, "$Segname$" + segment);
  start.flags = std::uint32_t{BT_Char} | kStatic | (far ? OPF_Far : OPF_Near);
  start.scalar_size = 1;
  start.lvalue = 1;
  pushVariable(p, start);
  start.value->variable = variable_number(p, start.name, 1, VT_AddressTaken);
  push_operand(p, start);
  address_of(p);
  SemanticEntry& a = top_operand(p);
  set_entry_base(a, BT_Void);
  // describe_operand works on the current node and value, not on the entry's, so both are pointed
  // at the address node before the changed base type is recorded.
  p.semantics.current_node = a.node;
  p.semantics.current_value = a.value;
  describe_operand(p, a);
}

}  // namespace

void push_segment_operand(Pass1& p, std::uint8_t which, const std::string& segment) {
  if (which == 0) return pushSize(p, segment);
  pushBase(p, segment, which == 2);
}

const char* segment_operand_text(const SemanticEntry& e) {
  if (!e.node || e.node->node_class != NC_Variable || !e.value) return nullptr;
  return e.value->kind_mark == SOM_Size || e.value->kind_mark == SOM_Base ? e.value->name : nullptr;
}

bool is_segment_size_operand(const SemanticEntry& e) {
  return segment_operand_text(e) && e.value->kind_mark == SOM_Size;
}

}  // namespace yelta

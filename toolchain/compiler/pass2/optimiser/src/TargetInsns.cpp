/*
 * Keeps one function's instructions as a doubly linked list threaded through table items by 16-bit
 * index, and answers the questions passes ask about operands, flags and registers. insn_list_start
 * has to run first, because it creates the head that appends and walks start from. A new record
 * belongs to the table but not to the list until insn_insert_after links it; the other insertions
 * go through that function, which also maintains the tail. Register use noted for a finished
 * function later narrows what calls to it are taken to change.
 */
#include "TargetInsns.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "Diag.h"
#include "Pass2.h"

namespace yorva {

static_assert(sizeof(TargetInsn) <= 280, "a target instruction fits an item of table 16");

namespace {

struct FunctionRegisterUse {
  const char* name;
  RegisterMask used;
};

const TargetOperand& operandOf(const TargetInsn* record, int i) { return i == 0 ? record->op1 : record->op2; }
OperandUse useOf(const TargetInsn* record, int i) {
  const OpcodeInfo& info = opcode_info(record->opcode);
  return i == 0 ? info.use1 : info.use2;
}

}  // namespace

unsigned operand_kind(const TargetOperand& o) { return kind_of(o) == OK_Bit ? sub_of(o) : kind_of(o); }
bool operand_is_reg_indirect_plain(const TargetOperand& o) { return operand_kind(o) == OK_RegisterBased && !o.extra; }
bool kind_has_displacement(unsigned k) { return k == OK_Based || k == OK_Indirect || k == OK_FarPointer; }
bool operand_qual_a_is_1(const TargetOperand& o) { return ((o.kind >> kQualAShift) & 3) == 1; }

// With the count reset, the discarded first item takes index 0, leaving 0 free to mean no record,
// and the next item lands on kListHead. An empty list is one whose tail is the head.
void insn_list_start(Pass2& p) {
  set_table_count(p, TK_TargetInstructions, 0);
  table_new(p, TK_TargetInstructions);
  auto* head = table_new_as<TargetInsn>(p, TK_TargetInstructions);
  head->self = kListHead;
  p.target_list.tail = kListHead;
}

std::uint16_t insn_new(Pass2& p) {
  auto* r = table_new_as<TargetInsn>(p, TK_TargetInstructions);
  // The count is read after the allocation, hence the minus 1: the item that brings the count to 5
  // is number 4.
  r->self = static_cast<std::uint16_t>(table_count(p, TK_TargetInstructions) - 1);
  r->flags = kEmitBit;
  return r->self;
}

std::uint16_t insn_new_empty(Pass2& p) {
  const std::uint16_t n = insn_new(p);
  insn_at(p, n)->opcode = IO_Empty;
  return n;
}

TargetInsn* insn_at(Pass2& p, std::uint16_t index) { return table_item_as<TargetInsn>(p, TK_TargetInstructions, index); }
TargetInsn* insn_head(Pass2& p) { return insn_at(p, kListHead); }
TargetInsn* insn_first(Pass2& p) { return insn_next(p, insn_head(p)); }
TargetInsn* insn_last(Pass2& p) { return p.target_list.tail == kListHead ? nullptr : insn_at(p, p.target_list.tail); }
void insn_set_tail(Pass2& p, TargetInsn* record) { p.target_list.tail = record->self; }

TargetInsn* insn_next(Pass2& p, const TargetInsn* record) { return record->next ? insn_at(p, record->next) : nullptr; }
// The first instruction's predecessor is the head, so a raw backward step can return the head;
// only a step from the head itself gives null.
TargetInsn* insn_prev(Pass2& p, const TargetInsn* record) {
  return record->self == kListHead || !record->prev ? nullptr : insn_at(p, record->prev);
}

void insn_append(Pass2& p, std::uint16_t index) { insn_insert_after(p, insn_at(p, p.target_list.tail), index); }

// The new record copies the old successor before record->next is overwritten. Inserting 7 between
// 4 and 5 sets 7's links to 4 and 5, then 5's prev and 4's next to 7. With no successor, 7 becomes
// the tail. The index must not be linked already.
void insn_insert_after(Pass2& p, TargetInsn* record, std::uint16_t index) {
  TargetInsn* n = insn_at(p, index);
  n->prev = record->self;
  n->next = record->next;
  if (record->next) insn_at(p, record->next)->prev = index;
  else p.target_list.tail = index;
  record->next = index;
}

// The record must already be linked and must not be the head. The first instruction needs no
// special case, since its prev is the head.
void insn_insert_before(Pass2& p, TargetInsn* record, std::uint16_t index) {
  insn_insert_after(p, insn_at(p, record->prev), index);
}

// Only the opcode and the operand kinds are cleared; the links stay, so next and prev still lead
// out of a killed record.
void insn_kill(TargetInsn* record) {
  record->opcode = IO_Empty;
  record->op1.kind &= ~kKindMask;
  record->op2.kind &= ~kKindMask;
}

bool insn_is_real(const TargetInsn* r) {
  return r->opcode != IO_Empty && (r->flags & kEmitBit) && r->opcode != IO_Label && r->opcode != IO_Stasm;
}

bool insn_is_significant(const TargetInsn* r) {
  return insn_is_real(r) || (r->opcode == IO_Stasm && (r->flags & kEmitBit) && sub_of(r->op1) == 3);
}

namespace {

// The starting record is never tested, so a caller can pass the last match back in to get the
// following one.
template <class Accept>
TargetInsn* walkForward(Pass2& p, const TargetInsn* from, Accept accept) {
  for (TargetInsn* r = insn_next(p, from); r; r = insn_next(p, r))
    if (accept(r)) return r;
  return nullptr;
}
template <class Accept>
TargetInsn* walkBack(Pass2& p, const TargetInsn* from, Accept accept) {
  for (TargetInsn* r = insn_prev(p, from); r; r = insn_prev(p, r))
    if (accept(r)) return r;
  return nullptr;
}

}  // namespace

TargetInsn* insn_next_real(Pass2& p, const TargetInsn* r) { return walkForward(p, r, insn_is_real); }
TargetInsn* insn_prev_real(Pass2& p, const TargetInsn* r) { return walkBack(p, r, insn_is_real); }
TargetInsn* insn_next_significant(Pass2& p, const TargetInsn* r) { return walkForward(p, r, insn_is_significant); }
TargetInsn* insn_next_non_named(Pass2& p, const TargetInsn* r) {
  return walkForward(p, r, [](const TargetInsn* x) { return insn_is_significant(x) && x->opcode != IO_NamedLabel; });
}
// A seq of 0 counts as unnumbered, so such records are passed over.
TargetInsn* insn_prev_numbered(Pass2& p, const TargetInsn* r) {
  return walkBack(p, r, [](const TargetInsn* x) { return insn_is_real(x) && x->seq != 0; });
}
TargetInsn* insn_find_seq(Pass2& p, std::uint16_t seq) {
  return walkForward(p, insn_head(p), [seq](const TargetInsn* x) { return x->seq == seq; });
}

const char* insn_name_of(const TargetInsn* r) { return r->op1.name ? *r->op1.name : nullptr; }

const char* const* insn_name_slot(Pass2& p, const std::string& name) {
  char* text = function_arena_alloc(p, name.size() + 1);
  std::memcpy(text, name.c_str(), name.size() + 1);
  auto* raw = function_arena_alloc(p, sizeof(char*) + alignof(char*));
  // The arena call takes only a size, so the slot is over-allocated by one alignment and rounded
  // up: with 8-byte pointers, address 0x1003 becomes 0x1008.
  auto** slot = reinterpret_cast<const char**>((reinterpret_cast<std::uintptr_t>(raw) + alignof(char*) - 1) & ~(alignof(char*) - 1));
  *slot = text;
  return slot;
}

// Looks only at the unbroken run of named labels directly after the record; a record with any
// other opcode, a killed one included, ends it.
bool insn_followed_by_named_label(Pass2& p, const char* name, const TargetInsn* record) {
  for (TargetInsn* r = insn_next(p, record); r && r->opcode == IO_NamedLabel; r = insn_next(p, r))
    if (names_equal(name, insn_name_of(r))) return true;
  return false;
}

// The comparison is exact, so an operand that is both read and written does not count here,
// whereas insn_writes_register tests the written bit and does count it.
bool op_writes(const TargetInsn* r, int i) {
  const TargetOperand& o = operandOf(r, i);
  return useOf(r, i) == OU_Written && !(o.value == 2 && (o.reg & kNoKillBit));
}

bool op_reads(const TargetInsn* r, int i) {
  const OperandUse use = useOf(r, i);
  return use == OU_Read || use == OU_ReadWritten;
}

FlagEffect insn_flag_effect(const TargetInsn* r) {
  // Copying the status word out depends on all its flags, so this form of mov is treated as
  // reading every flag and setting none.
  if (r->opcode == IO_Mov && kind_of(r->op2) == OK_Register && phys_of(r->op2) == PR_Psw) return {0, kAllFlags};
  const OpcodeInfo& info = opcode_info(r->opcode);
  return {info.sets, info.reads};
}

unsigned bound_register(Pass2& p, const TargetOperand& o) {
  if (phys_of(o)) return phys_of(o);
  return o.vreg ? physical_register_of(p, o.vreg) : 0;
}

unsigned plain_word_register(Pass2& p, const TargetOperand& o) {
  if (kind_of(o) != OK_Register || (o.kind & kQualMask)) return 0;
  const unsigned reg = bound_register(p, o);
  return is_word_register(reg) ? reg : 0;
}

// The virtual register is filled in along with the physical one because operands_equal compares
// both; all other fields are zero.
TargetOperand register_operand(Pass2& p, unsigned reg) {
  TargetOperand o{};
  o.kind = OK_Register;
  o.reg = reg;
  o.vreg = fixed_register(p, reg);
  return o;
}

bool operands_equal(const TargetOperand& a, const TargetOperand& b) {
  // Pointers are compared first so that two operands without names match; names_equal alone
  // returns false for two nulls.
  const bool sameName = a.name == b.name || (a.name && b.name && names_equal(*a.name, *b.name));
  return a.kind == b.kind && a.reg == b.reg && a.vreg == b.vreg && a.sym == b.sym && a.value == b.value && sameName;
}

bool insn_writes_register(Pass2& p, const TargetInsn* r, unsigned reg) {
  if (r->opcode == IO_St) return false;
  for (int i = 0; i < 2; ++i) {
    const TargetOperand& o = i ? r->op2 : r->op1;
    const OperandUse use = i ? opcode_info(r->opcode).use2 : opcode_info(r->opcode).use1;
    if (kind_of(o) == OK_Register && (use & OU_Written) && (overlap_mask(bound_register(p, o)) & single_mask(reg))) return true;
  }
  return false;
}

bool flags_needed_later(Pass2& p, const TargetInsn* record, std::uint8_t mask) {
  // Reads are tested before sets because an instruction uses the old flags before replacing them.
  // With mask 3, a record that sets flag 1 and reads neither leaves mask 2 to look for. The walk
  // follows list order and stops once the mask is empty.
  for (TargetInsn* r = insn_next_real(p, record); r && mask; r = insn_next_real(p, r)) {
    const FlagEffect e = insn_flag_effect(r);
    if (e.reads & mask) return true;
    mask = static_cast<std::uint8_t>(mask & ~e.sets);
  }
  return false;
}

// Without a symbolic name or a recorded use, the answer falls back to the full kCallClobbered set.
// Registers in kCalleeKept are removed from a recorded use even when the callee touches them.
RegisterMask call_clobber_mask(Pass2& p, const TargetInsn* call) {
  const char* name = is_symbolic(call->op1) ? insn_name_of(call) : nullptr;
  if (!name) return kCallClobbered;
  const auto& index = p.tables.function_registers_by_name;
  const auto at = index.find(name);
  if (at == index.end()) return kCallClobbered;
  return table_item_as<FunctionRegisterUse>(p, TK_FunctionRegisters, at->second)->used & ~kCalleeKept;
}

void note_function_registers(Pass2& p, const char* name, RegisterMask used) {
  // Taken before the allocation, the count is already the new item's index, so nothing is
  // subtracted as in insn_new.
  const std::uint16_t number = table_count(p, TK_FunctionRegisters);
  auto* f = table_new_as<FunctionRegisterUse>(p, TK_FunctionRegisters);
  // The name is copied to the file arena because the record and its map entry are used while later
  // functions are compiled.
  char* copy = file_arena_alloc(p, std::strlen(name) + 1);
  std::strcpy(copy, name);
  f->name = copy;
  f->used = used;
  // A name written twice keeps its first record, as calls have always read it.
  p.tables.function_registers_by_name.emplace(copy, number);
}

PhysicalRegister lowest_used_byte_register(RegisterMask used, unsigned model_code) {
  const bool banked = model_code == 3 || model_code == 4;
  // The upward scan makes the first hit the lowest register, and overlap_mask lets a used register
  // that merely overlaps the byte count as well.
  for (unsigned n = banked ? 4 : 0; n <= (banked ? 11u : 13u); ++n)
    if (overlap_mask(byte_register(n)) & used) return byte_register(n);
  return PR_None;
}

unsigned hex_digit_value(Pass2& p, char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
  internal_error_exit(p);
}

// A null name equals nothing, not even another null, so callers may pass insn_name_of results
// unchecked.
bool names_equal(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

TargetInsn* named_label(Pass2& p, const char* name) {
  for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r))
    if (r->opcode == IO_NamedLabel && insn_is_significant(r) && names_equal(insn_name_of(r), name)) return r;
  return nullptr;
}

bool is_plain_number(const TargetOperand& o) {
  return kind_of(o) == OK_Immediate && !is_symbolic(o) && !sub_of(o) && !(o.kind & kQualMask);
}
bool is_local_name(const char* name) { return name && name[0] == 'l'; }
bool is_global_name(const char* name) { return name && name[0] == '_'; }

// "@T3" parses to 3 with nothing left over and is kept; "@T4" is removable by its number, "@T3x"
// by its trailing text and "@Tx" because no digit follows the T.
bool is_removable_name(const char* name) {
  if (!name || name[0] != '@') return false;
  if (name[1] != 'T' || !std::isdigit(static_cast<unsigned char>(name[2]))) return true;
  char* end = nullptr;
  const unsigned long n = std::strtoul(name + 2, &end, 10);
  return *end != '\0' || n >= 4;
}

}  // namespace yorva

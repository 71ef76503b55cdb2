/*
 * Numbers the registers of a function, keeps a live range for each, and settles which physical
 * register a range may take and who gives way. start_register_allocation lays out the numbers: 0
 * for none, ten reserved ones, the variables' homes, then one per physical register. For a single
 * register, allowed_registers fills the occupancy table, cheapest_register and claim_register read
 * it, and bind_register records the choice. These calls must therefore stay together: another
 * allowed_registers in between replaces the occupancy they depend on. index_block only speeds up
 * the lookups, which otherwise walk the block and the whole register table.
 */
#include "RegisterAssignment.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Diag.h"
#include "OperandDescriptors.h"
#include "Pass2.h"
#include "RegisterArguments.h"
#include "RegisterUse.h"
#include "TargetInsns.h"

namespace yorva {

static_assert(sizeof(RegisterRange) <= 48, "a range record fits an item of table 29");

namespace {

// The row's place in the table is the class number, and byte_class is again a class number, the
// one for a byte of such a value. Class 5 is a word with priority 70 and byte class 32; row 32 is
// 8 bits wide, also with priority 70.
struct ClassRow {
  std::uint8_t width;
  PhysicalRegister initial;
  std::uint16_t priority;
  std::uint8_t byte_class;
};

constexpr ClassRow kClasses[] = {
    {16, PR_None, 0, 0},     {16, PR_None, 0, 1},    {16, PR_None, 0, 2},     {16, PR_None, 0, 3},
    {16, PR_R0, 50, 31},     {16, PR_Er0, 70, 32},   {16, PR_Er0, 60, 33},    {16, PR_Er0, 500, 7},
    {16, PR_Er8, 60, 31},    {32, PR_Bp, 95, 9},     {16, PR_Bp, 90, 11},     {8, PR_R0, 90, 11},
    {32, PR_Bp, 80, 14},     {16, PR_Bp, 80, 14},    {8, PR_R4, 80, 14},      {16, PR_Bp, 98, 31},
    {16, PR_Bp, 100, 31},    {16, PR_Ea, 100, 31},   {8, PR_R0, 300, 31},     {8, PR_R1, 300, 31},
    {8, PR_R2, 300, 31},     {8, PR_R3, 300, 31},    {8, PR_R8, 100, 31},     {8, PR_R9, 100, 31},
    {8, PR_R10, 100, 31},    {8, PR_R11, 100, 31},   {16, PR_Er0, 200, 31},   {16, PR_Er2, 200, 31},
    {8, PR_R5, 40, 31},      {16, PR_Psw, 100, 31},  {8, PR_Bp, 60, 31},      {8, PR_R1, 50, 31},
    {8, PR_R2, 70, 32},      {8, PR_R3, 60, 33},     {16, PR_Er0, 30, 35},    {8, PR_R6, 30, 35},
    {16, PR_Er0, 50, 31},    {32, PR_Xr0, 100, 31},  {32, PR_Xr4, 50, 31},    {32, PR_Xr0, 500, 40},
    {8, PR_R0, 500, 40},     {32, PR_Xr0, 60, 33},   {32, PR_Xr0, 70, 32},    {32, PR_Xr0, 94, 0},
};
constexpr unsigned kClassCount = sizeof kClasses / sizeof kClasses[0];
static_assert(kClassCount == 44);

// A class past the table reads as row 0, a word class with no initial register and priority 0.
const ClassRow& row(unsigned cls) { return kClasses[cls < kClassCount ? cls : 0]; }

// The order in which a free register is taken.
constexpr PhysicalRegister kChoiceOrder[] = {PR_R0,  PR_R1,  PR_R2,  PR_R3,  PR_R4,  PR_R5,  PR_R6,  PR_R7,
                                             PR_R8,  PR_R9,  PR_R10, PR_R11, PR_Er0, PR_Er2, PR_Er4, PR_Er6,
                                             PR_Er8, PR_Bp,  PR_Er10, PR_Fp, PR_Xr0, PR_Xr4, PR_Xr8, PR_Sp};

// The argument number of "a<n>" with n below 4, or -1.
int argumentNumber(const Pass2& p, const char* name) {
  return is_register_argument_name(p, name) ? static_cast<int>(argument_offset(name)) : -1;
}

// Only the register bits change; the part count and the spilled and continuation marks in the same
// entry survive. Storing 0 takes the register away.
void setEntryRegister(Pass2& p, std::uint16_t reg, unsigned phys) {
  std::uint32_t& e = register_entry(p, reg);
  e = (e & ~kEntryRegister) | (phys & kEntryRegister);
}

std::uint16_t nextNumber(Pass2& p) { return register_count(p); }

// A register of one part bound to phys and standing for it; for a variable the limit grows.
std::uint16_t boundEntry(Pass2& p, std::uint16_t cls, unsigned phys, std::uint16_t owner) {
  const std::uint16_t reg = new_registers(p, 1, cls);
  setEntryRegister(p, reg, phys);
  register_range(p, reg)->owner = owner;
  return reg;
}

// The reserved numbers exist already, so this fills in a record instead of making one.
void bindReserved(Pass2& p, std::uint16_t reg, std::uint16_t cls, unsigned phys, std::uint16_t owner, bool continuation) {
  setEntryRegister(p, reg, phys);
  RegisterRange* r = register_range(p, reg);
  r->cls = cls;
  r->owner = owner;
  if (continuation) register_entry(p, reg) |= kEntryContinuation;
}

// A far pointer is the one 3-byte value in registers: its offset word and, in the next
// number, its segment byte.
bool isFarPointer(const VariableEntry* e) { return e->width == 3; }

void assignReturnRegister(Pass2& p, std::uint16_t v) {
  VariableEntry* e = variable_entry(p, v);
  e->home = kReturnRegister;
  const std::uint16_t cls = register_class_of(p, v);
  // A far pointer falls to er0 for its offset word, and the line after next adds number 2 for its
  // segment byte in r2.
  const PhysicalRegister phys = e->size_class == 4 ? PR_Xr0 : e->size_class == 1 ? PR_R0 : PR_Er0;
  bindReserved(p, 1, cls, phys, v, false);
  if (isFarPointer(e)) bindReserved(p, 2, class_byte_class(cls), PR_R2, v, true);
}

void assignArgumentRegister(Pass2& p, std::uint16_t v, int n) {
  VariableEntry* e = variable_entry(p, v);
  // The first call, mode 1, records the slot and the second reads it back; in the other order the
  // slot would still be empty and the answer PR_None.
  argument_register(p, e->name, e->width, 1);
  const PhysicalRegister phys = argument_register(p, e->name, e->width, 0);
  // Arguments 0-3 become numbers 3-6, and their copies 7-10. A far pointer's segment takes the
  // following number, which therefore must not pass 10.
  const auto reg = static_cast<std::uint16_t>(n + 3);
  bindReserved(p, reg, e->kind, phys, v, false);
  e->home = reg;
  p.registers.register_arguments.push_back(v);
  if (e->size_class == 4) {
    e->argument_parts[0] = PR_Er0;
    e->argument_parts[1] = PR_Er2;
  } else {
    e->argument_parts[0] = phys;
    e->argument_parts[1] = isFarPointer(e) ? PR_R2 : PR_None;
  }
  if (isFarPointer(e) && reg + 1 <= 10) bindReserved(p, static_cast<std::uint16_t>(reg + 1), class_byte_class(e->kind), PR_R2, v, true);
}

void assignArgumentCopy(Pass2& p, std::uint16_t v) {
  VariableEntry* e = variable_entry(p, v);
  // On entry home holds the argument's number, 0 to 3; at the end it is overwritten with the
  // register number, so this can run only once per variable.
  const unsigned n = e->home;
  if (n > 3) internal_error_exit(p);
  const auto reg = static_cast<std::uint16_t>(n + 7);
  const PhysicalRegister phys = argument_copy_register(p, n);
  bindReserved(p, reg, e->kind, phys, v, false);
  // Marking the copy's register as fixed use keeps it, and whatever overlaps it, out of the masks
  // that allowed_registers gives to other ranges.
  p.registers.fixed_use |= overlap_mask(phys);
  if (isFarPointer(e) && reg + 1 <= 10) {
    bindReserved(p, static_cast<std::uint16_t>(reg + 1), class_byte_class(e->kind), PR_R10, v, true);
    p.registers.fixed_use |= overlap_mask(PR_R10);
  }
  e->home = reg;
}

void assignHomeRegister(Pass2& p, std::uint16_t v) {
  VariableEntry* e = variable_entry(p, v);
  const std::uint16_t cls = register_class_of(p, v);
  // A three-byte value takes two numbers in a row, the second of the byte class. A later reader
  // reaches it as home + 1.
  const unsigned parts = e->size_class == 3 ? 2 : 1;
  const std::uint16_t reg = new_registers(p, parts, cls);
  register_range(p, reg)->owner = v;
  if (parts == 2) {
    register_range(p, static_cast<std::uint16_t>(reg + 1))->cls = class_byte_class(cls);
    register_range(p, static_cast<std::uint16_t>(reg + 1))->owner = v;
  }
  e->home = reg;
  // The limit has to grow by exactly the numbers made, because is_variable_register and
  // resolveOccupant tell variables from other registers by comparing with it.
  p.registers.variable_register_limit = static_cast<std::uint16_t>(p.registers.variable_register_limit + parts);
}

// The reserved numbers 1-10 for the return value, the arguments and their copies.
void reserveRegisterNumbers(Pass2& p) {
  for (int i = 0; i < 10; ++i) new_registers(p, 1, 0);
  p.registers.variable_register_limit = static_cast<std::uint16_t>(p.registers.variable_register_limit + 10);
}

}  // namespace

// With the index this is one array access; without it, a walk from the block's start to its end.
// Both give null for a position that no real instruction has, and position 0 is such a one in the
// index.
TargetInsn* instruction_at(Pass2& p, std::uint16_t pos) {
  RegisterState& s = p.registers;
  if (!s.block_start) return nullptr;
  if (s.indexed) return pos < s.at_position.size() && s.at_position[pos] ? insn_at(p, s.at_position[pos]) : nullptr;
  for (TargetInsn* r = insn_at(p, s.block_start); r; r = insn_next(p, r)) {
    if (r->position == pos && insn_is_real(r)) return r;
    if (r->self == s.block_end) break;
  }
  return nullptr;
}

// The walk stops before the block's end item, so that item is not returned; prev_in_block treats
// the start item the same way. Callers that count or search see only what lies between.
TargetInsn* next_in_block(Pass2& p, const TargetInsn* r) {
  for (TargetInsn* x = insn_next(p, r); x && x->self != p.registers.block_end; x = insn_next(p, x))
    if (insn_is_real(x)) return x;
  return nullptr;
}

TargetInsn* prev_in_block(Pass2& p, const TargetInsn* r) {
  for (TargetInsn* x = insn_prev(p, r); x && x->self != p.registers.block_start; x = insn_prev(p, x))
    if (insn_is_real(x)) return x;
  return nullptr;
}

namespace {

// The range loses its register from this position on. With whole set, the spilled flag marks the
// complete range rather than its tail.
void spillFrom(Pass2& p, std::uint16_t reg, RegisterRange* r, std::uint16_t from, bool whole) {
  r->spill_from = from;
  if (whole) r->spilled = 1;
  r->done = 1;
  register_entry(p, reg) |= kEntrySpilled;
}

void release(Pass2& p, std::uint16_t reg) { setEntryRegister(p, reg, 0); }

bool namesInRegister(const TargetOperand& o, std::uint16_t reg) {
  return o.vreg == reg || (operand_kind(o) == OK_FarPointer && o.seg_vreg == reg);
}

// The physical register, the whole or a part, that r writes of the fixed register reg
// without reading it; 0 when r writes none of it so.
unsigned writtenPart(Pass2& p, const TargetInsn* r, std::uint16_t reg) {
  // A write does not count when the second operand names the same register, as the old value is
  // then still read.
  if (r->op1.vreg != reg || opcode_info(r->opcode).use1 != OU_Written || operand_kind(r->op1) != OK_Register ||
      namesInRegister(r->op2, reg))
    return 0;
  return part_register(physical_register_of(p, reg), r->op1.part);
}

RegisterMask bytesInside(unsigned phys) { return inner_mask(phys) & kByteRegisters; }

// The branches met on a walk down the block that no label has closed yet. step() takes a
// label or a branch and says so; `unnamed` tells of a branch to no label.
struct OpenBranches {
  std::vector<const char*> names;
  bool unnamed = false;
  // A label closes every open branch to its name. A branch back to a label already passed stays
  // open to the block's end, which makes the callers answer as if the later writes might be
  // skipped.
  bool step(const TargetInsn* r) {
    const char* name = insn_name_of(r);
    if (r->opcode == IO_NamedLabel && name) {
      std::erase_if(names, [&](const char* b) { return std::strcmp(b, name) == 0; });
      return true;
    }
    if (!op_is_branch(r->opcode)) return false;
    if (name) names.push_back(name);
    else unnamed = true;
    return true;
  }
};

// A fixed register's range runs from its first use in the block to its last, across the
// values it carries in turn (a routine's arguments, its result, the next call's arguments).
// It holds nothing over [first, last] when every path from first reaches writes of the
// whole register (at once or byte by byte, as a constant is loaded) after last before any
// read or call: a claim there takes nothing from it, and moving its "value" into a copy
// would take the later writes away from the register that a call reads. Branches must
// land before those writes.
bool fixedRegisterIdleOver(Pass2& p, std::uint16_t reg, std::uint16_t first, std::uint16_t last) {
  const unsigned phys = physical_register_of(p, reg);
  RegisterMask unwritten = bytesInside(phys);
  OpenBranches open;
  for (TargetInsn* r = instruction_at(p, first); r; r = next_in_block(p, r)) {
    if (open.step(r)) {
      if (open.unnamed) return false;
      continue;
    }
    // A call may read the register without naming it, so the search ends here with the cautious
    // answer.
    if (r->opcode == IO_Bl || r->opcode == IO_Swi || r->opcode == IO_RoutineCall) return false;
    // For er0, unwritten starts as r0 and r1; a write of r0 leaves r1, and a write of r1 then
    // empties it and proves the register idle. A write at or before last, or one that an open
    // branch could jump over, disproves it.
    if (const unsigned part = writtenPart(p, r, reg); part == phys || bytesInside(part)) {
      if (r->position <= last || !open.names.empty()) return false;
      unwritten &= part == phys ? 0 : ~bytesInside(part);
      if (!unwritten) return true;
      continue;
    }
    if (namesInRegister(r->op1, reg) || namesInRegister(r->op2, reg)) return false;
  }
  // The block ended before the whole register was rewritten, so its value may still be wanted.
  return false;
}

// The bytes r0-r3 that a register covers, as a call's argument bytes (bit n for rn).
std::uint32_t argumentBytesOf(unsigned phys) {
  // For er2 this gives bits 2 and 3, that is 0xC; for er8 it gives 0, and holdsCallArgument then
  // answers false without a walk.
  std::uint32_t bytes = 0;
  for (unsigned b = 0; b < 4; ++b)
    if (overlap_mask(phys) & single_mask(byte_register(b))) bytes |= 1u << b;
  return bytes;
}

// Whether a call takes as its argument a byte of the fixed register `reg` that a range over
// [first, last] would take over: the next call reads that byte, and no write of it on every
// path lies between the range's end and the call. The call reads the register itself, so
// its value cannot move to a copy as a read by name does.
bool holdsCallArgument(Pass2& p, std::uint16_t reg, std::uint16_t first, std::uint16_t last) {
  std::uint32_t bytes = argumentBytesOf(physical_register_of(p, reg));
  OpenBranches open;
  for (TargetInsn* r = bytes ? instruction_at(p, first) : nullptr; r && bytes; r = next_in_block(p, r)) {
    if (open.step(r)) {
      // Where the branch goes is unknown, so the register is taken to hold an argument.
      if (open.unnamed) return true;
      continue;
    }
    // The first call met decides, with the bytes that no later write has replaced by then.
    if (r->opcode == IO_Bl || r->opcode == IO_Swi || r->opcode == IO_RoutineCall) return (call_argument_bytes(r) & bytes) != 0;
    const std::uint16_t written = r->op1.vreg;
    // Any fixed register's write counts, not just reg's: a write of er0 after the range clears the
    // bits of r0 and r1 alike. Writes inside the range prove nothing, and neither do those under
    // an open branch.
    if (r->position > last && open.names.empty() && written && register_range(p, written)->fixed)
      if (const unsigned part = writtenPart(p, r, written)) bytes &= ~argumentBytesOf(part);
  }
  return false;
}

// Whether claiming phys for the range the occupancy was worked out for would take a call's
// argument from its register.
bool takesCallArgument(Pass2& p, unsigned phys) {
  // The range tested is the one that allowed_registers last worked for, so the answer is
  // meaningful only for that register.
  const RegisterRange* R = register_range(p, p.registers.occupied_for);
  const std::uint16_t last = std::max(R->first_pos, R->last_pos);
  for (unsigned r = 0; r < 32; ++r) {
    if (!(overlap_mask(phys) & (1u << r))) continue;
    for (std::uint16_t o : p.registers.occupancy[r].occupants)
      if (register_range(p, o)->fixed && holdsCallArgument(p, o, R->first_pos, last)) return true;
  }
  return false;
}

// Settles one conflict between the claimer R and an occupant O by moving the side with fewer uses
// in the contested stretch. The spill marks and done record the outcome; the claimer's own
// register is bound elsewhere, by bind_register.
void resolveOccupant(Pass2& p, std::uint16_t reg, RegisterRange* R, std::uint16_t o) {
  RegisterRange* O = register_range(p, o);
  const std::uint16_t s = R->first_pos;
  if (O->fixed && fixedRegisterIdleOver(p, o, s, R->last_pos)) return;
  // A variable's or reserved number is not spilled but simply loses its physical register.
  if (o < p.registers.variable_register_limit) return release(p, o);
  if (O->first_pos < s) {
    // O was there first, so only its uses from R's start onwards count against all of R's. With 2
    // uses left in O and 3 in R, O is cut at s; with 4 left, R is spilled from s instead.
    if (count_register_uses(p, o, s, O->last_pos) <= R->uses) return spillFrom(p, o, O, s, false);
    R->spill_from = s;
    R->spilled = 1;
    register_entry(p, reg) |= kEntrySpilled;
    O->done = 1;
    return;
  }
  // A fixed register is the physical register itself and never moves to a frame slot
  // (every instruction naming it would then name the slot): the claimer gives way.
  if (!O->fixed && O->uses <= count_register_uses(p, reg, O->first_pos, R->last_pos))
    return spillFrom(p, o, O, O->first_pos, true);
  // Several occupants may each push R out, so the earliest start wins: conflicts at 14 and then 9
  // leave spill_from at 9.
  if (R->spill_from == 0 || R->spill_from > O->first_pos) {
    R->spill_from = O->first_pos;
    // Positions restart in every block, whose first is 1.
    if (R->first_pos == 1) R->spilled = 1;
  }
  register_entry(p, reg) |= kEntrySpilled;
  O->done = 1;
}

// assignArgumentRegister fills argument_parts, so a non-zero first part marks a variable that
// arrived in a register.
bool isRegisterArgumentOwner(Pass2& p, const RegisterRange* r) {
  return r->owner && variable_entry(p, r->owner)->argument_parts[0] != 0;
}

// Class and weight go to every overlapping register, but the occupant is listed only under its
// own. A range in er0 with 5 uses adds 5 to er0, r0, r1 and xr0, yet claim_register, which walks
// the overlaps, meets it once.
void occupy(Pass2& p, std::uint16_t v, const RegisterRange* range, unsigned phys) {
  Occupancy& occ = p.registers.occupancy[phys];
  occ.max_first = std::max(occ.max_first, range->first_pos);
  occ.max_last = std::max(occ.max_last, range->last_pos);
  if (occ.min_first == 0 || range->first_pos < occ.min_first) occ.min_first = range->first_pos;
  const RegisterMask overlap = overlap_mask(phys);
  for (unsigned r = 0; r < 32; ++r) {
    if (!(overlap & (1u << r))) continue;
    Occupancy& o = p.registers.occupancy[r];
    if (class_priority(range->cls) > class_priority(o.dominant_class)) o.dominant_class = range->cls;
    o.weight = static_cast<std::uint16_t>(o.weight + range->uses);
  }
  occ.occupants.push_back(v);
}

}  // namespace

// Part 0 is the whole register. For byte 2 of xr4 the lowest byte is r4, so PR_R0 - PR_R4 is 4 and
// 4 + 2 names r6. In a word, PI_HighWord means the high byte and any other part the low one.
unsigned part_register(unsigned phys, unsigned part) {
  if (!part) return phys;
  if (is_long_register(phys)) {
    if (part == PI_LowWord) return low_word_of(phys);
    if (part == PI_HighWord) return high_part_of(phys);
    if (part >= PI_Byte0 && part <= PI_Byte3) return byte_register(PR_R0 - low_byte_of(phys) + (part - PI_Byte0));
  }
  if (is_word_register(phys) || phys == PR_Fp) return part == PI_HighWord ? high_part_of(phys) : low_part_of(phys);
  return phys;
}

unsigned class_width(unsigned cls) { return row(cls).width; }
PhysicalRegister class_initial_register(unsigned cls) { return row(cls).initial; }
std::uint16_t class_priority(unsigned cls) { return row(cls).priority; }
std::uint16_t class_byte_class(unsigned cls) { return row(cls).byte_class; }
bool is_byte_class(unsigned cls) { return class_width(cls) == 8; }
bool is_long_class(unsigned cls) { return class_width(cls) == 32; }
RegisterMask class_width_mask(unsigned cls) {
  return is_byte_class(cls) ? kByteRegisters : is_long_class(cls) ? kLongRegisters : kWordRegisters;
}

// These classes allow a single register, and claim_register puts it in place of the register it
// was asked for when an argument owns the range.
PhysicalRegister pinned_register(unsigned cls) {
  switch (cls) {
    case 18: return PR_R0;
    case 19: return PR_R1;
    case 20: return PR_R2;
    case 21: return PR_R3;
    case 26: return PR_Er0;
    case 27: return PR_Er2;
    case 37: return PR_Xr0;
    default: return PR_None;
  }
}

std::uint16_t register_count(Pass2& p) { return table_count(p, TK_Registers); }
std::uint32_t& register_entry(Pass2& p, std::uint16_t reg) { return *table_item_as<std::uint32_t>(p, TK_Registers, reg); }
RegisterRange* register_range(Pass2& p, std::uint16_t reg) { return table_item_as<RegisterRange>(p, TK_RegisterRanges, reg); }
unsigned physical_register_of(Pass2& p, std::uint16_t reg) { return register_entry(p, reg) & kEntryRegister; }
void set_physical_register(Pass2& p, std::uint16_t reg, unsigned phys) { setEntryRegister(p, reg, phys); }
bool is_variable_register(Pass2& p, std::uint16_t reg) {
  return reg >= kFirstVariableRegister && reg < p.registers.variable_register_limit;
}
// A fixed register stands for the physical register itself, so it is not virtual even though its
// number is in range.
bool is_virtual_register(Pass2& p, std::uint16_t reg) {
  return reg >= kFirstVariableRegister && reg < register_count(p) && !register_range(p, reg)->fixed;
}

// Combines a variable's kind with its size: kind 5 gives class 32 for one byte, 5 for two and 42
// for four. The result is stored back into kind and then passed through here again, so a byte
// class has to map to itself, as 32 does.
std::uint16_t register_class_of(Pass2& p, std::uint16_t v) {
  const VariableEntry* e = variable_entry(p, v);
  const unsigned kind = e->kind;
  switch (kind) {
    case 18: case 19: case 20: case 21: case 26: case 27: case 36: return static_cast<std::uint16_t>(kind);
    default: break;
  }
  // Nothing wider than four bytes fits a register; class 3 is among those that
  // assign_variable_registers passes over.
  if (e->size_class > 4) return 3;
  if (kind == 6) {
    if (option_given(p, O_Zs)) return 3;
    if (e->size_class == 4) return 41;
  }
  if (e->size_class == 1 && kind >= 4 && kind <= 254 && kind != 7) return class_byte_class(kind);
  if (e->size_class == 4) {
    if (kind == 7) return 39;
    if (kind == 4) return 38;
    if (kind == 5) return 42;
  }
  return static_cast<std::uint16_t>(kind);
}

void start_register_allocation(Pass2& p) {
  RegisterState& s = p.registers;
  s = RegisterState{};
  // The frame's slots start after the variables' frame of the function's header.
  p.frame.frame_top = p.frame.frame_size;
  // The marks start there too: a block that places no variable starts its temporaries there.
  p.frame.variable_mark = p.frame.temporary_mark = p.frame.frame_size;
  // Both tables are indexed by the same register number, so they are emptied together and
  // new_registers extends them together.
  set_table_count(p, TK_Registers, 0);
  set_table_count(p, TK_RegisterRanges, 0);
  new_registers(p, 1, 0);  // number 0 is none
  reserveRegisterNumbers(p);
  assign_variable_registers(p);
  // The physical registers are numbered after the variables, which places them at or above
  // variable_register_limit. Made earlier, they would be taken for variables and released by
  // resolveOccupant.
  for (unsigned phys = 0; phys < 32; ++phys) fixed_register(p, phys);
  DescriptorState& d = p.descriptors;
  const std::pair<OperandDescriptor*, PhysicalRegister> fixed[] = {
      {&d.dsr, PR_Dsr}, {&d.sp, PR_Sp}, {&d.fp, PR_Fp}, {&d.work16, PR_R0}, {&d.psw, PR_Psw}};
  for (auto [descriptor, phys] : fixed) {
    descriptor->reg = fixed_register(p, phys);
    descriptor->flags2 = (descriptor->flags2 & ~kRegMask) | phys;
  }
}

void assign_variable_registers(Pass2& p) {
  for (std::uint16_t v = 1; v < variable_count(p); ++v) {
    VariableEntry* e = variable_entry(p, v);
    // From here on kind holds the register class, which the assign functions below read.
    e->kind = static_cast<std::uint8_t>(register_class_of(p, v));
    const int n = argumentNumber(p, e->name);
    if (n >= 0) assignArgumentRegister(p, v, n);
    // Arguments have been handled by now, since their names begin with a. Past this test come
    // locals and temporaries with a class that has registers; names starting with @R get no home
    // here.
    if (e->kind <= 3 || e->kind == 255 || !e->name || (e->name[0] != 'l' && e->name[0] != '@')) continue;
    if (std::strcmp(e->name, "@ret") == 0) assignReturnRegister(p, v);
    else if (e->mark == '$') assignArgumentCopy(p, v);
    else if (std::strncmp(e->name, "@R", 2) != 0) assignHomeRegister(p, v);
  }
}

// Made on the first request and remembered, so a physical register has one number for the whole
// function.
std::uint16_t fixed_register(Pass2& p, unsigned phys) {
  std::uint16_t& f = p.registers.fixed[phys];
  if (!f) {
    f = boundEntry(p, 0, phys, 0);
    register_range(p, f)->fixed = 1;
  }
  return f;
}

// Numbers are handed out in sequence and the first entry carries the part count, the others the
// continuation mark. At least one must be asked for, and the count keeps only four bits, so 15
// parts is the most it can express.
std::uint16_t new_registers(Pass2& p, unsigned n, std::uint16_t cls) {
  const std::uint16_t first = nextNumber(p);
  for (unsigned i = 0; i < n; ++i) {
    auto* entry = table_new_as<std::uint32_t>(p, TK_Registers);
    auto* range = table_new_as<RegisterRange>(p, TK_RegisterRanges);
    range->cls = cls;
    if (i) *entry |= kEntryContinuation;
  }
  register_entry(p, first) |= (n & 0xF) << kEntryPartsShift;
  return first;
}

std::uint16_t new_temp_register(Pass2& p, std::uint16_t cls) { return new_registers(p, 1, cls); }

void ensure_home_register(Pass2& p, unsigned n, std::uint16_t cls, OperandTreeNode* node) {
  if (!node->reg) {
    node->reg = new_registers(p, n, cls);
    return;
  }
  std::uint32_t& head = register_entry(p, node->reg);
  // The count on the first entry grows and the added entries become continuations without a count
  // of their own. register_part finds parts as reg + i, so the node's registers must be the last
  // ones made when this adds to them.
  const unsigned parts = ((head & kEntryPartsMask) >> kEntryPartsShift) + n;
  head = (head & ~kEntryPartsMask) | ((parts & 0xF) << kEntryPartsShift);
  for (unsigned i = 0; i < n; ++i) {
    const std::uint16_t reg = new_registers(p, 1, cls);
    register_entry(p, reg) = (register_entry(p, reg) & ~kEntryPartsMask) | kEntryContinuation;
  }
}

// Finds the n-th available part, counting from 0 and passing over unavailable ones: with three
// parts and the middle one unavailable, n = 1 gives reg + 2. The answer is 0 when there is no such
// part.
std::uint16_t register_part(Pass2& p, std::uint16_t reg, unsigned n) {
  if (!reg || reg >= register_count(p)) return 0;
  const unsigned parts = (register_entry(p, reg) & kEntryPartsMask) >> kEntryPartsShift;
  for (unsigned i = 0; i < parts && reg + i < register_count(p); ++i) {
    const auto r = static_cast<std::uint16_t>(reg + i);
    if (register_entry(p, r) & kEntryUnavailable) continue;
    if (n-- == 0) return r;
  }
  return 0;
}

// Mode 1 records the argument's size and counts its bytes; any other mode answers from that
// record, with PR_None if nothing was recorded. The slot's kind is a bit, so argument 2 has kind
// 4, and with two bytes it gets er2.
PhysicalRegister argument_register(Pass2& p, const char* name, std::uint16_t size, int mode) {
  const int n = argumentNumber(p, name);
  if (n < 0) return PR_None;
  ArgumentSlot& slot = p.registers.argument_slots[static_cast<unsigned>(n)];
  if (mode == 1) {
    slot = {name, static_cast<std::uint8_t>(1u << n), size};
    p.registers.argument_bytes = static_cast<std::uint16_t>(p.registers.argument_bytes + size);
    return PR_None;
  }
  if (!slot.name) return PR_None;
  const std::uint16_t s = slot.size;
  switch (slot.kind) {
    case 1: return s == 1 ? PR_R0 : s <= 3 ? PR_Er0 : s == 4 ? PR_Xr0 : PR_R3;
    case 2: return s == 1 ? PR_R1 : s == 2 ? PR_R1 : PR_R3;
    case 4: return s == 1 ? PR_R2 : s == 2 ? PR_Er2 : PR_R3;
    case 8: return PR_R3;
    default: internal_error_exit(p);
  }
}

// The copies sit eight registers above the arguments: a word in argument 0 moves from er0 to er8,
// and one in argument 2 from er2 to er10. An argument whose slot has no valid kind is an internal
// error.
PhysicalRegister argument_copy_register(Pass2& p, unsigned n) {
  const ArgumentSlot& slot = p.registers.argument_slots[n & 3];
  const std::uint16_t s = slot.size;
  switch (slot.kind) {
    case 1: return s == 1 ? PR_R8 : s <= 3 ? PR_Er8 : PR_Xr8;
    case 2: return PR_R9;
    case 4: return s == 1 ? PR_R10 : PR_Er10;
    case 8: return PR_R11;
    default: internal_error_exit(p);
  }
}

void note_register_use(Pass2& p, std::uint16_t reg, std::uint16_t pos) {
  RegisterRange* r = register_range(p, reg);
  r->last_pos = std::max(r->last_pos, pos);
  // Positions begin at 1, so a first_pos of 0 means that no use has been seen.
  if (r->first_pos == 0 || r->first_pos > pos) r->first_pos = pos;
  ++r->uses;
}

// The ends are inclusive, so 3-7 and 7-9 overlap. Only b is shortened by its spill: with b at 2-20
// spilled from 10, a range starting at 10 still meets it and one starting at 11 does not. Swapping
// the arguments can change the answer.
bool ranges_overlap(const RegisterRange& a, const RegisterRange& b) {
  const std::uint16_t b_end = b.spill_from ? b.spill_from : b.last_pos;
  if (a.first_pos < b.first_pos) return a.last_pos >= b.first_pos;
  return a.first_pos <= b_end;
}

// An instruction that names the register in both operands counts twice. The count is 0 when no
// instruction stands at from_pos, as the walk has nowhere to start.
unsigned count_register_uses(Pass2& p, std::uint16_t reg, std::uint16_t from_pos, std::uint16_t to_pos) {
  unsigned n = 0;
  for (TargetInsn* r = instruction_at(p, from_pos); r; r = next_in_block(p, r)) {
    if (r->position > to_pos) break;
    n += (r->op1.vreg == reg) + (r->op2.vreg == reg);
  }
  return n;
}

namespace {

std::uint16_t rangeEnd(const RegisterRange* r) { return std::max(r->first_pos, r->last_pos); }

// The registers whose ranges may meet R's, rising: every one that overlaps it or holds a
// pinned argument over its start. A short range that starts more than kShortRange before
// R ends before it.
std::vector<std::uint16_t> candidatesNear(Pass2& p, const RegisterRange* R) {
  const RegisterState& s = p.registers;
  // Positions are unsigned, so the lower bound is held at 0 instead of wrapping round near the
  // block's start.
  const std::uint16_t from = R->first_pos > kShortRange ? static_cast<std::uint16_t>(R->first_pos - kShortRange) : 0;
  const std::uint16_t to = rangeEnd(R);
  auto starts = [&](std::uint16_t v) { return register_range(p, v)->first_pos; };
  auto begin = std::partition_point(s.by_first.begin(), s.by_first.end(), [&](std::uint16_t v) { return starts(v) < from; });
  std::vector<std::uint16_t> out;
  for (auto it = begin; it != s.by_first.end() && starts(*it) <= to; ++it) out.push_back(*it);
  // Back to number order, so that occupants are entered in the same sequence as by the full scan;
  // claim_register resolves them in that order and the outcome can depend on it.
  std::sort(out.begin(), out.end());
  const std::size_t shorts = out.size();
  for (std::uint16_t v : s.long_ranges)
    if (starts(v) <= to) out.push_back(v);
  // index_block adds the long ranges by rising number, so both halves are sorted and a merge is
  // enough.
  std::inplace_merge(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(shorts), out.end());
  return out;
}

}  // namespace

// Takes a snapshot of the block's positions and ranges. It does not follow later changes: after an
// instruction or a range's start moves, the index has to be built again or dropped, because the
// binary search in candidatesNear relies on the order set here.
void index_block(Pass2& p) {
  RegisterState& s = p.registers;
  // The unused item 0 makes the array index equal to the position.
  s.at_position.assign(1, 0);
  for (TargetInsn* r = insn_at(p, s.block_start); r; r = insn_next(p, r)) {
    if (insn_is_real(r)) {
      // The positions must run 1, 2, 3 without a gap; otherwise the index is given up and the
      // lookups walk the block.
      if (r->position != s.at_position.size()) return drop_block_index(p);
      s.at_position.push_back(r->self);
    }
    if (r->self == s.block_end) break;
  }
  s.by_first.clear();
  s.long_ranges.clear();
  for (std::uint16_t v = 1; v < register_count(p); ++v) {
    const RegisterRange* V = register_range(p, v);
    // Both ends at 0 mean that the register does not occur in this block.
    if (!V->first_pos && !V->last_pos) continue;
    if (rangeEnd(V) - V->first_pos > kShortRange) s.long_ranges.push_back(v);
    else s.by_first.push_back(v);
  }
  std::stable_sort(s.by_first.begin(), s.by_first.end(), [&](std::uint16_t a, std::uint16_t b) {
    return register_range(p, a)->first_pos < register_range(p, b)->first_pos;
  });
  s.indexed = true;
}

void drop_block_index(Pass2& p) {
  RegisterState& s = p.registers;
  s.indexed = false;
  s.at_position.clear();
  s.by_first.clear();
  s.long_ranges.clear();
}

// Besides returning the free registers of the right width, this rebuilds the occupancy table for
// reg, also for registers it rules out; the choice of a register to take over rests on that.
RegisterMask allowed_registers(Pass2& p, std::uint16_t reg) {
  RegisterState& s = p.registers;
  RegisterMask mask = ~(s.fixed_use | kNeverAllocated);
  for (Occupancy& o : s.occupancy) o = Occupancy{};
  s.occupied_for = reg;
  const RegisterRange* R = register_range(p, reg);
  auto consider = [&](std::uint16_t v) {
    const unsigned phys = physical_register_of(p, v);
    if (v == reg || phys == PR_None || phys >= 32) return;
    const RegisterRange* V = register_range(p, v);
    if (!V->first_pos && !V->last_pos) return;  // not in this block: it neither overlaps nor pins
    // A settled register argument keeps its pinned register for its full span up to last_pos. The
    // overlap test below might already let go of it at spill_from.
    if (isRegisterArgumentOwner(p, V) && V->done == 1 && R->first_pos >= V->first_pos && R->first_pos <= V->last_pos)
      mask &= ~overlap_mask(pinned_register(V->cls));
    if (!ranges_overlap(*R, *V)) return;
    mask &= ~overlap_mask(phys);
    occupy(p, v, V, phys);
  };
  if (s.indexed) {
    for (std::uint16_t v : candidatesNear(p, R)) consider(v);
  } else {
    for (std::uint16_t v = 1; v < register_count(p); ++v) consider(v);
  }
  const unsigned width = class_width(R->cls);
  if (width == 8) return mask & kByteRegisters;
  if (width == 32) return mask & kLongRegisters;
  // ea is not one of kWordRegisters, so it is added by hand for word classes.
  return mask & (kWordRegisters | single_mask(PR_Ea));
}

PhysicalRegister pick_register(RegisterMask mask) {
  if (!mask) return PR_None;
  // A single remaining bit is returned directly, which is also how ea can be picked, since the
  // choice order does not list it.
  if (!(mask & (mask - 1))) return static_cast<PhysicalRegister>(__builtin_ctz(mask));
  for (PhysicalRegister r : kChoiceOrder)
    if (reg_in_mask(r, mask)) return r;
  return PR_None;
}

// Looks for the occupied register that is cheapest to take over. The two limits tighten with each
// find: starting from class 5 and weight 10, a register with class 4 and weight 30 passes, and the
// next must have a lower class, or class 4 with at most 30. On equal terms the higher register
// number wins.
PhysicalRegister cheapest_register(Pass2& p, RegisterMask class_mask, std::uint16_t max_class, std::uint16_t max_weight) {
  const RegisterMask candidates = class_mask & ~p.registers.fixed_use;
  PhysicalRegister best = PR_None;
  for (unsigned r = 1; r < 32; ++r) {
    if (!(candidates & (1u << r))) continue;
    const Occupancy& o = p.registers.occupancy[r];
    if (o.dominant_class < max_class || (o.dominant_class == max_class && o.weight <= max_weight)) {
      // Tested last because it walks the block, and before the limits change, so a rejected
      // register does not narrow the search.
      if (takesCallArgument(p, r)) continue;
      best = static_cast<PhysicalRegister>(r);
      max_class = o.dominant_class;
      max_weight = o.weight;
    }
  }
  return best;
}

// Clears the way for phys by settling every occupant of an overlapping register, but does not bind
// it. PR_None spills the whole range from its first position.
PhysicalRegister claim_register(Pass2& p, std::uint16_t reg, unsigned phys) {
  RegisterRange* R = register_range(p, reg);
  if (isRegisterArgumentOwner(p, R)) {
    if (pinned_register(R->cls)) phys = pinned_register(R->cls);
    R->done = 1;
  }
  if (phys == PR_None) {
    spillFrom(p, reg, R, R->first_pos, true);
    return PR_None;
  }
  const RegisterMask overlap = overlap_mask(phys);
  for (unsigned r = 0; r < 32; ++r) {
    if (!(overlap & (1u << r))) continue;
    for (std::uint16_t o : p.registers.occupancy[r].occupants) resolveOccupant(p, reg, R, o);
  }
  return static_cast<PhysicalRegister>(phys);
}

void bind_register(Pass2& p, std::uint16_t reg, unsigned phys) {
  setEntryRegister(p, reg, phys);
  // The bits only accumulate here, so a register stays marked as used after its range moves
  // elsewhere.
  p.registers.used |= overlap_mask(phys) | single_mask(phys);
}

// The links of all registers share one vector as chained nodes. Node numbers start at 1, so 0 ends
// a chain and the item is at node - 1. A number already linked is not added twice, and released
// nodes are used before the vector grows.
void add_register_link(Pass2& p, std::uint16_t reg, std::uint16_t number) {
  RegisterState& s = p.registers;
  RegisterRange* r = register_range(p, reg);
  for (std::uint16_t l = r->links; l; l = s.links[l - 1].next)
    if (s.links[l - 1].number == number) return;
  std::uint16_t node;
  if (s.free_links) {
    node = s.free_links;
    s.free_links = s.links[node - 1].next;
  } else {
    s.links.push_back({});
    node = static_cast<std::uint16_t>(s.links.size());
  }
  s.links[node - 1] = {number, r->links};
  r->links = node;
}

void free_register_links(Pass2& p, std::uint16_t reg) {
  RegisterState& s = p.registers;
  RegisterRange* r = register_range(p, reg);
  while (r->links) {
    const std::uint16_t node = r->links;
    // The register's head has to move on first, because the next line reuses the node's next field
    // for the free chain.
    r->links = s.links[node - 1].next;
    s.links[node - 1].next = s.free_links;
    s.free_links = node;
  }
}

void free_all_register_links(Pass2& p) {
  for (std::uint16_t reg = 1; reg < register_count(p); ++reg) free_register_links(p, reg);
}

// New links go in at the head, so the result lists the latest first.
std::vector<std::uint16_t> register_links(Pass2& p, std::uint16_t reg) {
  std::vector<std::uint16_t> out;
  for (std::uint16_t l = register_range(p, reg)->links; l; l = p.registers.links[l - 1].next)
    out.push_back(p.registers.links[l - 1].number);
  return out;
}

}  // namespace yorva

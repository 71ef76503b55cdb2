#include "AddressFormation.h"

#include <utility>

#include "Diag.h"
#include "Operations.h"
#include "Pass2.h"
#include "RegisterAssignment.h"
#include "SelectionActions.h"
#include "SelectionOperations.h"
#include "SelectionParts.h"
#include "SelectionTokens.h"

namespace yorva {

namespace {

// Pointer registers: any 16-bit one, or one whose displacements fit in 6 signed bits.
constexpr std::uint16_t kPointerRegister = 13, kShortPointerRegister = 15;

bool isSymbolAddress(const OperandDescriptor& d) { return kind_of(d) == OK_Immediate && is_symbolic(d); }
bool isPointerRegister(const OperandDescriptor& d) { return kind_of(d) == OK_Register && d.size == 2; }

void finish(Pass2& p, OperandDescriptor& op, const OperandDescriptor& address) {
  set_result_operand(op, address);
  // A symbol's address keeps the symbol's name.
  op.name_ref = is_symbolic(address) && address.variable && !address.name_ref ? &address.variable->name : address.name_ref;
  op.is_object = 0;
  if (op.tree) op.tree->selection &= static_cast<std::uint8_t>(~kNodeComputed);
  pop_values(p, 2);
}

// A pointer in a register plus a constant: the register with a displacement, no code.
void foldIntoRegister(Pass2& p, OperandDescriptor& op, OperandDescriptor a, std::int32_t c) {
  if (fits_signed6(c) && register_range(p, a.reg)) register_range(p, a.reg)->cls = kShortPointerRegister;
  set_kind(a, OK_RegisterBased);
  set_flag(a.flags, kSymbolicBit, false);
  a.value = c;
  a.disp2 = 0;
  // An argument held in its register keeps the frame mark of its home; an offset from the
  // pointer it holds is none.
  a.frame_rel = 0;
  a.stack_argument = 0;
  finish(p, op, a);
}

// A pointer value plus a constant: the value in a fresh pointer register, displaced.
void addConstantToPointer(Pass2& p, OperandDescriptor& op, const OperandDescriptor& a, std::int32_t c) {
  OperandDescriptor r = temporary(p, fits_signed6(c) ? kShortPointerRegister : kPointerRegister, a);
  r.size = 2;
  load_part(p, r, a, PI_LowWord);
  foldIntoRegister(p, op, r, c);
}

// A symbol's address plus an index: the symbol indexed by the index's register.
void indexSymbol(Pass2& p, OperandDescriptor& op, OperandDescriptor a, const OperandDescriptor& index) {
  OperandDescriptor r = temporary(p, kPointerRegister, index);
  r.size = 2;
  load_part(p, r, index, PI_LowWord);
  set_kind(a, OK_RegisterBased);
  a.reg = r.reg;
  a.flags2 = (a.flags2 & ~kRegMask) | (r.flags2 & kRegMask);
  finish(p, op, a);
}

// A pointer plus an index: one "add" into the pointer register, of the index's own
// register when it has one.
void addIndex(Pass2& p, OperandDescriptor& op, const OperandDescriptor& a, const OperandDescriptor& index) {
  OperandDescriptor r = temporary(p, kPointerRegister, a);
  r.size = 2;
  load_part(p, r, a, PI_LowWord);
  if (kind_of(index) == OK_Register && index.size == 2) {
    emit_instruction(p, IO_Add, r, index);
    return foldIntoRegister(p, op, r, 0);
  }
  OperandDescriptor t = temporary(p, kWordTemporary, index);
  t.size = 2;
  load_part(p, t, index, PI_LowWord);
  emit_instruction(p, IO_Add, r, t);
  foldIntoRegister(p, op, r, 0);
}

// A far pointer in a register pair keeps its segment byte in the register after the
// offset's, where an access takes it for DSR.
bool isFarPointerPair(Pass2& p, const OperandDescriptor& d) {
  return kind_of(d) == OK_Register && d.size == 3 && d.reg && !is_long_class(register_range(p, d.reg)->cls) &&
         !register_range(p, d.reg)->fixed;
}

// A far pointer plus a constant or an index, addressing the object through DSR. A pair
// plus a constant is displaced as it is; otherwise the offset word goes into a pointer
// register and the segment byte into the register after it, and an index is added there.
void addToFarPointer(Pass2& p, OperandDescriptor& op, const OperandDescriptor& a, const OperandDescriptor& b, bool subtract) {
  const bool constant = is_plain_immediate(b);
  const auto c = static_cast<std::int16_t>(constant ? (subtract ? -b.value : b.value) : 0);
  OperandDescriptor r = a;
  if (!constant || !isFarPointerPair(p, a)) {
    r = temporary(p, constant && fits_signed6(c) ? kShortPointerRegister : kPointerRegister, a);
    OperandDescriptor segment = temporary(p, kByteTemporary, a);
    if (segment.reg != r.reg + 1) internal_error_exit(p);
    r.size = 2;
    load_part(p, r, a, PI_LowWord);
    segment.size = 1;
    load_part(p, segment, a, PI_Byte2);
  }
  r.size = 2;
  if (!constant) {
    OperandDescriptor t = temporary(p, kWordTemporary, b);
    t.size = 2;
    load_part(p, t, b, PI_LowWord);
    if (subtract) {  // no 16-bit "sub": by bytes, the borrow carried
      emit_on_parts(p, IO_Sub, r, PI_LowWord, t, PI_LowWord);
      emit_on_parts(p, IO_Subc, r, PI_HighWord, t, PI_HighWord);
    } else {
      emit_instruction(p, IO_Add, r, t);
    }
  }
  r.ptr_class = 3;
  foldIntoRegister(p, op, r, c);
}

}  // namespace

void select_address_arithmetic(Pass2& p) {
  OperandDescriptor& op = value_entry(p, 2);
  OperandDescriptor a = source_operand_a(p), b = source_operand_b(p);
  const bool subtract = op.disp2 == TO_Subtract;
  const bool far = op.size == 3 || a.size == 3 || b.size == 3;
  // The address goes first: an index plus a far pointer is the pointer plus the index.
  if (!subtract && (is_plain_immediate(a) || isSymbolAddress(b) || (far && is_far_pointer_operand(p, b) && !is_far_pointer_operand(p, a))))
    std::swap(a, b);
  if (far && (!isSymbolAddress(a) || (subtract && !is_plain_immediate(b)))) {
    if (is_far_pointer_operand(p, b)) internal_error_exit(p);  // a difference of far pointers is a number
    return addToFarPointer(p, op, a, b, subtract);
  }
  if (isSymbolAddress(a) && is_plain_immediate(b)) {
    a.value += subtract ? -b.value : b.value;
    return finish(p, op, a);
  }
  if (isSymbolAddress(a) && !subtract) return indexSymbol(p, op, a, b);
  if (is_plain_immediate(b)) {
    const auto c = static_cast<std::int16_t>(subtract ? -b.value : b.value);
    if (isPointerRegister(a)) return foldIntoRegister(p, op, a, c);
    if (is_formed_address(a)) {  // an address formed already
      a.value += c;
      return finish(p, op, a);
    }
    return addConstantToPointer(p, op, a, c);
  }
  if (!subtract) return addIndex(p, op, a, b);
  select_ordinary_arithmetic(p);  // a pointer less a variable
}

// A symbol's memory has the symbol's address; memory at a register and a displacement has
// their sum, formed in a register; a bit in memory is reached by its own bit address, so
// "#_x.9" stands for the bit as "_x.9" does. A far object would need its segment too, and a
// value in a register has no address: neither is selected.
void select_address_of(Pass2& p) {
  OperandDescriptor& op = value_entry(p, 1);
  OperandDescriptor a = value_entry(p, 0);
  const unsigned kind = kind_of(a);
  if (!a.is_object || a.ptr_class == 3 || a.model == 2) not_selected(p);
  if (kind == OK_Bit || kind == OK_Direct) {
    if (kind == OK_Direct) set_kind(a, OK_Immediate);
    a.is_object = 0;
    set_result_operand(op, a);
    op.name_ref = a.name_ref || !a.variable ? a.name_ref : &a.variable->name;
  } else if (kind == OK_Based || kind == OK_RegisterBased) {
    set_kind(a, OK_RegisterBased);
    a.is_object = 0;
    a.size = 2;
    OperandDescriptor r = home_register_operand(p, kWordHome, op, 0);
    r.size = 2;
    load_part(p, r, a, PI_LowWord);
    set_result_operand(op, r);
  } else {
    not_selected(p);
  }
  op.is_object = 0;
  pop_values(p, 1);
}

}  // namespace yorva

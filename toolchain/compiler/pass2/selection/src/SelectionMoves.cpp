/*
 * Emits the code of an assignment and leaves its result on the value stack. The rule entry points
 * copy the destination (entry 0) and the source (entry 1), and a plain zero constant goes to a
 * clearing store. Bits have their own path; for the rest the destination's size picks the
 * instruction pattern. Within a pattern, the choice depends on whether either side already sits in
 * a work register, which saves a temporary. finishMove must come last, since it pops the two
 * operands that the earlier steps were read from.
 */
#include "SelectionMoves.h"

#include <cstring>

#include "Diag.h"
#include "LoadsStores.h"
#include "Operations.h"
#include "Pass2.h"
#include "SelectionActions.h"
#include "SelectionBits.h"
#include "SelectionBlockMoves.h"
#include "SelectionCalls.h"
#include "SelectionParts.h"
#include "RegisterAssignment.h"

namespace yorva {

namespace {


// A work register is one that no variable is assigned to, so its parts can be stored or loaded
// directly.
bool inWorkRegister(Pass2& p, const OperandDescriptor& d) {
  return kind_of(d) == OK_Register && !is_variable_register(p, d.reg);
}

bool inVariableRegister(Pass2& p, const OperandDescriptor& d) {
  return kind_of(d) == OK_Register && is_variable_register(p, d.reg);
}

// The return value travels in registers: the destination "@ret" of at most 4 bytes.
bool isReturnValue(Pass2& p, const OperandDescriptor& d) {
  // A var_number of 0 means the operand has no variable entry, so the lookup is skipped.
  const VariableEntry* e = d.var_number ? variable_entry(p, d.var_number) : nullptr;
  return e && e->name && std::strcmp(e->name, kReturnValueName) == 0;
}

bool isReturnTarget(Pass2& p, const OperandDescriptor& d) { return isReturnValue(p, d) && d.size <= 4; }

void moveByte(Pass2& p, OperandDescriptor& dst, const OperandDescriptor& src) {
  // The value may be wider than a byte here; its low byte is selected and stored without a
  // temporary.
  if (inWorkRegister(p, src)) {
    OperandDescriptor byte = src;
    select_part(p, src, byte, PI_Byte0);
    return store_part(p, dst, byte, PI_Byte0);
  }
  if (kind_of(dst) == OK_Register && !inVariableRegister(p, src)) return load_part(p, dst, src, PI_Byte0);
  copy_part(p, dst, src, PI_Byte0);
}

// Memory to memory: a long goes through one 32-bit temporary, both words loaded before
// either is stored, so that a destination overlapping its source reads the old value.
void memoryMove(Pass2& p, const OperandDescriptor& dst, const OperandDescriptor& src, unsigned size) {
  // A word needs no 32-bit temporary.
  if (size == 2) return copy_part16(p, dst, src, PI_LowWord);
  OperandDescriptor t = src;
  new_temp_operand(p, kLongTemporary, &src, t);
  // t.part names the half of the temporary being filled, so the same descriptor serves both words.
  for (std::uint16_t part : {PI_LowWord, PI_HighWord}) {
    t.part = part;
    load_part(p, t, src, part);
  }
  for (std::uint16_t part : {PI_LowWord, PI_HighWord}) {
    t.part = part;
    store_part(p, dst, t, part);
  }
  if (size == 5) {
    OperandDescriptor u = src;
    new_temp_operand(p, kByteTemporary, &src, u);
    load_part(p, u, src, PI_Byte4);
    store_part(p, dst, u, PI_Byte4);
  } else if (size == 6) {
    // Bytes 4 and 5 are reached by moving both operands on by 4 and copying a low word.
    OperandDescriptor s4 = src, d4 = dst;
    s4.value += 4;
    d4.value += 4;
    copy_part16(p, d4, s4, PI_LowWord);
  }
}

void moveSmall(Pass2& p, OperandDescriptor& dst, const OperandDescriptor& src) {
  const unsigned size = dst.size;
  if (kind_of(src) == OK_CallResult || inWorkRegister(p, src)) {
    OperandDescriptor part = src;
    for (std::uint16_t n : {PI_LowWord, PI_HighWord}) {
      // Sizes other than 4 stop after the low word here.
      if (n == PI_HighWord && size != 4) break;
      select_part(p, src, part, n);
      store_part(p, dst, part, n);
    }
    return;
  }
  if (inWorkRegister(p, dst) && !inVariableRegister(p, src)) return move_into_register(p, dst, src);
  memoryMove(p, dst, src, size);
}

// A far pointer goes as its offset word and its segment byte, each loaded before either is
// stored.
void moveFarPointer(Pass2& p, const OperandDescriptor& dst, const OperandDescriptor& src) {
  // The segment is moved as a byte: a high word would cover a fourth byte, beyond the 3-byte
  // pointer.
  constexpr std::uint16_t kParts[] = {PI_LowWord, PI_Byte2};
  if (inWorkRegister(p, src)) {
    OperandDescriptor part = src;
    for (std::uint16_t n : kParts) {
      select_part(p, src, part, n);
      store_part(p, dst, part, n);
    }
    return;
  }
  if (inWorkRegister(p, dst) && !inVariableRegister(p, src)) {
    OperandDescriptor part = dst;
    for (std::uint16_t n : kParts) {
      select_part(p, dst, part, n);
      load_part(p, part, src, n);
    }
    return;
  }
  OperandDescriptor offset = src, segment = src;
  new_temp_operand(p, kWordTemporary, &src, offset);
  new_temp_operand(p, kByteTemporary, &src, segment);
  load_part(p, offset, src, PI_LowWord);
  load_part(p, segment, src, PI_Byte2);
  store_part(p, dst, offset, PI_LowWord);
  store_part(p, dst, segment, PI_Byte2);
}

void moveBySize(Pass2& p, OperandDescriptor& dst, const OperandDescriptor& src) {
  // The return value is tested before the size, because an 8-byte one would otherwise be taken for
  // an ordinary double move.
  if (isReturnTarget(p, dst)) return move_to_result_registers(p, src, dst.size);
  if (isReturnValue(p, dst)) not_selected(p);  // a double or a structure returned
  // A constant block (a structure cleared) is stored through ea, whatever its size.
  const bool block = dst.variable && (dst.variable->flags & kClassMask) == OC_Block;
  if (block && kind_of(src) == OK_Immediate && dst.size > 2) return move_block(p, dst, src);
  switch (dst.size) {
    // A size of 0 is moved as a byte.
    case 0:
    case 1: return moveByte(p, dst, src);
    case 3: return moveFarPointer(p, dst, src);
    case 2:
    case 4:
    case 5:
    case 6: return moveSmall(p, dst, src);
    case 8: return move_double(p, dst, src);
    default: return move_block(p, dst, src);
  }
}

// The assignment's entry names the destination; the value and the destination go.
void finishMove(Pass2& p, const OperandDescriptor& dst) {
  // The assignment's entry lies below the two operands, so it is filled in before they are popped.
  OperandDescriptor& result = value_entry(p, 2);
  set_result_operand(result, dst);
  result.is_object = 1;
  result.variable = dst.variable;
  pop_values(p, 2);
}

// A symbolic constant does not count as zero, whatever its stored value. For floats the bits
// decide: a 4-byte -0.0 is 0x80000000, so it takes the ordinary move.
bool isZeroConstant(const OperandDescriptor& c) {
  const OperandValueRecord* v = c.variable;
  if (!v || kind_of(c) != OK_Immediate || is_symbolic(c)) return false;
  // Only a constant whose bits are all zero clears: -0.0 is stored as its bit pattern.
  if (c.size == 8) return v->constant == 0;
  return c.size <= 4 && static_cast<std::uint32_t>(v->constant) == 0;
}

void storeZero(Pass2& p, OperandDescriptor& dst) {
  OperandDescriptor zero = make_operand(p, OK_Immediate);
  zero.value = 0;
  // A register is loaded with zero directly, with no temporary in between.
  if (kind_of(dst) == OK_Register) return emit_load(p, dst, zero);
  OperandDescriptor t = dst;
  new_temp_operand(p, dst.size == 1 ? kByteTemporary : kWordTemporary, &dst, t);
  emit_load(p, t, zero);
  if (dst.size <= 1) return store_part(p, dst, t, PI_Byte0);
  // A 4-byte destination takes the same zero word twice; smaller ones stop after the first.
  for (std::uint16_t n : {PI_LowWord, PI_HighWord}) {
    if (n == PI_HighWord && dst.size != 4) break;
    store_part(p, dst, t, n);
  }
}

}  // namespace

void move_into_register(Pass2& p, OperandDescriptor& dst, const OperandDescriptor& src) {
  switch (dst.size) {
    case 4:
      for (std::uint16_t part : {PI_LowWord, PI_HighWord}) {
        dst.part = part;
        load_part(p, dst, src, part);
      }
      // The caller goes on using dst as the whole operand, so the part set in the loop must not
      // stay behind.
      dst.part = 0;
      return;
    case 2:
      return load_part(p, dst, src, PI_LowWord);
    case 1:
    case 0:
      return load_part(p, dst, src, PI_Byte0);
    default:
      not_selected(p);  // a far pointer
  }
}

void select_move(Pass2& p) {
  OperandDescriptor dst = value_entry(p, 0);
  const OperandDescriptor src = value_entry(p, 1);
  // With flag bit 10 set on the destination's record no move is emitted; the stack is still
  // brought to its usual state.
  if (dst.variable && (dst.variable->flags & (1u << 10))) return finishMove(p, dst);
  if (kind_of(dst) == OK_Bit || kind_of(src) == OK_Bit) select_bit_move(p, dst, src);
  else moveBySize(p, dst, src);
  finishMove(p, dst);
}

void select_constant_move(Pass2& p) {
  OperandDescriptor dst = value_entry(p, 0);
  const OperandDescriptor src = value_entry(p, 1);
  // storeZero writes a byte, a word or two words, so other sizes go to the general move. So do a
  // return value, which belongs in the result registers, and a bit.
  const bool zero = isZeroConstant(src) && !isReturnTarget(p, dst) && kind_of(dst) != OK_Bit &&
                    (dst.size <= 2 || dst.size == 4);
  // Nothing has been popped yet, so select_move finds the same two entries.
  if (!zero) return select_move(p);
  storeZero(p, dst);
  finishMove(p, dst);
}

}  // namespace yorva

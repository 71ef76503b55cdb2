// The operands of code selection. One OperandDescriptor says where a value is (a register
// or part of one, memory by symbol, by register and displacement or in the frame, an
// immediate, a label, a bit of an operand) and how wide it is. Multi-byte values are
// handled in parts (PartIndex), numbered alike for registers, memory and constants:
// 0 the whole, 1 and 2 the low and high word, 3-6 bytes 0-3, 7-10 bytes 4-7 of a constant,
// 11 and 12 a constant's third and fourth word. The flag words keep the bits of the
// target instruction's operand words, so filling an instruction copies them as they are.
// The pass's fixed descriptors and its scratch arrays live in the function's context.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "OperandTrees.h"
#include "PhysicalRegisters.h"
#include "TargetInsns.h"

namespace yorva {

struct Pass2;

enum PartIndex : std::uint8_t {
  PI_Whole = 0, PI_LowWord = 1, PI_HighWord = 2, PI_Byte0 = 3, PI_Byte1 = 4, PI_Byte2 = 5, PI_Byte3 = 6,
  PI_Byte4 = 7, PI_Byte7 = 10, PI_Word2 = 11, PI_Word3 = 12, kParts = 13
};

// flags2.
constexpr std::uint32_t kWordPartBit = kNoKillBit;

struct OperandDescriptor {
  OperandTreeNode* tree;
  OperandValueRecord* variable;  // for a constant, the record whose bytes hold its value
  std::uint16_t reg;             // the register (kind 5), the base (kinds 2 and 3)
  std::uint8_t is_object;        // the object at the location, not its address
  std::uint8_t ptr_class;        // 3: a far pointer (the segment goes to DSR first)
  std::uint16_t size;            // bytes
  std::uint32_t aux;
  std::uint32_t flags;           // kind, sub, attributes, symbolic, bit number, byte part
  std::uint32_t flags2;          // physical register, count, word part
  std::uint16_t disp2;           // the frame offset (kinds 2, 3); the symbol number (1, 17, 18, 21)
  std::int32_t value;            // constant; displacement or address (offset, segment in bits 16-23)
  std::uint16_t reg2;
  std::uint16_t seg_reg;         // kind 19
  std::uint16_t var_number;
  std::uint16_t part;
  const std::uint32_t* debug_info;
  const char* const* name_ref;
  std::uint32_t part_copy;
  std::uint16_t frame_rel;       // the writer corrects disp2 by the saved-register area
  std::uint8_t stack_argument;   // the location or address lies among the stack arguments
  std::uint8_t emit_byte;
  std::uint8_t model;            // 1 near, 2 far, 0 a plain number
};

inline unsigned kind_of(const OperandDescriptor& d) { return d.flags & kKindMask; }
inline void set_kind(OperandDescriptor& d, unsigned k) { d.flags = (d.flags & ~kKindMask) | (k & kKindMask); }
inline unsigned sub_of(const OperandDescriptor& d) { return (d.flags & kSubMask) >> kSubShift; }
inline void set_sub(OperandDescriptor& d, unsigned s) { d.flags = (d.flags & ~kSubMask) | ((s << kSubShift) & kSubMask); }
inline bool is_symbolic(const OperandDescriptor& d) { return (d.flags & kSymbolicBit) != 0; }
// An address formed on a base register (a frame object's, &s.m of a local or an argument):
// its value is the base plus the displacement, not the memory there.
inline bool is_formed_address(const OperandDescriptor& d) { return kind_of(d) == OK_RegisterBased && !d.is_object; }
// A value that is an address: a symbol's, or one formed on a base register.
inline bool is_address_value(const OperandDescriptor& d) {
  return (kind_of(d) == OK_Immediate && is_symbolic(d)) || is_formed_address(d);
}
inline void set_flag(std::uint32_t& word, std::uint32_t bit, bool on) { word = on ? word | bit : word & ~bit; }
inline unsigned phys_of(const OperandDescriptor& d) { return d.flags2 & kRegMask; }

struct ValueStack {
  std::vector<OperandDescriptor> slots = std::vector<OperandDescriptor>(512);
  std::uint16_t depth = 0;
};

struct DescriptorState {
  OperandTreeNode dummy_node{};
  OperandValueRecord dummy_variable{};
  OperandValueRecord immediate_constant{};  // the value of the immediate template
  // Fixed register operands; their registers are set for every function.
  OperandDescriptor dsr{}, fp{}, sp{}, work16{}, psw{};
  OperandDescriptor none{};
  std::array<OperandDescriptor, kOperandKinds> templates{};  // by kind: 1-5, 7, 8, 9
  OperandDescriptor label{};
  // Scratch arrays by part; an entry lives until the next primitive that writes it.
  std::array<OperandDescriptor, kParts> temps{}, result_regs_a{}, result_regs_b{}, part_ops{}, reg_parts{};
  OperandDescriptor work_x{}, work_y{};
  ValueStack stack;
};

// The fixed descriptors, pointing at the context's dummy records.
void start_descriptors(Pass2& p);
// A descriptor of the kind on the dummy records (a copy of the kind's template).
OperandDescriptor make_operand(Pass2& p, unsigned kind);

// Part `part` of src into dst. src and dst may be the same descriptor.
void select_part(Pass2& p, const OperandDescriptor& src, OperandDescriptor& dst, unsigned part);
// A part of an address constant: the segment, the offset word, or a byte of the offset.
void select_part_address(const OperandDescriptor& src, OperandDescriptor& dst, unsigned part);

// Moves src's location into dst, keeping what makes dst the operand it is.
void set_result_operand(OperandDescriptor& dst, const OperandDescriptor& src);
void set_result3(Pass2& p, const OperandDescriptor& src);
void set_result2(Pass2& p, const OperandDescriptor& src);
void swap_source_operands(Pass2& p);
// The two sources of a two-operand line, in the order the result's tree says.
OperandDescriptor& source_operand_a(Pass2& p);
OperandDescriptor& source_operand_b(Pass2& p);

// A memory operand that stands for an address which addressing can absorb.
bool is_address_operand(Pass2& p, const OperandDescriptor& d);
// A far pointer's value: 3 bytes wide, or a temporary named without its width that was
// stored as one.
bool holds_far_pointer(Pass2& p, const OperandDescriptor& d);
// A far pointer that is not a number: a constant added to one may be written as wide.
bool is_far_pointer_operand(Pass2& p, const OperandDescriptor& d);
bool fits_signed6(std::int32_t v);
bool fits_signed7(std::int32_t v);

}  // namespace yorva

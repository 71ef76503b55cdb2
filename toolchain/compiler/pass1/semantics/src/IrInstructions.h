// The intermediate instructions of one function: three-operand records (pool kind 24) in
// a doubly linked list that code generation appends to and the writer prints, one line
// each. The list is rebuilt from item 0 for every function: item 0 is never handed out,
// item 1 is the head, and links name items by pool index (0 = none).
#pragma once

#include <cstdint>

namespace yelta {

struct Pass1;
struct SymbolRecord;

// Bits of an operand's flag word.
enum IrOperandFlag : std::uint32_t {
  IF_KindMask = 0x7F,
  IF_InnerShift = 7,
  IF_InnerMask = 0x7F << 7,
  IF_Volatile = 1u << 14,
  IF_Page0 = 1u << 15,
  IF_Const = 1u << 16,
  IF_Near = 1u << 17,
  IF_Far = 1u << 18,
  IF_Huge = 1u << 19,
  IF_Named = 1u << 20,
  IF_BitShift = 21,
  IF_BitMask = 0x3Fu << 21,
  IF_AreaMask = 3u << 28,
  IF_Stack = 1u << 30,
};

enum IrOperandKind : std::uint8_t {
  OK_None = 0, OK_Immediate = 1, OK_Memory = 2, OK_ThroughPointer = 3, OK_Temporary = 4,
  OK_ThroughTemporary = 5, OK_Text = 6, OK_Member = 7, OK_Frame = 8, OK_Bit = 9, OK_Absent = 10,
  OK_Label = 11, OK_LabelAddress = 12, OK_LineMarker = 27, OK_SwitchMarker = 28,
};

// Opcodes the writer and the front end name; the rest are known by their mnemonic.
enum IrOpcode : std::uint8_t {
  IR_Null = 0, IR_SubInt = 9, IR_DivInt = 24, IR_DivLong = 25, IR_Clw = 158, IR_Clp = 159, IR_Label = 209,
  IR_Movp = 212, IR_Cwp = 213, IR_Scwp = 214, IR_Addp = 218, IR_Subp = 219, IR_Lnotp = 220,
  IR_Line = 229, IR_Block = 230, IR_Asm = 231, IR_Switch = 232,
};
constexpr int kIrOpcodes = 234;

struct AsmLine;

struct IrOperand {
  std::uint32_t flags;
  std::uint16_t var;          // variable number; for an immediate the constant's base type
  std::uint32_t value[2];     // low word first
  std::uint16_t offset;
  std::uint16_t temp;         // from 1; printed as @R(temp - 1)
  const char* text;           // kind 6 and 7 names
  const SymbolRecord* symbol;
  std::uint16_t type_len;
  const std::uint8_t* type;
  std::uint32_t line_a, line_b;
  std::uint16_t col_a, col_b, col_c;
  std::uint16_t pointer_size;
  const AsmLine* lines;       // an inline-assembly record's text lines
};

struct IrInstruction {
  std::uint8_t opcode;
  IrOperand op1, op2, op3;
  std::uint16_t prev, next;
  std::uint16_t far_cast;
  std::uint32_t pointer_mode;
};


inline std::uint8_t operand_kind(const IrOperand& o) { return o.flags & IF_KindMask; }
inline std::uint8_t inner_kind(const IrOperand& o) { return (o.flags & IF_InnerMask) >> IF_InnerShift; }

// The printed mnemonic of an opcode ("" for the pseudo-instructions).
const char* ir_mnemonic(int opcode);

void ir_list_init(Pass1& p);
std::uint16_t ir_new(Pass1& p);
IrInstruction* ir_at(Pass1& p, std::uint16_t index);
IrInstruction* ir_first(Pass1& p);
IrInstruction* ir_next(Pass1& p, const IrInstruction* i);
IrInstruction* ir_prev(Pass1& p, const IrInstruction* i);
// Links item n directly behind i; behind the last instruction n becomes the insertion point.
void ir_insert_after(Pass1& p, std::uint16_t i, std::uint16_t n);
void ir_append(Pass1& p, std::uint16_t n);
// A new instruction with the opcode and its first operand's kind, appended; its index.
std::uint16_t ir_append_pseudo(Pass1& p, std::uint8_t opcode, std::uint32_t flags, std::uint16_t offset);
// Sets bits 16 (const) and 14 (volatile): always but for immediates and temporaries, and
// for those only when they hold the address of a memory variable.
void operand_set_qualifiers(IrOperand& o, bool is_const, bool is_volatile);

}  // namespace yelta

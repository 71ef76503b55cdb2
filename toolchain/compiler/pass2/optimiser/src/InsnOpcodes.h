// The J5 instructions of the target instruction list with what the passes know of each:
// mnemonic, class, how each operand is used, which flags it sets and reads, and its
// properties. One row per opcode in one table; the tests below it read only the table.
#pragma once

#include <cstdint>

namespace yorva {

enum InsnOpcode : std::uint8_t {
  IO_Empty = 0,
  IO_Add = 1,
  IO_Sub = 2,
  IO_And = 3,
  IO_Or = 4,
  IO_Xor = 5,
  IO_Sll = 6,
  IO_Srl = 7,
  IO_Sra = 8,
  IO_Sllc = 9,
  IO_Srlc = 10,
  IO_Addc = 11,
  IO_Bl = 12,
  IO_Cmp = 13,
  IO_Dec = 14,
  IO_Div = 15,
  IO_Tb = 16,
  IO_Rb = 17,
  IO_Sb = 18,
  IO_Inc = 19,
  IO_St = 20,
  IO_Mov = 21,
  IO_L = 22,
  IO_Lea = 23,
  IO_Mul = 24,
  IO_Nop = 25,
  IO_Rc = 26,
  IO_InterruptControl = 27,  // "di" or "ei", by the operand
  IO_Rt = 28,
  IO_Rti = 29,
  IO_Sc = 30,
  IO_Subc = 31,
  IO_Extbw = 32,
  IO_Label = 33,             // printed by echoing an intermediate line
  IO_Stasm = 34,             // a stasm line
  IO_NamedLabel = 35,
  IO_RoutineCall = 36,       // "bl" of a run-time routine (kIndirectCallRoutine: through a pointer)
  IO_Cmpc = 37,
  IO_Cplc = 38,
  IO_Neg = 39,
  IO_Beq = 40,
  IO_Bne = 41,
  IO_Blt = 42,
  IO_Ble = 43,
  IO_Bgt = 44,
  IO_Bge = 45,
  IO_Blts = 46,
  IO_Bles = 47,
  IO_Bgts = 48,
  IO_Bges = 49,
  IO_Bov = 50,
  IO_Bnv = 51,
  IO_Bps = 52,
  IO_Bns = 53,
  IO_Bal = 54,
  IO_B = 55,
  IO_Swi = 56,
  IO_Push = 57,
  IO_Pop = 58,
  IO_Movstk = 59,
  IO_Movreg = 60,
  IO_Reserved = 61,
  IO_Daa = 62,
  IO_Das = 63,
  IO_InsertedNop = 64,
  kInsnOpcodes = 65
};

// The run-time routine number of a call through a pointer: it clobbers what any call may,
// and pops what the caller pushed for it.
constexpr unsigned kIndirectCallRoutine = 38;

enum OpcodeClass : std::uint8_t {
  CL_None = 0, CL_Move = 1, CL_Unary = 2, CL_Binary = 3, CL_Bit = 4, CL_Compare = 5, CL_IncDec = 6,
  CL_Pop = 7, CL_Branch = 8, CL_Call = 9, CL_RoutineCall = 10, CL_NoCode = 11, CL_Push = 12,
  CL_NamedLabel = 13, CL_Divide = 14, CL_Stasm = 15
};

// How an instruction uses an operand.
enum OperandUse : std::uint8_t { OU_None = 0, OU_Read = 1, OU_Written = 2, OU_ReadWritten = 3 };

// Flag bits.
constexpr std::uint8_t kFlagHC = 1, kFlagInternal = 2, kFlagOV = 4, kFlagS = 8, kFlagZ = 16, kFlagC = 32;
constexpr std::uint8_t kAllFlags = 63;

// OpcodeProps.
constexpr std::uint16_t kPropBranch = 1u << 0;         // B: to a label
constexpr std::uint16_t kPropEndsFlow = 1u << 1;       // E
constexpr std::uint16_t kPropConditional = 1u << 2;    // Q
constexpr std::uint16_t kPropCall = 1u << 3;           // K
constexpr std::uint16_t kPropNotPrinted = 1u << 4;     // N
constexpr std::uint16_t kPropSetsFlags = 1u << 5;      // F
constexpr std::uint16_t kPropSetsCarry = 1u << 6;      // C
constexpr std::uint16_t kPropCompare = 1u << 7;        // P
constexpr std::uint16_t kPropFlagsFollow = 1u << 8;    // W: Z and S describe the value written

struct OpcodeInfo {
  const char* mnemonic;
  OpcodeClass cls;
  OperandUse use1, use2;
  std::uint8_t sets, reads;
  std::uint16_t props;
  std::uint8_t inverse;  // a conditional branch's opposite, 0 for others
};

const OpcodeInfo& opcode_info(unsigned opcode);

bool op_is_branch(unsigned opcode);
bool op_ends_flow(unsigned opcode);
bool op_is_conditional(unsigned opcode);
bool op_is_call(unsigned opcode);
bool op_is_printed(unsigned opcode);
bool op_sets_flags(unsigned opcode);
bool op_sets_carry(unsigned opcode);
bool op_is_compare(unsigned opcode);
bool op_flags_follow_result(unsigned opcode);
// "l", "st", "mov", "movstk" and "movreg".
bool is_register_move(unsigned opcode);

}  // namespace yorva

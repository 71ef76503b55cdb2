/*
 * Holds a constant table of instruction facts and answers yes-or-no questions from it. opcode_info
 * indexes the rows by opcode number, so a row's place must match its InsnOpcode value; a row put
 * in the wrong place shifts the meaning of those after it. The op_ tests each mask one property
 * bit of the row found, while is_register_move compares opcode numbers. Nothing here changes at
 * run time, so calls may come in any order.
 */
#include "InsnOpcodes.h"

namespace yorva {

namespace {

constexpr std::uint16_t B = kPropBranch, E = kPropEndsFlow, Q = kPropConditional, K = kPropCall,
                        N = kPropNotPrinted, F = kPropSetsFlags, C = kPropSetsCarry, P = kPropCompare,
                        W = kPropFlagsFollow;
// The flag masks in the rows below are decimal sums of the kFlag bits: 61 is HC, OV, S, Z and C
// (63 without kFlagInternal), 24 is S and Z, 33 is HC and C, 28 is OV, S and Z. A row left out at
// the end would still compile, but with a null mnemonic.
constexpr OperandUse o0 = OU_None, o1 = OU_Read, o2 = OU_Written, o3 = OU_ReadWritten;

// mnemonic, class, use of op1 and op2, flags set and read, props, inverse branch.
constexpr OpcodeInfo kOpcodes[kInsnOpcodes] = {
    {"", CL_NoCode, o0, o0, 0, 0, N, 0},
    {"add", CL_Binary, o3, o1, 61, 0, F | C | W, 0},
    {"sub", CL_Binary, o3, o1, 61, 0, F | C | W, 0},
    {"and", CL_Binary, o3, o1, 24, 0, F | W, 0},
    {"or", CL_Binary, o3, o1, 24, 0, F | W, 0},
    {"xor", CL_Binary, o3, o1, 24, 0, F | W, 0},
    {"sll", CL_Unary, o3, o1, 33, 0, F | C | W, 0},
    {"srl", CL_Unary, o3, o1, 33, 0, F | C | W, 0},
    {"sra", CL_Unary, o3, o1, 33, 0, F | C | W, 0},
    {"sllc", CL_Unary, o3, o1, 33, 0, F | C | W, 0},
    {"srlc", CL_Unary, o3, o1, 33, 0, F | C | W, 0},
    {"addc", CL_Binary, o3, o1, 61, 33, F | C | W, 0},
    {"bl", CL_Call, o1, o0, 63, 0, E | K, 0},
    {"cmp", CL_Compare, o1, o1, 61, 0, F | C | P | W, 0},
    {"dec", CL_IncDec, o3, o0, 0, 0, 0, 0},
    {"div", CL_Divide, o3, o3, 48, 0, F | C, 0},
    {"tb", CL_Bit, o1, o0, 16, 0, F, 0},
    {"rb", CL_Bit, o3, o0, 16, 0, F, 0},
    {"sb", CL_Bit, o3, o0, 16, 0, F, 0},
    {"inc", CL_IncDec, o3, o0, 0, 0, 0, 0},
    {"st", CL_Move, o2, o1, 0, 0, 0, 0},
    {"mov", CL_Move, o2, o1, 24, 0, F | W, 0},
    {"l", CL_Move, o2, o1, 24, 0, F, 0},
    {"lea", CL_Move, o1, o0, 0, 0, 0, 0},
    {"mul", CL_Binary, o3, o1, 16, 0, F, 0},
    {"nop", CL_NoCode, o0, o0, 0, 0, 0, 0},
    {"rc", CL_Bit, o0, o0, 32, 0, F | C, 0},
    {"", CL_NoCode, o0, o0, 0, 0, F, 0},
    {"rt", CL_Branch, o0, o0, 0, 0, E, 0},
    {"rti", CL_Branch, o0, o0, 63, 0, E | F | C, 0},
    {"sc", CL_Bit, o0, o0, 32, 0, F | C, 0},
    {"subc", CL_Binary, o3, o1, 61, 33, F | C | W, 0},
    {"extbw", CL_Unary, o2, o3, 24, 0, F | W, 0},
    {"", CL_NoCode, o0, o0, 0, 0, 0, 0},
    {"", CL_Stasm, o0, o0, 0, 0, 0, 0},
    {"", CL_NamedLabel, o0, o0, 0, 0, E, 0},
    {"bl", CL_RoutineCall, o1, o0, 63, 0, E | K, 0},
    {"cmpc", CL_Compare, o1, o1, 61, 33, F | C | P | W, 0},
    {"cplc", CL_NoCode, o0, o0, 32, 32, F | C | W, 0},
    {"neg", CL_Unary, o3, o0, 61, 0, F | C | W, 0},
    {"beq", CL_Branch, o0, o0, 0, 16, B | E | Q, IO_Bne},
    {"bne", CL_Branch, o0, o0, 0, 16, B | E | Q, IO_Beq},
    {"blt", CL_Branch, o0, o0, 0, 32, B | E | Q, IO_Bge},
    {"ble", CL_Branch, o0, o0, 0, 48, B | E | Q, IO_Bgt},
    {"bgt", CL_Branch, o0, o0, 0, 48, B | E | Q, IO_Ble},
    {"bge", CL_Branch, o0, o0, 0, 32, B | E | Q, IO_Blt},
    {"blts", CL_Branch, o0, o0, 0, 12, B | E | Q, IO_Bges},
    {"bles", CL_Branch, o0, o0, 0, 28, B | E | Q, IO_Bgts},
    {"bgts", CL_Branch, o0, o0, 0, 28, B | E | Q, IO_Bles},
    {"bges", CL_Branch, o0, o0, 0, 12, B | E | Q, IO_Blts},
    {"bov", CL_Branch, o0, o0, 0, 4, B | E | Q, IO_Bnv},
    {"bnv", CL_Branch, o0, o0, 0, 4, B | E | Q, IO_Bov},
    {"bps", CL_Branch, o0, o0, 0, 8, B | E | Q, IO_Bns},
    {"bns", CL_Branch, o0, o0, 0, 8, B | E | Q, IO_Bps},
    {"bal", CL_Branch, o0, o0, 0, 0, B | E, 0},
    {"b", CL_Branch, o0, o0, 0, 0, B | E, 0},
    {"swi", CL_Call, o1, o0, 63, 0, F, 0},
    {"push", CL_Push, o1, o0, 0, 0, 0, 0},
    {"pop", CL_Pop, o2, o0, 63, 0, F | C, 0},
    {"movstk", CL_NoCode, o2, o1, 0, 0, N, 0},
    {"movreg", CL_NoCode, o2, o1, 0, 0, N, 0},
    {"", CL_None, o0, o0, 0, 0, N, 0},
    {"daa", CL_None, o3, o0, 57, 33, F | C | W, 0},
    {"das", CL_None, o3, o0, 57, 33, F | C | W, 0},
    {"nop\t;; Inserted to avoid doubtful combination", CL_None, o0, o0, 0, 0, 0, 0},
};

// An opcode out of range is judged by row 0, whose sole property is kPropNotPrinted, so it counts
// as neither branch, call nor flag setter, and as not printed.
bool has(unsigned opcode, std::uint16_t prop) { return (opcode_info(opcode).props & prop) != 0; }

}  // namespace

// Opcode 65 and above fall back to row 0 instead of reading past the table. The reference is to
// static data and stays valid.
const OpcodeInfo& opcode_info(unsigned opcode) { return kOpcodes[opcode < kInsnOpcodes ? opcode : 0u]; }

bool op_is_branch(unsigned opcode) { return has(opcode, kPropBranch); }
// Also true of conditional branches, calls and named labels, so it does not mean that control
// never reaches the next instruction.
bool op_ends_flow(unsigned opcode) { return has(opcode, kPropEndsFlow); }
bool op_is_conditional(unsigned opcode) { return has(opcode, kPropConditional); }
// "swi" has class CL_Call but not this property, so the class and this test can disagree.
bool op_is_call(unsigned opcode) { return has(opcode, kPropCall); }
bool op_is_printed(unsigned opcode) { return !has(opcode, kPropNotPrinted); }
// Reads the property, not the sets mask: "bl" has mask 63 and still gives false here.
bool op_sets_flags(unsigned opcode) { return has(opcode, kPropSetsFlags); }
bool op_sets_carry(unsigned opcode) { return has(opcode, kPropSetsCarry); }
bool op_is_compare(unsigned opcode) { return has(opcode, kPropCompare); }
bool op_flags_follow_result(unsigned opcode) { return has(opcode, kPropFlagsFollow); }

// The class would not do as a test: CL_Move also takes in "lea", and "movstk" and "movreg" are
// CL_NoCode.
bool is_register_move(unsigned opcode) {
  return opcode == IO_L || opcode == IO_St || opcode == IO_Mov || opcode == IO_Movstk || opcode == IO_Movreg;
}

}  // namespace yorva

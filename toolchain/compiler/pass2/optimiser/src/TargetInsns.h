// The target instruction list of one function: the J5 instructions that code selection
// appends block after block, that every target-level pass edits in place and that the
// writer prints. Records are items of the function's table 16, named by 16-bit numbers
// (0 = none); record 1 is the list's head and is never an instruction. A pass deletes an
// instruction by killing it (opcode 0), never by unlinking it, so a walk that holds a
// record stays valid while records around it die; the walks skip dead records.
#pragma once

#include <cstdint>
#include <string>

#include "InsnOpcodes.h"
#include "PhysicalRegisters.h"

namespace yorva {

struct Pass2;

// Operand kinds (bits 0-6 of an operand's kind word), shared with the operand descriptors.
enum OperandKind : std::uint8_t {
  OK_None = 0,
  OK_Direct = 1,          // symbol plus offset, or an absolute address
  OK_RegisterBased = 2,   // register plus displacement (symbolic or a frame offset)
  OK_Based = 3,           // register plus number; on ea with value 1 the post-increment form
  OK_Immediate = 4,
  OK_Register = 5,
  OK_Stacked = 6,
  OK_Label = 7,
  OK_Unprinted8 = 8,
  OK_Named = 9,
  OK_Direct2 = 10,        // also the pseudo-instructions' data
  OK_Bit = 11,            // the real kind in `sub`
  OK_Unprinted12 = 12,
  OK_Indirect = 13,
  OK_IndirectDebug = 14,
  OK_Unprinted15 = 15,
  OK_CallResult = 16,
  OK_FarDirect = 17,
  OK_NearDirect = 18,
  OK_FarPointer = 19,     // a segment register prefix, then a based form
  OK_Dsr = 20,
  OK_Segment = 21,        // "#SEG" of a symbol
  kOperandKinds = 22
};

// The kind word.
constexpr std::uint32_t kKindMask = 0x7F;
constexpr unsigned kSubShift = 7;
constexpr std::uint32_t kSubMask = 0x7Fu << kSubShift;
constexpr unsigned kQualAShift = 14;
constexpr unsigned kQualBShift = 16;
constexpr std::uint32_t kQualMask = 0xFu << kQualAShift;
constexpr std::uint32_t kSymbolicBit = 1u << 18;
constexpr unsigned kBitnoShift = 19;
constexpr std::uint32_t kBitnoMask = 0x3Fu << kBitnoShift;
constexpr std::uint32_t kBytePartBit = 1u << 25;   // one byte of a wider value
constexpr std::uint32_t kIsVarBit = 1u << 26;      // a program variable's register
// The register word.
constexpr std::uint32_t kRegMask = 0x7F;
constexpr unsigned kRegCountShift = 7;
constexpr std::uint32_t kRegCountMask = 7u << kRegCountShift;
constexpr std::uint32_t kNoKillBit = 1u << 10;     // code selection's word-part mark

struct TargetOperand {
  std::uint32_t kind;
  std::uint32_t reg;
  std::uint16_t sym;        // symbol number; a frame displacement; a routine number
  std::int32_t value;
  std::uint16_t var;
  std::uint16_t var2;
  std::uint16_t varname;
  std::uint16_t cand;
  void* extra;
  const char* const* name;
  std::uint32_t aux32;      // a label's number; a call's argument registers r0-r3
  std::uint16_t frame;      // the writer corrects the displacement by the frame offset
  std::uint8_t stack_argument;  // above the saved frame base and return address
  std::uint8_t attr8;
  std::uint8_t seg;         // 2: far
  const char* text;         // a stasm line's text
  std::uint8_t spill;
  std::uint32_t tclass;
  std::uint16_t origin;
  // Code selection's virtual registers, which the allocation per block binds.
  std::uint16_t vreg;
  std::uint16_t seg_vreg;   // kind 19: the register that holds the segment
  std::uint16_t part;
  std::uint16_t size;
};

struct TargetInsn {
  std::uint8_t opcode;
  std::uint8_t size;
  std::uint16_t flags;      // bit 0 emit
  std::uint32_t live;
  TargetOperand op1;
  TargetOperand op2;
  std::uint16_t prev;
  std::uint16_t next;
  std::uint16_t seq;
  std::uint16_t mark;
  std::uint16_t self;       // the record's own number
  std::uint16_t position;   // within its block while registers are bound, 0 for markers
  std::uint8_t inserted;    // added by the register allocation
};

constexpr std::uint16_t kEmitBit = 1;
constexpr std::uint16_t kListHead = 1;

struct TargetListState {
  std::uint16_t tail = 0;
};

inline unsigned kind_of(const TargetOperand& o) { return o.kind & kKindMask; }
inline unsigned sub_of(const TargetOperand& o) { return (o.kind & kSubMask) >> kSubShift; }
inline unsigned phys_of(const TargetOperand& o) { return o.reg & kRegMask; }
inline bool is_symbolic(const TargetOperand& o) { return (o.kind & kSymbolicBit) != 0; }
// The effective kind: `sub` for a bit operand.
unsigned operand_kind(const TargetOperand& o);
bool operand_is_reg_indirect_plain(const TargetOperand& o);
bool kind_has_displacement(unsigned effective_kind);
bool operand_qual_a_is_1(const TargetOperand& o);

// List operations.
void insn_list_start(Pass2& p);
std::uint16_t insn_new(Pass2& p);
std::uint16_t insn_new_empty(Pass2& p);
TargetInsn* insn_at(Pass2& p, std::uint16_t index);
TargetInsn* insn_head(Pass2& p);
TargetInsn* insn_first(Pass2& p);
TargetInsn* insn_last(Pass2& p);
void insn_set_tail(Pass2& p, TargetInsn* record);
TargetInsn* insn_next(Pass2& p, const TargetInsn* record);
TargetInsn* insn_prev(Pass2& p, const TargetInsn* record);
void insn_append(Pass2& p, std::uint16_t index);
void insn_insert_after(Pass2& p, TargetInsn* record, std::uint16_t index);
void insn_insert_before(Pass2& p, TargetInsn* record, std::uint16_t index);
void insn_kill(TargetInsn* record);

// Predicates and walks.
bool insn_is_real(const TargetInsn* record);
// A real record, or a stasm line that counts as an instruction (form 3).
bool insn_is_significant(const TargetInsn* record);
TargetInsn* insn_next_real(Pass2& p, const TargetInsn* record);
TargetInsn* insn_prev_real(Pass2& p, const TargetInsn* record);
TargetInsn* insn_next_significant(Pass2& p, const TargetInsn* record);
TargetInsn* insn_next_non_named(Pass2& p, const TargetInsn* record);
TargetInsn* insn_prev_numbered(Pass2& p, const TargetInsn* record);
TargetInsn* insn_find_seq(Pass2& p, std::uint16_t seq);
const char* insn_name_of(const TargetInsn* record);
// A name slot for an operand's `name`, both in the function arena.
const char* const* insn_name_slot(Pass2& p, const std::string& name);
bool insn_followed_by_named_label(Pass2& p, const char* name, const TargetInsn* record);

// Operand i (0 or 1) is written: its use is 2, unless its value is 2 and its register
// word carries no_kill.
bool op_writes(const TargetInsn* record, int i);
bool op_reads(const TargetInsn* record, int i);
struct FlagEffect {
  std::uint8_t sets;
  std::uint8_t reads;
};
FlagEffect insn_flag_effect(const TargetInsn* record);
// Whether a real record after this one reads a flag of the mask before every flag of it
// is set again.
bool flags_needed_later(Pass2& p, const TargetInsn* record, std::uint8_t mask);

// The physical register of an operand: its own, else the one its virtual register is bound to.
unsigned bound_register(Pass2& p, const TargetOperand& o);
// The word register (bp, er10-er0) of an unqualified register operand, else 0.
unsigned plain_word_register(Pass2& p, const TargetOperand& o);

// A plain operand naming a physical register.
TargetOperand register_operand(Pass2& p, unsigned reg);

// Equal kind, registers, displacement, value and name.
bool operands_equal(const TargetOperand& a, const TargetOperand& b);
// Whether the record writes the register or a part of it, or a register it is part of;
// a store writes no register.
bool insn_writes_register(Pass2& p, const TargetInsn* r, unsigned reg);

// The registers a call may change: every register a callee of unknown use may change, or
// what the named callee was recorded to use.
RegisterMask call_clobber_mask(Pass2& p, const TargetInsn* call);
// After a function is written: the registers it uses, for calls of it in later functions.
void note_function_registers(Pass2& p, const char* name, RegisterMask used);

// The first byte register, from r0 up to r13 (r4 up to r11 for the memory-model codes 3
// and 4), that meets the used registers; PR_None when none does.
PhysicalRegister lowest_used_byte_register(RegisterMask used, unsigned model_code);

// 0-15 of a hexadecimal digit; anything else stops the pass as an internal error.
unsigned hex_digit_value(Pass2& p, char c);
bool names_equal(const char* a, const char* b);
// The live named label of that name, else null.
TargetInsn* named_label(Pass2& p, const char* name);
// An immediate number with no symbol, byte selector or qualifier.
bool is_plain_number(const TargetOperand& o);
bool is_local_name(const char* name);
bool is_global_name(const char* name);
// False for "@T0" to "@T3" and for names that do not begin with "@".
bool is_removable_name(const char* name);

}  // namespace yorva

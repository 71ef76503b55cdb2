// Operand fields become bytes here: each field type checks its range, writes its bytes
// into the content and the listing, and, for a relocatable value, writes a placeholder
// and a fix-up that the linker fills. The data-segment prefix of a memory operand is
// decided and written here too.
#pragma once

#include <cstdint>

namespace kasmo {

struct Asm;
struct OperandSlot;

// Field types; the number is the relocation kind the linker receives.
enum FieldType : int {
  FT_DirectData = 0,
  FT_FarCode = 1,
  FT_Relative = 2,
  FT_Disp16 = 3,
  FT_Disp6 = 4,
  FT_DirectDataBit = 5,
  FT_Imm8 = 6,
  FT_SImm8 = 7,
  FT_UImm8 = 8,
  FT_SwiVector = 9,
  FT_SwiNumber = 10,
  FT_Word16 = 11,
  FT_PhysSegment = 12,
  FT_DsrData = 13,
  FT_DsrBit = 14,
  FT_SImm7 = 15,
};

void emitWord(Asm& a, std::uint16_t word);
void emitByte(Asm& a, std::uint8_t byte);

// Writes the field of the type for the operand; base holds the bits of the instruction
// already known (ORed into the field's byte or first word). The caller writes the rest.
void emitField(Asm& a, const OperandSlot& op, int type, std::uint16_t base);
// The 3-bit bit number or shift width field (bits 4-6), absolute; returns the value to OR in.
std::uint16_t bitNumberField(Asm& a, const OperandSlot& op);

// The effective prefix of an address operand (PK_Near, PK_Far, PK_Dsr or PK_Reg).
int resolvePrefix(Asm& a, const OperandSlot& op);
void emitResolvedPrefix(Asm& a, const OperandSlot& op, int prefix);
// The written prefix of [EA], [EA+] and [ERm] operands, then the instruction word.
void emitPrefixAndWord(Asm& a, const OperandSlot& op, std::uint16_t word);
// True when an expr[FP] or expr[BP] displacement takes the 6-bit form.
bool shortDisplacement(const OperandSlot& op);

}  // namespace kasmo

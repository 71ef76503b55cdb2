// Decoding a code word: the instruction table of the isa library gives the form and
// its field values; on top of it the disassembler reads some words more widely than
// the table (bits that the core does not examine), and shows a lone prefix word as
// the DSR move it performs.
#include <span>

#include "TavikaInstruction.h"

namespace {

constexpr uint16_t digits(std::initializer_list<int> list) {
  uint16_t set = 0;
  for (int d : list) set = static_cast<uint16_t>(set | (1u << d));
  return set;
}

// A word matching mask/value whose last digit is in lowDigits is read as the table's
// word with the bits of `free` replaced by `fill`.
struct Relaxation {
  uint16_t mask, value, lowDigits, free, fill;
};

constexpr Relaxation kRelaxations[] = {
    {0xF080, 0xA080, digits({0, 1, 2}), 0x0F00, 0},                  // SB, TB, RB bit address: n
    {0xF000, 0xA000, digits({3, 4, 5, 7}), 0x00F0, 0},               // MOV Rn, PSW/EPSW/ECSR, ERn, ELR: m
    {0xF000, 0xA000, digits({0xB, 0xC, 0xF}), 0x0F00, 0},            // MOV PSW/EPSW/ECSR, Rm: n
    {0xF000, 0xF000, digits({0, 1}), 0x00F0, 0},                     // B, BL far: m
    {0xF000, 0xF000, digits({2, 3, 0xA, 0xB}), 0x0F00, 0},           // B, BL ERm, LEA: n
    {0xF000, 0xF000, digits({0xC}), 0x0FF0, 0},                      // LEA address: n and m
    {0xFF00, 0xFF00, digits({0xF}), 0x00F0, 0x00F0},                 // BRK: m
    {0xF090, 0x9090, digits({0, 1, 2, 3, 4, 5, 6, 7}), 0x0080, 0},   // L, ST: bit 3 of an odd m
    {0xF080, 0x9080, digits({0xA, 0xB, 0xC, 0xD, 0xE}), 0x0080, 0},  // shift width: bit 3 of m
    {0xF080, 0xF080, digits({0xE}), 0x0030, 0},                      // PUSH, POP lists: m bits 0-1
};

const j5isa::Row* rowOf(uint16_t word) {
  const j5isa::InstructionEncoding& table = j5isa::instructionEncoding();
  if (const j5isa::Row* row = table.rowOfWord(word)) return row;
  for (const Relaxation& r : kRelaxations) {
    if ((word & r.mask) != r.value || !((r.lowDigits >> (word & 0xF)) & 1)) continue;
    return table.rowOfWord(static_cast<uint16_t>((word & ~r.free) | r.fill));
  }
  return nullptr;
}

}  // namespace

// Fills the instruction from its word and extension word; false when the word is no
// instruction. Field values come from the table's own decoding of the words.
bool CTavika::decode(WORD instruction, WORD extension, Instruction& out) const {
  uint8_t value = 0;
  switch (j5isa::prefixOf(instruction, &value)) {
    case j5isa::PrefixKind::Segment: out.lone = Instruction::Lone::DsrImmediate, out.loneValue = value; return true;
    case j5isa::PrefixKind::Reg: out.lone = Instruction::Lone::DsrRegister, out.loneValue = value; return true;
    default: break;
  }
  out.row = rowOf(instruction);
  if (!out.row) return false;
  // The relaxed bits hold no field, so the table's word decodes the same fields.
  const uint16_t words[2] = {static_cast<uint16_t>((instruction & ~out.row->mask) | out.row->bits), extension};
  const j5isa::Decoded d = j5isa::instructionEncoding().decode(std::span<const uint16_t>(words, out.row->words));
  if (d.status != j5isa::DecodeStatus::Ok) return false;
  out.values = d.values;
  return true;
}

// The written form each instruction word runs as. The assembler writes one word for each
// form; the core's own decode table is wider: it ignores bits that the encoding fixes
// (the register of an address-only form, bit 7 of a shift width, the second register of
// a control register move) and takes register fields of any value (an odd ER number is
// the pair it names and the register above). So a word runs as the form whose word it
// would be with those bits cleared, with its fields read as they stand.
#include "CoreForms.h"

namespace {

// The word with the bits that the core ignores set as the encoding writes them.
uint16_t canonicalWord(uint16_t w) {
  const unsigned top = w >> 12, n = (w >> 8) & 15, m = (w >> 4) & 15, x = w & 15;
  switch (top) {
    case 0x9:
      if (x >= 0xA && x <= 0xE) return w & ~0x0080;                      // shift width: bit 7 unused
      if (x <= 7 && (m & 9) == 9 && m != 15) return w & ~0x0080;         // m 9, 11, 13 address as 1, 3, 5
      break;
    case 0xA:
      if (x <= 2 && (w & 0x80)) return w & ~0x0F00;                      // bit of a data byte: n unused
      if (x == 3 || x == 4 || x == 5 || x == 7 || x == 0xD) return w & ~0x00F0;  // m unused
      if (x == 0xB || x == 0xC || x == 0xF) return w & ~0x0F00;          // n unused
      if (x == 0xA) return (w & 0x0100) ? (w & ~0x0F00) | 0x0100 : (w & ~0x00F0) | 0x0010;  // SP moves
      break;
    case 0xE:
      if (n == 5) return w & ~0x00C0;                                    // SWI: the number is six bits
      break;
    case 0xF:
      if (x <= 1) return w & ~0x00F0;                                    // far branch: m unused
      if (x == 2 || x == 3 || x == 0xA || x == 0xB) return w & ~0x0F00;  // n unused
      if (x == 0xC) return w & ~0x0FF0;                                  // LEA address: n, m unused
      if (x == 0xE && m >= 8) return w & ~0x0030;                        // lists: m 8 to 11 POP, 12 to 15 PUSH
      if (x == 0xF && n == 0xF) return 0xFFFF;                           // the FFxF group is BRK
      break;
    default:
      break;
  }
  return w;
}

}  // namespace

CoreForm coreFormOf(const j5isa::InstructionEncoding& isa, uint16_t word) {
  if (const j5isa::Row* row = isa.rowOfWord(word)) return {row, word};
  const uint16_t canonical = canonicalWord(word);
  const j5isa::Row* row = isa.rowOfWord(canonical);
  return {row ? row : isa.rowOfFixedBits(canonical), canonical};
}

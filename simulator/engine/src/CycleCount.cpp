// Instruction cycle counts: the ID cycles of each instruction class on the J5 core
// (family 0) and the W27 core (family 1), where W27 moves a register pair and a word in
// one cycle. Held cycles (stalls, owed wait cycles) and DI's revision mark come on top,
// in the cycle loop.
#include <array>

#include "CoreOps.h"

namespace {

struct ClassCycles {
  uint16_t mask, bits;
  uint8_t j5, w27;
};

// First match wins; the classes whose count depends on more fields come after.
// clang-format off
constexpr ClassCycles kClasses[] = {
    {0x8000, 0x0000, 1, 1},    // ALU Rn, #imm8
    {0xF000, 0x8000, 1, 1},    // ALU Rn, Rm, shifts by Rm, EXTBW, DAA, DAS, NEG, undefined 8nmF
    {0xF00E, 0x9008, 2, 2},    // L/ST Rn, d16[ERm]
    {0xF00F, 0x900F, 1, 1},    // DSR prefix from Rm
    {0xF008, 0x9008, 1, 1},    // shifts by an immediate count (x A to E)
    {0xF00F, 0xA003, 1, 1},    // PSW to Rn, before the bit classes that share x 3's bits
    {0xF08C, 0xA080, 2, 2},    // SB, TB, RB of a data byte (x 0 to 2, bit 7 set)
    {0xF00C, 0xA000, 1, 1},    // SB, TB, RB of Rn
    {0xF00F, 0xA004, 2, 1},    // EPSW to Rn
    {0xF00F, 0xA005, 3, 1},    // ELR to ERn
    {0xF00F, 0xA006, 1, 1},    // CRm to Rn
    {0xF00F, 0xA007, 2, 1},    // ECSR to Rn
    {0xF00E, 0xA008, 3, 2},    // word L/ST with d16[ERm]
    {0xF10F, 0xA00A, 2, 1},    // SP to ERn
    {0xF10F, 0xA10A, 1, 1},    // ERm to SP
    {0xF00F, 0xA00B, 1, 1},    // Rm to PSW
    {0xF00F, 0xA00C, 1, 1},    // Rm to EPSW
    {0xF00F, 0xA00D, 3, 1},    // ERm to ELR
    {0xF00F, 0xA00E, 1, 1},    // Rm to CRn
    {0xF00F, 0xA00F, 2, 1},    // Rm to ECSR
    {0xF000, 0xB000, 3, 2},    // word L/ST with a 6-bit displacement
    {0xF000, 0xC000, 3, 3},    // conditional branch, taken or not
    {0xF000, 0xD000, 2, 2},    // byte L/ST with a 6-bit displacement
    {0xFF00, 0xE100, 2, 1},    // ADD SP, #imm8
    {0xFF00, 0xE300, 1, 1},    // DSR prefix with an immediate segment
    {0xFF00, 0xE500, 3, 3},    // SWI
    {0xFFFF, 0xEBF7, 3, 3},    // DI (the revision mark adds revision - 3)
    {0xFF00, 0xE700, 1, 1},    // undefined
    {0xFF00, 0xEF00, 1, 1},    // undefined
    {0xF100, 0xE100, 1, 1},    // PSW with an 8-bit immediate (E9, EB, ED)
    {0xF100, 0xE000, 2, 1},    // ERn with a 7-bit immediate
    {0xF00E, 0xF000, 2, 2},    // B, BL to a 16-bit address
    {0xF00E, 0xF002, 2, 2},    // B, BL to ERm
    {0xF00F, 0xF004, 9, 9},    // MUL
    {0xF00F, 0xF005, 2, 1},    // MOV ERn, ERm
    {0xF00F, 0xF006, 2, 1},    // ADD ERn, ERm
    {0xF00F, 0xF007, 2, 1},    // CMP ERn, ERm
    {0xF00F, 0xF008, 1, 1},    // undefined
    {0xF00F, 0xF009, 17, 17},  // DIV
    {0xF00F, 0xF00A, 1, 1},    // LEA [ERm]
    {0xF00F, 0xF00B, 2, 2},    // LEA d16[ERm]
    {0xF00F, 0xF00C, 2, 2},    // LEA address
    {0xFFEF, 0xFE0F, 2, 2},    // RTI, RT
    {0xFFEF, 0xFE2F, 2, 2},    // INC, DEC [EA]
    {0xFFFF, 0xFE6F, 1, 1},    // RTICE
    {0xFFFF, 0xFE7F, 3, 3},    // RTICEPSW
    {0xFFFF, 0xFEFF, 7, 7},    // ICESWI
    {0xFF0F, 0xFF0F, 7, 7},    // the FFxF group, BRK among them
    {0xFF0F, 0xFE0F, 1, 1},    // other FEmF: EDSR, NOP, CPLC ...
    {0xF00F, 0xF00F, 1, 1},    // undefined FnmF below 14
};
// clang-format on

// Loads and stores 9nmx, x 0 to 7: rows by addressing m, columns by width (x / 2).
uint8_t loadStoreCycles(uint16_t word, unsigned family) {
  static constexpr std::array<std::array<std::array<uint8_t, 4>, 2>, 5> kTable = {{
      {{{1, 2, 2, 2}, {1, 1, 2, 2}}},  // [ERm], m even
      {{{2, 2, 2, 2}, {2, 2, 2, 2}}},  // 16-bit address, m 1 or 9
      {{{1, 2, 4, 8}, {1, 1, 2, 4}}},  // [EA], [EA+], m 3 or 5
      {{{1, 2, 4, 8}, {1, 2, 4, 8}}},  // m 11 or 13
      {{{1, 1, 1, 1}, {1, 1, 1, 1}}},  // m 7 or 15
  }};
  unsigned m = (word >> 4) & 15, width = (word >> 1) & 3, row;
  if (!(m & 1))
    row = 0;
  else if (m == 1 || m == 9)
    row = 1;
  else if (m == 3 || m == 5)
    row = 2;
  else if (m == 11 || m == 13)
    row = 3;
  else
    row = 4;
  return kTable[row][family][width];
}

uint8_t coprocessorMemoryCycles(uint16_t word, unsigned family) {
  static constexpr std::array<std::array<uint8_t, 4>, 2> kTable = {{{1, 2, 4, 8}, {1, 1, 2, 4}}};
  return kTable[family][((word >> 4) & 7) >> 1];
}

// One register of a list: [register bit][column][family][model]; column 0 m 8 to 11
// (POP), 1 m 12 (PUSH), 2 m 13 to 15.
uint8_t listStepCycles(unsigned bit, unsigned m, unsigned family, unsigned model) {
  using Step = std::array<std::array<uint8_t, 2>, 2>;  // [family][model]
  static constexpr std::array<std::array<Step, 3>, 4> kSteps = {{
      {{Step{{{4, 4}, {2, 2}}}, Step{{{2, 2}, {1, 1}}}, Step{{{2, 2}, {2, 2}}}}},  // bit 0
      {{Step{{{4, 5}, {3, 4}}}, Step{{{2, 4}, {1, 2}}}, Step{{{2, 4}, {2, 4}}}}},  // bit 1
      {{Step{{{2, 2}, {1, 1}}}, Step{{{2, 2}, {1, 1}}}, Step{{{2, 2}, {2, 2}}}}},  // bit 2
      {{Step{{{2, 4}, {1, 2}}}, Step{{{2, 4}, {1, 2}}}, Step{{{2, 4}, {2, 4}}}}},  // bit 3
  }};
  unsigned column = m < 12 ? 0 : m == 12 ? 1 : 2;
  return kSteps[bit][column][family][model];
}

uint8_t pushPopCycles(uint16_t word, unsigned family, unsigned model) {
  static constexpr std::array<std::array<uint8_t, 4>, 2> kSingle = {{{2, 2, 4, 8}, {1, 1, 2, 4}}};
  unsigned m = (word >> 4) & 15, list = (word >> 8) & 15;
  if (m < 8) return kSingle[family][m & 3];
  if (list == 0) return 1;
  unsigned total = 0;
  for (unsigned bit = 0; bit < 4; ++bit)
    if (list & (1u << bit)) total += listStepCycles(bit, m, family, model);
  return static_cast<uint8_t>(total);
}

}  // namespace

uint8_t cycleCount(uint16_t word, unsigned family, unsigned model) {
  family &= 1;
  if ((word & 0xF008) == 0x9000) return loadStoreCycles(word, family);
  if ((word & 0xF00F) == 0xF00D) return coprocessorMemoryCycles(word, family);
  if ((word & 0xF00F) == 0xF00E) return pushPopCycles(word, family, model);
  for (const ClassCycles& c : kClasses)
    if ((word & c.mask) == c.bits) return family ? c.w27 : c.j5;
  return 1;
}

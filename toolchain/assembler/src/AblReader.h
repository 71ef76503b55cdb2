// The ABL file of absolute listing mode: the linker's record of where this module's
// segments and symbols were placed and what its code became. Read once between the
// passes, it places the segments and symbols at their linked addresses; in pass 2 every
// emitted byte is compared with the linked code. Every fault of the file or of the
// comparison ends the run with fatal error 11 and a detail line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kasmo {

struct Asm;
struct SymbolRecord;

struct AblState {
  std::vector<std::uint8_t> data;  // the whole file
  std::size_t next = 0;            // offset of the next record
  std::uint8_t format = 0;         // the translator id the linker put in the header
  std::uint16_t linkerVersion = 0;
  // The content record being compared, and the address of its next byte.
  std::vector<std::uint8_t> code;
  std::size_t codeAt = 0;
  std::uint32_t running = 0;
  bool inField = false;  // an operand field is being written (the linker may change it)
};

// Reads the module's part of the file named by the ABL file role; between the passes.
void readAblFile(Asm& a);
// Compares one emitted byte at its location with the linked code (pass 2, /A).
void ablCompareByte(Asm& a, std::uint8_t value, std::uint32_t location);
// Compares a label's linked value with the location it is being defined at (pass 2, /A).
void ablCheckLabel(Asm& a, const SymbolRecord& s);
// True when the current segment's part was not linked (its locations are not known).
bool ablUnlinkedSegment(const Asm& a);

}  // namespace kasmo

// The written form (instruction set row) that an instruction word runs as on the core.
#pragma once

#include <cstdint>

#include "isa/J5Isa.h"

struct CoreForm {
  const j5isa::Row* row;  // null: none
  uint16_t word;          // the word whose fields the form reads
};

// The row of the word, or of the word with the bits the core ignores set as the encoding
// writes them, fields unchecked. Callers first take out the words that the core
// defines on its own and those it leaves undefined.
CoreForm coreFormOf(const j5isa::InstructionEncoding& isa, uint16_t word);

// The decode table: one operation for each of the 65536 instruction words, made from the
// instruction set's rows (the encoding the assembler writes) and, for the words that no
// row claims, the simulator's own meaning. Built once; the core's predecoded program
// words point into it.
#include <array>

#include "CoreOps.h"
#include "isa/J5Isa.h"

namespace {

CoreOp opOfWord(const j5isa::InstructionEncoding& isa, uint16_t word) {
  CoreOp op;
  op.word = word;
  const j5isa::Row* row = isa.rowOfWord(word);
  uint8_t prefixValue = 0;
  // Prefix words are instructions of their own here: the core runs them in a cycle of
  // their own and applies DSR to the next instruction's data access.
  if (row && j5isa::prefixOf(word, &prefixValue) == j5isa::PrefixKind::None) {
    const uint16_t words[2] = {word, 0};
    j5isa::Decoded decoded = isa.decode(std::span<const uint16_t>(words, row->words));
    op.run = handlerOfSyntax(j5isa::syntax(*row));
    op.words = row->words;
    for (int i = 0; i < row->fieldCount; ++i) op.value[i] = decoded.values[i];
  }
  if (!op.run) op.run = handlerOfUnclaimed(word);
  const bool undefined = !op.run;
  if (undefined) op.run = undefinedHandler();
  for (unsigned family = 0; family < 2; ++family)
    for (unsigned model = 0; model < 2; ++model)
      op.cycles[family][model] = undefined ? 1 : cycleCount(word, family, model);
  return op;
}

}  // namespace

// Never destroyed: a run thread may still fetch from it while the process exits.
const std::array<CoreOp, 0x10000>& coreOps() {
  static const std::array<CoreOp, 0x10000>* const table = [] {
    auto* ops = new std::array<CoreOp, 0x10000>();
    const j5isa::InstructionEncoding& isa = j5isa::instructionEncoding();
    for (uint32_t word = 0; word < 0x10000; ++word) (*ops)[word] = opOfWord(isa, static_cast<uint16_t>(word));
    return ops;
  }();
  return *table;
}

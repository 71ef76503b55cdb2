// The decode table: one operation for each of the 65536 instruction words. A word the
// assembler writes runs as its instruction set row; any other word as the core's own
// decode table defines it: undefined, one of the core's own forms, or the written form it
// runs as (CoreForms.cpp). Cycle counts are the core's for every word. Each operation is
// built once, on first use (below); the core's predecoded program words point into it.
#include <array>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>

#include "CoreForms.h"
#include "CoreOps.h"
#include "isa/J5Isa.h"

namespace {

// Prefix words are instructions of their own here (own forms): the core runs them in a
// cycle of their own and applies DSR to the next instruction's data access.
CoreOp opOfWord(const j5isa::InstructionEncoding& isa, uint16_t word) {
  CoreOp op;
  op.word = word;
  const bool prefix = j5isa::prefixOf(word, nullptr) != j5isa::PrefixKind::None;
  CoreForm form{prefix ? nullptr : isa.rowOfWord(word), word};
  const CoreOwnForm* own = nullptr;
  if (!form.row && !isUndefinedWord(word) && !(own = ownFormOf(word))) form = coreFormOf(isa, word);
  if (own) {
    op.run = own->run;
    op.words = own->words;
    op.value = {(word >> 8) & 15, (word >> 4) & 15, 0};
  } else if (form.row) {
    const uint16_t words[2] = {form.word, 0};
    op.run = handlerOfSyntax(j5isa::syntax(*form.row));
    op.words = form.row->words;
    op.value = j5isa::readFields(*form.row, words);
  }
  const bool undefined = !op.run;
  if (undefined) op.run = undefinedHandler();
  for (unsigned family = 0; family < 2; ++family)
    for (unsigned model = 0; model < 2; ++model)
      op.cycles[family][model] = undefined ? 1 : cycleCount(word, family, model);
  return op;
}

}  // namespace

// Each operation is built on the first decode of its word: a run decodes a few hundred
// distinct words, so neither a start nor a first run builds all 65536 operations. Never
// destroyed: a run thread may still fetch from it while the process exits.
namespace {

struct CoreOpTable {
  // Zero pages from the system until operations are built into them.
  CoreOp* ops = static_cast<CoreOp*>(std::calloc(0x10000, sizeof(CoreOp)));
  std::array<std::atomic<bool>, 0x10000> built{};
  std::mutex building;
};

CoreOpTable& coreOpTable() {
  static CoreOpTable* const table = new CoreOpTable;
  if (!table->ops) throw std::bad_alloc();
  return *table;
}

void buildOp(CoreOpTable& table, uint16_t word) {
  std::lock_guard<std::mutex> hold(table.building);
  if (table.built[word].load(std::memory_order_relaxed)) return;
  new (&table.ops[word]) CoreOp(opOfWord(j5isa::instructionEncoding(), word));
  table.built[word].store(true, std::memory_order_release);
}

}  // namespace

const CoreOp& coreOp(uint16_t word) {
  CoreOpTable& table = coreOpTable();
  if (!table.built[word].load(std::memory_order_acquire)) buildOp(table, word);
  return table.ops[word];
}

void prepareCoreOps() {
  coreOpTable();
  j5isa::instructionEncoding();
}

// The rows of the core's decode table that define no instruction.
bool isUndefinedWord(uint16_t word) {
  const unsigned top = word >> 12, n = (word >> 8) & 15, m = (word >> 4) & 15, x = word & 15;
  if (top == 0x8 && x == 0xF) return m >= 7 && (m & 1);
  if (top == 0xE) return n == 7 || n == 0xF;
  return top == 0xF && (x == 8 || (x == 0xF && n < 14));
}

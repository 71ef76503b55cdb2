// Inline expansion: a function named in an Inline pragma keeps a copy of its trees when its
// definition ends, and each call that may be expanded gets a fresh copy of them in place of
// the call. Its parameters, locals and compiler names become fresh "@T" variables of the
// caller, its labels fresh labels, its return label the end of the copy, and "@ret" the
// variable that stands for the call's value. The function's own code is written when its
// definition ends, but held back: the end of the unit adds it to the file only when a call
// was left unexpanded (or a held function that is added calls it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "Identifiers.h"
#include "SemanticStack.h"

namespace yelta {

struct Pass1;
struct SymbolRecord;

struct SavedBlock {
  std::vector<TreeItem> items;
  std::uint16_t successor[2] = {0, 0};  // saved-block numbers from 1, 0 none
};

// A body kept apart from the per-function pools, which the next function reuses.
struct SavedBody {
  std::deque<OperandNode> nodes;
  std::deque<ValueRecord> values;
  std::vector<SavedBlock> blocks;       // in layout order; the last holds the return label
  std::vector<VariableEntry> variables; // by variable number from 1
  std::uint16_t return_label = 0;
  std::uint16_t first_statement = 0, last_statement = 0;
};

enum InlineStateBit : std::uint8_t {
  IS_Called = 1, IS_Unexpanded = 2, IS_Registered = 4, IS_Saved = 8, IS_Emitted = 16,
};

struct InlineRecord {
  SymbolRecord* symbol = nullptr;
  std::uint8_t state = IS_Registered;
  SavedBody body;
  std::string text;                       // the function's block, held back
  bool held = false;
  std::vector<InlineRecord*> callees;     // candidates its own code calls
};

struct InlineState {
  std::deque<InlineRecord> records;
  std::map<const SymbolRecord*, InlineRecord*> by_symbol;
  std::vector<InlineRecord*> active;      // the expansions being copied, outermost first
  std::vector<InlineRecord*> calls_read;  // candidates called by the pragma-named function being read
  bool has_switch = false;                // the function being read has a switch statement
};

// At a definition and at an Inline pragma naming a function: the function becomes a candidate.
void record_inline_candidate(Pass1& p, SymbolRecord* symbol);
// A function's name is read; one not called is needed as a function.
void note_function_name(Pass1& p, const SymbolRecord& s, bool called);
// The call whose function entry is at stack index `function` and whose arguments begin at
// `first` is expanded in place: false leaves an ordinary call to be built.
bool expand_inline_call(Pass1& p, std::size_t function, std::size_t first);
// At the end of a function body, before it is optimised: true when the body was kept for
// expansion and the function's code is to be held back.
bool keep_inline_body(Pass1& p);
// Writes the function's block through `write` into the held text of its record.
void hold_function_block(Pass1& p, void (*write)(Pass1&));
// At the end of the unit: the held functions that something still needs join the code.
void emit_deferred_functions(Pass1& p);

}  // namespace yelta

// The instruction mnemonics as keywords: made from the instruction set table when the
// device definition names the core. A mnemonic the chip does not permit stays a keyword
// of its own kind, so using it is an error rather than a new name.
#pragma once

#include <cstddef>
#include <vector>

namespace j5isa {
struct Row;
}

namespace kasmo {

struct Asm;
struct KeywordEntry;

// The instruction forms of the mnemonic whose keyword argument is index.
const std::vector<const j5isa::Row*>& formsOfMnemonic(std::size_t index);

// Enters the mnemonics into the keyword table (once per run), none of them permitted.
void enterMnemonics(Asm& a);
// Marks a mnemonic keyword permitted.
void permitMnemonic(Asm& a, const KeywordEntry& entry);
bool isMnemonicEntry(const Asm& a, const KeywordEntry* entry);

// The index (0..29) of a coprocessor register keyword, or -1.
int coprocessorRegisterIndex(int kind, unsigned value);

}  // namespace kasmo

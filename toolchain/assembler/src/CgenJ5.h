// The instruction encoder: every mnemonic keyword's handler. It classifies the operands,
// finds the instruction form in the instruction set table, runs the combination checks,
// and writes the prefix and code words through the fix-up stage.
#pragma once

namespace kasmo {

struct Asm;
struct KeywordEntry;

void encodeInstruction(Asm& a, const KeywordEntry& e);

}  // namespace kasmo

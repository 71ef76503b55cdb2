// The instruction handler of every mnemonic keyword.
#include "Asm.h"
#include "Messages.h"

namespace kasmo {

void instructionNotBuilt(Asm& a, const KeywordEntry& e) { reportFatal(a, F_NotImplemented, e.name); }

}  // namespace kasmo

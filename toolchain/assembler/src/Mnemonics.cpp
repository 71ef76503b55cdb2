#include "Mnemonics.h"

#include <algorithm>

#include "Asm.h"
#include "CgenJ5.h"
#include "isa/J5Isa.h"

namespace kasmo {


void enterMnemonics(Asm& a) {
  if (!a.mnemonics.empty()) return;
  for (const j5isa::Row& row : j5isa::instructionEncoding().rows()) {
    std::string name(row.mnemonic);
    if (std::find(a.mnemonicNames.begin(), a.mnemonicNames.end(), name) == a.mnemonicNames.end())
      a.mnemonicNames.push_back(name);
  }
  a.mnemonics.reserve(a.mnemonicNames.size());
  for (const std::string& name : a.mnemonicNames)
    a.mnemonics.push_back({name.c_str(), TK_ForeignMnemonic, 0, encodeInstruction, 0, 0});
  addKeywords(a, a.mnemonics.data(), a.mnemonics.size());
}

bool isMnemonicEntry(const Asm& a, const KeywordEntry* entry) {
  return !a.mnemonics.empty() && entry >= a.mnemonics.data() && entry < a.mnemonics.data() + a.mnemonics.size();
}

void permitMnemonic(Asm& a, const KeywordEntry& entry) {
  if (!isMnemonicEntry(a, &entry)) return;
  a.mnemonics[static_cast<std::size_t>(&entry - a.mnemonics.data())].kind = TK_Mnemonic;
}

int coprocessorRegisterIndex(int kind, unsigned value) {
  switch (kind) {
    case TK_CoprocCR: return static_cast<int>(value);
    case TK_CoprocCER: return 16 + static_cast<int>(value / 2);
    case TK_CoprocCXR: return 24 + static_cast<int>(value / 4);
    case TK_CoprocCQR: return 28 + static_cast<int>(value / 8);
    default: return -1;
  }
}

}  // namespace kasmo

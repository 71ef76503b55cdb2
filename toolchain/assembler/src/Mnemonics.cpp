#include "Mnemonics.h"

#include <algorithm>

#include "Asm.h"
#include "CgenJ5.h"
#include "isa/J5Isa.h"

namespace kasmo {


namespace {

struct MnemonicForms {
  std::string name;
  std::vector<const j5isa::Row*> rows;
};

// Every mnemonic of the instruction set with its forms, in table order, built once.
const std::vector<MnemonicForms>& mnemonicTable() {
  static const std::vector<MnemonicForms> table = [] {
    std::vector<MnemonicForms> out;
    for (const j5isa::Row& row : j5isa::instructionEncoding().rows()) {
      auto it = std::find_if(out.begin(), out.end(), [&](const MnemonicForms& m) { return m.name == row.mnemonic; });
      if (it == out.end()) it = out.insert(out.end(), {std::string(row.mnemonic), {}});
      it->rows.push_back(&row);
    }
    return out;
  }();
  return table;
}

}  // namespace

const std::vector<const j5isa::Row*>& formsOfMnemonic(std::size_t index) { return mnemonicTable().at(index).rows; }

void enterMnemonics(Asm& a) {
  if (!a.mnemonics.empty()) return;
  const auto& table = mnemonicTable();
  a.mnemonics.reserve(table.size());
  for (std::size_t i = 0; i < table.size(); ++i)
    a.mnemonics.push_back({table[i].name.c_str(), TK_ForeignMnemonic, 0, encodeInstruction,
                           static_cast<std::uint16_t>(i), 0});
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

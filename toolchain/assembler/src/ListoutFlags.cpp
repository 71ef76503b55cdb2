// An instruction's flag class comes from its row in the instruction table, found from its
// first code word; a data-segment prefix word is skipped to the instruction it prefixes.
#include "ListoutFlags.h"

#include <array>
#include <cstdint>
#include <vector>

#include "Asm.h"
#include "isa/J5Isa.h"

namespace kasmo {

namespace {

constexpr const char* kModule = "listout.c";

enum FlagClass : int {
  FC_None = 0,  // [------]
  FC_ZS,        // [-ZS---]
  FC_Arith,     // [CZSO-H]
  FC_Decimal,   // [CZS--H]
  FC_Carry,     // [C-----]
  FC_Zero,      // [-Z----]
  FC_Divide,    // [CZ----]
  FC_IncDec,    // [-ZSO-H]
  FC_Mask,      // [----M-]
  FC_All,       // [CZSOMH]
  FC_Unknown = -1,
};

constexpr std::array<const char*, 10> kFlagStrings = {
    "[------]   ", "[-ZS---]   ", "[CZSO-H]   ", "[CZS--H]   ", "[C-----]   ",
    "[-Z----]   ", "[CZ----]   ", "[-ZSO-H]   ", "[----M-]   ", "[CZSOMH]   ",
};

struct MnemonicClass {
  std::string_view mnemonic;
  int cls;
};

// Mnemonics whose class does not depend on their operands.
constexpr MnemonicClass kByMnemonic[] = {
    {"ST", FC_None},       {"RT", FC_None},      {"RTICE", FC_None},  {"RTICEPSW", FC_None},
    {"ICESWI", FC_None},   {"SWI", FC_None},     {"LEA", FC_None},    {"NOP", FC_None},
    {"PUSH", FC_None},     {"EDSR", FC_None},    {"AND", FC_ZS},      {"OR", FC_ZS},
    {"XOR", FC_ZS},        {"EXTBW", FC_ZS},     {"ADDC", FC_Arith},  {"SUB", FC_Arith},
    {"SUBC", FC_Arith},    {"CMP", FC_Arith},    {"CMPC", FC_Arith},  {"NEG", FC_Arith},
    {"DAA", FC_Decimal},   {"DAS", FC_Decimal},  {"SLL", FC_Carry},   {"SLLC", FC_Carry},
    {"SRL", FC_Carry},     {"SRLC", FC_Carry},   {"SRA", FC_Carry},   {"RC", FC_Carry},
    {"SC", FC_Carry},      {"CPLC", FC_Carry},   {"SB", FC_Zero},     {"RB", FC_Zero},
    {"TB", FC_Zero},       {"MUL", FC_Zero},     {"DIV", FC_Divide},  {"INC", FC_IncDec},
    {"DEC", FC_IncDec},    {"EI", FC_Mask},      {"DI", FC_Mask},     {"RTI", FC_All},
};

using j5isa::OperandForm;

bool isGeneral(OperandForm f) {
  return f == OperandForm::Rn || f == OperandForm::ERn || f == OperandForm::XRn || f == OperandForm::QRn;
}

int movClass(const j5isa::Row& r) {
  OperandForm d = r.operands[0], s = r.operands[1];
  if (d == OperandForm::PSW) return FC_All;
  bool plain = (d == OperandForm::Rn || d == OperandForm::ERn) && (s == d || s == OperandForm::Imm);
  return plain ? FC_ZS : FC_None;
}

// A POP list names its registers in the word's list field, not as operand forms.
int popClass(const j5isa::Row& r, std::uint16_t word) {
  if (r.operands[0] != OperandForm::RegList) return FC_None;
  const j5isa::Piece& list = r.fields[0].pieces[0];
  const unsigned registers = (word >> list.lsb) & ((1u << list.width) - 1);
  return registers & j5isa::registerListBit(j5isa::FieldKind::PopList, OperandForm::PSW) ? FC_All : FC_None;
}

int flagClass(const j5isa::Row& r, std::uint16_t word) {
  std::string_view m = r.mnemonic;
  if (m == "MOV") return movClass(r);
  if (m == "POP") return popClass(r, word);
  if (m == "ADD") return r.operands[0] == OperandForm::SP ? FC_None : FC_Arith;
  if (m == "L") return isGeneral(r.operands[0]) ? FC_ZS : FC_None;
  if (!m.empty() && m[0] == 'B') return FC_None;  // branches, calls, BRK
  for (const MnemonicClass& c : kByMnemonic)
    if (c.mnemonic == m) return c.cls;
  return FC_Unknown;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The code words of the object text, low byte first, separators and marks skipped.
std::vector<std::uint16_t> codeWords(std::string_view text, std::size_t most) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i + 1 < text.size() && bytes.size() < most * 2; ++i) {
    int hi = hexDigit(text[i]), lo = hexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) continue;
    bytes.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    ++i;
  }
  std::vector<std::uint16_t> words;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    words.push_back(static_cast<std::uint16_t>(bytes[i] | (bytes[i + 1] << 8)));
  return words;
}

}  // namespace

std::string flagString(Asm& a, std::string_view objectText) {
  const KeywordEntry* d = a.stmt.currentDirective;
  if (d && (d->value == DC_Db || d->value == DC_Dw)) return std::string(11, ' ');
  std::vector<std::uint16_t> words = codeWords(objectText, 2);
  if (words.empty()) return std::string(11, ' ');
  std::size_t first = 0;
  // A lone FE9F is the EDSR instruction itself, not a prefix.
  if (words.size() > 1 && j5isa::prefixOf(words[0], nullptr) != j5isa::PrefixKind::None) first = 1;
  const j5isa::Row* row = j5isa::instructionEncoding().rowOfWord(words[first]);
  int cls = row ? flagClass(*row, words[first]) : FC_Unknown;
  if (cls == FC_Unknown) reportInternal(a, "Get_FlagString() 1 defined by ", kModule);
  return kFlagStrings[static_cast<std::size_t>(cls)];
}

}  // namespace kasmo

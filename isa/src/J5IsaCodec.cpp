// Word-level encoding and decoding over the rows. The decode index maps every
// first word to its row; it is built by encoding each row with every value its
// word-0 fields accept, so decoding can never disagree with encoding, and a
// word claimed by two rows is recorded as a conflict.
#include "isa/J5Isa.h"

#include <algorithm>
#include <bit>
#include <cassert>

#include "J5IsaRows.h"

namespace j5isa {
namespace {

// Turns a row and its field values into instruction words, and words back into a row and values.
// Both directions walk the same pieces: encode scatters a value over the words and readField
// gathers it again. The InstructionEncoding constructor passes the rows that are not aliases to
// indexRow, which fills a table of 0x10000 entries, so decode finds a row with one lookup. An
// entry holds the row number plus one, and 0 means no row. Prefix words are recognised by their
// bits, but decode accepts one as a prefix only in front of a row with a memory operand.
uint32_t lowMask(unsigned width) { return width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1; }

bool isSigned(FieldKind kind) {
  switch (kind) {
    case FieldKind::SImm8:
    case FieldKind::SImm7:
    case FieldKind::Disp6:
    case FieldKind::Disp16:
    case FieldKind::Rel8: return true;
    default: return false;
  }
}

// Number of value bits a field holds, over all its pieces.
unsigned valueBits(const Field& f) {
  // The highest piece end counts, not the sum of widths. Rel8 has 8 bits shifted up by 1, which
  // gives 9, so its sign is bit 8.
  unsigned bits = 0;
  for (int i = 0; i < f.pieceCount; ++i)
    if (f.pieces[i].addend == 0) bits = std::max<unsigned>(bits, f.pieces[i].valueShift + f.pieces[i].width);
  return bits;
}

int32_t readField(const Field& f, std::span<const uint16_t> words) {
  uint32_t value = 0;
  for (int i = 0; i < f.pieceCount; ++i) {
    const Piece& p = f.pieces[i];
    // A piece with an addend stores a number derived from the value, so the value is recovered
    // from the other pieces.
    if (p.addend != 0) continue;
    value |= ((static_cast<uint32_t>(words[p.word]) >> p.lsb) & lowMask(p.width)) << p.valueShift;
  }
  const unsigned bits = valueBits(f);
  // Copies the sign bit upwards. For the word C0FE the eight bits FE become 0x1FC, bit 8 is set,
  // and the result is -4.
  if (isSigned(f.kind) && bits < 32 && (value >> (bits - 1)) & 1) value |= ~lowMask(bits);
  return static_cast<int32_t>(value);
}

// The second flag turns n into m for plain registers. IndER and DispER print ERm in either
// position, hence "LEA [ERm]".
const char* formText(OperandForm form, bool second) {
  switch (form) {
    case OperandForm::None: return "";
    case OperandForm::Rn: return second ? "Rm" : "Rn";
    case OperandForm::ERn: return second ? "ERm" : "ERn";
    case OperandForm::XRn: return second ? "XRm" : "XRn";
    case OperandForm::QRn: return second ? "QRm" : "QRn";
    case OperandForm::CRn: return second ? "CRm" : "CRn";
    case OperandForm::CERn: return second ? "CERm" : "CERn";
    case OperandForm::CXRn: return second ? "CXRm" : "CXRn";
    case OperandForm::CQRn: return second ? "CQRm" : "CQRn";
    case OperandForm::EA: return "EA";
    case OperandForm::SP: return "SP";
    case OperandForm::LR: return "LR";
    case OperandForm::PC: return "PC";
    case OperandForm::PSW: return "PSW";
    case OperandForm::EPSW: return "EPSW";
    case OperandForm::ECSR: return "ECSR";
    case OperandForm::ELR: return "ELR";
    case OperandForm::Expr: return "expr";
    case OperandForm::Imm: return "#expr";
    case OperandForm::RnBit: return "Rn.expr";
    case OperandForm::IndEA: return "[EA]";
    case OperandForm::IndEAPlus: return "[EA+]";
    case OperandForm::IndER: return "[ERm]";
    case OperandForm::DispER: return "expr[ERm]";
    case OperandForm::DispFP: return "expr[FP]";
    case OperandForm::DispBP: return "expr[BP]";
    case OperandForm::Cond: return "cond";
    case OperandForm::RegList: return "register list";
  }
  return "?";
}

// The values a field can take in its word-0 bits (next-word bits zero), for
// building the decode index.
std::vector<int32_t> decodableValues(const Field& f) {
  std::vector<const Piece*> word0;
  // A field that lies wholly in the next word leaves width at 0. The loop below then runs once and
  // yields the value 0, so the row still gets its first word.
  unsigned width = 0;
  for (int i = 0; i < f.pieceCount; ++i) {
    if (f.pieces[i].word != 0 || f.pieces[i].addend != 0) continue;
    word0.push_back(&f.pieces[i]);
    width += f.pieces[i].width;
  }
  std::vector<int32_t> values;
  for (uint32_t raw = 0; raw <= lowMask(width); ++raw) {
    uint32_t v = 0;
    unsigned used = 0;
    for (const Piece* p : word0) {
      // Hands out the bits of raw to the pieces in turn. Signed kinds are not sign-extended here,
      // which does no harm because encode masks the upper bits off again.
      v |= ((raw >> used) & lowMask(p->width)) << p->valueShift;
      used += p->width;
    }
    if (fieldAccepts(f.kind, static_cast<int32_t>(v))) values.push_back(static_cast<int32_t>(v));
  }
  return values;
}

}  // namespace

// Used when the index is built, not by encode, so a refused value can still be encoded but its
// word finds no row. An XR number must be 0, 4, 8 or 12.
bool fieldAccepts(FieldKind kind, int32_t value) {
  switch (kind) {
    case FieldKind::R:
    case FieldKind::CR: return value >= 0 && value <= 15;
    case FieldKind::ER:
    case FieldKind::CER: return value >= 0 && value <= 14 && value % 2 == 0;
    case FieldKind::XR:
    case FieldKind::CXR: return value >= 0 && value <= 12 && value % 4 == 0;
    case FieldKind::QR:
    case FieldKind::CQR: return value == 0 || value == 8;
    case FieldKind::BitNo:
    case FieldKind::Width: return value >= 0 && value <= 7;
    case FieldKind::Cond: return value >= 0 && value <= 14;
    case FieldKind::PushList:
    case FieldKind::PopList: return value >= 1 && value <= 15;
    case FieldKind::SwiNumber: return value >= 0 && value <= 63;
    default: return true;
  }
}

EncodedWords encode(const Row& row, std::span<const int32_t> values) {
  // Without assertions a short list is tolerated: the loop stops at its end and the remaining
  // fields keep the row's fixed bits.
  assert(values.size() >= row.fieldCount);
  EncodedWords out;
  out.count = row.words;
  out.word[0] = row.bits;
  for (int i = 0; i < row.fieldCount && i < static_cast<int>(values.size()); ++i) {
    const Field& f = row.fields[i];
    for (int k = 0; k < f.pieceCount; ++k) {
      const Piece& p = f.pieces[k];
      // The sum is taken in 64 bits so the addend cannot overflow. EXTBW with value 2 writes 2 at
      // bit 4 and 3 at bit 8, giving 832F.
      const int64_t v = static_cast<int64_t>(values[i]) + p.addend;
      // The shift keeps the sign and the mask cuts silently to the piece's width: -4 shifted by 1
      // is -2, stored as FE.
      const uint32_t bits = static_cast<uint32_t>(v >> p.valueShift) & lowMask(p.width);
      out.word[p.word] = static_cast<uint16_t>(out.word[p.word] | (bits << p.lsb));
    }
  }
  return out;
}

std::string syntax(const Row& row) {
  std::string text(row.mnemonic);
  for (int i = 0; i < row.operandCount; ++i) {
    text += i == 0 ? " " : ", ";
    text += formText(row.operands[i], i == 1);
  }
  return text;
}

uint16_t prefixWord(PrefixKind kind, uint8_t value) {
  switch (kind) {
    case PrefixKind::Dsr: return kDsrPrefixWord;
    case PrefixKind::Reg: return static_cast<uint16_t>(0x900F | ((value & 0xF) << 4));
    case PrefixKind::Segment: return static_cast<uint16_t>(0xE300 | value);
    case PrefixKind::None: break;
  }
  // 0 is also the word of MOV with register 0 and immediate 0, so the result for None must not be
  // emitted as a prefix.
  return 0;
}

PrefixKind prefixOf(uint16_t word, uint8_t* value) {
  uint8_t v = 0;
  PrefixKind kind = PrefixKind::None;
  if (word == kDsrPrefixWord) kind = PrefixKind::Dsr;
  else if ((word & 0xFF0F) == 0x900F) kind = PrefixKind::Reg, v = static_cast<uint8_t>((word >> 4) & 0xF);
  else if ((word & 0xFF00) == 0xE300) kind = PrefixKind::Segment, v = static_cast<uint8_t>(word & 0xFF);
  // The pointer may be null. Otherwise it is always written, with 0 for Dsr and for None.
  if (value) *value = v;
  return kind;
}

InstructionEncoding::InstructionEncoding() : rows_(buildRows()), index_(0x10000, 0) {
  for (size_t i = 0; i < rows_.size(); ++i)
    if (!rows_[i].has(kFlagAlias)) indexRow(static_cast<uint16_t>(i));
}

// Enters every first word of the row into the index, field by field.
void InstructionEncoding::indexRow(uint16_t rowIndex) {
  const Row& row = rows_[rowIndex];
  std::vector<std::vector<int32_t>> choices;
  for (const Field& f : row.fieldList()) choices.push_back(decodableValues(f));
  std::array<int32_t, kMaxFields> values{};
  std::array<size_t, kMaxFields> at{};
  for (;;) {
    // at works like an odometer, with one position per field into its list of choices.
    for (size_t i = 0; i < choices.size(); ++i) values[i] = choices[i].empty() ? 0 : choices[i][at[i]];
    const uint16_t w = encode(row, values).word[0];
    // The first row to claim a word keeps it. Conflicts point into rows_, so that vector must not
    // change afterwards.
    if (index_[w] == 0) index_[w] = static_cast<uint16_t>(rowIndex + 1);
    else if (index_[w] != rowIndex + 1) conflicts_.push_back({w, &rows_[index_[w] - 1], &row});
    // Advances the first field and carries into the next when its choices run out. A row without
    // fields leaves after one pass.
    size_t i = 0;
    while (i < choices.size() && ++at[i] >= choices[i].size()) at[i++] = 0;
    if (i == choices.size()) break;
  }
}

const Row* InstructionEncoding::find(std::string_view mnemonic, std::span<const OperandForm> forms) const {
  // Alias rows are searched too. Comparing the counts first keeps std::equal within the row's
  // operands.
  for (const Row& r : rows_) {
    if (r.mnemonic != mnemonic || r.operandCount != forms.size()) continue;
    if (std::equal(forms.begin(), forms.end(), r.operands.begin())) return &r;
  }
  return nullptr;
}

const Row* InstructionEncoding::rowOfWord(uint16_t word) const {
  const uint16_t i = index_[word];
  return i ? &rows_[i - 1] : nullptr;
}

Decoded InstructionEncoding::decode(std::span<const uint16_t> words) const {
  Decoded d;
  if (words.empty()) return d;
  uint8_t pv = 0;
  const PrefixKind pk = prefixOf(words[0], &pv);
  size_t first = 0;
  // FE9F before FE8F is therefore EDSR on its own, since NOP has no memory operand.
  if (pk != PrefixKind::None && words.size() > 1) {
    const Row* next = rowOfWord(words[1]);
    if (next && next->memOperand != kNone) first = 1;
  }
  d.row = rowOfWord(words[first]);
  if (first == 1) d.prefix = pk, d.prefixValue = pv;
  if (!d.row) {
    d.words = 1;
    if (pk != PrefixKind::None) d.status = DecodeStatus::LonePrefix, d.prefix = pk, d.prefixValue = pv;
    return d;
  }
  // Set before the length check, so a truncated result still tells how many words are needed,
  // prefix included. Its values stay unread.
  d.words = static_cast<uint8_t>(first + d.row->words);
  if (words.size() < d.words) {
    d.status = DecodeStatus::Truncated;
    return d;
  }
  const std::span<const uint16_t> own = words.subspan(first, d.row->words);
  d.values = readFields(*d.row, own);
  d.status = DecodeStatus::Ok;
  return d;
}

// Ignores which values the fields accept, so it also names a row for words the index leaves out.
// 9170 gives L Rn, [ERm] although 7 is no ER number. When several rows match, the one with most
// fixed bits wins.
const Row* InstructionEncoding::rowOfFixedBits(uint16_t word) const {
  const Row* best = nullptr;
  for (const Row& r : rows_)
    if (!r.has(kFlagAlias) && (word & r.mask) == r.bits &&
        (!best || std::popcount(r.mask) > std::popcount(best->mask)))
      best = &r;
  return best;
}

// The span must start at the row's own first word, after any prefix, and hold row.words words.
// Unused entries are 0.
std::array<int32_t, kMaxFields> readFields(const Row& row, std::span<const uint16_t> words) {
  std::array<int32_t, kMaxFields> values{};
  for (int i = 0; i < row.fieldCount; ++i) values[i] = readField(row.fields[i], words);
  return values;
}

const InstructionEncoding& instructionEncoding() {
  // Built on the first call and kept until exit, so row pointers taken from it stay valid.
  static const InstructionEncoding table;
  return table;
}

}  // namespace j5isa

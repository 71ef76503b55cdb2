// Encoding one parsed line: the operands' shapes pick the form of the instruction
// table, the one-line assembler's own operand ranges are checked, the data-segment
// prefix word is chosen from what was written, and the table places the fields.
#include "lumevo/OneLineAsm.h"

#include <algorithm>
#include <array>
#include <vector>

#include "OneLineAsmParse.h"

namespace onelineasm {
namespace {

using Err = COneLineAsm;

using j5isa::FieldKind;
using j5isa::OperandForm;
using j5isa::PrefixKind;

// Bounds are inclusive, and error is the code that check() records when a value lies outside them,
// so one value can be refused with different codes depending on the range it is tested against.
struct Range {
  int64_t low, high;
  int error;
};
// kImm8 takes a byte in either spelling, so #-1 and #255 both pass, while kSimm8 takes only the
// signed one and kByte only the unsigned one.
constexpr Range kImm7{-64, 63, Err::kErrImm7}, kImm8{-128, 255, Err::kErrImm8}, kSimm8{-128, 127, Err::kErrSpAdjust},
    kByte{0, 255, Err::kErrPswImm}, kWidth{0, 7, Err::kErrWidth}, kVector{0, 63, Err::kErrVector},
    kSegment{0, 15, Err::kErrSegment}, kCodeAddress{0, 0xFFFF, Err::kErrCodeAddress}, kA16{0, 0xFFFF, Err::kErrAddress},
    kPd16{-0xFFFF, 0xFFFF, Err::kErrAddress}, kD16{-0xFFFF, 0xFFFF, Err::kErrDisplacement},
    kBitNumber{0, 7, Err::kErrBit}, kBitByte{0, 0xFFFF, Err::kErrBit}, kBitAddress{0, 0xFFFFFF, Err::kErrBit},
    kPrefixSegment{0, 255, Err::kErrImm8};

// Symbols of a dadr or ddsp operand may lie in any segment below 0x100.
constexpr int64_t kSymbolLimit = 0xFFFFFF;
// The low byte is left clear for a segment number to be ORed in: segment 2 gives 0xE302.
constexpr uint16_t kFarPrefix = 0xE300;

// The operand form of each register word, in the order of Reg.
OperandForm registerForm(Reg reg) {
  // FP and BP map to ERn because they name even register pairs; fpAllowed() later refuses them
  // where the word itself may not be written. DSR maps to None since it is a prefix and no operand
  // of its own.
  static constexpr OperandForm forms[] = {OperandForm::Rn,   OperandForm::ERn,  OperandForm::XRn,  OperandForm::QRn,
                                          OperandForm::CRn,  OperandForm::CERn, OperandForm::CXRn, OperandForm::CQRn,
                                          OperandForm::EA,   OperandForm::SP,   OperandForm::ERn,  OperandForm::ERn,
                                          OperandForm::None, OperandForm::ELR,  OperandForm::EPSW, OperandForm::PSW,
                                          OperandForm::ECSR, OperandForm::LR,   OperandForm::PC};
  // The check catches a register word added without a form, but not two entries in the wrong
  // order, so the table must be edited together with Reg.
  static_assert(std::size(forms) == static_cast<size_t>(Reg::PC) + 1);
  return forms[static_cast<int>(reg)];
}

// Memory operands leave the first switch and are told apart by their base. The result describes
// only the shape as written; no value is looked at here.
OperandForm formOf(const Operand& op) {
  switch (op.kind) {
    case Operand::Kind::Register: return registerForm(op.reg);
    case Operand::Kind::Immediate: return OperandForm::Imm;
    case Operand::Kind::RegisterBit: return OperandForm::RnBit;
    case Operand::Kind::Condition: return OperandForm::Cond;
    case Operand::Kind::Memory: break;
  }
  switch (op.base) {
    // The address makes the difference between 4[ER2] and [ER2]. A prefix does not count as an
    // address, so DSR:[ER2] is still IndER.
    case Base::ER: return op.hasAddress ? OperandForm::DispER : OperandForm::IndER;
    case Base::BP: return OperandForm::DispBP;
    case Base::FP: return OperandForm::DispFP;
    case Base::EA: return OperandForm::IndEA;
    case Base::EAPlus: return OperandForm::IndEAPlus;
    case Base::None: return OperandForm::Expr;
  }
  return OperandForm::None;
}

// This relies on the register kinds standing first in FieldKind, with CQR as the last of them.
bool isRegisterKind(FieldKind kind) { return kind <= FieldKind::CQR; }

// Accepts register words outside the general and coprocessor groups, such as LR or PSW. It relies
// on the forms Rn to CQRn being contiguous. SP and PC pass too; whether a word has a place in the
// list is decided by registerListBit().
bool isListRegister(const Operand& op) {
  if (op.kind != Operand::Kind::Register) return false;
  const OperandForm form = registerForm(op.reg);
  return form != OperandForm::None && !(form >= OperandForm::Rn && form <= OperandForm::CQRn);
}

// One line's encoding; every check records the first error and returns false.
class Encoder {
 public:
  // Line, context and error are held by reference, so they must outlive the encoder. The caller
  // reads the error code from the same variable that the checks write.
  Encoder(const Line& line, const Context& context, int dotValue, int& error)
      : m_line(line), m_context(context), m_dotValue(dotValue), m_error(error) {}
  bool encode(std::vector<DWORD>& words);

 private:
  bool selectRow();
  bool selectRegisterList();
  bool fpAllowed() const;
  bool resolve(int operand);
  bool writtenPrefix(const Operand& op, bool brackets);
  bool dataAddress(const Operand& op);
  bool displacement(const Operand& op);
  bool bitAddress(const Operand& op);
  bool farAddress(const Operand& op);
  bool relative(const Operand& op);
  bool fieldValue(const j5isa::Field& f, int32_t& value);
  bool check(const AsmLineValue& v, const Range& r, int64_t& out);
  // Returns false so that a check can record its error and leave in one return statement.
  bool fail(int error) {
    if (m_error == 0) m_error = error;
    return false;
  }
  // There is room for one prefix word per line; a second call would replace the first.
  void placePrefix(uint16_t word) { m_hasPrefix = true, m_prefixWord = word; }

  const Line& m_line;
  const Context& m_context;
  int m_dotValue;
  int& m_error;
  // Set by selectRow() and read by fpAllowed(), resolve() and fieldValue(), which therefore may
  // run only after a successful table lookup.
  const j5isa::Row* m_row = nullptr;
  // Kept as a member because selectRow() may rewrite an entry for its second lookup and
  // fpAllowed() reads the forms too.
  std::array<OperandForm, j5isa::kMaxOperands> m_forms{};
  int32_t m_listBits = 0;
  int64_t m_memValue = 0;  // the resolved memory operand's field: address, displacement ...
  bool m_hasPrefix = false;
  uint16_t m_prefixWord = 0;
};

// On failure out keeps its former value, so callers must test the result before using it.
bool Encoder::check(const AsmLineValue& v, const Range& r, int64_t& out) {
  if (v.value < r.low || v.value > r.high) return fail(r.error);
  out = v.value;
  return true;
}

// Works in three steps: choose the row and resolve the memory operand, collect a value for each
// field of the row, then let the table pack them. Words are appended only after every field has
// passed, so a failed line adds nothing.
bool Encoder::encode(std::vector<DWORD>& words) {
  if (!selectRow()) return false;
  std::array<int32_t, j5isa::kMaxFields> values{};
  for (int i = 0; i < m_row->fieldCount; ++i)
    if (!fieldValue(m_row->fields[i], values[i])) return false;
  const j5isa::EncodedWords encoded = j5isa::encode(*m_row, values);
  // The prefix has to come before the instruction word it applies to.
  if (m_hasPrefix) words.push_back(m_prefixWord);
  for (int i = 0; i < encoded.count; ++i) words.push_back(encoded.word[i]);
  return true;
}

// The table form of the mnemonic with the written operands' shapes; an expr[BP] or
// expr[FP] whose displacement does not fit six bits takes the expr[ERm] form.
bool Encoder::selectRow() {
  const j5isa::InstructionEncoding& table = j5isa::instructionEncoding();
  const auto& ops = m_line.operands;
  // The empty test is needed because all_of is true for an empty list. If one operand is a general
  // register, the line goes through the ordinary lookup below instead.
  if ((m_line.mnemonic == "PUSH" || m_line.mnemonic == "POP") && !ops.empty() &&
      std::all_of(ops.begin(), ops.end(), isListRegister))
    return selectRegisterList();
  // m_forms has kMaxOperands entries, so this bound must be tested before the loop fills it.
  if (ops.size() > j5isa::kMaxOperands) return fail(Err::kErrSyntax);
  for (size_t i = 0; i < ops.size(); ++i) m_forms[i] = formOf(ops[i]);
  // The span views m_forms rather than copying it, so the change to m_forms[1] further down is
  // seen by the second lookup.
  const std::span<const OperandForm> forms(m_forms.data(), ops.size());
  m_row = table.find(m_line.mnemonic, forms);
  if (!m_row || !fpAllowed()) return fail(Err::kErrSyntax);
  // This has to run before the short-displacement test, which reads the m_memValue that resolve()
  // leaves behind.
  for (size_t i = 0; i < ops.size(); ++i)
    if (ops[i].kind == Operand::Kind::Memory && !resolve(static_cast<int>(i))) return false;
  // Six signed bits hold -32 to 31, so 31[BP] keeps the short form and 40[BP] goes on to the
  // longer one. The test sees the value after any segment bits were moved to the prefix.
  if (!m_row->has(j5isa::kFlagShortDisp) || (m_memValue >= -32 && m_memValue <= 31)) return true;
  // The parser has already stored 12 for BP and 14 for FP in regNo, so the ERm form encodes the
  // same base register. The displacement and prefix found above stay in force and are not resolved
  // again.
  m_forms[1] = OperandForm::DispER;
  m_row = table.find(m_line.mnemonic, forms);
  return m_row != nullptr || fail(Err::kErrSyntax);
}

// PUSH and POP of special registers: one list form with their bits ORed (a register
// written twice is taken once).
bool Encoder::selectRegisterList() {
  const FieldKind list = m_line.mnemonic == "PUSH" ? FieldKind::PushList : FieldKind::PopList;
  for (const Operand& op : m_line.operands) {
    const uint8_t bit = j5isa::registerListBit(list, registerForm(op.reg));
    // A zero bit means that the register has no place in this list; PUSH and POP are asked
    // separately because each has its own list.
    if (bit == 0) return fail(Err::kErrSyntax);
    m_listBits |= bit;
  }
  // The whole list counts as a single operand for the lookup, however many registers were written.
  const OperandForm form = OperandForm::RegList;
  m_row = j5isa::instructionEncoding().find(m_line.mnemonic, std::span(&form, 1));
  return m_row != nullptr || fail(Err::kErrSyntax);
}

// FP stands for ER14 only in MOV SP, FP and MOV FP, SP; BP never alone.
bool Encoder::fpAllowed() const {
  for (const Operand& op : m_line.operands) {
    // Only the bare words are tested; FP or BP as the base of a memory operand has the kind Memory
    // and is skipped.
    if (op.kind != Operand::Kind::Register || (op.reg != Reg::FP && op.reg != Reg::BP)) continue;
    const bool withSp = m_row->mnemonic == "MOV" && (m_forms[0] == OperandForm::SP || m_forms[1] == OperandForm::SP);
    if (op.reg != Reg::FP || !withSp) return false;
  }
  return true;
}

// The address part of a memory operand, by the field the form gives it.
bool Encoder::resolve(int operand) {
  // Runs once for each memory operand, leaving the field value in m_memValue and, where one is
  // needed, a prefix through placePrefix().
  const Operand& op = m_line.operands[operand];
  // R serves as the mark for "no address field": if the loop finds none, the operand is a bare
  // bracket form and ends in the default case.
  FieldKind kind = FieldKind::R;
  for (const j5isa::Field& f : m_row->fieldList())
    if (f.operand == operand && !isRegisterKind(f.kind)) kind = f.kind;
  const bool prefixAllowed = m_row->memOperand == operand;
  const bool isDisplacement = kind == FieldKind::Disp16 || kind == FieldKind::Disp6;
  // An operand that is not the row's memOperand cannot carry a data prefix, so attributes and
  // prefixes are refused. The e ":" form is let through for Far, where it names a code segment
  // instead.
  if (!prefixAllowed &&
      (op.attr != Attr::None || op.prefix != PrefixKind::None || (op.segmentForm && kind != FieldKind::Far)))
    return fail(Err::kErrSyntax);
  // A negated segment form makes sense only where a signed displacement follows, and a written
  // ".bit" only where the field holds a bit address.
  if ((op.negate && !isDisplacement) || (op.hasBitNumber && kind != FieldKind::Dbit)) return fail(Err::kErrSyntax);
  switch (kind) {
    case FieldKind::Dadr: return prefixAllowed ? dataAddress(op) : check(op.value, kPd16, m_memValue);
    case FieldKind::Disp16:
    case FieldKind::Disp6: return prefixAllowed ? displacement(op) : check(op.value, kD16, m_memValue);
    case FieldKind::Dbit: return bitAddress(op);
    case FieldKind::Far: return farAddress(op);
    case FieldKind::Rel8: return relative(op);
    default: return op.attr == Attr::None ? writtenPrefix(op, true) : fail(Err::kErrSyntax);  // [ERm], [EA], [EA+]
  }
}

// The prefix word of a written DSR:, Rd: or e ":"; before an address (not brackets) a
// segment 0 places none unless FAR says so, and NEAR refuses another segment.
bool Encoder::writtenPrefix(const Operand& op, bool brackets) {
  if (op.prefix != PrefixKind::None) {
    if (op.attr != Attr::None) return fail(Err::kErrSyntax);
    placePrefix(j5isa::prefixWord(op.prefix, static_cast<uint8_t>(op.prefixReg)));
    return true;
  }
  if (!op.segmentForm) return true;
  int64_t segment = 0;
  if (!check(op.segment, kPrefixSegment, segment)) return false;
  // NEAR 0:1234H is accepted and places no word, whereas NEAR 1:1234H is an error.
  if (op.attr == Attr::Near && segment != 0) return fail(Err::kErrPrefix);
  // For example, 0:1234H places nothing, while 0:[ER2], FAR 0:1234H and 3:1234H each place a
  // segment prefix.
  if (brackets || op.attr == Attr::Far || segment != 0)
    placePrefix(j5isa::prefixWord(PrefixKind::Segment, static_cast<uint8_t>(segment)));
  return true;
}

// How the address was written decides its range: a register prefix allows a signed offset, a
// written segment or NEAR allows 0 to 0xFFFF, and an unmarked or FAR address may bring its segment
// within its own value.
bool Encoder::dataAddress(const Operand& op) {
  if (op.prefix != PrefixKind::None) return check(op.value, kPd16, m_memValue) && writtenPrefix(op, false);
  if (op.segmentForm) return check(op.value, kA16, m_memValue) && writtenPrefix(op, false);
  if (op.attr == Attr::Near) return check(op.value, kA16, m_memValue);
  // Kind 0 is a plain number, which must stay within 16 bits; a symbol may carry a segment in bits
  // 16 to 23.
  const Range dadr = op.value.kind == 0 ? Range{0, 0xFFFF, Err::kErrPrefix} : Range{0, kSymbolLimit, Err::kErrPrefix};
  if (!check(op.value, dadr, m_memValue)) return false;
  // A symbol at 0x23456 places 0xE302 and leaves 0x3456 for the field. FAR places the word even
  // when the segment is 0.
  if (op.attr == Attr::Far || m_memValue > 0xFFFF)
    placePrefix(static_cast<uint16_t>(kFarPrefix | ((m_memValue >> 16) & 0xFF)));
  m_memValue &= 0xFFFF;
  return true;
}

// Serves both the 16-bit and the 6-bit displacement; selectRow() decides afterwards whether the
// short field is wide enough.
bool Encoder::displacement(const Operand& op) {
  if (op.prefix != PrefixKind::None) return check(op.value, kD16, m_memValue) && writtenPrefix(op, false);
  if (op.segmentForm) {
    if (!check(op.value, kA16, m_memValue) || !writtenPrefix(op, false)) return false;
    // In -2:10H[ER0] the parser has turned the segment back into 2, and the minus sign lands here:
    // the range test sees 0x10 and the field gets -0x10.
    if (op.negate) m_memValue = -m_memValue;
    return true;
  }
  if (op.attr != Attr::None) {
    // With an explicit FAR the displacement is limited to 16 bits and a sign, so there are no
    // segment bits to add to the prefix.
    if (op.attr == Attr::Far) placePrefix(kFarPrefix);
    return check(op.value, kD16, m_memValue);
  }
  const Range ddsp =
      op.value.kind == 0 ? Range{-0xFFFF, 0xFFFF, Err::kErrPrefix} : Range{0, kSymbolLimit, Err::kErrPrefix};
  if (!check(op.value, ddsp, m_memValue)) return false;
  // Only a symbol gets here, since the range for plain numbers ends at 0xFFFF. Masking keeps the
  // offset after the segment has gone into the prefix.
  if (m_memValue > 0xFFFF) {
    placePrefix(static_cast<uint16_t>(kFarPrefix | ((m_memValue >> 16) & 0xFF)));
    m_memValue &= 0xFFFF;
  }
  return true;
}

// A bit address keeps the low 16 bits of its byte address; only a written prefix or
// FAR selects a segment.
bool Encoder::bitAddress(const Operand& op) {
  if (op.prefix != PrefixKind::None || op.segmentForm) {
    if (!writtenPrefix(op, false)) return false;
  } else if (op.attr == Attr::Far) {
    placePrefix(kFarPrefix);
  }
  int64_t byteAddress = 0, bit = 0;
  // With a written bit number the address counts bytes; without one, a single value holds both
  // byte and bit and must be split by the dot value.
  if (op.hasBitNumber) {
    if (!check(op.value, kBitByte, byteAddress) || !check(op.bitNumber, kBitNumber, bit)) return false;
  } else {
    int64_t address = 0;
    // A dot value below 1 cannot split a bit address.
    if (!check(op.value, kBitAddress, address) || m_dotValue < 1) return fail(Err::kErrBit);
    // With a dot value of 16, address 35 splits into byte 2 and bit 3, which gives 2 * 8 + 3 = 19
    // for the field.
    byteAddress = (address / m_dotValue) & 0xFFFF, bit = address % m_dotValue;
    // A dot value above 8 can leave a remainder that is no bit of a byte: 44 with 16 leaves 12.
    if (bit > 7) return fail(Err::kErrBit);
  }
  m_memValue = byteAddress * 8 + bit;
  return true;
}

// Without a written segment the target lies in segment 0, not in the segment of the line. The
// offset must fit 16 bits by itself, so 2:1234H gives 0x21234.
bool Encoder::farAddress(const Operand& op) {
  int64_t segment = 0, offset = 0;
  if (op.segmentForm && !check(op.segment, kSegment, segment)) return false;
  if (!check(op.value, kCodeAddress, offset)) return false;
  m_memValue = segment * 0x10000 + offset;
  return true;
}

bool Encoder::relative(const Operand& op) {
  if (op.segmentForm) return fail(Err::kErrSyntax);
  // The distance counts from the address two bytes after the line's own. At code address 0x100, a
  // target of 0x110 gives 0x0E.
  m_memValue = op.value.value - (static_cast<int64_t>(m_context.codeAddress) + 2);
  return (m_memValue >= -256 && m_memValue <= 254) || fail(Err::kErrRelative);
}

bool Encoder::fieldValue(const j5isa::Field& f, int32_t& value) {
  // A field may name an operand that was not written, which leaves op null; the register and
  // immediate cases below read op and need a real operand.
  const Operand* op = f.operand < m_line.operands.size() ? &m_line.operands[f.operand] : nullptr;
  int64_t v = 0;
  bool ok = true;
  if (isRegisterKind(f.kind)) {
    // The lexer gives the word FP no register number, so 14 is supplied here. A memory operand
    // keeps the default reg and takes its base number from regNo.
    v = op->reg == Reg::FP ? 14 : op->regNo;
  } else {
    switch (f.kind) {
      case FieldKind::BitNo: ok = check(op->value, kBitNumber, v); break;
      case FieldKind::Width: ok = check(op->value, kWidth, v); break;
      case FieldKind::Imm8: ok = check(op->value, kImm8, v); break;
      case FieldKind::SImm8: ok = check(op->value, kSimm8, v); break;
      case FieldKind::UImm8: ok = check(op->value, kByte, v); break;
      case FieldKind::SImm7: ok = check(op->value, kImm7, v); break;
      case FieldKind::SwiNumber: ok = check(op->value, kVector, v); break;
      case FieldKind::Cond: v = op->value.value; break;
      case FieldKind::PushList:
      case FieldKind::PopList: v = m_listBits; break;
      default: v = m_memValue; break;  // the address part resolved for the memory operand
    }
  }
  // Nothing is lost by narrowing: the checked ranges stay far inside 32 bits, the largest being a
  // 20-bit code address.
  value = static_cast<int32_t>(v);
  return ok;
}

}  // namespace
}  // namespace onelineasm

// Returns 0 or an error code. Parser and encoder share one error variable in which the first error
// stays, and kErrSyntax stands in if a step fails without recording one.
int COneLineAsm::Assemble(const CString& line, DWORD codeAddress, int radix, int dotValue, CDWordArray& words) {
  using namespace onelineasm;
  int error = 0;
  const Context context{m_store, codeAddress, radix};
  Line parsed;
  Parser parser(line.str(), context, error);
  std::vector<DWORD> out;
  if (!parser.line(parsed)) return error ? error : kErrSyntax;
  // An empty line or a lone label is valid and yields no instruction words.
  if (!parsed.mnemonic.empty()) {
    Encoder encoder(parsed, context, dotValue, error);
    if (!encoder.encode(out)) return error ? error : kErrSyntax;
  }
  // The label is added only after the line has been encoded, so a faulty line defines no symbol.
  // It also means that the operands of this line cannot refer to the new label.
  if (parsed.hasLabel) {
    symInfo label;
    label.type = SYM_CODE;
    // Code address 0x12345 is stored as segment 1 and value 0x2345.
    label.segment = static_cast<BYTE>(codeAddress >> 16);
    label.value = codeAddress & 0xFFFF;
    label.name = CString(parsed.label);
    if (!m_store || !m_store->addSymbol(label)) return kErrLabel;
  }
  // The caller's array is replaced only here, so each error return above leaves its old contents
  // in place.
  words.RemoveAll();
  for (DWORD w : out) words.Add(w);
  return 0;
}

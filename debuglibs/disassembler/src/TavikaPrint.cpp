// Printing a decoded instruction in the assembler's syntax. Addresses are named by the
// symbols of the store where it holds one, and the number then goes into the comment,
// so the text stays readable and the value stays visible.
#include <string_view>

#include "TavikaInstruction.h"
#include "platform/Text.h"

namespace {

using j5isa::FieldKind;
using j5isa::OperandForm;

// Symbols that name an address: public, reserved and user symbols, by type bit.
constexpr DWORD kNamingClasses = SYM_CLASS_PUBLIC | SYM_CLASS_RESERVED | SYM_CLASS_USER;
constexpr DWORD kCodeTypes = 0x1;
constexpr DWORD kDataTypes = 0x2 | 0x400 | 0x100;               // DATA, NVDATA, TABLE
constexpr DWORD kBitTypes = 0x4 | 0x10 | 0x40 | 0x800 | 0x200;  // BIT, EBIT, CBIT, NVBIT, TBIT

const char kIllegalDsr[] = "(Illegal DSR prefix code)";

// Appends rather than inserts: g++ 12 warns falsely on a string insert at the front.
std::string zeroFront(const std::string& digits) {
  std::string out;
  if (!digits.empty() && digits[0] >= 'A' && digits[0] <= 'F') out.push_back('0');
  out.append(digits);
  return out;
}

// Hexadecimal with "H"; more than four digits split as segment "H:" offset "H".
std::string hexNumber(DWORD value, int minDigits = 1) {
  const std::string digits = platform::format("%0*X", minDigits, value);
  if (digits.size() <= 4) return zeroFront(digits) + "H";
  const size_t split = digits.size() - 4;
  return zeroFront(digits.substr(0, split)) + "H:" + zeroFront(digits.substr(split)) + "H";
}

std::string signedHex(int32_t value) {
  if (value >= 0) return hexNumber(static_cast<DWORD>(value));
  std::string out = "-";
  out += hexNumber(static_cast<DWORD>(-static_cast<int64_t>(value)));
  return out;
}

bool isRegister(FieldKind kind) { return kind <= FieldKind::CQR; }

const char* registerPrefix(FieldKind kind) {
  static const char* const names[] = {"R", "ER", "XR", "QR", "CR", "CER", "CXR", "CQR"};
  return names[static_cast<int>(kind)];
}

const char* specialRegister(OperandForm form) {
  switch (form) {
    case OperandForm::EA: return "EA";
    case OperandForm::SP: return "SP";
    case OperandForm::LR: return "LR";
    case OperandForm::PC: return "PC";
    case OperandForm::PSW: return "PSW";
    case OperandForm::EPSW: return "EPSW";
    case OperandForm::ECSR: return "ECSR";
    case OperandForm::ELR: return "ELR";
    default: return nullptr;
  }
}

// Index of the operand's register field (or its other field), -1 when it has none.
int fieldOf(const j5isa::Row& row, int operand, bool reg) {
  for (int i = 0; i < row.fieldCount; ++i)
    if (row.fields[i].operand == operand && isRegister(row.fields[i].kind) == reg) return i;
  return -1;
}

// MOV ERn, SP and MOV SP, ERm print ER14 as FP.
bool printsFp(const j5isa::Row& row) {
  return row.mnemonic == "MOV" && (row.operands[0] == OperandForm::SP || row.operands[1] == OperandForm::SP);
}

struct ListRegister {
  uint8_t bit;
  const char* name;
};
constexpr ListRegister kPushOrder[] = {{1, "EA"}, {2, "ELR"}, {4, "EPSW"}, {8, "LR"}};
constexpr ListRegister kPopOrder[] = {{8, "LR"}, {4, "PSW"}, {2, "PC"}, {1, "EA"}};

}  // namespace

void CTavika::print(const Instruction& in) {
  if (in.lone != Instruction::Lone::None) {
    m_text = "MOV DSR,";
    if (in.lone == Instruction::Lone::DsrImmediate)
      m_text += '#', m_text += hexNumber(static_cast<DWORD>(in.loneValue));
    else
      m_text += platform::format("R%d", in.loneValue);
    addComment(kIllegalDsr);
    return;
  }
  const j5isa::Row& row = *in.row;
  m_text = std::string(row.mnemonic);
  for (int i = 0; i < row.operandCount; ++i) {
    m_text += i == 0 ? " " : ",";
    SetOperand(in, i);
  }
  if (row.mnemonic == "EDSR") addComment(kIllegalDsr);
}

void CTavika::SetOperand(const Instruction& in, int operand) {
  const j5isa::Row& row = *in.row;
  const OperandForm form = row.operands[operand];
  const int reg = fieldOf(row, operand, true);
  const int other = fieldOf(row, operand, false);
  const int32_t regValue = reg < 0 ? 0 : in.values[reg];
  const int32_t value = other < 0 ? 0 : in.values[other];
  if (operand == row.memOperand)
    SetPrefixCode(form == OperandForm::Expr || form == OperandForm::DispER || form == OperandForm::DispBP ||
                  form == OperandForm::DispFP);
  if (const char* name = specialRegister(form)) {
    m_text += name;
    return;
  }
  switch (form) {
    case OperandForm::IndEA: m_text += "[EA]"; return;
    case OperandForm::IndEAPlus: m_text += "[EA+]"; return;
    case OperandForm::IndER: m_text += platform::format("[ER%d]", regValue); return;
    case OperandForm::RnBit: m_text += platform::format("R%d.%d", regValue, value); return;
    case OperandForm::Imm: m_text += '#', m_text += signedHex(value); return;
    case OperandForm::RegList: SetPushPop(row, value); return;
    case OperandForm::DispER:
      SetPsegNumber(value);
      m_text += platform::format("[ER%d]", regValue);
      return;
    case OperandForm::DispBP:
    case OperandForm::DispFP:
      SetPsegNumber(value);
      m_text += form == OperandForm::DispBP ? "[BP]" : "[FP]";
      return;
    case OperandForm::Expr: setAddress(row.fields[other].kind, value); return;
    default:  // a register of a class
      if (printsFp(row) && regValue == 14)
        m_text += "FP";
      else
        m_text += registerPrefix(row.fields[reg].kind) + std::to_string(regValue);
      return;
  }
}

// An address operand, by the field that holds it.
void CTavika::setAddress(FieldKind kind, int32_t value) {
  switch (kind) {
    case FieldKind::Dbit: SetBitAddress(static_cast<DWORD>(value)); return;
    case FieldKind::Far: setFarAddress(static_cast<DWORD>(value)); return;
    case FieldKind::Rel8: setRelative(value); return;
    default: setDataAddress(static_cast<DWORD>(value)); return;
  }
}

// The prefix in front of a memory operand; "far" or "near" before an address form.
void CTavika::SetPrefixCode(bool addressForm) {
  switch (m_prefix >> 8) {
    case 1: m_text += addressForm ? "far " : hexNumber(m_prefix & 0xFF) + ":"; return;
    case 2: m_text += "DSR:"; return;
    case 3: m_text += platform::format("R%d:", m_prefix & 0xF); return;
    default:
      if (addressForm) m_text += "near ";
      return;
  }
}

void CTavika::setDataAddress(DWORD address) {
  switch (m_prefix >> 8) {
    case 0: SearchSymbol(address, kDataTypes, hexNumber(address)); return;
    case 1: {
      const DWORD segment = m_prefix & 0xFF;
      const DWORD linear = segment * 0x10000 + address;
      SearchSymbol(linear, segment ? kDataTypes | kCodeTypes : kDataTypes, hexNumber(linear, 4));
      return;
    }
    default: m_text += hexNumber(address); return;
  }
}

void CTavika::SetPsegNumber(int32_t displacement) {
  if ((m_prefix >> 8) == 1 && (m_prefix & 0xFF) != 0) m_text += hexNumber(m_prefix & 0xFF) + ":";
  m_text += signedHex(displacement);
}

void CTavika::SetBitAddress(DWORD bitAddress) {
  const DWORD byteAddress = bitAddress >> 3, bit = bitAddress & 7;
  const DWORD segment = (m_prefix >> 8) == 1 ? (m_prefix & 0xFF) : 0;
  if (m_store && m_store->findFirstSymValue(segment * 0x80000 + bitAddress, kNamingClasses | kBitTypes)) {
    m_text += m_store->getSymValueInfo().name.str();
    addComment(zeroFront(platform::format("%X", byteAddress)) + platform::format("H.%u", bit));
    return;
  }
  setDataAddress(byteAddress);
  m_text += platform::format(".%u", bit);
}

void CTavika::setRelative(int32_t displacement) {
  const DWORD target = m_address + 2 + static_cast<DWORD>(displacement);
  SearchSymbol(target, kCodeTypes, hexNumber(target));
}

void CTavika::setFarAddress(DWORD address) {
  if (m_store && m_store->findFirstSymValue(address, kNamingClasses | kCodeTypes)) {
    m_text += m_store->getSymValueInfo().name.str();
    addComment(hexNumber(address));
    return;
  }
  const DWORD offset = address & 0xFFFF;
  m_text += hexNumber(address >> 16) + ":";
  SearchSymbol(offset, kCodeTypes, hexNumber(offset));
}

void CTavika::SetPushPop(const j5isa::Row& row, int32_t bits) {
  const bool push = row.fields[0].kind == FieldKind::PushList;
  std::string_view separator;
  for (const ListRegister& r : push ? std::span(kPushOrder) : std::span(kPopOrder)) {
    if (!(bits & r.bit)) continue;
    m_text += separator;
    m_text += r.name;
    separator = ", ";
  }
}

void CTavika::SearchSymbol(DWORD value, DWORD mask, const std::string& number) {
  if (m_store && m_store->findFirstSymValue(value, kNamingClasses | mask)) {
    m_text += m_store->getSymValueInfo().name.str();
    addComment(number);
    return;
  }
  m_text += number;
}

void CTavika::addComment(const std::string& text) {
  if (!m_comment.empty()) m_comment += ",";
  m_comment += text;
}

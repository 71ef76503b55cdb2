// Tokens of one instruction line. A number takes letters, digits and underscores, so a
// suffix (B, O, Q, H) or a digit foreign to its radix belongs to it and is judged there.
#include "OneLineAsmLex.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "isa/J5Isa.h"
#include "lumevo/OneLineAsm.h"
#include "platform/Text.h"

namespace onelineasm {
namespace {

using Err = COneLineAsm;

// Whole upper-case words are compared, so their order has no meaning. A mnemonic missing here
// would be lexed as a name, and the parser would take it for a label even if the instruction table
// knew it.
constexpr std::string_view kMnemonics[] = {
    "ADD",  "ADDC", "AND",  "B",    "BGE", "BNC",  "BLT", "BCY",  "BGT",  "BLE", "BGES",  "BLTS", "BGTS",
    "BLES", "BNE",  "BNZ",  "BEQ",  "BZ",  "BNV",  "BOV", "BPS",  "BNS",  "BAL", "BC",    "BL",   "BRK",
    "CMP",  "CMPC", "CPL",  "CPLC", "DAA", "DAS",  "DEC", "DI",   "DIV",  "EI",  "EXTBW", "INC",  "L",
    "LEA",  "MOV",  "MUL",  "NEG",  "NOP", "OR",   "POP", "PUSH", "RB",   "RC",  "RT",    "RTI",  "SB",
    "SC",   "SLL",  "SLLC", "SRA",  "SRL", "SRLC", "ST",  "SUB",  "SUBC", "SWI", "TB",    "XOR"};

struct NumberedRegister {
  std::string_view prefix;
  Reg reg;
  int step;  // register numbers are multiples of it, below 16
};
// The order is free: what follows the prefix must be all digits, so a word can match one entry at
// most.
constexpr NumberedRegister kNumbered[] = {{"R", Reg::R, 1},     {"ER", Reg::ER, 2},  {"XR", Reg::XR, 4},
                                          {"QR", Reg::QR, 8},   {"CR", Reg::CR, 1},  {"CER", Reg::CER, 2},
                                          {"CXR", Reg::CXR, 4}, {"CQR", Reg::CQR, 8}};

struct NamedRegister {
  std::string_view word;
  Reg reg;
};
constexpr NamedRegister kNamed[] = {{"EA", Reg::EA},     {"SP", Reg::SP},   {"FP", Reg::FP},     {"BP", Reg::BP},
                                    {"DSR", Reg::DSR},   {"ELR", Reg::ELR}, {"EPSW", Reg::EPSW}, {"PSW", Reg::PSW},
                                    {"ECSR", Reg::ECSR}, {"LR", Reg::LR},   {"PC", Reg::PC}};

// The cast is needed because isalpha() is undefined for negative char values. "$" counts as a name
// character, so word() has to pick out the lone "$".
bool isNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '?'; }
bool isNameChar(char c) { return isNameStart(c) || std::isdigit(static_cast<unsigned char>(c)); }

// R0..R15, ER0..ER14 and the like: the number in decimal without leading zeros.
bool numberedRegister(const std::string& upper, Token& t) {
  for (const NumberedRegister& n : kNumbered) {
    if (upper.size() <= n.prefix.size() || upper.compare(0, n.prefix.size(), n.prefix) != 0) continue;
    const std::string digits = upper.substr(n.prefix.size());
    // The limit of two digits also keeps stoi() from overflowing on a long name such as
    // R99999999999.
    if (digits.size() > 2 || !std::all_of(digits.begin(), digits.end(), ::isdigit)) continue;
    if (digits.size() == 2 && digits[0] == '0') continue;
    const int number = std::stoi(digits);
    // ER3 and R16 fail here and end up as ordinary names, which may be symbols.
    if (number > 15 || number % n.step != 0) continue;
    t.kind = Tok::Register, t.reg = n.reg, t.value = number;
    return true;
  }
  return false;
}

// Letters run on from 10 up to 35 in either case; the result 99 lies above the radixes in use, so
// the comparison in number() refuses it.
int digitValue(char c) {
  if (std::isdigit(static_cast<unsigned char>(c))) return c - '0';
  if (std::isalpha(static_cast<unsigned char>(c))) return std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
  return 99;
}

int radixError(int radix) {
  switch (radix) {
    case 2: return Err::kErrRadix2;
    case 8: return Err::kErrOctal;
    case 10: return Err::kErrDecimal;
    case 16: return Err::kErrHex;
    default: return Err::kErrRadix;
  }
}

// The radix a suffix selects under the radix setting, or 0 when the last character is
// no suffix there.
int suffixRadix(char last, int setting) {
  // The limits stop a letter that is a digit under the setting from acting as a suffix. With radix
  // 10, 101B is binary 5; with radix 16, B is the digit 11 and 101B is 0x101B.
  switch (std::toupper(static_cast<unsigned char>(last))) {
    case 'B': return setting <= 10 ? 2 : 0;
    case 'O': return setting < 24 ? 8 : 0;
    case 'Q': return setting < 26 ? 8 : 0;
    case 'H': return setting <= 16 ? 16 : 0;
    default: return 0;
  }
}

}  // namespace

// The reference points at the one buffered token, which the next scan overwrites. A caller that
// reads on must copy what it still needs.
const Token& Lexer::peek() {
  if (!m_peeked) m_next = scan(), m_peeked = true;
  return m_next;
}

// Scans only if no token is buffered, then marks the buffer as used; the token is returned by
// value and survives further reading.
Token Lexer::next() {
  peek();
  m_peeked = false;
  return m_next;
}

// At the end of the line this returns an End token again on each call, so the parser may look past
// the end freely.
Token Lexer::scan() {
  while (charAt(m_pos) == ' ' || charAt(m_pos) == '\t') ++m_pos;
  Token t;
  if (m_pos >= m_line.size()) return t;
  const char c = m_line[m_pos];
  if (std::isdigit(static_cast<unsigned char>(c))) return number();
  if (isNameStart(c)) return word();
  // Must be tested before the single character, or "::" would come out as two colons and read as a
  // segment separator.
  if (c == ':' && charAt(m_pos + 1) == ':') {
    m_pos += 2;
    t.kind = Tok::Scope;
    return t;
  }
  ++m_pos;
  // Any other character becomes Punct without an error here; the grammar rejects those it has no
  // use for.
  t.kind = Tok::Punct, t.punct = c;
  return t;
}

Token Lexer::number() {
  std::string digits;
  // "$" and "?" may be part of a name but end a number, and underscores are dropped as mere
  // separators.
  for (; isNameChar(charAt(m_pos)) && charAt(m_pos) != '$' && charAt(m_pos) != '?'; ++m_pos)
    if (charAt(m_pos) != '_') digits += charAt(m_pos);
  // A number of zeros only becomes empty and yields 0; min() turns the npos of that case into the
  // full length.
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  int radix = m_radix;
  if (!digits.empty()) {
    // The suffix is removed before the digits are judged, so 0H leaves no digits and gives 0.
    if (const int r = suffixRadix(digits.back(), m_radix)) radix = r, digits.pop_back();
  }
  Token t;
  t.kind = Tok::Number;
  int64_t value = 0;
  for (char d : digits) {
    const int v = digitValue(d);
    // With radix 10, 12B selects binary and then fails on the digit 2 with kErrRadix2. The error
    // is recorded before the Bad token reaches the parser, so a later syntax error cannot hide it.
    if (v >= radix) {
      if (m_error == 0) m_error = radixError(radix);
      t.kind = Tok::Bad;
      return t;
    }
    // Clamping at each step keeps the product within 64 bits for any length of input; FFFFFFFFH
    // comes out as 0x7FFFFFFF.
    value = std::min<int64_t>(value * radix + v, 0x7FFFFFFF);
  }
  t.value = static_cast<int32_t>(value);
  return t;
}

// The tests run in order of precedence, and a word becomes a name only when no keyword matches.
// Matching ignores case, but a name keeps its spelling for the symbol search.
Token Lexer::word() {
  const size_t start = m_pos;
  while (isNameChar(charAt(m_pos))) ++m_pos;
  Token t;
  t.text = std::string(m_line.substr(start, m_pos - start));
  const std::string upper = platform::toUpper(t.text);
  // Only a "$" standing alone is the current address; $A is a name.
  if (upper == "$") {
    t.kind = Tok::Dollar;
    return t;
  }
  if (std::find(std::begin(kMnemonics), std::end(kMnemonics), upper) != std::end(kMnemonics)) {
    t.kind = Tok::Mnemonic, t.text = upper;
    return t;
  }
  for (const j5isa::Condition& c : j5isa::conditionWords())
    if (c.word == upper) {
      t.kind = Tok::Cond, t.text = upper, t.value = c.code;
      return t;
    }
  if (upper == "NEAR" || upper == "FAR") {
    t.kind = upper == "NEAR" ? Tok::Near : Tok::Far;
    return t;
  }
  if (numberedRegister(upper, t)) return t;
  for (const NamedRegister& r : kNamed) {
    if (r.word != upper) continue;
    // The look ahead uses its own index, so the skipped blanks and the colon are still there for
    // the next scan.
    size_t after = m_pos;
    while (charAt(after) == ' ' || charAt(after) == '\t') ++after;
    // DSR is the register word only before ":"; elsewhere it is a name.
    if (r.reg == Reg::DSR && charAt(after) != ':') break;
    t.kind = Tok::Register, t.reg = r.reg;
    return t;
  }
  t.kind = Tok::Name;
  return t;
}

}  // namespace onelineasm

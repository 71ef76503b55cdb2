/*
 * Fills tokens from the characters they were scanned from: a code, a sub code, a text, or a value
 * in two 32-bit halves with a constant class. Words are looked up first as written, then as
 * keywords in any case, and what is left is an identifier. Texts are copied into the file arena,
 * so a token does not depend on the buffer it was scanned from. The reader state steers part of
 * the work: the line's operation, the return value size and the data block flag must be set before
 * the constants, strings and "diff." prefixes that depend on them. Constants out of range are
 * reported and become zero.
 */
#include "TokenValues.h"

#include <cctype>
#include <cfloat>
#include <charconv>
#include <cstring>
#include <string>
#include <unordered_map>

#include "Arguments.h"
#include "Diag.h"
#include "Operations.h"
#include "Pass2.h"
#include "Tables.h"

namespace yorva {

namespace {

constexpr std::size_t kLongestName = 255;
constexpr std::size_t kLongestString = 1023;  // quotes included

struct Word {
  std::uint16_t code;
  std::uint16_t sub_code;
};

// Words recognised only as written.
const std::unordered_map<std::string_view, Word>& exactWords() {
  static const std::unordered_map<std::string_view, Word> words = [] {
    std::unordered_map<std::string_view, Word> w = {
        {"stasm", {19, 1}}, {"fnasm", {19, 2}}, {"asasm", {19, 3}}, {"stack", {20, 0}}, {"return", {21, 0}},
        {"retval", {22, 0}}, {"on", {23, 1}}, {"off", {23, 2}}, {"opton", {24, 1}}, {"optoff", {24, 2}},
        {"stacksize", {25, 0}}, {"FUNCTION", {26, 0}}, {"ENDFN", {27, 0}}, {"BEGIN", {28, 0}}, {"END", {29, 0}},
        {"DATASEG_INFO", {30, 0}}, {"NVAR_INFO", {31, 0}}, {"FVAR_INFO", {32, 0}}, {"NINITVAR_INFO", {33, 0}},
        {"NINITTAB_INFO", {34, 0}}, {"FINITVAR_INFO", {35, 0}}, {"FINITTAB_INFO", {36, 0}}, {"NTAB_INFO", {37, 0}},
        {"FTAB_INFO", {38, 0}}, {"NNVDATA_INFO", {39, 1}}, {"FNVDATA_INFO", {39, 2}}, {"INIT_INFO", {40, 0}},
        {"CONTENT_OF_INIT", {41, 0}}, {"SWITCH_TABLE_BEGIN", {72, 0}}, {"SWITCH_TABLE_END", {73, 0}},
        {"EXTERN_SEGMENT_INFO", {78, 0}},
    };
    static const char* const kSwitches[] = {"OD", "OM", "OT", "OL", "OG", "OA", "ZP", "ORP", "ORPN"};
    // Static because the map's keys are views: these strings must live as long as the map and
    // never move.
    static std::string spelled[18];
    for (int i = 0; i < 9; ++i) {
      spelled[2 * i] = std::string(kSwitches[i]) + "_ON";
      spelled[2 * i + 1] = std::string(kSwitches[i]) + "_OFF";
      // The codes run in pairs: OD_ON is 79 and OD_OFF 80, up to ORPN_ON 95 and ORPN_OFF 96.
      w.emplace(spelled[2 * i], Word{static_cast<std::uint16_t>(79 + 2 * i), 0});
      w.emplace(spelled[2 * i + 1], Word{static_cast<std::uint16_t>(80 + 2 * i), 0});
    }
    // All mnemonics share one token code and differ in the sub code. emplace keeps an existing
    // entry, so a word listed above wins over a mnemonic of the same spelling.
    for (std::uint16_t code = 1; code <= kMnemonicCount; ++code) w.emplace(mnemonic_name(code), Word{TC_Mnemonic, code});
    return w;
  }();
  return words;
}

// Keywords, compared without regard to case (here in lower case).
const std::unordered_map<std::string_view, Word>& keywords() {
  static const std::unordered_map<std::string_view, Word> words = {
      {"type", {47, 0}},    {"romwindow", {48, 0}}, {"public", {49, 0}}, {"extrn", {50, 0}},    {"code", {51, 0}},
      {"data", {52, 0}},    {"number", {53, 0}},    {"near", {54, 1}},   {"far", {54, 2}},      {"comm", {55, 0}},
      {"cseg", {56, 0}},    {"dseg", {57, 1}},      {"tseg", {57, 2}},   {"nvseg", {57, 3}},    {"dw", {58, 0}},
      {"db", {59, 0}},      {"ds", {60, 0}},        {"at", {61, 0}},     {"equ", {62, 0}},      {"seg", {63, 0}},
      {"size", {64, 0}},    {"any", {65, 0}},       {"noromwin", {66, 0}}, {"offset", {67, 0}}, {"fastfloat", {68, 0}},
      {"align", {69, 0}},   {"table", {70, 0}},     {"nvdata", {71, 0}},
  };
  return words;
}

// The token's own text, kept in the file arena for as long as the file is read.
const char* keepText(Pass2& p, std::string_view text) {
  char* copy = file_arena_alloc(p, text.size() + 1);
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  return copy;
}

void setText(Pass2& p, Token& t, std::string_view text) {
  t.text = keepText(p, text);
  t.length = static_cast<std::uint16_t>(text.size());
}

bool keywordFor(std::string_view raw, Word& found) {
  // The limit is the size of the buffer below; the longest keywords have 9 letters. raw must not
  // be empty, and found is left alone on failure.
  if (raw.size() > 10 || !std::isalpha(static_cast<unsigned char>(raw[0]))) return false;
  char lower[10];
  for (std::size_t i = 0; i < raw.size(); ++i) lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(raw[i])));
  auto it = keywords().find(std::string_view(lower, raw.size()));
  if (it == keywords().end()) return false;
  found = it->second;
  return true;
}

// Takes a decimal or hexadecimal digit in either case: 'F' becomes 'f' - 'a' + 10 = 15. Other
// characters must be kept out by the caller.
int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  return std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
}

// The digits' value in the base; false when there are more than `limit` significant
// digits or the value passes 32 bits.
bool digitsValue(std::string_view digits, unsigned base, std::size_t limit, std::uint64_t& value) {
  while (!digits.empty() && digits[0] == '0') digits.remove_prefix(1);
  // The limit also keeps the 64-bit sum from wrapping. Eleven octal digits may still be too many:
  // 37777777777 is 0xFFFFFFFF and fits, 40000000000 passes here and fails the last test.
  if (digits.size() > limit) return false;
  value = 0;
  for (char c : digits) value = value * base + static_cast<unsigned>(digitValue(c));
  return value <= 0xFFFFFFFFu;
}

void setInteger(Token& t, std::uint32_t value, bool small_unsigned) {
  t.low = value;
  t.high = 0;
  t.constant_class = constant_class_of(value, small_unsigned);
}

// The class a hexadecimal constant takes from the line: that of the most recent
// operation, of the return value after "retval", and its own after a move to the stack.
std::uint16_t lineClass(const Pass2& p, std::uint16_t own) {
  const std::uint16_t op = p.reader.operation;
  if (op == kRetvalOperation) {
    switch (p.reader.return_value_size) {
      case 1: return OC_UnsignedByte;
      case 2: return OC_UnsignedWord;
      case 4: return OC_UnsignedLong;
      // Any other size keeps the class found from the value. With size 2, 05h becomes an unsigned
      // word although its own class is signed byte.
      default: return own;
    }
  }
  if (op >= kStackMoveFirst && op <= 232) return own;
  return operation_info(op).operand_class;
}

// An escape after a backslash, at s; returns the character and moves s past the escape.
int escapedCharacter(Pass2& p, std::string_view body, std::size_t& i) {
  // i must be below body.size() on entry, since the character there is read at once.
  const char c = body[i];
  auto isHex = [](char d) { return std::isxdigit(static_cast<unsigned char>(d)) != 0; };
  // An x with no hexadecimal digit after it is no numeric escape and falls through to the end,
  // which returns the letter itself.
  if ((c == 'x' || c == 'X') && i + 1 < body.size() && isHex(body[i + 1])) {
    std::uint64_t value = 0;
    for (++i; i < body.size() && isHex(body[i]); ++i) value = value * 16 + static_cast<unsigned>(digitValue(body[i]));
    if (value > 255) report_error(p, E3002);
    return static_cast<int>(value & 0xFF);
  }
  if (c >= '0' && c <= '7') {
    unsigned value = 0;
    // Stops after three digits: \1234 gives 83 and leaves the 4 as an ordinary character. \400 is
    // 256, which is reported and returned as 0.
    for (int n = 0; n < 3 && i < body.size() && body[i] >= '0' && body[i] <= '7'; ++n, ++i) value = value * 8 + (body[i] - '0');
    if (value > 255) report_error(p, E3002);
    return static_cast<int>(value & 0xFF);
  }
  ++i;
  static const char kLetters[] = "abtnvfr";
  // The letters stand in the order of their codes, from a = 7 to r = 13, so n, the fourth, gives
  // 10. strchr also finds the terminating zero, hence the test of c, without which a zero byte
  // would give 14.
  if (const char* at = std::strchr(kLetters, c); at && c) return 7 + static_cast<int>(at - kLetters);
  return static_cast<unsigned char>(c);
}

std::string convertEscapes(Pass2& p, std::string_view body) {
  std::string out;
  for (std::size_t i = 0; i < body.size();) {
    // A backslash that ends the body is copied as it is, because nothing follows it for
    // escapedCharacter to read.
    if (body[i] == '\\' && i + 1 < body.size()) {
      ++i;
      out.push_back(static_cast<char>(escapedCharacter(p, body, i)));
    } else {
      out.push_back(body[i++]);
    }
  }
  return out;
}

// A debug directive whose number after the quoted name may be widened by the writer.
bool needsSpareBytes(const std::string& text) {
  if (text.rfind("CGLOBAL", 0) != 0 && text.rfind("CSGLOBAL", 0) != 0) return false;
  std::size_t quote = text.find('"');
  if (quote != std::string::npos) quote = text.find('"', quote + 1);
  if (quote == std::string::npos) return false;
  // Starts at the closing quote, so an H inside the name does not count. The character right after
  // the H is skipped: H302 matches, H020 does not.
  for (std::size_t h = text.find('H', quote); h != std::string::npos; h = text.find('H', h + 1))
    if (h + 3 < text.size() && text[h + 2] == '0' && text[h + 3] == '2') return true;
  return false;
}

// Used for values too near zero as well as too large. The class becomes OC_Float even when the
// constant was a double.
void floatTooBig(Pass2& p, Token& t) {
  report_error(p, E3002);
  t.low = t.high = 0;
  t.constant_class = OC_Float;
}

}  // namespace

// With small_unsigned, 200 is an unsigned byte and 40000 an unsigned word; without it they are a
// signed word and a signed long. From 2147483648 on, the flag makes no difference.
std::uint16_t constant_class_of(std::uint32_t value, bool small_unsigned) {
  if (value < 128) return OC_SignedByte;
  if (value < 256 && small_unsigned) return OC_UnsignedByte;
  if (value < 32768) return OC_SignedWord;
  if (value < 65536 && small_unsigned) return OC_UnsignedWord;
  if (value <= 2147483647u) return OC_SignedLong;
  return OC_UnsignedLong;
}

void word_token(Pass2& p, Token& t, std::string_view raw) {
  Word w{};
  // The exact table comes first, so a spelling found there is never taken as a keyword.
  if (auto it = exactWords().find(raw); it != exactWords().end()) {
    w = it->second;
  } else if (!keywordFor(raw, w)) {
    t.code = TC_Identifier;
    std::string_view name = raw;
    // For the program Tarn the identifier limit does not apply; its names are cut at 255
    // characters without a warning.
    if (!program_is_tarn(p) && name.size() > p.options.identifier_length) {
      name = name.substr(0, p.options.identifier_length);
      // Must come before the warning, which quotes the shortened name from t.text.
      setText(p, t, name);
      report_warning(p, W3000, {t.text});
      return;
    }
    setText(p, t, name.substr(0, kLongestName));
    return;
  }
  t.code = w.code;
  t.sub_code = w.sub_code;
  setText(p, t, raw);
}

void prefix_token(Pass2& p, Token& t, std::string_view raw) {
  static const std::unordered_map<std::string_view, Word> kPrefixes = {
      {"c.", {3, 1}}, {"v.", {3, 2}}, {"r.", {3, 3}}, {"zp.", {3, 4}},  {"n.", {4, 1}},   {"f.", {4, 2}},
      {"h.", {4, 3}}, {"np.", {4, 4}}, {"fp.", {4, 5}}, {"hp.", {4, 6}}, {"diff.", {4, 0}},
  };
  // at() throws for a spelling that is not in the table, so the caller may pass only these
  // prefixes.
  const Word& w = kPrefixes.at(raw);
  t.code = w.code;
  t.sub_code = w.sub_code;
  setText(p, t, raw);
  if (raw == "diff.") {
    // Remembers which operation the prefix came with: 1 for operation 10, 2 for operation 14, 0
    // for any other. The line count starts again with each such prefix.
    p.reader.pointer_difference = p.reader.operation == 10 ? 1 : p.reader.operation == 14 ? 2 : 0;
    p.reader.difference_lines = 0;
  }
}

void operand_name_token(Pass2& p, Token& t, std::string_view raw) {
  t.code = TC_OperandName;
  setText(p, t, raw.substr(0, kLongestName));
}

void frame_name_token(Pass2& p, Token& t, std::string_view raw, bool local) {
  // Takes what stands between the local prefix letter, if there is one, and the bracket: "l12["
  // gives 12. Without a bracket the rest of the text is taken.
  std::string_view digits = raw.substr(local ? 1 : 0, raw.find('[') - (local ? 1 : 0));
  std::uint64_t n = 0;
  // Stops at 0xFFFFFFFF instead of wrapping, however many digits follow.
  for (char c : digits) n = std::min<std::uint64_t>(n * 10 + static_cast<unsigned>(c - '0'), 0xFFFFFFFFu);
  t.code = TC_OperandName;
  // Writing the number anew drops leading zeros, so l007[ and l7[ both become "l7" and compare
  // equal as names.
  setText(p, t, (local ? "l" : "a ") + std::to_string(n));
}

void string_token(Pass2& p, Token& t, std::string_view raw) {
  t.code = TC_String;
  // Declared outside the branch because raw becomes a view of it and is read after the branch
  // ends.
  std::string cut;
  if (raw.size() > kLongestString) {
    // Keeps 1022 characters and puts the closing quote back as the 1023rd, so that stripping both
    // quotes below still works. The cut can fall inside an escape.
    cut.assign(raw.substr(0, kLongestString - 1));
    cut.push_back('"');
    raw = cut;
    report_warning(p, W3001);
  }
  std::string_view body = raw.substr(1, raw.size() - 2);
  // In a data block the backslashes stay in the text; elsewhere the conversion can make it shorter
  // than its source.
  std::string text = p.reader.in_data_block ? std::string(body) : convertEscapes(p, body);
  const std::size_t spare = needsSpareBytes(text) ? 2 : 0;
  char* copy = file_arena_alloc(p, text.size() + spare + 1);
  std::memcpy(copy, text.data(), text.size());
  // Clears the terminator and the spare bytes; t.length counts neither.
  std::memset(copy + text.size(), 0, spare + 1);
  t.text = copy;
  t.length = static_cast<std::uint16_t>(text.size());
}

void integer_token(Pass2& p, Token& t, std::string_view raw, std::uint16_t code) {
  t.code = code;
  std::uint64_t value = 0;
  bool fits;
  if (code == TC_Binary) {
    fits = digitsValue(raw.substr(0, raw.size() - 1), 2, 32, value);
  } else if (code == TC_Octal) {
    fits = digitsValue(raw.substr(0, raw.size() - 1), 8, 11, value);
  } else if (raw.size() > 1 && raw[0] == '0') {
    if (raw.find_first_of("89") != std::string_view::npos) {
      report_error(p, E3006, {std::string(raw)});
      setInteger(t, 0, true);
      return;
    }
    fits = digitsValue(raw, 8, 11, value);
  } else {
    // 4294967295 is the largest value that fits; 4294967296 also has ten digits but fails the
    // 32-bit test.
    fits = raw.size() <= 10 && digitsValue(raw, 10, 10, value);
  }
  if (!fits) {
    report_error(p, E3002);
    value = 0;
  }
  // The leading-zero form may take the small unsigned classes: 0200 is an unsigned byte, while
  // 128, the same value, is a signed word.
  const bool decimal = code == TC_Decimal && !(raw.size() > 1 && raw[0] == '0');
  setInteger(t, static_cast<std::uint32_t>(value), !decimal);
}

void hexadecimal_token(Pass2& p, Token& t, std::string_view raw) {
  t.code = TC_Hexadecimal;
  std::string_view digits = raw.substr(0, raw.size() - 1);
  // For an 8-byte operation the digits are the bit pattern of a double, not an integer:
  // 3FF0000000000000 gives high 0x3FF00000 and low 0, which is 1.0.
  if (operation_info(p.reader.operation).width == 8 && p.reader.operation < kStackMoveFirst) {
    // Only one zero is dropped, so sixteen digits may have one zero in front of them.
    if (digits[0] == '0') digits.remove_prefix(1);
    if (digits.size() > 16) {
      report_error(p, E3002);
      t.low = t.high = 0;
      t.constant_class = OC_SignedWord;
      return;
    }
    std::uint64_t value = 0;
    for (char c : digits) value = value * 16 + static_cast<unsigned>(digitValue(c));
    t.high = static_cast<std::uint32_t>(value >> 32);
    t.low = static_cast<std::uint32_t>(value);
    t.constant_class = OC_Double;
    return;
  }
  std::uint64_t value = 0;
  if (!digitsValue(digits, 16, 8, value)) {
    report_error(p, E3002);
    value = 0;
  }
  setInteger(t, static_cast<std::uint32_t>(value), true);
  // Only the class changes; low keeps the full 32-bit value.
  t.constant_class = lineClass(p, t.constant_class);
}

void float_token(Pass2& p, Token& t, std::string_view raw) {
  t.code = TC_Float;
  const char suffix = raw.back();
  const bool single = suffix == 'f' || suffix == 'F';
  // The last character is dropped whatever it is, so the token must end in a suffix letter.
  std::string_view number = raw.substr(0, raw.size() - 1);
  std::size_t e = number.find_first_of("eE");
  if (e != std::string_view::npos) {
    std::string_view exponent = number.substr(e + 1);
    if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) exponent.remove_prefix(1);
    std::uint64_t magnitude = 0;
    for (char c : exponent) magnitude = std::min<std::uint64_t>(magnitude * 10 + static_cast<unsigned>(c - '0'), 1u << 20);
    // Looks at the exponent alone, whatever its sign: 0e70000 is refused although its value is 0.
    // The cap above keeps long exponents from overflowing.
    if (magnitude > 65535) return floatTooBig(p, t);
  }
  double magnitude = 0;
  std::string_view text = number[0] == '-' ? number.substr(1) : number;
  // Out of range either way: too large, or too near 0 to be held.
  if (std::from_chars(text.data(), text.data() + text.size(), magnitude).ec == std::errc::result_out_of_range)
    return floatTooBig(p, t);
  const double value = number[0] == '-' ? -magnitude : magnitude;
  if (single) {
    // Tested before narrowing, since converting a double beyond the range of float is undefined.
    // 1e39f is too large; 1e-39f is refused too, being below the smallest normal float. Zero
    // passes.
    if (magnitude > FLT_MAX || (magnitude != 0.0 && magnitude < FLT_MIN)) return floatTooBig(p, t);
    float f = static_cast<float>(value);
    // Stores the bits, not a converted number: 1.0f gives 0x3F800000.
    std::memcpy(&t.low, &f, sizeof f);
    t.high = 0;
    t.constant_class = OC_Float;
    return;
  }
  if (magnitude != 0.0 && magnitude < DBL_MIN) return floatTooBig(p, t);
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  t.low = static_cast<std::uint32_t>(bits);
  t.high = static_cast<std::uint32_t>(bits >> 32);
  t.constant_class = OC_Double;
}

void quoted_token(Pass2& p, Token& t, std::string_view raw, std::uint16_t code) {
  t.code = code;
  std::string_view inner = raw.substr(1, raw.size() - 2);
  ReaderState& r = p.reader;
  switch (code) {
    case TC_QuotedSegmentName:
      // Unlike identifiers, a segment name that is too long is not cut but ends the pass.
      if (inner.size() > kLongestName) internal_error_exit(p);
      r.segment_name.assign(inner);
      setText(p, t, inner);
      return;
    case TC_QuotedPosition:
      // Fixed columns inside the quotes: two hexadecimal digits at offset 2 and four at offset 7.
      // stoul throws when a column holds no digits.
      r.position_first = static_cast<std::uint16_t>(std::stoul(std::string(inner.substr(2, 2)), nullptr, 16));
      r.position_second = static_cast<std::uint16_t>(std::stoul(std::string(inner.substr(7, 4)), nullptr, 16));
      return;
    case TC_QuotedNumber: {
      std::uint64_t n = 0;
      for (char c : inner) n = std::min<std::uint64_t>(n * 10 + static_cast<unsigned>(c - '0'), 0xFFFFFFFFu);
      // The reader keeps the low 16 bits while the token keeps up to 32: 70000 is stored here as
      // 4464.
      r.quoted_number = static_cast<std::uint16_t>(n);
      t.low = static_cast<std::uint32_t>(n);
      return;
    }
    default: return;
  }
}

}  // namespace yorva

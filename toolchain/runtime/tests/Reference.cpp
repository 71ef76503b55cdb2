/*
 * Computes on the host what a routine must return and judges the bytes a run left. Operands arrive
 * as byte lists, lowest byte first; a table keyed by routine name turns them into host numbers,
 * does the operation and turns the result back into bytes. The two comparison routines go another
 * way: their operands become a relation, from which the flags and the branches taken follow. The
 * final check compares byte lists and is looser only for floating results that are NaN.
 */
#include "Reference.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <stdexcept>

namespace runtime_test {

// The lowest byte comes first: bytesOf(0x1234, 2) gives 34h, 12h. The size may be at most 8, as a
// shift by 64 bits is undefined.
Bytes bytesOf(uint64_t value, int size) {
  Bytes bytes;
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
  return bytes;
}

// Starts at the last byte, the highest, so that each step shifts the earlier ones up: 34h, 12h
// gives 1234h. An empty list gives 0.
uint64_t valueOf(const Bytes& bytes) {
  uint64_t value = 0;
  for (std::size_t i = bytes.size(); i-- > 0;) value = value << 8 | bytes[i];
  return value;
}

// Copying the bits keeps the sign of a zero and the exact pattern, which a numeric conversion
// would lose.
Bytes floatBytes(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  return bytesOf(bits, 4);
}

Bytes doubleBytes(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, 8);
  return bytesOf(bits, 8);
}

float floatOf(const Bytes& bytes) {
  const uint32_t bits = static_cast<uint32_t>(valueOf(bytes));
  float value;
  std::memcpy(&value, &bits, 4);
  return value;
}

double doubleOf(const Bytes& bytes) {
  const uint64_t bits = valueOf(bytes);
  double value;
  std::memcpy(&value, &bits, 8);
  return value;
}

uint32_t floatToInteger(double value) {
  // The negated test also catches NaN, for which both comparisons are false.
  if (!(value >= -2147483648.0 && value < 4294967296.0)) return 0x80000000u;
  // Goes through int64_t because converting a negative floating value straight to an unsigned type
  // is undefined. So -1.5 truncates to -1 and gives FFFFFFFFh, and 4294967295.5 gives FFFFFFFFh
  // too.
  return static_cast<uint32_t>(static_cast<int64_t>(std::trunc(value)));
}

namespace {

using Operands = std::vector<Bytes>;

// Unsigned and signed division with the library's rules for a zero divisor (quotient
// all ones, remainder the dividend) and for the smallest value by -1 (itself, 0).
template <typename S, typename U>
U divide(U a, U b, bool isSigned, bool remainder) {
  // For the narrow types ~ works on a promoted int, so the cast cuts the result back to the width
  // of U, such as FFh for 8 bits.
  if (b == 0) return remainder ? a : static_cast<U>(~U{0});
  if (!isSigned) return remainder ? a % b : a / b;
  const S sa = static_cast<S>(a), sb = static_cast<S>(b);
  // Dividing by -1 is a negation, done unsigned so that it wraps: 80h gives 80h and 5 gives FBh.
  // The host's own signed division of the smallest 32-bit value by -1 would overflow, which is
  // undefined.
  if (sb == -1) return remainder ? 0 : static_cast<U>(U{0} - a);
  // C++ truncates toward zero and the remainder takes the dividend's sign: -7 by 2 gives -3 and
  // -1.
  return static_cast<U>(remainder ? sa % sb : sa / sb);
}

// The result is as wide as the operands. An op other than '*' and '%' divides.
template <typename S, typename U>
Bytes integerResult(const Operands& o, char op, bool isSigned) {
  const U a = static_cast<U>(valueOf(o[0])), b = static_cast<U>(valueOf(o[1]));
  U r = 0;
  // The low bits of a product are the same for signed and unsigned operands, so isSigned plays no
  // part here. The 64-bit product avoids the promotion of uint16_t to int, where FFFFh * FFFFh
  // would overflow.
  if (op == '*') r = static_cast<U>(static_cast<uint64_t>(a) * b);
  else r = divide<S, U>(a, b, isSigned, op == '%');
  return bytesOf(r, sizeof(U));
}

// Float operands widen to double exactly, so one function serves both formats. NaN must be tested
// first, or it would fall through to Greater. Zeros of either sign are equal.
Relation compare(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return Relation::Unordered;
  return a < b ? Relation::Less : a == b ? Relation::Equal : Relation::Greater;
}

// Built at the first call and then kept. Negation flips the sign bit of the raw pattern, so it
// holds for zeros and NaN as well; the logical not masks that bit away, so -0 gives 1 like +0.
// Integer conversions to float round: 16777217 becomes 16777216.
const std::map<std::string, std::function<Bytes(const Operands&)>>& table() {
  static const std::map<std::string, std::function<Bytes(const Operands&)>> t = {
      {"cmul", [](const Operands& o) { return integerResult<int8_t, uint8_t>(o, '*', true); }},
      {"cdiv", [](const Operands& o) { return integerResult<int8_t, uint8_t>(o, '/', true); }},
      {"cmod", [](const Operands& o) { return integerResult<int8_t, uint8_t>(o, '%', true); }},
      {"imul", [](const Operands& o) { return integerResult<int16_t, uint16_t>(o, '*', true); }},
      {"uimul", [](const Operands& o) { return integerResult<int16_t, uint16_t>(o, '*', false); }},
      {"idiv", [](const Operands& o) { return integerResult<int16_t, uint16_t>(o, '/', true); }},
      {"imod", [](const Operands& o) { return integerResult<int16_t, uint16_t>(o, '%', true); }},
      {"uidiv", [](const Operands& o) { return integerResult<int16_t, uint16_t>(o, '/', false); }},
      {"uimod", [](const Operands& o) { return integerResult<int16_t, uint16_t>(o, '%', false); }},
      {"lmul", [](const Operands& o) { return integerResult<int32_t, uint32_t>(o, '*', true); }},
      {"ldiv", [](const Operands& o) { return integerResult<int32_t, uint32_t>(o, '/', true); }},
      {"lmod", [](const Operands& o) { return integerResult<int32_t, uint32_t>(o, '%', true); }},
      {"uldiv", [](const Operands& o) { return integerResult<int32_t, uint32_t>(o, '/', false); }},
      {"ulmod", [](const Operands& o) { return integerResult<int32_t, uint32_t>(o, '%', false); }},
      {"fadd", [](const Operands& o) { return floatBytes(floatOf(o[0]) + floatOf(o[1])); }},
      {"fsub", [](const Operands& o) { return floatBytes(floatOf(o[0]) - floatOf(o[1])); }},
      {"fmul", [](const Operands& o) { return floatBytes(floatOf(o[0]) * floatOf(o[1])); }},
      {"fdiv", [](const Operands& o) { return floatBytes(floatOf(o[0]) / floatOf(o[1])); }},
      {"fneg", [](const Operands& o) { return bytesOf(valueOf(o[0]) ^ 0x80000000u, 4); }},
      {"flnot", [](const Operands& o) { return Bytes{uint8_t((valueOf(o[0]) & 0x7FFFFFFFu) == 0)}; }},
      {"fild", [](const Operands& o) { return floatBytes(float(int32_t(valueOf(o[0])))); }},
      {"fuld", [](const Operands& o) { return floatBytes(float(uint32_t(valueOf(o[0])))); }},
      {"ftol", [](const Operands& o) { return bytesOf(floatToInteger(floatOf(o[0])), 4); }},
      {"ftod", [](const Operands& o) { return doubleBytes(double(floatOf(o[0]))); }},
      {"dadd", [](const Operands& o) { return doubleBytes(doubleOf(o[0]) + doubleOf(o[1])); }},
      {"dsub", [](const Operands& o) { return doubleBytes(doubleOf(o[0]) - doubleOf(o[1])); }},
      {"dmul", [](const Operands& o) { return doubleBytes(doubleOf(o[0]) * doubleOf(o[1])); }},
      {"ddiv", [](const Operands& o) { return doubleBytes(doubleOf(o[0]) / doubleOf(o[1])); }},
      {"dneg", [](const Operands& o) { return bytesOf(valueOf(o[0]) ^ 0x8000000000000000u, 8); }},
      {"dlnot", [](const Operands& o) { return Bytes{uint8_t((valueOf(o[0]) & 0x7FFFFFFFFFFFFFFFu) == 0)}; }},
      {"dild", [](const Operands& o) { return doubleBytes(double(int32_t(valueOf(o[0])))); }},
      {"duld", [](const Operands& o) { return doubleBytes(double(uint32_t(valueOf(o[0])))); }},
      {"dtol", [](const Operands& o) { return bytesOf(floatToInteger(doubleOf(o[0])), 4); }},
      {"dtof", [](const Operands& o) { return floatBytes(float(doubleOf(o[0]))); }},
  };
  return t;
}

// The length alone tells the format; a list of any other length is no NaN.
bool isNan(const Bytes& bytes) {
  if (bytes.size() == 4) return std::isnan(floatOf(bytes));
  if (bytes.size() == 8) return std::isnan(doubleOf(bytes));
  return false;
}

}  // namespace

Bytes expectedResult(const std::string& routine, const std::vector<Bytes>& operands) {
  auto it = table().find(routine);
  // fcmp and dcmp have no entry and end here as well; their callers need expectedRelation.
  if (it == table().end()) throw std::runtime_error("no reference for " + routine);
  return it->second(operands);
}

// Any name but fcmp is read as a double comparison, so the caller must pass only these two.
Relation expectedRelation(const std::string& routine, const std::vector<Bytes>& operands) {
  if (routine == "fcmp") return compare(floatOf(operands[0]), floatOf(operands[1]));
  return compare(doubleOf(operands[0]), doubleOf(operands[1]));
}

uint8_t relationFlags(Relation relation) {
  switch (relation) {
    case Relation::Less: return 0xA0;  // C and S
    case Relation::Equal: return 0x40;  // Z
    // Greater and Unordered both leave the flags clear, so a NaN operand looks like a greater
    // first one.
    default: return 0;
  }
}

// Bit 0 stands for blt and bit 9 for bges, in the order the header lists. Less thus takes blt,
// ble, bne, blts and bles. The harness's record must use the same order.
uint16_t relationBranches(Relation relation) {
  switch (relation) {
    case Relation::Less: return 1 | 2 | 32 | 64 | 128;
    case Relation::Equal: return 2 | 8 | 16 | 128 | 512;
    default: return 4 | 8 | 32 | 256 | 512;
  }
}

bool sameResult(const std::string& routine, const Bytes& expected, const Bytes& actual) {
  const bool floating = routine[0] == 'f' || routine[0] == 'd';
  // These give integers or an exact sign flip and must match in every bit. A dtol result of
  // FFFFFFFFh, for -1, would otherwise read as a float NaN and match any other NaN pattern.
  const bool floatResult = floating && routine != "flnot" && routine != "dlnot" && routine != "ftol" &&
                           routine != "dtol" && routine != "fneg" && routine != "dneg";
  // If only the actual result is a NaN, the byte comparison below fails it. That comparison also
  // tells -0 from +0.
  if (floatResult && isNan(expected)) return isNan(actual);
  return expected == actual;
}

}  // namespace runtime_test

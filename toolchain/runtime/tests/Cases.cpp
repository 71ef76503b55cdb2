#include "Cases.h"

#include <random>

#include "Reference.h"

namespace runtime_test {

namespace {

enum class Kind { Integer, Float, Double };

Kind operandKind(const std::string& name) {
  static const char* const fromFloat[] = {"fadd", "fsub", "fneg", "flnot", "fcmp", "fmul", "fdiv", "ftol", "ftod"};
  for (const char* f : fromFloat)
    if (name == f) return Kind::Float;
  if (name[0] == 'd' && name != "dild" && name != "duld") return Kind::Double;
  return Kind::Integer;
}

std::vector<uint64_t> integerEdges(int size) {
  switch (size) {
    case 1: return {0, 1, 0xFF, 0x7F, 0x80, 7, 0xF9, 0x81, 0x10};
    case 2: return {0, 1, 0xFFFF, 0x7FFF, 0x8000, 7, 0xFFF9, 0xFF, 0x100, 0x1234, 0x8001};
    default:
      return {0,       1,        0xFFFFFFFF, 0x7FFFFFFF, 0x80000000, 7,          0xFFFFFFF9, 0xFF,
              0x100,   0xFFFF,   0x10000,    0xFFFFFF,   0x1000000,  0x12345678, 0x80000001};
  }
}

// Integers that a float or double must round: ties to even and just beyond.
const std::vector<uint64_t> kRoundedIntegers = {0x00FFFFFF, 0x01000001, 0x01000003, 0x7FFFFF80, 0x7FFFFFC0,
                                                0x7FFFFFC1, 0x80000080, 0x80000180, 0xFFFFFF7F, 0xFFFFFF80};

const std::vector<uint64_t> kFloatEdges = {
    0x00000000, 0x80000000, 0x00000001, 0x007FFFFF, 0x00800000, 0x7F7FFFFF, 0x7F800000,
    0xFF800000, 0x7FC00000, 0x7F800001, 0x3F800000, 0xBFC00000, 0x3F800001, 0x807FFFFF};

const std::vector<uint64_t> kDoubleEdges = {
    0x0000000000000000, 0x8000000000000000, 0x0000000000000001, 0x000FFFFFFFFFFFFF, 0x0010000000000000,
    0x7FEFFFFFFFFFFFFF, 0x7FF0000000000000, 0xFFF0000000000000, 0x7FF8000000000000, 0x7FF0000000000001,
    0x3FF0000000000000, 0xBFF8000000000000, 0x3FF0000000000001, 0x800FFFFFFFFFFFFF};

// Pairs whose exact result lies halfway between two neighbours, or just off it.
std::vector<std::pair<uint64_t, uint64_t>> floatHalfways(const std::string& name) {
  if (name == "fadd" || name == "fsub")
    return {{0x3F800000, 0x33800000}, {0x3F800001, 0x33800000}, {0x3F800000, 0x33800001},
            {0x3F800000, 0xB3800000}, {0x4B000000, 0x3F000000}, {0x4B000001, 0x3F000000},
            {0x00800000, 0x80000001}, {0x7F7FFFFF, 0x73800000}, {0x7F7FFFFF, 0x73000000}};
  if (name == "fmul")
    return {{0x3F800001, 0x3F800001}, {0x3FFFFFFF, 0x3FFFFFFF}, {0x00800000, 0x3F000000},
            {0x00800001, 0x3F000000}, {0x00800003, 0x3F000000}, {0x7F7FFFFF, 0x3F800001}};
  if (name == "fdiv")
    return {{0x3F800000, 0x40400000}, {0x00800000, 0x40000000}, {0x00800003, 0x40000000},
            {0x7F7FFFFF, 0x3F7FFFFF}, {0x3F800000, 0x7F7FFFFF}};
  return {};
}

std::vector<std::pair<uint64_t, uint64_t>> doubleHalfways(const std::string& name) {
  if (name == "dadd" || name == "dsub")
    return {{0x3FF0000000000000, 0x3CA0000000000000}, {0x3FF0000000000001, 0x3CA0000000000000},
            {0x3FF0000000000000, 0x3CA0000000000001}, {0x3FF0000000000000, 0xBCA0000000000000},
            {0x4330000000000000, 0x3FE0000000000000}, {0x0010000000000000, 0x8000000000000001},
            {0x7FEFFFFFFFFFFFFF, 0x7C90000000000000}, {0x7FEFFFFFFFFFFFFF, 0x7C80000000000000}};
  if (name == "dmul")
    return {{0x3FF0000000000001, 0x3FF0000000000001}, {0x3FFFFFFFFFFFFFFF, 0x3FFFFFFFFFFFFFFF},
            {0x0010000000000001, 0x3FE0000000000000}, {0x0010000000000003, 0x3FE0000000000000},
            {0x7FEFFFFFFFFFFFFF, 0x3FF0000000000001}};
  if (name == "ddiv")
    return {{0x3FF0000000000000, 0x4008000000000000}, {0x0010000000000003, 0x4000000000000000},
            {0x7FEFFFFFFFFFFFFF, 0x3FEFFFFFFFFFFFFF}, {0x3FF0000000000000, 0x7FEFFFFFFFFFFFFF}};
  return {};
}

// Doubles that dtof and dtol must round or cut: halfway between floats, beyond the
// float range, at the integer limits.
const std::vector<uint64_t> kDoubleConversions = {
    0x3FF0000010000000, 0x3FF0000030000000, 0x3FF0000010000001, 0x36A0000000000000, 0x36B8000000000000,
    0x47EFFFFFF0000000, 0x47EFFFFFE0000000, 0x41DFFFFFFFC00000, 0xC1E0000000000000, 0xC1E0000000200000,
    0x41EFFFFFFFE00000, 0x41F0000000000000, 0xBFEFFFFFFFFFFFFF, 0x3FEFFFFFFFFFFFFF, 0x380FFFFFE0000000};

// Floats at the integer limits of ftol.
const std::vector<uint64_t> kFloatConversions = {0x4F000000, 0xCF000000, 0xCF000001, 0x4F7FFFFF, 0x4F800000,
                                                 0x3F7FFFFF, 0xBF7FFFFF, 0x4B7FFFFF, 0xCB7FFFFF};

// A random float or double near the others in size, so that operations interact.
uint64_t randomFloating(std::mt19937_64& random, Kind kind, int exponentBase) {
  const int bits = kind == Kind::Float ? 23 : 52, bias = kind == Kind::Float ? 127 : 1023;
  const int top = kind == Kind::Float ? 254 : 2046;
  const uint64_t fraction = random() & ((uint64_t{1} << bits) - 1);
  int exponent = exponentBase + static_cast<int>(random() % 61) - 30;
  if (random() % 8 == 0) exponent = static_cast<int>(random() % (top + 1));
  exponent = std::max(0, std::min(top, exponent));
  (void)bias;
  const uint64_t sign = random() % 2;
  return sign << (bits + (kind == Kind::Float ? 8 : 11)) | uint64_t(exponent) << bits | fraction;
}

// A random integer of a random number of significant bits.
uint64_t randomInteger(std::mt19937_64& random, int size) {
  const int bits = 1 + static_cast<int>(random() % (8 * size));
  return random() & ((bits == 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1));
}

Bytes operand(uint64_t value, Kind kind, int size) { return bytesOf(value, kind == Kind::Integer ? size : kind == Kind::Float ? 4 : 8); }

}  // namespace

std::vector<Case> casesFor(const Routine& routine) {
  const Kind kind = operandKind(routine.name);
  const int size = routine.in[0].kind == Place::Register ? (routine.in[0].text[0] == 'e' ? 2 : 1) : routine.in[0].size;
  const bool binary = routine.in.size() == 2;
  std::vector<uint64_t> edges = kind == Kind::Integer ? integerEdges(size) : kind == Kind::Float ? kFloatEdges : kDoubleEdges;
  std::vector<std::pair<uint64_t, uint64_t>> pairs;
  if (binary) {
    for (uint64_t a : edges)
      for (uint64_t b : edges) pairs.push_back({a, b});
    for (const auto& p : kind == Kind::Float ? floatHalfways(routine.name) : doubleHalfways(routine.name))
      pairs.push_back(p);
  } else {
    if (kind == Kind::Integer) edges.insert(edges.end(), kRoundedIntegers.begin(), kRoundedIntegers.end());
    if (kind == Kind::Double) edges.insert(edges.end(), kDoubleConversions.begin(), kDoubleConversions.end());
    if (kind == Kind::Float) edges.insert(edges.end(), kFloatConversions.begin(), kFloatConversions.end());
    for (uint64_t a : edges) pairs.push_back({a, 0});
  }
  // Seeded by the routine's number: the same operands on every run.
  std::mt19937_64 random(0x5EED0000u + routine.number);
  const int base = kind == Kind::Float ? 127 : 1023;
  for (int i = 0; i < 100; ++i) {
    if (kind == Kind::Integer) {
      pairs.push_back({randomInteger(random, size), randomInteger(random, size)});
    } else {
      const int exponentBase = static_cast<int>(random() % (2 * base)) + 1;
      pairs.push_back({randomFloating(random, kind, exponentBase), randomFloating(random, kind, exponentBase)});
    }
  }
  std::vector<Case> cases;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    Case c;
    c.operands.push_back(operand(pairs[i].first, kind, size));
    if (binary) c.operands.push_back(operand(pairs[i].second, kind, size));
    // Interrupts on or off, at exception level 0 or above: the routine keeps both.
    static const uint8_t kControls[] = {0x00, 0x08, 0x02, 0x09};
    c.control = kControls[i % 4];
    cases.push_back(c);
  }
  return cases;
}

}  // namespace runtime_test

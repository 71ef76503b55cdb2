// String literals as operands: each is a const char array named "$$S" and a number from
// the label counter; equal texts of one address class share one name unless /Od is given.
// The unit's list of literals keeps what their storage lines are written from.
#pragma once

#include <cstdint>
#include <string>

namespace yelta {

struct Pass1;

struct StringLiteral {
  std::string text;          // without the terminating zero
  std::uint8_t memory = 1;   // 1 near, 2 far
  std::uint16_t uses = 1;
  const char* name = nullptr;
  // A segment-size constant ("_$ST" and a number): its storage is the size of this
  // segment, not characters.
  std::string size_of_segment;
};

// The first piece of a literal, and each adjacent piece joined to it.
void begin_string_literal(Pass1& p);
void continue_string_literal(Pass1& p);
// Pushes the joined literal as an array operand.
void push_string_literal(Pass1& p);
struct SemanticEntry;
bool is_string_literal(const SemanticEntry& e);
// A literal stored into a pointer takes the pointer's near or far class.
void literal_takes_class(Pass1& p, SemanticEntry& e, bool far);

}  // namespace yelta

// Const objects of the file with constant initialisers: their values are captured while
// the initialiser is written, and inside functions a read of such an object, or of an
// element of such an array at a constant index, becomes the constant. Taking the address
// undoes it. Nothing is captured or folded under /Od or once an error was reported.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "SemanticStack.h"

namespace yelta {

struct Pass1;
struct SymbolRecord;

struct ConstValue {
  bool known = false;
  std::array<std::uint8_t, 256> bytes{};  // a scalar in its first 4; array elements in order
};

struct ConstObjectState {
  std::unordered_map<const SymbolRecord*, ConstValue> values;
  SemanticEntry saved_array;  // the array of the element folded last
  SemanticEntry saved_index;  // and its index
};

// One value of the initialiser of s (the index-th scalar), before it is converted.
void capture_initializer_value(Pass1& p, const SymbolRecord& s, const SemanticEntry& value, std::uint16_t index);
// A char array filled from a literal of `room` bytes (0: its length and the zero).
void capture_string_value(Pass1& p, const SymbolRecord& s, const std::string& text, std::uint16_t room);
// A read of s: true when the constant was pushed in its place.
bool fold_const_variable(Pass1& p, SymbolRecord& s);
// The array entry below the index entry: true when a[i] was replaced by the constant.
bool fold_const_element(Pass1& p);
// Before "&": a folded object on top becomes the object again.
void unfold_for_address(Pass1& p);

}  // namespace yelta

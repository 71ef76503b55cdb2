// The run-time routines' conventions table (toolchain/runtime/conventions.txt), read as
// the compiler's code-selection tests will read it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace runtime_test {

// Where an operand or a result lies: a register, or bytes on the stack relative to the
// routine's entry sp. A size of 0 stands for "A", the size of a code address.
struct Place {
  enum Kind { None, Register, Stack, Other } kind = None;
  std::string text;  // as the table writes it
  int offset = 0;
  int size = 0;
};

struct Routine {
  int number = 0;
  std::string name, source, library;
  std::vector<Place> in;
  Place out;
  std::optional<int> returnSp;  // sp at return minus the entry sp, when the table gives E+k
  std::vector<std::string> caller;   // "add4", "pop4" ...
  std::vector<std::string> changes;  // registers, or "callee"
  int stack = 0;
};

// Reads the table; throws std::runtime_error naming the line that does not parse.
std::vector<Routine> readConventions(const std::string& path);

Place parsePlace(const std::string& text);

}  // namespace runtime_test

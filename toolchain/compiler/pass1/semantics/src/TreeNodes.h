// The records of expression and statement trees, as far as the front end builds them:
// an operand node (pool kind 6) with its chain of value records (pool kind 15). An
// assembler statement is an operand node of kind 4 whose value records hold its lines.
#pragma once

#include <cstdint>

namespace yelta {

enum TreeNodeKind : std::uint8_t { TN_AssemblerStatement = 4 };

struct ValueRecord {
  const char* text;     // an assembler line with its newline
  ValueRecord* next;
};

struct TreeNode {
  std::uint8_t kind;
  std::uint16_t use_count;
  ValueRecord* value;   // the first value record
};

// Pool kind 50: an assembler statement waiting for the next token, with the place its
// block began.
struct PendingAsmStatement {
  TreeNode* node;
  std::uint16_t line;
  std::uint32_t position;
};

}  // namespace yelta

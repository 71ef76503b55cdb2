// Operator code generation: each statement tree of the finished function is walked into a
// stream of tokens in prefix order (an operator before its operands, the first operand
// before the second; an assignment before its value, the stored names after it), and a
// matcher reduces the operator patterns of that stream, children first, to the actions
// that emit the intermediate instructions. The instructions of a statement go where the
// statement stood among the block and line records the front end appended.
#pragma once

#include <cstdint>
#include <vector>

namespace yelta {

struct Pass1;
struct OperandNode;
struct ValueRecord;
struct SymbolRecord;
struct TreeItem;

// One operand of the matcher's stack: what an instruction operand is made from.
struct CodeOperand {
  OperandNode* node = nullptr;
  ValueRecord* value_record = nullptr;
  std::uint16_t temp = 0;
  std::uint16_t pointer_size = 0;
  const SymbolRecord* frame_symbol = nullptr;
  std::uint32_t flags = 0;
  std::uint16_t var = 0;
  std::uint32_t value[2] = {0, 0};
  std::uint16_t offset = 0;
  const char* text = nullptr;
  const SymbolRecord* symbol = nullptr;
};

enum CodeTokenKind : std::uint8_t { CT_EndOfTree, CT_Assign, CT_Leaf, CT_Operator, CT_Other };

struct CodeToken {
  CodeTokenKind kind = CT_EndOfTree;
  std::uint8_t op = 0;
  OperandNode* node = nullptr;
  CodeOperand operand;
};

struct CodegenState {
  struct WalkItem {
    bool further_name;     // a destination record, else a tree node
    OperandNode* node;
    ValueRecord* record;
  };
  std::vector<WalkItem> walk;
  OperandNode* counting = nullptr;  // the node whose further names are being announced
  std::uint16_t names_left = 0;
  std::uint16_t statement = 0;
  std::uint16_t temporaries = 0;    // the last temporary given in the function
  std::uint16_t cursor = 0;         // the instruction the next one follows
  std::uint16_t last_line = 0xFFFF;
  std::uint16_t last_column = 0;
  bool lookahead_ready = false;
  std::uint8_t jump_bias = 0;       // 1 after an unsigned compare: the jump takes the unsigned opcode
  bool callee = false;              // the operand being read is the function of a call
  // Objects read once for a store in this block, by the temporary that holds them: the
  // assignment's value is what was stored, not a second read.
  std::vector<std::pair<const OperandNode*, std::uint16_t>> stored_reads;
  CodeToken lookahead;
};

// The function's statement trees become instructions; then the cache and the stack are
// emptied for the next function.
void generate_function_code(Pass1& p);

}  // namespace yelta

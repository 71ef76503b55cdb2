// The value stack of the parser's semantic actions: one operand per expression being
// built. The declaration code reads constants from it (array bounds, bit-field widths,
// enumeration values) and the type of an operand when it asks about qualifiers.
#pragma once

#include <cstdint>
#include <vector>

namespace yelta {

struct Pass1;
struct TreeNode;
struct SymbolRecord;

enum OperandFlag : std::uint32_t {
  OPF_Constant = 1,        // value and value_type hold a constant
  OPF_Erroneous = 2,       // stands for a phrase a syntax error cut short
  OPF_Near = 1u << 16,
  OPF_Far = 1u << 17,
  OPF_Huge = 1u << 18,
  OPF_Noreg = 1u << 19,
};

struct Operand {
  TreeNode* tree = nullptr;              // null for a plain operand
  const std::uint8_t* descriptor = nullptr;
  std::uint16_t descriptor_length = 0;
  std::uint32_t flags = 0;
  std::uint32_t value = 0;               // an integral constant, extended to 32 bits
  double floating = 0;                   // a floating constant
  std::uint16_t value_type = 0;          // the ConstantType: 1 to 8 integral, 9 and up not
  SymbolRecord* symbol = nullptr;
};

struct SemanticStack {
  std::vector<Operand> entries;
};

constexpr std::size_t kOperandLimit = 1200;

// Pushes an operand; the 1201st is F4005.
void push_operand(Pass1& p, const Operand& o);
Operand pop_operand(Pass1& p);
Operand& top_operand(Pass1& p);
std::size_t operand_count(const Pass1& p);
// Pops operands until `count` are left.
void cut_operands(Pass1& p, std::size_t count);
// The constant 1 of type int.
Operand constant_one();

}  // namespace yelta

// Folding of operators on constant leaves, in the arithmetic of the target: 8-, 16- and
// 32-bit integers by operand class, IEEE single and double. Nothing here traps: a zero
// divisor (zero at the class's width) counts as 1 with its warning, and the smallest
// 32-bit value divided by -1 gives itself with remainder 0.
#pragma once

#include <cstdint>

#include "MessageTable.h"

namespace yorva {

struct FoldResult {
  bool folded = false;
  std::uint64_t value = 0;         // integers sign- or zero-extended by class; doubles and floats by their bits
  std::uint8_t result_class = 0;
  bool warn = false;
  WarningMessage warning{};
  const char* operator_text = "";  // for W5017
};

// Whether an operator folds at all; unary operators take no right operand.
bool is_foldable_operator(std::uint8_t op);
bool is_unary_operator(std::uint8_t op);
bool is_relational_operator(std::uint8_t op);

// Integer operands of class 1-7. `difference` is the pointer-difference mark: the
// subtraction of near addresses under it is unsigned and kept whole, and a divide or right
// shift that uses it works on longs and clears it.
// An unsigned operation (udiv, umod, an unsigned shift or compare) reads operands of a
// signed class as the unsigned class of their width.
FoldResult fold_integer(std::uint8_t op, std::uint8_t operand_class, std::uint32_t left, std::uint32_t right,
                        bool& difference, bool unsigned_operation = false);
// Float (class 8) or double (class 9) operands by their bits.
FoldResult fold_floating(std::uint8_t op, std::uint8_t operand_class, std::uint64_t left, std::uint64_t right);

}  // namespace yorva

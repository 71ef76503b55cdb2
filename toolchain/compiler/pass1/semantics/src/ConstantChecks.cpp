/*
 * Compares constants with limits kept per base type and looks for comparisons whose signedness or
 * outcome calls for a warning. Both checks read the operand stack without popping it.
 * constant_out_of_range leaves a misfit for its caller to report, except for pointer targets,
 * while check_comparison reports by itself and leaves comparison_reported set after a W5034.
 */
#include "ConstantChecks.h"

#include "ConstantFolding.h"
#include "Diag.h"
#include "Pass1.h"
#include "SemanticStack.h"
#include "TypeDescriptor.h"

namespace yelta {

namespace {

// The limits by base type; the signed minimums stop one short of the type's own minimum.
constexpr std::uint32_t kMaximum[9] = {0, 127, 255, 32767, 65535, 16777215, 2147483647u, 4294967295u, 1};
constexpr std::int32_t kMinimum[9] = {0, -127, 0, -32767, 0, 0, -2147483647, 0, 0};

bool isSigned(std::uint8_t b) { return b == BT_Char || b == BT_Int || b == BT_Long; }
bool isPlainConstant(const SemanticEntry& e) { return e.node && e.node->node_class == NC_Constant && e.node->op == 0; }
bool isZero(const SemanticEntry& e) {
  return e.node && e.node->node_class == NC_Constant && entry_base(e) < BT_Float && e.node->value->word[0] == 0;
}
// Unsigned char stays out, since it promotes to int, which holds 0 to 255.
bool countsUnsigned(const SemanticEntry& e) { return entry_base(e) >= BT_Int && (e.flags & EF_Unsigned); }

// The pointer cases: the pointer's reach decides, never a truncation warning.
void checkPointerConstant(Pass1& p, SemanticEntry& target, std::uint32_t magnitude) {
  const std::uint16_t size = target.value && target.value->size ? target.value->size : entry_size(p, target);
  if ((size == 2 && magnitude > 0xFFFF) || (size == 3 && magnitude > 0xFFFFFF)) return report_error(p, E3002);
  if (magnitude <= 0xFFFFFF && target.value && target.node && target.node->uses < 2) target.value->size = 3;
}

}  // namespace

const char* comparison_text(int comparison) {
  constexpr const char* kTexts[6] = {"<", ">", "<=", ">=", "==", "!="};
  return kTexts[comparison];
}

bool constant_out_of_range(Pass1& p, std::uint8_t target, bool pointer_context, std::size_t depth) {
  SemanticEntry& c = operand_at(p, depth);
  const std::uint8_t own = entry_base(c);
  if (target >= BT_Float || !c.node || c.node->node_class != NC_Constant || own >= BT_Float) return false;
  const std::uint32_t v = read_constant_as(*c.node, own);
  const auto sv = static_cast<std::int32_t>(v);
  // 0u - v avoids signed overflow: 0x80000000 yields itself, where negating the int32 would be
  // undefined.
  const std::uint32_t magnitude = sv < 0 ? 0u - v : v;
  if (pointer_context && operand_count(p) > depth + 1) {
    SemanticEntry& t = operand_at(p, depth + 1);
    if (t.descriptor_length && t.descriptor[0] == DV_Pointer) {
      checkPointerConstant(p, t, magnitude);
      return false;
    }
  }
  // An unsigned target is judged by magnitude, so -1 fits unsigned char but -256 does not (256 >
  // 255). For a signed int target, an unsigned 65535 exceeds 32767, and -32768 falls below the
  // table's minimum of -32767.
  if (!isSigned(target)) return magnitude > kMaximum[target];
  if (!isSigned(own) && own != BT_Bit) return v > kMaximum[target];
  return sv > static_cast<std::int32_t>(kMaximum[target]) || sv < kMinimum[target];
}

void check_comparison(Pass1& p, int comparison) {
  const SemanticEntry& right = operand_at(p, 0);
  const SemanticEntry& left = operand_at(p, 1);
  p.semantics.comparison_reported = false;
  // Two addresses compare unsigned whatever they point at.
  const bool addresses = left.descriptor_length && right.descriptor_length;
  if (!addresses && countsUnsigned(left) != countsUnsigned(right) && !isPlainConstant(left) && !isPlainConstant(right))
    report_warning(p, W5015, {comparison_text(comparison)});
  auto always = [&](unsigned truth) {
    report_warning(p, W5034, {truth});
    p.semantics.comparison_reported = true;
  };
  // For an unsigned u, u < 0 is reported with truth 0 and u >= 0 with truth 1; the next line
  // mirrors this for 0 > u and 0 <= u. u > 0 and u <= 0 depend on u and are not reported.
  if (countsUnsigned(left) && isZero(right) && (comparison == 0 || comparison == 3)) always(comparison == 3);
  if (countsUnsigned(right) && isZero(left) && (comparison == 1 || comparison == 2)) always(comparison == 2);
}

}  // namespace yelta

#include "PragmaOptimization.h"

#include <cstring>

#include "Diag.h"
#include "Functions.h"
#include "Pass1.h"
#include "PragmaParser.h"

namespace yelta {

namespace {

// The rows of the pragma's arguments, in the order of OptimizationFlag, and the rows the
// command line's settings are kept for.
constexpr int kArgumentRows[] = {O_Od, O_Om, O_Ot, O_Ol, O_Og, O_Oa};
constexpr const char* kArguments[] = {"Od", "Om", "Ot", "Ol", "Og", "Oa", "default", "Orp", "Orpn"};
constexpr int kKeptRows[] = {O_Od, O_Om, O_Ot, O_Ol, O_Og, O_Oa, O_Zp, O_Orp, O_Orpn};
constexpr std::uint16_t kOptimizing = OPT_Om | OPT_Ot | OPT_Ol | OPT_Og | OPT_Oa;

void setRow(Pass1& p, int row, bool on) {
  if (on) set_option_given(p, row);
  else clear_option_given(p, row);
}

bool insideFunctionBody(const Pass1& p) {
  const std::uint8_t level = scope_level(p);
  return level > 1 || (level == 1 && p.lex.brace_depth != 0);
}

// The pending Opt_on or Opt_off: /Ol and /Og on (not under /Od) or off (not under /Om).
void applySwitch(Pass1& p) {
  const std::uint8_t s = p.pragma.opt_switch;
  if (s == 1 && !option_given(p, O_Od)) setRow(p, O_Ol, true), setRow(p, O_Og, true);
  if (s == 2 && !option_given(p, O_Om)) setRow(p, O_Ol, false), setRow(p, O_Og, false);
}

void restoreCommandLine(Pass1& p) {
  for (std::size_t i = 0; i < std::size(kKeptRows); ++i) setRow(p, kKeptRows[i], p.pragma.command_line_optimization[i]);
}

// The flags currently in force for the rows the arguments name.
std::uint16_t flagsInForce(const Pass1& p) {
  std::uint16_t f = 0;
  for (std::size_t i = 0; i < std::size(kArgumentRows); ++i)
    if (option_given(p, kArgumentRows[i])) f |= static_cast<std::uint16_t>(1u << i);
  return f;
}

}  // namespace

void optimization_pragma(Pass1& p, const PragmaLine& line) {
  if (insideFunctionBody(p)) return report_warning(p, W8074);
  PragmaState& g = p.pragma;
  if (line.args.empty()) {
    g.optimization_set = false;
    return;
  }
  std::uint16_t f = 0;
  for (const PragmaToken& t : line.args) {
    std::size_t i = 0;
    while (i < std::size(kArguments) && t.text != kArguments[i]) ++i;
    if (i == std::size(kArguments)) return report_warning(p, W8070, {t.text});
    f |= static_cast<std::uint16_t>(1u << i);
  }
  if ((f & OPT_Od) && f != OPT_Od) return report_warning(p, W8072);
  if ((f & OPT_Default) && (f & kOptimizing)) return report_warning(p, W8073);
  if ((f & OPT_Om) && (f & OPT_Ot)) return report_warning(p, W8075);
  if ((f & OPT_Orp) && (f & OPT_Orpn)) return report_warning(p, W8078);
  if ((f & OPT_Orp) && !(f & kOptimizing) && option_given(p, O_Od)) return report_warning(p, W8079);
  if (f & OPT_Default) f &= OPT_Orp | OPT_Orpn;
  else if (!(f & (kOptimizing | OPT_Od))) f |= flagsInForce(p);
  g.optimization_set = true;
  g.optimization_flags = f;
}

void optimization_reset(Pass1& p) {
  for (std::size_t i = 0; i < std::size(kKeptRows); ++i) p.pragma.command_line_optimization[i] = option_given(p, kKeptRows[i]);
}

void optimization_enter_function(Pass1& p) {
  PragmaState& g = p.pragma;
  g.function_opt_switch = g.opt_switch;
  if (g.optimization_set) {
    const std::uint16_t f = g.optimization_flags;
    for (std::size_t i = 0; i < std::size(kArgumentRows); ++i) setRow(p, kArgumentRows[i], (f >> i) & 1);
    setRow(p, O_Orp, f & OPT_Orp);
    setRow(p, O_Orpn, f & OPT_Orpn);
    setRow(p, O_Zp, f & kOptimizing);
    settle_implied_optimization(p, (f & kOptimizing) != 0);
  }
  applySwitch(p);
}

void optimization_leave_function(Pass1& p) {
  restoreCommandLine(p);
  applySwitch(p);
}

}  // namespace yelta

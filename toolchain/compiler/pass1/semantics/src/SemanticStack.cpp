#include "SemanticStack.h"

#include "Diag.h"
#include "Lex.h"
#include "Pass1.h"

namespace yelta {

void push_operand(Pass1& p, const Operand& o) {
  std::vector<Operand>& s = p.semantics.stack.entries;
  if (s.size() >= kOperandLimit) report_fatal(p, F4005);
  s.push_back(o);
}

Operand pop_operand(Pass1& p) {
  std::vector<Operand>& s = p.semantics.stack.entries;
  // Every rule pops only what the rules below it pushed.
  if (s.empty()) internal_error(p);
  Operand o = s.back();
  s.pop_back();
  return o;
}

Operand& top_operand(Pass1& p) {
  std::vector<Operand>& s = p.semantics.stack.entries;
  if (s.empty()) internal_error(p);
  return s.back();
}

std::size_t operand_count(const Pass1& p) { return p.semantics.stack.entries.size(); }

void cut_operands(Pass1& p, std::size_t count) {
  std::vector<Operand>& s = p.semantics.stack.entries;
  if (s.size() > count) s.resize(count);
}

Operand constant_one() {
  Operand o;
  o.flags = OPF_Constant;
  o.value = 1;
  o.value_type = CT_Int;
  return o;
}

}  // namespace yelta

/*
 * Warns when an operand on the semantic stack reads a local whose SF_Initialised flag is still
 * clear. That flag on the symbol record is the state the two entry points share, so the check has
 * to come before mark_assigned for the same variable to see it as unassigned. Within an
 * unevaluated operand neither warns nor marks.
 */
#include "UseBeforeAssignment.h"

#include "Diag.h"
#include "Pass1.h"
#include "SemanticStack.h"
#include "Semantics.h"
#include "SymbolRecord.h"
#include "TypeDescriptor.h"

namespace yelta {

namespace {

bool isConversion(std::uint8_t op) {
  return op == 8 || (op >= 25 && op <= 30) || (op >= 41 && op <= 58) || (op >= 61 && op <= 80);
}

bool isLocal(const SymbolRecord* s) {
  if (!s) return false;
  const char* name = internal_name(*s);
  return name && name[0] == 'l';
}

// Beneath the conversions of an operand: the first node that is not an operator.
const OperandNode* beneathConversions(const OperandNode* n) {
  while (n && n->node_class == NC_Operator && isConversion(n->op)) n = n->left;
  // The walk also stops at an operator that is no conversion, which lets checkEntry recognise
  // OP_ArrayElement.
  return n;
}

void checkEntry(Pass1& p, const SemanticEntry& e) {
  SymbolRecord* s = e.symbol;
  const OperandNode* under = beneathConversions(e.node);
  if (!s && under && under->node_class == NC_Variable) s = under->value->symbol;
  if (!isLocal(s) || p.semantics.unevaluated_depth || (s->flags & SF_Initialised)) return;
  if (e.flags & EF_Error) return;
  const bool scalar = !e.descriptor_length && entry_base(e) < BT_Struct;
  const char* nodeName = e.node && e.node->value ? e.node->value->name : nullptr;
  bool report = false;
  if (scalar) {
    report = !(nodeName && nodeName[0] == '@');
  } else if (e.descriptor_length && e.descriptor[0] == DV_Pointer) {
    // A local array's own address is valid before any assignment: with char *a[4], using a gives
    // no warning, but reading a[0] does.
    const bool ownArray = s->descriptor_length && s->descriptor[0] == DV_Array;
    report = !ownArray || (under && under->node_class == NC_Operator && under->op == OP_ArrayElement);
  }
  if (!report) return;
  report_warning(p, W5017, {s->name});
  s->flags |= SF_Initialised;
}

}  // namespace

void check_use_before_assignment(Pass1& p, std::size_t n) {
  for (std::size_t i = n; i-- > 0;) {
    if (operand_count(p) <= i) continue;
    checkEntry(p, operand_at(p, i));
  }
}

void mark_assigned(Pass1& p, const SemanticEntry& target) {
  if (isLocal(target.symbol) && !p.semantics.unevaluated_depth) target.symbol->flags |= SF_Initialised;
}

}  // namespace yelta

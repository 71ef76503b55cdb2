// The line and label markers kept consistent with the code that is left: of two line
// records with nothing between them the first goes (under /SD with the "CLINEA " lines
// between them, which would otherwise name an address twice); a named label that no branch
// names and that is not public goes with its "CLABEL" line; a "CLABEL" line left without
// its label is not printed.
#include <cstring>

#include "FlowPasses.h"
#include "Pass2.h"

namespace yorva {

namespace {

bool textBegins(const TargetInsn* r, const char* prefix) {
  return r->opcode == IO_Stasm && r->op1.text && std::strncmp(r->op1.text, prefix, std::strlen(prefix)) == 0;
}

bool isLineDirective(const TargetInsn* r) { return textBegins(r, "CLINEA ") && sub_of(r->op1) != 2; }

bool isEmpty(const TargetInsn* r) { return r->opcode == IO_Empty; }

bool dropFirstOfTwoLines(Pass2& p, TargetInsn* r, bool sd) {
  std::vector<TargetInsn*> between;
  TargetInsn* n = insn_next(p, r);
  for (; n && (isEmpty(n) || (sd && isLineDirective(n))); n = insn_next(p, n))
    if (!isEmpty(n)) between.push_back(n);
  if (!n || n->opcode != IO_Label) return false;
  insn_kill(r);
  for (TargetInsn* line : between) insn_kill(line);
  return true;
}

bool dropUnusedLabel(Pass2& p, TargetInsn* r, bool sd) {
  const char* name = insn_name_of(r);
  if (!name || std::strncmp(name, "_$S", 3) == 0) return false;
  const auto& labels = p.target_passes.flow.labels;
  // A label the flow graph has not seen is kept: nothing is known of its uses.
  auto it = labels.find(name);
  if (it == labels.end() || it->second.referenced || it->second.is_public) return false;
  if (sd) {
    TargetInsn* before = insn_prev(p, r);
    while (before && isEmpty(before)) before = insn_prev(p, before);
    if (before && before->self != kListHead && textBegins(before, "CLABEL")) insn_kill(before);
  }
  insn_kill(r);
  return true;
}

bool hideLonelyClabel(Pass2& p, TargetInsn* r) {
  if (!(r->flags & kEmitBit)) return false;
  TargetInsn* n = insn_next(p, r);
  while (n && isEmpty(n)) n = insn_next(p, n);
  if (n && n->opcode == IO_NamedLabel) return false;
  r->flags &= ~kEmitBit;
  return true;
}

}  // namespace

void remove_redundant_markers(Pass2& p) {
  const bool sd = option_given(p, O_SD);
  for (bool changed = true; changed;) {
    changed = false;
    for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r)) {
      if (r->opcode == IO_Label) changed |= dropFirstOfTwoLines(p, r, sd);
      else if (r->opcode == IO_NamedLabel) changed |= dropUnusedLabel(p, r, sd);
      else if (textBegins(r, "CLABEL")) changed |= hideLonelyClabel(p, r);
    }
  }
}

}  // namespace yorva

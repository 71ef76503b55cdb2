#include "PointerCompatibility.h"

#include "Diag.h"
#include "Options.h"
#include "ParameterLists.h"
#include "Pass1.h"
#include "Pragma.h"
#include "SemanticStack.h"
#include "SymbolRecord.h"
#include "TypeDescriptor.h"

namespace yelta {

namespace {

// Two base types are compatible when their classes are equal (structures and unions also
// need equal tags).
std::uint8_t compatibilityClass(std::uint8_t base) {
  constexpr std::uint8_t kClass[13] = {0, 9, 9, 5, 5, 1, 1, 1, 1, 3, 10, 11, 12};
  return base < 13 ? kClass[base] : 0;
}

// The group of a parameter's symbol class: the arithmetic classes meet, void, structures
// and unions stand apart.
std::uint8_t classGroup(std::uint8_t c) {
  constexpr std::uint8_t kGroup[13] = {0, 1, 1, 1, 0, 1, 0, 0, 0, 1, 1, 11, 12};
  return c < 13 ? kGroup[c] : 0;
}

bool farModel(const Pass1& p) { return p.options.data_access == 2; }
bool nearModel(const Pass1& p) { return !farModel(p); }

// An unqualified level takes the default data access.
std::uint8_t withDefault(const Pass1& p, std::uint8_t q) {
  return q & (Q_Near | Q_Far | Q_Huge) ? q : static_cast<std::uint8_t>(q | default_pointer_qualifier(p));
}

void mismatch(Pass1& p, const char* text, bool error) {
  if (error) report_error(p, E5026, {text});
  else report_warning(p, W5002, {text});
}

// The qualifiers of one pointer level on both sides: 1 accepted at once (a const-only
// difference), 0 go on.
bool qualifiersDecide(Pass1& p, std::uint8_t a, std::uint8_t b) {
  a = withDefault(p, a);
  b = withDefault(p, b);
  const std::uint8_t d = a ^ b;
  if (d & Q_Near) {
    if (!nearModel(p)) report_warning(p, W4020);
  } else if (d & Q_Far) {
    if (!farModel(p)) report_warning(p, W4020);
  } else if (d & Q_Noreg) {
    report_warning(p, W4020);
  }
  if (!(d & Q_Const)) return false;
  if (rom_window_off(p) && (((a | b) & Q_Near) || !farModel(p))) report_warning(p, W5038);
  return true;
}

// One parameter pair's base types: memory attributes, tags, const.
bool parameterBasesAgree(Pass1& p, const SymbolRecord& a, const SymbolRecord& b) {
  const std::uint8_t ca = base_class_of(a), cb = base_class_of(b);
  const std::uint32_t d = a.attributes ^ b.attributes;
  if (classGroup(ca) == classGroup(cb) && (d & SA_Near) && !nearModel(p)) return false;
  if ((d & SA_Far) && !farModel(p)) return false;
  if (d & SA_Huge) return false;
  const bool aggregate = ca == BC_Struct || ca == BC_Union || cb == BC_Struct || cb == BC_Union;
  if (aggregate && (ca != cb || a.tag != b.tag)) return false;
  const bool constDiffers = ((a.flags ^ b.flags) & SF_Const) != 0;
  const bool quiet = !rom_window_off(p) || (!(a.attributes & SA_Near) && !(b.attributes & SA_Near) && farModel(p));
  if (constDiffers && !quiet) report_warning(p, W5038);
  return true;
}

enum PairAnswer { PA_Equal, PA_Different };

void compareLists(Pass1& p, std::uint16_t first, std::uint16_t second, int depth);

// The derivations of one parameter pair, walked side by side from the first one's view.
PairAnswer compareParameterPair(Pass1& p, const SymbolRecord& a, const SymbolRecord& b, int depth) {
  std::size_t i = 0, j = 0;
  bool resumed = false;
  while (i < a.descriptor_length && j < b.descriptor_length) {
    const std::uint8_t code = a.descriptor[i];
    if (code == DV_Pointer) {
      i += 2;
      j += 2;
    } else if (code == DV_Array) {
      if (b.descriptor[j] != DV_Array) return PA_Different;
      if (get_le16(a.descriptor + i + 1) != get_le16(b.descriptor + j + 1)) {
        report_warning(p, W4009);
        return PA_Equal;
      }
      i += 3;
      j += 3;
    } else {
      if (b.descriptor[j] != DV_Function) return PA_Different;
      compareLists(p, get_le16(a.descriptor + i + 1), get_le16(b.descriptor + j + 1), depth + 1);
      i += 3;
      j += 3;
      resumed = true;
      continue;
    }
    resumed = false;
  }
  const bool aEnded = i >= a.descriptor_length, bEnded = j >= b.descriptor_length;
  if (aEnded != bEnded) {
    const bool voidSide = base_class_of(a) == BC_Void || base_class_of(b) == BC_Void;
    return voidSide && !resumed ? PA_Equal : PA_Different;
  }
  if (!parameterBasesAgree(p, a, b)) report_warning(p, W5008, {"argument"});
  return PA_Equal;
}

// Function types nest: each level of parameter lists inside a parameter is one more.
void compareLists(Pass1& p, std::uint16_t first, std::uint16_t second, int depth) {
  if (depth >= 32) report_fatal(p, F1001);
  const ParameterListRecord& x = parameter_list_record(p, first);
  const ParameterListRecord& y = parameter_list_record(p, second);
  if (!x.parameters || !y.parameters) return;
  if (x.variadic != y.variadic) return report_warning(p, W5009);
  const SymbolRecord* a = x.parameters;
  const SymbolRecord* b = y.parameters;
  for (; a && b; a = a->next, b = b->next)
    if (compareParameterPair(p, *a, *b, depth) == PA_Different) return report_warning(p, W5002, {"argument"});
  if (a || b) report_warning(p, W5009);
}

}  // namespace

bool compare_type_strings(Pass1& p, const std::uint8_t* a, std::size_t a_length, const std::uint8_t* b,
                          std::size_t b_length, std::uint8_t a_base, std::uint8_t b_base, const char* text, bool error,
                          bool own_level_first) {
  std::size_t i = 0, j = 0;
  bool lastFunction = false;
  while (i < a_length) {
    if (j >= b_length) {
      if (!lastFunction && b_base == BT_Void) return false;
      mismatch(p, text, error);
      return false;
    }
    const std::uint8_t code = a[i];
    if (code != b[j]) {
      report_warning(p, W5002, {text});
      return false;
    }
    lastFunction = code == DV_Function;
    if (code == DV_Pointer) {
      // Where the two pointers themselves lie (a local is near, a global far under /far)
      // is no part of the values compared.
      const std::uint8_t own = i == 0 && own_level_first ? std::uint8_t{Q_Near | Q_Far | Q_Huge} : std::uint8_t{0};
      const auto level = [own](std::uint8_t q) { return static_cast<std::uint8_t>(q & ~own); };
      if (qualifiersDecide(p, level(a[i + 1]), level(b[j + 1]))) return true;
    } else if (code == DV_Array) {
      if (get_le16(a + i + 1) != get_le16(b + j + 1)) {
        report_warning(p, W4009);
        return false;
      }
    } else {
      compare_prototypes(p, get_le16(a + i + 1), get_le16(b + j + 1));
    }
    i += entry_length(code);
    j += entry_length(code);
  }
  if (j >= b_length) return true;
  if (!lastFunction && a_base == BT_Void) return false;
  mismatch(p, text, error);
  return false;
}

namespace {

// The memory bits of a pointed-to object; an unmarked one lies where the data access puts
// it, so a near array's address meets a pointer to far data without a warning.
std::uint32_t pointedMemory(const Pass1& p, const SemanticEntry& e) {
  const std::uint32_t m = e.flags & (OPF_Near | OPF_Far | OPF_Huge);
  if (m) return m;
  return farModel(p) ? OPF_Far : OPF_Near;
}

}  // namespace

void compare_pointed_types(Pass1& p, const SemanticEntry& a, const SemanticEntry& b, const char* text, bool error) {
  const std::uint32_t d = pointedMemory(p, a) ^ pointedMemory(p, b);
  // A near difference decides alone: in the near model a near object's address widens.
  if (d & OPF_Near) {
    if (!nearModel(p)) report_warning(p, W4020);
  } else if (d & OPF_Huge) {
    report_warning(p, W4020);
  } else if ((d & OPF_Far) && !farModel(p)) {
    report_warning(p, W4020);
  }
  if ((d & EF_Const) && rom_window_off(p)) {
    const bool bothFar = (a.flags & OPF_Far) && (b.flags & OPF_Far);
    if (!bothFar && !(!((a.flags | b.flags) & EF_Const) && farModel(p))) report_warning(p, W5038);
    report_warning(p, W4020);
  }
  const std::uint8_t x = entry_base(a), y = entry_base(b);
  if (x == BT_Void || y == BT_Void) return;
  const bool aggregate = x == BT_Struct || x == BT_Union;
  if (compatibilityClass(x) == compatibilityClass(y) && (!aggregate || a.tag == b.tag)) return;
  if (error) report_error(p, E5026, {text});
  else report_warning(p, W5008, {text});
}

bool check_pointer_operands(Pass1& p, const char* text, bool error) {
  const SemanticEntry& b = operand_at(p, 0);
  const SemanticEntry& a = operand_at(p, 1);
  const std::uint8_t* x = a.descriptor;
  const std::uint8_t* y = b.descriptor;
  std::size_t xl = a.descriptor_length, yl = b.descriptor_length;
  // An array stands for a pointer to its first element; a function for its address.
  const bool aligned = xl && yl && x[0] != y[0];
  if (aligned) {
    const bool xp = x[0] == DV_Pointer, yp = y[0] == DV_Pointer;
    if ((xp && y[0] == DV_Array) || (yp && x[0] == DV_Array)) {
      x += xp ? 2 : 3;
      xl -= xp ? 2 : 3;
      y += yp ? 2 : 3;
      yl -= yp ? 2 : 3;
    } else if (xp && y[0] == DV_Function) {
      x += 2;
      xl -= 2;
    } else if (yp && x[0] == DV_Function) {
      y += 2;
      yl -= 2;
    }
  }
  const std::uint16_t errors = p.diag.errors;
  if (compare_type_strings(p, x, xl, y, yl, entry_base(a), entry_base(b), text, error, !aligned)) {
    if ((a.flags ^ b.flags) & OPF_Noreg) report_warning(p, W4020);
    compare_pointed_types(p, a, b, text, error);
  }
  return p.diag.errors == errors;
}

bool check_pointer_against_value(Pass1& p, std::size_t depth, const char* text, bool error) {
  const SemanticEntry& e = operand_at(p, depth);
  if (entry_base(e) >= BT_Float && !e.descriptor_length) {
    report_error(p, E5026, {text});
    return false;
  }
  if (e.node && e.node->node_class == NC_Constant) {
    if (e.node->value->name) report_warning(p, W5002, {text});
    return true;
  }
  if (!error) {
    report_warning(p, W5002, {text});
    return true;
  }
  report_error(p, E5026, {text});
  return false;
}

void compare_prototypes(Pass1& p, std::uint16_t first, std::uint16_t second) { compareLists(p, first, second, 0); }

void check_swi_address(Pass1& p, const std::uint8_t* target, std::size_t length, const SemanticEntry& value) {
  SymbolRecord* f = value.symbol;
  const OperandNode* n = value.node;
  if (!f && n && n->node_class == NC_Operator && n->op == OP_Address && n->left) f = n->left->value->symbol;
  if (!f || f->pragma_kind != PA_Swi || !is_function(*f)) return;
  if (length < 5 || target[0] != DV_Pointer || target[2] != DV_Function) return;
  report_warning(p, W8057, {f->name});
  f->referenced = true;
}

}  // namespace yelta

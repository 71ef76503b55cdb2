/*
 * Collects parameters in a stack of open builders, turns the innermost into a pooled record when
 * its list closes, and compares the records of two declarations. A record is known by its pool
 * index, which derivation entries also hold, so a comparison goes from a list into its parameters
 * and from there into nested lists. Comparing also writes: a record without parameters takes over
 * the other's chain.
 */
#include "ParameterLists.h"

#include "Diag.h"
#include "Pass1.h"
#include "Pragma.h"
#include "SymbolRecord.h"
#include "TypeDescriptor.h"

namespace yelta {

ParameterListRecord& parameter_list_record(Pass1& p, std::uint16_t index) {
  return *compiler::pool_item_as<ParameterListRecord>(p.pools.pools, PK_ParameterLists, index);
}

void open_parameter_list(Pass1& p) { p.parameter_lists.open.emplace_back(); }

ParameterListBuilder& current_parameter_list(Pass1& p) {
  if (p.parameter_lists.open.empty()) internal_error(p);
  return p.parameter_lists.open.back();
}

std::uint16_t new_parameter_list(Pass1& p, bool with_parameters) {
  ParameterListBuilder built = std::move(current_parameter_list(p));
  p.parameter_lists.open.pop_back();
  // The count before the allocation is the index the new item gets.
  std::uint16_t index = p.pools.pools.pool_count(PK_ParameterLists);
  ParameterListRecord* r = compiler::pool_new_as<ParameterListRecord>(p.pools.pools, PK_ParameterLists);
  r->kind = PL_Declared;
  r->variadic = built.variadic;
  if (with_parameters) {
    // link points at the field to fill next, so the first parameter needs no special case and an
    // empty list ends with a null head.
    SymbolRecord** link = &r->parameters;
    for (SymbolRecord* s : built.parameters) {
      *link = s;
      link = &s->next;
    }
    *link = nullptr;
  }
  p.parameter_lists.last_identifiers = std::move(built.identifiers);
  if (option_given(p, O_CT)) new_call_tree_node(p, index);
  return index;
}

std::uint16_t copy_parameter_list(Pass1& p, std::uint16_t index) {
  // Copied by value, so no reference into the pool is held across the allocation. The parameter
  // chain itself is shared by both records.
  ParameterListRecord copy = parameter_list_record(p, index);
  std::uint16_t at = p.pools.pools.pool_count(PK_ParameterLists);
  *compiler::pool_new_as<ParameterListRecord>(p.pools.pools, PK_ParameterLists) = copy;
  if (option_given(p, O_CT)) new_call_tree_node(p, at);
  return at;
}

namespace {

constexpr int kNestedLists = 32;

bool loneVoid(const SymbolRecord* s) {
  return s && !s->next && (!s->name || !*s->name) && base_class_of(*s) == BC_Void && s->descriptor_length == 0;
}

// Makes an unqualified pointer comparable with a qualified one: unless data access is 2, a bare
// pointer equals one marked near.
std::uint8_t withDefault(const Pass1& p, std::uint8_t q) {
  if (q & (Q_Near | Q_Far)) return q;
  return static_cast<std::uint8_t>(q | (p.options.data_access == 2 ? Q_Far : Q_Near));
}

void compareLists(Pass1& p, std::uint16_t existing, std::uint16_t added, int depth);

// A difference in const alone is accepted; without the ROM window the const side's data
// cannot go to physical segment 0 unless far data pointers reach it.
void constDifference(Pass1& p, bool near) {
  if (rom_window_off(p) && (p.options.data_pointer_size != 3 || near)) report_warning(p, W5038);
}

// Two parameters of one place in the lists: their derivations, then their base types.
bool parametersAgree(Pass1& p, const SymbolRecord& a, const SymbolRecord& b, int depth) {
  if (a.descriptor_length != b.descriptor_length) return false;
  for (std::size_t i = 0; i < a.descriptor_length; i += entry_length(a.descriptor[i])) {
    const std::uint8_t code = a.descriptor[i];
    if (code != b.descriptor[i]) return false;
    if (code == DV_Pointer) {
      const std::uint8_t x = withDefault(p, a.descriptor[i + 1]), y = withDefault(p, b.descriptor[i + 1]);
      // The XOR equals Q_Const only when nothing but const differs. That settles the pair, and the
      // near test uses the qualifiers as stored, before the default is added.
      if ((x ^ y) == Q_Const) {
        constDifference(p, ((a.descriptor[i + 1] | b.descriptor[i + 1]) & Q_Near) != 0);
        return true;
      }
      if (x != y) return false;
    } else if (code == DV_Array) {
      if (get_le16(a.descriptor + i + 1) != get_le16(b.descriptor + i + 1)) return false;
    } else {
      // A nested list reports its own differences and does not make this pair disagree.
      compareLists(p, get_le16(a.descriptor + i + 1), get_le16(b.descriptor + i + 1), depth + 1);
    }
  }
  if (base_class_of(a) != base_class_of(b) || ((a.flags ^ b.flags) & SF_Unsigned)) return false;
  if ((base_class_of(a) == BC_Struct || base_class_of(a) == BC_Union) && a.tag != b.tag) return false;
  if (!memory_qualifiers_agree(p, a.attributes, b.attributes)) return false;
  if ((a.flags ^ b.flags) & SF_Const) constDifference(p, ((a.attributes | b.attributes) & SA_Near) != 0);
  return true;
}

void walkPairs(Pass1& p, const SymbolRecord* a, const SymbolRecord* b, int depth) {
  // A mismatch does not end the walk, but the end of either list does. With two existing
  // parameters and three added, pairs 1 and 2 are compared and then W4003 is reported.
  for (std::int16_t number = 1;; ++number, a = a->next, b = b->next) {
    if (!a && !b) return;
    if (!a) return report_warning(p, W4003);
    if (!b) return report_warning(p, W4004);
    if (!parametersAgree(p, *a, *b, depth)) report_warning(p, W4008, {number});
  }
}

void compareLists(Pass1& p, std::uint16_t existing, std::uint16_t added, int depth) {
  // The outermost list has depth 1, so 32 levels are accepted and the 33rd is fatal.
  if (depth > kNestedLists) report_fatal(p, F1001);
  ParameterListRecord& old = parameter_list_record(p, existing);
  ParameterListRecord& now = parameter_list_record(p, added);
  if (old.parameters && now.parameters) {
    if (old.variadic != now.variadic) return report_warning(p, old.variadic ? W4010 : W4011);
    return walkPairs(p, old.parameters, now.parameters, depth);
  }
  // Only one side has parameters, so both records share its chain from here on and a later
  // comparison sees it. A lone unnamed void gives no W4006.
  if (old.parameters) {
    if (!loneVoid(old.parameters) && p.parameter_lists.comparing_definition) report_warning(p, W4006);
    now.parameters = old.parameters;
  } else if (now.parameters) {
    old.parameters = now.parameters;
  }
}

}  // namespace

void compare_parameter_lists(Pass1& p, std::uint16_t existing, std::uint16_t added) {
  compareLists(p, existing, added, 1);
}

bool is_lone_void(const SymbolRecord* first) { return loneVoid(first); }

}  // namespace yelta

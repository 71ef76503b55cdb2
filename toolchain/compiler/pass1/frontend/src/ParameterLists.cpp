#include "ParameterLists.h"

#include "Diag.h"
#include "Pass1.h"
#include "SymbolRecord.h"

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
  std::uint16_t index = p.pools.pools.pool_count(PK_ParameterLists);
  ParameterListRecord* r = compiler::pool_new_as<ParameterListRecord>(p.pools.pools, PK_ParameterLists);
  r->kind = PL_Declared;
  r->variadic = built.variadic;
  if (with_parameters) {
    SymbolRecord** link = &r->parameters;
    for (SymbolRecord* s : built.parameters) {
      *link = s;
      link = &s->next;
    }
    *link = nullptr;
  }
  p.parameter_lists.last_identifiers = std::move(built.identifiers);
  return index;
}

std::uint16_t copy_parameter_list(Pass1& p, std::uint16_t index) {
  ParameterListRecord copy = parameter_list_record(p, index);
  std::uint16_t at = p.pools.pools.pool_count(PK_ParameterLists);
  *compiler::pool_new_as<ParameterListRecord>(p.pools.pools, PK_ParameterLists) = copy;
  return at;
}

void compare_parameter_lists(Pass1&, std::uint16_t, std::uint16_t) {}

}  // namespace yelta

// The intermediate-level passes that the optimiser's driver runs but that are not built
// yet: each leaves the function as it is and reports no change.
#pragma once

namespace yorva {

struct Pass2;

void reset_expression_keys(Pass2& p);
void propagate_pointer_values(Pass2& p);
void eliminate_common_subexpressions(Pass2& p);
void merge_join_statements(Pass2& p);
void hoist_forks(Pass2& p);

}  // namespace yorva

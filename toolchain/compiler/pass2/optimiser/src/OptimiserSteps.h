// Intermediate-level passes that the optimiser's driver runs, each over the whole function.
#pragma once

namespace yorva {

struct Pass2;

void reset_expression_keys(Pass2& p);
void propagate_pointer_values(Pass2& p);
void eliminate_common_subexpressions(Pass2& p);
void merge_join_statements(Pass2& p);
void hoist_forks(Pass2& p);
// Every group of a variable's definitions after the first gets a copy of the variable.
void split_variable_webs(Pass2& p);

}  // namespace yorva

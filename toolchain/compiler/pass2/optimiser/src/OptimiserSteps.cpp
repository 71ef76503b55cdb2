#include "OptimiserSteps.h"

namespace yorva {

void reset_expression_keys(Pass2&) {}
void propagate_pointer_values(Pass2&) {}
void eliminate_common_subexpressions(Pass2&) {}
void merge_join_statements(Pass2&) {}
void hoist_forks(Pass2&) {}

}  // namespace yorva

#include "OptimiserSteps.h"

namespace yorva {

void propagate_pointer_values(Pass2&) {}

}  // namespace yorva

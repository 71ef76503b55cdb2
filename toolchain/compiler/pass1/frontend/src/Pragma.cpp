#include "Pragma.h"

namespace yelta {

// The pragmas are not parsed yet; their lines are passed over.
void process_pragma(Pass1&) {}

}  // namespace yelta

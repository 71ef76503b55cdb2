// Pre-allocation: the special areas join the symbol table, the allocation array is
// filled in hash-chain order, overlay units, combine groups, /ORDER keys and the
// allocation controls are applied, and every entry gets its allocation class. Classes
// are what allocation sorts by: 1 and 2 are reserved where they stand, 3 to 20 are
// placed in that order into free memory.
#pragma once

namespace trel {

struct Link;

void preallocate(Link& link);

}  // namespace trel

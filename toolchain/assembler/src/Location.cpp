#include "Location.h"

#include "Symbols.h"

namespace kasmo {

std::uint32_t currentRelocBase(const LocationState& loc) { return loc.segment ? loc.segment->val.relocBase : 0; }

bool isCodeSegment(const LocationState& loc) { return loc.usage == U_Code; }

}  // namespace kasmo

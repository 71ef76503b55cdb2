// The listing of a library: its name, module count, and for each module its date, size,
// model, translator, core, target and public names in columns.
#pragma once

#include <string>

#include "Library.h"

namespace sorvi {

std::string formatListing(const Library& library, const std::string& shownPath);

}  // namespace sorvi

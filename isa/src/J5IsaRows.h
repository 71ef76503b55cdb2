// The table's rows, built from the family definitions for InstructionEncoding.
#pragma once

#include <vector>

#include "isa/J5Isa.h"

namespace j5isa {

std::vector<Row> buildRows();

}  // namespace j5isa

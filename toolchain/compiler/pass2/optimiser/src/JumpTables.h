// The labels a switch's indexed jump reaches: the rows of the jump table that the load just
// before the jump reads, for the passes that follow the flow of a function's code.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace yorva {

struct Pass2;
struct TargetInsn;

// The row labels of the table `load` reads when `jump` branches to the register it loaded
// (l er0, _$M2[er0]; b er0); nothing when the pair is not such a dispatch or its table
// is not known.
std::optional<std::vector<std::string>> jump_table_rows(Pass2& p, const TargetInsn* load, const TargetInsn* jump);

}  // namespace yorva

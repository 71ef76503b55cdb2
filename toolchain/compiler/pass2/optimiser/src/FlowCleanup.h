// The flow graph kept small while the other passes fold branches and delete statements:
// blocks that the entry no longer reaches are emptied (the exit block stays), and under
// the driver's marker branches to where control goes anyway are straightened.
#pragma once

namespace yorva {

struct Pass2;

void remove_unreachable_blocks(Pass2& p);
void straighten_flow(Pass2& p);

}  // namespace yorva

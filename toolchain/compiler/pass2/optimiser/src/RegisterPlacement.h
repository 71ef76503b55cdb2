// Registers chosen once a function's code is final. In a function that calls nothing the
// register copies of its arguments move from r8, r9 and er8, which the frame code must save,
// into r2, r3 and er2 when nothing else touches those. And a local that only plain loads
// and stores reach through its frame slot moves into a scratch register that nothing in the
// function touches; its loads and stores become moves.
#pragma once

#include <cstdint>

namespace yorva {

struct Pass2;

// The bytes r0-r15 that an instruction of the function reads or writes, with what its
// calls may change; all of them when it holds inline assembly.
std::uint16_t used_register_bytes(Pass2& p);

void rename_argument_copies_if_leaf(Pass2& p);
void promote_slots(Pass2& p);

}  // namespace yorva

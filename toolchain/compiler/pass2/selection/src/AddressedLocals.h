// The locals of a function whose address one of its lines forms, read ahead before the
// function's lines are built into trees. Only those can change through memory: a tree that
// reads no other variable than the function's unaddressed locals stays shared across a
// store through a pointer, as it does across a store to another variable.
#pragma once

namespace yorva {

struct Pass2;

// Reads the function from its head line (the reader's current line) to its ENDFN through
// the second handle, which is put back where it stood; fills the tree state's set of
// addressed locals and its inline-assembly mark.
void read_addressed_locals(Pass2& p);
// Whether a store through memory may change the named variable: anything but a local of
// the function (a frame name, "l..." or "a...") whose address no line of it forms; every
// variable, in a function with inline assembly.
bool memory_may_change(const Pass2& p, const char* name);

}  // namespace yorva

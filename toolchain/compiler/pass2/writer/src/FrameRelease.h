// Whether a return's `mov sp, fp` would change nothing: sp already equals fp once the
// saved registers are popped.
#pragma once

namespace yorva {

struct Pass2;

// True when the frame is empty and nothing between the prologue and a return changes sp
// (no push, pop, stack move, addition to sp, call through a pointer routine or inline
// assembly), so that after the epilogue's pops sp is where the prologue's `mov fp, sp`
// left it. Read after the prologue is printed (the frame code may grow the frame).
bool stack_at_frame_pointer_on_return(Pass2& p);

}  // namespace yorva

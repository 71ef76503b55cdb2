// The statement actions of the intermediate code that the reader's other parts call
// beside the grammar's reductions.
#pragma once

namespace yorva {

struct Pass2;

// The last "opton" puts /Og in force unless /Od is; the last "optoff" takes it out unless
// /Om is in force.
void OptionSwitch(Pass2& p);
// The jump lines (codes 210-220) and the call lines (221-224), handed on by the
// instruction lines.
void ConditionalJump(Pass2& p);
void CallStatement(Pass2& p);

}  // namespace yorva

// Register content tracking: a walk over the function's instructions that remembers, for
// every register, the operand value it holds and the opcode that loaded it, and with that
// deletes a load into a register that already holds the value, a store of a register back
// to the place it was just loaded from, and a move that undoes the move before it.
// Knowledge flows only along straight-line code: a named label, a jump and a return start
// from nothing; a call forgets what its callee may change and every memory content; an
// inline assembly line forgets everything; a store forgets every memory content it may
// overlap, and a store through a pointer not based on fp every memory content.
#pragma once

namespace yorva {

struct Pass2;

void track_register_contents(Pass2& p);

}  // namespace yorva

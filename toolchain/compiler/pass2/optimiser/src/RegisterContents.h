// Register content tracking: a walk over the function's instructions that remembers, for
// every register, the operand value it holds and the opcode that loaded it, and with that
// deletes a load into a register that already holds the value, a store of a register back
// to the place it was just loaded from, and a move that undoes the move before it.
// Knowledge flows only along straight-line code: a named label, a jump and a return start
// from nothing; a call forgets what its callee may change and every memory content; an
// inline assembly line forgets everything; a store forgets every memory content it may
// overlap, and a store through a pointer not based on fp every memory content.
#pragma once

#include <cstdint>
#include <vector>

namespace yorva {

struct Pass2;

void track_register_contents(Pass2& p);

// Copy tracking, the same knowledge with two more uses: a store leaves its register holding
// the memory it wrote, and a load from memory that another register of its class holds
// becomes a move from that register. Per block, each block starting from nothing; or
// across blocks, each block starting with what every path into it leaves alike (a block
// that a table, a public name or a switch may enter starts from nothing).
void track_copies_per_block(Pass2& p);
void propagate_copies(Pass2& p);
// By block number: whether only the block's recorded edges enter it (not the entry, not a
// switch table's target, not a label that is public or named outside a branch).
std::vector<bool> blocks_entered_by_edges_only(Pass2& p, const std::vector<std::uint16_t>& layout);
// The register that holds 0 on the edge from block `from` to block `to`, because `from`
// ends with a test of R against zero (cmp R, #0 or mov R, R) and a bne that falls through to `to` or a beq that goes there;
// PR_None when there is none.
unsigned register_zero_on_edge(Pass2& p, std::uint16_t from, std::uint16_t to);
// The aliases that register moves make inside one block, the records strictly between the
// block's two markers: a read of a register takes the register it was copied from, and a
// move between two registers that already hold the same value goes.
void copy_walk_aliases(Pass2& p, std::uint16_t first, std::uint16_t last);

}  // namespace yorva

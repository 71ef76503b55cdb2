// Register content tracking on built lists: which loads, stores and moves it deletes, and
// what makes it forget a register's content; copy tracking inside a block and across the
// paths into a block; moves retargeted into the register they fill; the frame displacement
// of an indexed local element taken into its access; a sum made again on entering a block
// from the one block that made it; a bit of a copied byte tested in the byte itself; a
// count tested before its decrement tested by the decrement's carry; a condition made a
// byte compared again at its test; a register compared with zero known to hold 0 on the
// way the branch leaves for equal; a loop's index counted up to zero.
#include "../../../writer/tests/unit/WriterFixture.h"
#include "FlowPasses.h"
#include "RegisterContents.h"
#include "TargetPasses.h"

namespace {

using namespace yorva;
using yorva_test::WriterFixture;

// Runs optimiser passes on short instruction lists and compares the dump with an expected list.
// The fixture holds a single list, which each call of list replaces; expectRewrite parses and
// dumps the expected text first, then parses the input, rebuilds the flow graph and runs the pass.
// Expected text so meets the same parser and printer as the result. The tables pair rewrites with
// near misses, where the instructions must stay because one condition of the rewrite fails.
class RegisterContents : public WriterFixture {
 protected:
  // The text as a list, with "_L" branch targets as label names.
  void list(const char* lines) {
    insn_list_start(p);
    build(lines);
    // A branch target that build leaves symbolic gets the kind OK_Named, and the other bits of its
    // kind stay. register_zero_on_edge, for one, looks a target up among the labels only when the
    // operand has that kind and otherwise answers PR_None, so without this step no zero would be
    // known on a branch's way.
    for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r))
      if (op_is_branch(r->opcode) && is_symbolic(r->op1)) r->op1.kind = (r->op1.kind & ~kKindMask) | OK_Named;
  }
  // The list `in` after `run` over its flow graph, against the list `out`.
  void expectRewrite(void (*run)(Pass2&), const char* in, const char* out) {
    // The expected list comes first and is kept as a string, because parsing the input replaces
    // its records.
    list(out);
    const std::string expected = dump_insns(p);
    list(in);
    // The graph describes the records of the current list, so it is rebuilt after the input is
    // parsed and before the pass runs; one left from an earlier case would describe records that
    // have been replaced.
    rebuild_flow_graph(p);
    run(p);
    EXPECT_EQ(dump_insns(p), expected);
  }
};

// A known content lasts until the register, the word it is part of, or the place it came from may
// have changed. After mov r0, r6 a write of r5 changes neither, though r5 and r6 share an XR; a
// write of er6 changes r6 and ends it. A call leaves r4 and r5 alone but may write _x, so the
// second mov r4, #1 goes and the second l r5, _x stays. l er0, [er0] overwrites its own base, so
// the next one reads another address.
TEST_F(RegisterContents, WhatItDeletesAndWhatItKeeps) {
  struct Case {
    const char* what;
    const char* in;
    // A move that changes no register may still be needed for its flags. With mov r5, r0 just
    // before the second mov r0, r6, the flags already come from the same byte and the move can go
    // ahead of a beq. With mov er2, er0 there they come from the word: r0 = 0 and r1 = 1 make 256,
    // so Z is clear where the byte move would set it.
    const char* out;
  } cases[] = {
      {"a move that undoes the one before goes", "mov er0, er2\nmov er2, er0\nrt\n", "mov er0, er2\nrt\n"},
      {"a second load with nothing between goes", "l r0, _x\nmov r1, #1\nl r0, _x\nrt\n", "l r0, _x\nmov r1, #1\nrt\n"},
      {"a call that changes r0 keeps the second load", "l r0, _x\nbl _k\nl r0, _x\nrt\n", "l r0, _x\nbl _k\nl r0, _x\nrt\n"},
      {"a call keeps what it leaves alone, not memory", "mov r4, #1\nl r5, _x\nbl _k\nmov r4, #1\nl r5, _x\nrt\n",
       "mov r4, #1\nl r5, _x\nbl _k\nl r5, _x\nrt\n"},
      {"a write of r0 keeps it", "l r0, _x\nadd r0, #1\nl r0, _x\nrt\n", "l r0, _x\nadd r0, #1\nl r0, _x\nrt\n"},
      {"a write of a byte beside it in its XR does not", "mov r0, r6\nmov r5, #1\nmov r0, r6\nmov er2, er8\nmov er10, #1\nmov er2, er8\nrt\n",
       "mov r0, r6\nmov r5, #1\nmov er2, er8\nmov er10, #1\nrt\n"},
      {"a write of the register it came from or its word keeps it", "mov r0, r6\nmov er6, er2\nmov r0, r6\nmov r2, r6\nmov r6, #1\nmov r2, r6\nrt\n",
       "mov r0, r6\nmov er6, er2\nmov r0, r6\nmov r2, r6\nmov r6, #1\nmov r2, r6\nrt\n"},
      {"a write of its word keeps it", "l r0, _x\nmov er0, er2\nl r0, _x\nrt\n", "l r0, _x\nmov er0, er2\nl r0, _x\nrt\n"},
      {"a store to the place keeps it", "l r0, _x\nst _x, r2\nl r0, _x\nrt\n", "l r0, _x\nst _x, r2\nl r0, _x\nrt\n"},
      {"a store to another symbol does not", "l r0, _x\nst _y, r2\nl r0, _x\nrt\n", "l r0, _x\nst _y, r2\nrt\n"},
      {"a store into the word's other byte keeps it", "l er0, _x\nst _x+1, r2\nl er0, _x\nrt\n",
       "l er0, _x\nst _x+1, r2\nl er0, _x\nrt\n"},
      {"a store through a pointer forgets memory", "l r0, _x\nst [er2], r1\nl r0, _x\nrt\n",
       "l r0, _x\nst [er2], r1\nl r0, _x\nrt\n"},
      {"inline assembly forgets everything", "mov r0, #1\nstasm 3 nop\nmov r0, #1\nrt\n", "mov r0, #1\nstasm 3 nop\nmov r0, #1\nrt\n"},
      {"a register stored back where it came from goes", "l r0, _x\nst _x, r0\nrt\n", "l r0, _x\nrt\n"},
      {"unless a later branch reads Z", "l r0, _x\nst _x, r0\nbeq _L1\nnop\n_L1 :\nrt\n", "l r0, _x\nst _x, r0\nbeq _L1\nnop\n_L1 :\nrt\n"},
      {"a label reached by a jump starts from nothing", "l r0, _x\n_L1 :\nl r0, _x\nbne _L1\nrt\n",
       "l r0, _x\n_L1 :\nl r0, _x\nbne _L1\nrt\n"},
      {"a conditional branch keeps it for the fall-through", "l r0, _x\nbeq _L1\nmov r2, #1\nl r0, _x\n_L1 :\nrt\n",
       "l r0, _x\nbeq _L1\nmov r2, #1\n_L1 :\nrt\n"},
      {"a load through a pointer is read each time", "l r0, [er2]\nl r0, [er2]\nrt\n", "l r0, [er2]\nl r0, [er2]\nrt\n"},
      {"a load through its own base is not a content", "l er0, [er0]\nl er0, [er0]\nrt\n", "l er0, [er0]\nl er0, [er0]\nrt\n"},
      {"a frame slot is", "l er0, -2[fp]\nl er0, -2[fp]\nrt\n", "l er0, -2[fp]\nrt\n"},
      {"a move whose flags are read goes when the move before set them from its register",
       "mov r0, r6\nmov r5, r0\nmov r0, r6\nbeq _L1\nnop\n_L1 :\nl r2, _x\nl r2, _x\nbne _L2\nnop\n_L2 :\nrt\n",
       "mov r0, r6\nmov r5, r0\nbeq _L1\nnop\n_L1 :\nl r2, _x\nbne _L2\nnop\n_L2 :\nrt\n"},
      {"not when the move before has another width or set another register",
       "mov r0, r6\nmov er2, er0\nmov r0, r6\nbeq _L1\nnop\n_L1 :\nl r2, _x\nmov r3, r4\nl r2, _x\nbne _L2\nnop\n_L2 :\nrt\n",
       "mov r0, r6\nmov er2, er0\nmov r0, r6\nbeq _L1\nnop\n_L1 :\nl r2, _x\nmov r3, r4\nl r2, _x\nbne _L2\nnop\n_L2 :\nrt\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    list(c.out);
    const std::string expected = dump_insns(p);
    list(c.in);
    // No flow graph is rebuilt for this pass, which works on the bare list. A label that a jump
    // reaches must therefore end what is known: _L1 in the loop case is also entered from the bne
    // below it. A conditional branch alone does not, since the way that falls through goes on with
    // the same registers.
    track_register_contents(p);
    EXPECT_EQ(dump_insns(p), expected);
  }
}

// Within a block, l r0, _m and mov r1, r0 leave two registers holding _m, and a later l r2, _m
// becomes a move from r0. A store counts like a load: after st _x, er0 the word er0 holds _x.
// Widths must agree, so er0 holding the word _x does not serve l r2, _x. Reads of a copy go to its
// source while neither has been written, and a byte is enough to end that: mov r0, #1 ends er2 as
// a copy of er0.
TEST_F(RegisterContents, CopiesInsideABlockAcrossItsEntriesAndRetargetedMoves) {
  struct Case {
    const char* what;
    // propagate_copies keeps at a label what holds on every way in. In the loop cases r0 holds _x
    // on entry; st _y, r2 leaves that true on the way back, so l r2, _x becomes a move. st _x, r1
    // makes r0 stale on the way back, and the load stays. track_copies_per_block joins no ways and
    // starts from nothing at a label that a jump reaches.
    void (*run)(Pass2&);  // each block from nothing, over the blocks, or retargeting
    // push xr0 covers er0 and er2, so it becomes push xr8 only when er0 copies er8 and er2 copies
    // er10; swapped words would be pushed in the wrong order. Numbers are followed by bytes too:
    // r1 = 0 and r0 = 5 make er0 = 5, so mov er6, er0 becomes mov er6, #5. With r0 = 128 the word
    // is beyond the short form and the register move stays, while a byte move takes 200.
    const char* in;
    // retarget_moves makes a value directly in the register it would be moved to and drops the
    // move. The records between are renamed with it: a load of r0, a store of r0 and a move to r1
    // become a load and a store of r1. The target must not be needed in between, as er4 is when st
    // [er4], r0 uses it as the address, and the old register must not be read later, since it no
    // longer gets the value.
    const char* out;
  } cases[] = {
      {"a load another register holds becomes a move", track_copies_per_block, "l r0, _m\nmov r1, r0\nmov r3, #2\nl r2, _m\nrt\n",
       "l r0, _m\nmov r1, r0\nmov r3, #2\nmov r2, r0\nrt\n"},
      {"and goes when its own register holds it", track_copies_per_block, "l r2, _m\nmov r1, #1\nl r2, _m\nrt\n",
       "l r2, _m\nmov r1, #1\nrt\n"},
      {"a store leaves its register holding the memory", track_copies_per_block, "st _x, er0\nadd er2, #1\nl er4, _x\nrt\n",
       "st _x, er0\nadd er2, #1\nmov er4, er0\nrt\n"},
      {"a register of another width does not stand for it", track_copies_per_block, "l er0, _x\nl r2, _x\nrt\n", "l er0, _x\nl r2, _x\nrt\n"},
      {"a write of the holder keeps the load", track_copies_per_block, "l r0, _m\nadd r0, #1\nl r2, _m\nrt\n",
       "l r0, _m\nadd r0, #1\nl r2, _m\nrt\n"},
      {"a store through a pointer keeps it", track_copies_per_block, "l r0, _x\nst [er2], r1\nl r3, _x\nrt\n",
       "l r0, _x\nst [er2], r1\nl r3, _x\nrt\n"},
      {"memory behind a pointer is read each time", track_copies_per_block, "l r0, [er2]\nl r1, [er2]\nrt\n", "l r0, [er2]\nl r1, [er2]\nrt\n"},
      {"a block entered by a jump starts from nothing", track_copies_per_block, "l r0, _x\nbne _L1\nmov r1, #1\n_L1 :\nl r2, _x\nrt\n",
       "l r0, _x\nbne _L1\nmov r1, #1\n_L1 :\nl r2, _x\nrt\n"},
      {"a value every path leaves is reused", propagate_copies,
       "l r0, _x\nbne _L1\nmov r1, #1\n_L1 :\nl r2, _x\nl r0, _x\nrt\n",
       "l r0, _x\nbne _L1\nmov r1, #1\n_L1 :\nmov r2, r0\nrt\n"},
      {"one path without it keeps the load", propagate_copies,
       "l r0, _x\nbne _L1\nmov r0, #1\n_L1 :\nl r2, _x\nrt\n", "l r0, _x\nbne _L1\nmov r0, #1\n_L1 :\nl r2, _x\nrt\n"},
      {"a loop that changes the memory keeps it", propagate_copies,
       "l r0, _x\n_L1 :\nl r2, _x\nst _x, r1\nbne _L1\nrt\n", "l r0, _x\n_L1 :\nl r2, _x\nst _x, r1\nbne _L1\nrt\n"},
      {"a loop that leaves it alone does not", propagate_copies,
       "l r0, _x\n_L1 :\nl r2, _x\nst _y, r2\nbne _L1\nrt\n", "l r0, _x\n_L1 :\nmov r2, r0\nst _y, r2\nbne _L1\nrt\n"},
      {"a call on one path forgets what it may change", propagate_copies,
       "l r4, _x\nbne _L1\nbl _k\n_L1 :\nl r5, _x\nrt\n", "l r4, _x\nbne _L1\nbl _k\n_L1 :\nl r5, _x\nrt\n"},
      {"a move back from a copy made on every path goes", propagate_copies,
       "mov er4, er0\ncmp r0, #2\nbges _L1\nst _y, er0\n_L1 :\nmov er0, er4\nadd er0, #-1\nst _x, er0\nrt\n",
       "mov er4, er0\ncmp r0, #2\nbges _L1\nst _y, er0\n_L1 :\nadd er0, #-1\nst _x, er0\nrt\n"},
      {"not after a write of either, nor on a path without the copy", propagate_copies,
       "mov er4, er0\nadd r1, #1\nbne _L1\nmov er0, er4\n_L1 :\nmov er6, er2\nbne _L2\nmov er2, #0\n_L2 :\nmov er2, er6\nrt\n",
       "mov er4, er0\nadd r1, #1\nbne _L1\nmov er0, er4\n_L1 :\nmov er6, er2\nbne _L2\nmov er2, #0\n_L2 :\nmov er2, er6\nrt\n"},
      {"nor one whose flags a branch reads", propagate_copies,
       "mov er4, er0\nbne _L1\nst _y, er0\n_L1 :\nmov er0, er4\nbeq _L2\nnop\n_L2 :\nrt\n",
       "mov er4, er0\nbne _L1\nst _y, er0\n_L1 :\nmov er0, er4\nbeq _L2\nnop\n_L2 :\nrt\n"},
      {"a read of a copy takes the register it was copied from", track_copies_per_block, "mov er2, er6\nadd er0, er2\nst _x, er2\nrt\n",
       "mov er2, er6\nadd er0, er6\nst _x, er6\nrt\n"},
      {"and so does a push", track_copies_per_block, "mov er4, bp\npush er4\nmov er2, er6\nadd er6, #1\npush er2\nrt\n",
       "mov er4, bp\npush bp\nmov er2, er6\nadd er6, #1\npush er2\nrt\n"},
      {"a push of a long whose words are another's, in order, pushes that long", track_copies_per_block,
       "mov er0, er8\nmov er2, er10\npush xr0\nmov er8, er4\nmov er10, er6\npush xr8\nrt\n",
       "mov er0, er8\nmov er2, er10\npush xr8\nmov er8, er4\nmov er10, er6\npush xr4\nrt\n"},
      {"nor when that long's words were copied from the pushed one's", track_copies_per_block,
       "mov er4!1, er0\nmov er6!1, er2\nmov er0, er4\nmov er2, er6\npush xr0\nrt\n",
       "mov er4!1, er0\nmov er6!1, er2\nmov er0, er4\nmov er2, er6\npush xr0\nrt\n"},
      {"not when its words are swapped, come from two longs or one was written since", track_copies_per_block,
       "mov er0, er10\nmov er2, er8\npush xr0\nmov er0, er4\nmov er2, er10\npush xr0\nmov er4, er8\nmov er6, er10\nadd er6, #1\npush xr4\nrt\n",
       "mov er0, er10\nmov er2, er8\npush xr0\nmov er0, er4\nmov er2, er10\npush xr0\nmov er4, er8\nmov er6, er10\nadd er6, #1\npush xr4\nrt\n"},
      {"and so does a plain base", track_copies_per_block, "mov bp, er4\nl r0, [bp]\nst 2[bp], r0\nrt\n",
       "mov bp, er4\nl r0, [er4]\nst 2[bp], r0\nrt\n"},
      {"a displacement takes the copied register", track_copies_per_block, "mov er2, er4\nl r0, 2[er2]\nst -4[er2], r0\nrt\n",
       "mov er2, er4\nl r0, 2[er4]\nst -4[er4], r0\nrt\n"},
      {"bp's short form is taken, and kept", track_copies_per_block, "mov er2, bp\nl r1, 3[er2]\nmov bp, er4\nl r0, 2[bp]\nrt\n",
       "mov er2, bp\nl r1, 3[bp]\nmov bp, er4\nl r0, 2[bp]\nrt\n"},
      {"a displacement of 64 keeps its base", track_copies_per_block, "mov er2, er4\nl r0, 64[er2]\nrt\n",
       "mov er2, er4\nl r0, 64[er2]\nrt\n"},
      {"a symbol indexed by a copy takes the register it was copied from", track_copies_per_block,
       "mov er0, er4\nl er2, _s\nl er0, _a[er0]\nmov er2, bp\nst _b[er2], r1\nrt\n",
       "mov er0, er4\nl er2, _s\nl er0, _a[er4]\nmov er2, bp\nst _b[bp], r1\nrt\n"},
      {"not once the copy was written", track_copies_per_block, "mov er0, er4\nadd er0, #1\nl er0, _a[er0]\nrt\n",
       "mov er0, er4\nadd er0, #1\nl er0, _a[er0]\nrt\n"},
      {"a move between copies of one value goes", track_copies_per_block, "mov er2, er0\nmov er4, er0\nmov er4, er2\nrt\n",
       "mov er2, er0\nmov er4, er0\nrt\n"},
      {"a write of either ends the copy", track_copies_per_block, "mov er2, er0\nadd er0, #1\ncmp er4, er2\nmov er6, er2\nadd er6, #1\nst _x, er6\nrt\n",
       "mov er2, er0\nadd er0, #1\ncmp er4, er2\nmov er6, er2\nadd er6, #1\nst _x, er6\nrt\n"},
      {"a write of a byte ends the word's copy", track_copies_per_block, "mov er2, er0\nmov r0, #1\nst _x, er2\nrt\n",
       "mov er2, er0\nmov r0, #1\nst _x, er2\nrt\n"},
      {"a call ends it", track_copies_per_block, "mov er4, er0\nbl _k\nst _x, er4\nrt\n", "mov er4, er0\nbl _k\nst _x, er4\nrt\n"},
      {"a copy of a short number moves the number", track_copies_per_block,
       "mov er0, #0\nmov er6, er0\nmov er8!1, er0\nmov r4, #200\nmov r5, r4\nst _x, er6\nrt\n",
       "mov er0, #0\nmov er6, #0\nmov er8!1, #0\nmov r4, #200\nmov r5, #200\nst _x, er6\nrt\n"},
      {"a word made of two bytes moves its number too", track_copies_per_block, "mov r1, #0\nmov r0, #5\nmov er6, er0\nrt\n",
       "mov r1, #0\nmov r0, #5\nmov er6, #5\nrt\n"},
      {"not one beyond the short form, nor a changed or loaded one", track_copies_per_block,
       "mov r0, #128\nmov r1, #0\nmov er6, er0\nmov er2, #1\nadd er2, #1\nmov er4, er2\nl r3, _x\nmov r2, r3\nrt\n",
       "mov r0, #128\nmov r1, #0\nmov er6, er0\nmov er2, #1\nadd er2, #1\nmov er4, er2\nl r3, _x\nmov r2, r3\nrt\n"},
      {"an operation on a byte with a known number takes the number", track_copies_per_block,
       "mov r2, #45\ncmp r4, r2\nmov r6, #0\nmov r7, #0\nxor r1, r7\ncmpc r3, r6\nor r5, r2\nrt\n",
       "mov r2, #45\ncmp r4, #45\nmov r6, #0\nmov r7, #0\nxor r1, #0\ncmpc r3, #0\nor r5, #45\nrt\n"},
      {"not one without a byte form, on words, on itself, nor a changed number", track_copies_per_block,
       "mov r2, #45\nsub r4, r2\nsubc r5, r2\nmov er2, #1\nadd er4, er2\nand r2, r2\nmov r3, #1\nadd r3, #1\nor r5, r3\nrt\n",
       "mov r2, #45\nsub r4, r2\nsubc r5, r2\nmov er2, #1\nadd er4, er2\nand r2, r2\nmov r3, #1\nadd r3, #1\nor r5, r3\nrt\n"},
      {"a variable's register is no copy", track_copies_per_block, "mov er4!1, er0\nst _x, er4!1\nrt\n", "mov er4!1, er0\nst _x, er4!1\nrt\n"},
      {"a switch target starts from nothing", propagate_copies, "l r0, _x\nbne _$S1\nmov r1, #1\n_$S1 :\nl r2, _x\nrt\n",
       "l r0, _x\nbne _$S1\nmov r1, #1\n_$S1 :\nl r2, _x\nrt\n"},
      // The call takes no argument here, so the chain ends in its source, which dies.
      {"a chain moves into its target, then its dying source", retarget_moves, "mov er2, er4\nadd er2, #-1\nmov er0, er2\nbl _f\nrt\n",
       "add er4, #-1\nbl _f\nrt\n"},
      {"a chain moves into its target while the source lives", retarget_moves,
       "mov er2, er4\nadd er2, #-1\nmov er0, er2\nst _x, er0\nst _y, er4\nrt\n",
       "mov er0, er4\nadd er0, #-1\nst _x, er0\nst _y, er4\nrt\n"},
      {"a load moves into its target", retarget_moves, "l er0, [bp]\nmov er4, er0\nst _x, er4\nrt\n", "l er4, [bp]\nst _x, er4\nrt\n"},
      {"also one stored on before the move", retarget_moves, "l r0, [er4]\nst [er6], r0\nmov r1!1, r0\nst _x, r1!1\nrt\n",
       "l r1!1, [er4]\nst [er6], r1!1\nst _x, r1!1\nrt\n"},
      {"not one stored through itself", retarget_moves, "l er0, [bp]\nst [er0], er0\nmov er4!1, er0\nst _x, er4!1\nrt\n",
       "l er0, [bp]\nst [er0], er0\nmov er4!1, er0\nst _x, er4!1\nrt\n"},
      {"nor through the target", retarget_moves, "l r0, [er6]\nst [er4], r0\nmov er4!1, er0\nst _x, er4!1\nrt\n",
       "l r0, [er6]\nst [er4], r0\nmov er4!1, er0\nst _x, er4!1\nrt\n"},
      {"an address moved in byte by byte goes into the target", retarget_moves,
       "mov r0, #1\nmov r1, #2\nmov er4, er0\nst _x, er4\nrt\n", "mov r4, #1\nmov r5, #2\nst _x, er4\nrt\n"},
      {"also into a variable's register", retarget_moves, "mov r1, #2\nmov r0, #1\nmov er4!1, er0\nst _x, er4!1\nrt\n",
       "mov r5!1, #2\nmov r4!1, #1\nst _x, er4!1\nrt\n"},
      {"a byte stored between goes along", retarget_moves, "mov r0, #1\nmov r1, #2\nst _y, r0\nmov er4, er0\nst _x, er4\nrt\n",
       "mov r4, #1\nmov r5, #2\nst _y, r4\nst _x, er4\nrt\n"},
      {"not while a byte is read between", retarget_moves, "mov r0, #1\nmov r1, #2\nadd r6, r0\nmov er4, er0\nst _x, er4\nst _y, r6\nrt\n",
       "mov r0, #1\nmov r1, #2\nadd r6, r0\nst _x, er0\nst _y, r6\nrt\n"},  // the dying source is stored itself
      {"nor when one byte is made from the other", retarget_moves, "mov r0, #1\nmov r1, r0\nmov er4, er0\nst _x, er4\nrt\n",
       "mov r0, #1\nmov r1, r0\nst _x, er0\nrt\n"},
      {"nor from one byte alone", retarget_moves, "mov r0, #1\nmov er4, er0\nst _x, er4\nrt\n",
       "mov r0, #1\nst _x, er0\nrt\n"},
      {"a chain from the target itself loses both moves", retarget_moves, "mov er2, er0\nadd er2, #1\nmov er0, er2\nst _x, er0\nrt\n",
       "add er0, #1\nst _x, er0\nrt\n"},
      {"a later read of the source keeps it", retarget_moves, "mov er2, er4\nadd er2, #-1\nmov er0, er2\nst _x, er2\nrt\n",
       "mov er2, er4\nadd er2, #-1\nmov er0, er2\nst _x, er2\nrt\n"},
      {"a read of the target between keeps it", retarget_moves, "mov er2, er4\nst _y, er0\nadd er2, #-1\nmov er0, er2\nst _x, er0\nrt\n",
       "mov er2, er4\nst _y, er0\nadd er2, #-1\nst _x, er2\nrt\n"},  // then the dying copy is stored itself
      {"a label between keeps it", retarget_moves, "mov er2, er4\n_L1 :\nadd er2, #-1\nmov er0, er2\nst _x, er0\nbne _L1\nrt\n",
       "mov er2, er4\n_L1 :\nadd er2, #-1\nmov er0, er2\nst _x, er0\nbne _L1\nrt\n"},
      {"a branch on the move's flags keeps it", retarget_moves, "l er0, [bp]\nmov er4, er0\nbne _L1\nnop\n_L1 :\nst _x, er4\nrt\n",
       "l er0, [bp]\nmov er4, er0\nbne _L1\nnop\n_L1 :\nst _x, er4\nrt\n"},
      {"a copy for an addition goes", retarget_moves, "mov er2, er0\nmov er0, er6\nadd er0, er2\nst _x, er0\nrt\n", "add er0, er6\nst _x, er0\nrt\n"},
      {"not for a subtraction", retarget_moves, "mov er2, er0\nmov er0, er6\nsub r0, r2\nst _x, er0\nrt\n",
       "mov er2, er0\nmov er0, er6\nsub r0, r2\nst _x, er0\nrt\n"},
      {"the register added may hold a variable", retarget_moves, "mov er2, er0\nmov er0, er6!1\nadd er0, er2\nst _x, er0\nrt\n",
       "add er0, er6\nst _x, er0\nrt\n"},
      {"so may the copy, within its line", retarget_moves, "mov er2!1, er0\nmov er0, er6\nadd er0, er2!1\nst _x, er0\nrt\n",
       "add er0, er6\nst _x, er0\nrt\n"},
      {"not across a line", retarget_moves, "mov er2!1, er0\nline 2\nmov er0, er6\nadd er0, er2!1\nst _x, er0\nrt\n",
       "mov er2, er0\nline 2\nadd er6, er2\nst _x, er6\nrt\n"},  // er6 dies: the sum is made there
      {"nor when the copy is read later", retarget_moves, "mov er2, er0\nmov er0, er6\nadd er0, er2\nst _x, er2\nrt\n",
       "mov er2, er0\nadd er6, er2\nst _x, er2\nrt\n"},  // er6 dies: the sum is made there
      {"a sum moved to the register it added is made there", retarget_moves,
       "mov r4, #1\nmov r5, #2\nadd er4, er0\nmov er0, er4\nst _x, er0\nor r2, r3\nmov r3!1, r2\nst _y, r3\nrt\n",
       "mov r4, #1\nmov r5, #2\nadd er0, er4\nst _x, er0\nor r3, r2\nst _y, r3\nrt\n"},
      {"not when the sum is read later", retarget_moves, "mov r4, #1\nmov r5, #2\nadd er4, er0\nmov er0, er4\nst _x, er4\nrt\n",
       "mov r4, #1\nmov r5, #2\nadd er4, er0\nmov er0, er4\nst _x, er4\nrt\n"},
      {"nor for a subtraction, nor with a record between", retarget_moves,
       "mov r4, #1\nsub r4, r0\nmov r0, r4\nst _x, r0\nmov r4, #1\nadd r4, r0\nst _y, r0\nmov r0, r4\nst _x, r0\nrt\n",
       "mov r4, #1\nsub r4, r0\nmov r0, r4\nst _x, r0\nmov r4, #1\nadd r4, r0\nst _y, r0\nmov r0, r4\nst _x, r0\nrt\n"},
      {"nor from a variable's register (the store takes it)", retarget_moves,
       "mov r4, #1\nmov r5, #2\nadd er4!1, er0\nmov er0, er4!1\nst _x, er0\nrt\n",
       "mov r4, #1\nmov r5, #2\nadd er4!1, er0\nst _x, er4!1\nrt\n"},
      {"a long loaded by its words and summed goes into the long it is moved to", retarget_moves,
       "l er0, _u\nl er2, _u+2\nadd er0, #1\naddc r2, #0\naddc r3, #0\nmov er8!1, er0\nmov er10!1, er2\nst _x, er8\nrt\n",
       "l er8, _u\nl er10, _u+2\nadd er8, #1\naddc r10, #0\naddc r11, #0\nst _x, er8\nrt\n"},
      {"so does one shifted through the carry, from a long moved in", retarget_moves,
       "mov er0, er8\nmov er2, er10\nsrlc r0, #1\nsrlc r1, #1\nsrlc r2, #1\nsrl r3, #1\nmov er4, er0\nmov er6, er2\nst _x, er4\nst _y, er6\nrt\n",
       "mov er4, er8\nmov er6, er10\nsrlc r4, #1\nsrlc r5, #1\nsrlc r6, #1\nsrl r7, #1\nst _x, er4\nst _y, er6\nrt\n"},
      {"so does a word negated byte by byte", retarget_moves, "mov er0, #0\nsub r0, r8\nsubc r1, r9\nmov er2, er0\nst _x, er2\nrt\n",
       "mov er2, #0\nsub r2, r8\nsubc r3, r9\nst _x, er2\nrt\n"},
      {"not when a part is read into another", retarget_moves,
       "l er0, _u\nl er2, _u+2\nadd er0, er2\nmov er8, er0\nmov er10, er2\nst _x, er8\nst _y, er10\nrt\n", "l er0, _u\nl er2, _u+2\nadd er0, er2\nmov er8, er0\nst _x, er8\nst _y, er2\nrt\n"},
      {"nor when a word comes from before the chain", retarget_moves,
       "l er0, _u\nadd er0, #1\nmov er8, er0\nmov er10, er2\nst _x, er8\nst _y, er10\nrt\n", "l er8, _u\nadd er8, #1\nst _x, er8\nst _y, er2\nrt\n"},
      {"nor when the long is read after", retarget_moves,
       "l er0, _u\nl er2, _u+2\nmov er8, er0\nmov er10, er2\nst _x, er8\nst _y, er2\nrt\n", "l er0, _u\nl er2, _u+2\nmov er8, er0\nmov er10, er2\nst _x, er8\nst _y, er2\nrt\n"},
      {"nor when the target is read between", retarget_moves,
       "l er0, _u\nl er2, _u+2\nst _z, er8\nmov er8, er0\nmov er10, er2\nst _x, er8\nst _y, er10\nrt\n", "l er0, _u\nl er2, _u+2\nst _z, er8\nmov er8, er0\nst _x, er8\nst _y, er2\nrt\n"},
      {"nor for words moved crosswise", retarget_moves,
       "l er0, _u\nl er2, _u+2\nmov er8, er2\nmov er10, er0\nst _x, er8\nst _y, er10\nrt\n", "l er0, _u\nl er8, _u+2\nst _x, er8\nst _y, er0\nrt\n"},
  };
  // The addition cases rest on operands that can change places: with er0 = 5 and er6 = 3, saving 5
  // in er2, moving 3 in and adding gives 8, and so does add er0, er6. A subtraction would turn 3 -
  // 5 into 5 - 3. A long is retargeted whole only when its words go to matching places, er0 to er8
  // and er2 to er10, and neither is read into the other.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Some lists whose title is a refusal still change, because the pass finds another rewrite in
    // them, such as storing a dying source instead of its copy. The out text is therefore
    // everything the pass does to the list, not only the effect named in the title.
    expectRewrite(c.run, c.in, c.out);
  }
}

// d = -38 is one short addition, -70 two (0BAh, 0FFh). A sum a block's only predecessor
// made is not made again.
TEST_F(RegisterContents, FrameElementsAndSumsMadeAgain) {
  // The element lies at fp + d + index. The pass adds fp to the index and leaves d to the access,
  // which saves adding d. With fp = 1000 and er4 = 4 the old list makes 962 and then 966; the new
  // one makes 1004 and reads at -38 from it, again 966. Added by bytes, -70 is 186 for the low one
  // and 255 plus carry for the high one: 255 * 256 + 186 = 65466, which is -70 modulo 65536.
  struct Case {
    const char* what;
    void (*run)(Pass2&);
    // An index that is read later must not take fp itself. It is copied to bp first, and only
    // where d took two additions: four instructions then become two. If add er0, fp follows
    // anyway, that addition moves up and serves both accesses. The index must be neither read nor
    // written in between: st _x, er0 would store the index plus fp, and l r0, [bp] would change
    // its low byte before the later addition.
    const char* in;
    // For drop_entry_sums, the only block leading to _L1 must already leave the sum in its
    // register. Starting with er0 = 5 it leaves er4 = 5 and er0 = 4; at _L1 the move brings back 5
    // and the addition makes 4 again, so both go. After add er4, #1 the sum would be 5 and they
    // stay. Flags matter as well: past a cmp they are the compare's, so a bges that reads the
    // sum's flags keeps the sum.
    const char* out;
  } cases[] = {
      {"the index takes fp when the sum is made in it", address_frame_elements, "mov er2, fp\nadd er2, #-38\nadd er4, er2\nl er2, _y\nst [er4], er2\nrt\n",
       "add er4, fp\nl er2, _y\nst -38[er4], er2\nrt\n"},
      {"or when it dies with the sum", address_frame_elements, "mov bp, fp\nadd r12, #186\naddc r13, #255\nadd bp, er4\nl bp, [bp]\nst _x, bp\nrt\n",
       "add er4, fp\nl bp, -70[er4]\nst _x, bp\nrt\n"},
      {"a live index is copied when d took two additions", address_frame_elements, "mov bp, fp\nadd r12, #186\naddc r13, #255\nadd bp, er4\nl er6, [bp]\nst _x, er6\nst _y, er4\nrt\n",
       "mov bp, er4\nadd bp, fp\nl er6, -70[bp]\nst _x, er6\nst _y, er4\nrt\n"},
      {"not for one", address_frame_elements, "mov bp, fp\nadd bp, #-38\nadd bp, er4\nl er6, [bp]\nst _x, er6\nst _y, er4\nrt\n",
       "mov bp, fp\nadd bp, #-38\nadd bp, er4\nl er6, [bp]\nst _x, er6\nst _y, er4\nrt\n"},
      {"nor when the address is read again", address_frame_elements, "mov er2, fp\nadd er2, #-38\nadd er4, er2\nl er6, [er4]\nst _x, er4\nrt\n",
       "mov er2, fp\nadd er2, #-38\nadd er4, er2\nl er6, [er4]\nst _x, er4\nrt\n"},
      {"nor when a branch reads the sum's flags", address_frame_elements, "mov er2, fp\nadd er2, #-38\nadd er4, er2\nst [er4], er6\nbne _L1\nnop\n_L1 :\nrt\n",
       "mov er2, fp\nadd er2, #-38\nadd er4, er2\nst [er4], er6\nbne _L1\nnop\n_L1 :\nrt\n"},
      {"nor into a variable's register", address_frame_elements, "mov er2, fp\nadd er2, #-38\nadd er4!1, er2\nl er6, [er4]\nst _x, er6\nrt\n",
       "mov er2, fp\nadd er2, #-38\nadd er4!1, er2\nl er6, [er4]\nst _x, er6\nrt\n"},
      {"nor when the address is what is stored", address_frame_elements, "mov er2, fp\nadd er2, #-38\nadd er4, er2\nst [er4], er4\nrt\n",
       "mov er2, fp\nadd er2, #-38\nadd er4, er2\nst [er4], er4\nrt\n"},
      // low[top] then high[top]: the second element's access took fp into the index first.
      {"an index that fp is added to next takes it for both", address_frame_elements,
       "mov bp, fp\nadd bp, #-38\nadd bp, er0\nl er2, [bp]\nst _x, er2\nadd er0, fp\nl bp, -70[er0]\nst _y, bp\nrt\n",
       "add er0, fp\nl er2, -38[er0]\nst _x, er2\nl bp, -70[er0]\nst _y, bp\nrt\n"},
      {"the same from the first element's own form", address_frame_elements,
       "mov bp, fp\nadd bp, #-38\nadd bp, er0\nl er2, [bp]\nmov bp, fp\nadd r12, #186\naddc r13, #255\nadd bp, er0\nl bp, [bp]\nst _x, er2\nst _y, bp\nrt\n",
       "add er0, fp\nl er2, -38[er0]\nl bp, -70[er0]\nst _x, er2\nst _y, bp\nrt\n"},
      {"not when the index is read before fp is added again", address_frame_elements,
       "mov bp, fp\nadd bp, #-38\nadd bp, er0\nl er2, [bp]\nst _x, er0\nadd er0, fp\nl bp, -70[er0]\nst _y, bp\nrt\n",
       "mov bp, fp\nadd bp, #-38\nadd bp, er0\nl er2, [bp]\nst _x, er0\nadd er0, fp\nl bp, -70[er0]\nst _y, bp\nrt\n"},
      {"nor when the access loads into the index", address_frame_elements,
       "mov bp, fp\nadd bp, #-38\nadd bp, er0\nl r0, [bp]\nadd er0, fp\nl bp, -70[er0]\nst _y, bp\nrt\n",
       "mov bp, fp\nadd bp, #-38\nadd bp, er0\nl r0, [bp]\nadd er0, fp\nl bp, -70[er0]\nst _y, bp\nrt\n"},
      {"nor across a label", address_frame_elements,
       "mov bp, fp\nadd bp, #-38\nadd bp, er0\nl er2, [bp]\n_L1 :\nadd er0, fp\nl bp, -70[er0]\nst _y, bp\nbal _L1\n",
       "mov bp, fp\nadd bp, #-38\nadd bp, er0\nl er2, [bp]\n_L1 :\nadd er0, fp\nl bp, -70[er0]\nst _y, bp\nbal _L1\n"},
      {"an index written before the access is copied first", address_frame_elements, "mov bp, fp\nadd r12, #186\naddc r13, #255\nadd bp, er4\nl er4, _y\nst [bp], er4\nrt\n",
       "mov bp, er4\nadd bp, fp\nl er4, _y\nst -70[bp], er4\nrt\n"},  // the copy's form, which reads er4 first
      {"the sum the compare made goes", drop_entry_sums, "mov er4, er0\nadd er0, #-1\nbgts _L1\nmov er0, #1\nrt\n_L1 :\nmov er0, er4\nadd er0, #-1\nbl _f\nrt\n",
       "mov er4, er0\nadd er0, #-1\nbgts _L1\nmov er0, #1\nrt\n_L1 :\nbl _f\nrt\n"},
      {"also past a compare when no flag is read", drop_entry_sums, "mov er0, er4\nadd er0, #-1\ncmp r6, #3\nbne _L1\nrt\n_L1 :\nmov er0, er4\nadd er0, #-1\nbl _f\nrt\n",
       "mov er0, er4\nadd er0, #-1\ncmp r6, #3\nbne _L1\nrt\n_L1 :\nbl _f\nrt\n"},
      {"not when the compare's flags would be read", drop_entry_sums, "mov er0, er4\nadd er0, #-1\ncmp r6, #3\nbne _L1\nrt\n_L1 :\nmov er0, er4\nadd er0, #-1\nbges _L2\nnop\n_L2 :\nrt\n",
       "mov er0, er4\nadd er0, #-1\ncmp r6, #3\nbne _L1\nrt\n_L1 :\nmov er0, er4\nadd er0, #-1\nbges _L2\nnop\n_L2 :\nrt\n"},
      {"not with a second way in", drop_entry_sums, "mov er4, er0\nadd er0, #-1\nbgts _L1\nmov er0, #1\n_L1 :\nmov er0, er4\nadd er0, #-1\nbl _f\nrt\n",
       "mov er4, er0\nadd er0, #-1\nbgts _L1\nmov er0, #1\n_L1 :\nmov er0, er4\nadd er0, #-1\nbl _f\nrt\n"},
      {"not when the source changed after", drop_entry_sums, "mov er4, er0\nadd er0, #-1\nadd er4, #1\nbgts _L1\nrt\n_L1 :\nmov er0, er4\nadd er0, #-1\nbl _f\nrt\n",
       "mov er4, er0\nadd er0, #-1\nadd er4, #1\nbgts _L1\nrt\n_L1 :\nmov er0, er4\nadd er0, #-1\nbl _f\nrt\n"},
      {"nor for another number", drop_entry_sums, "mov er4, er0\nadd er0, #-1\nbgts _L1\nrt\n_L1 :\nmov er0, er4\nadd er0, #-2\nbl _f\nrt\n",
       "mov er4, er0\nadd er0, #-1\nbgts _L1\nrt\n_L1 :\nmov er0, er4\nadd er0, #-2\nbl _f\nrt\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expectRewrite(c.run, c.in, c.out);
  }
}

// Dropping mov r0, r5 and testing r5 is right only when nothing needs r0 afterwards, and a read of
// er0 in another block counts, since r0 is its low byte. The move's flags count too: the bit test
// leaves the sign as the move set it, so a bns behind it still needs the move. Where r4 is itself
// a copy of r0, testing r4 would give that copy one more reader and keep it alive.
TEST_F(RegisterContents, ABitOfACopiedByteIsTestedInTheByte) {
  struct Case {
    const char* what;
    const char* in;
    const char* out;
  } cases[] = {
      {"the copy goes", "mov r0, r5\ntb r0, #7\nbeq _L1\nst _x, r5\n_L1 :\nrt\n", "tb r5, #7\nbeq _L1\nst _x, r5\n_L1 :\nrt\n"},
      {"not when the copy is read later", "mov r0, r5\ntb r0, #7\nbeq _L1\nst _x, r0\n_L1 :\nrt\n",
       "mov r0, r5\ntb r0, #7\nbeq _L1\nst _x, r0\n_L1 :\nrt\n"},
      {"nor read by another block", "mov r0, r5\ntb r0, #7\nbeq _L1\nnop\n_L1 :\nst _x, er0\nrt\n",
       "mov r0, r5\ntb r0, #7\nbeq _L1\nnop\n_L1 :\nst _x, er0\nrt\n"},
      {"nor when a branch reads the sign the move set", "mov r0, r5\ntb r0, #7\nbns _L1\nnop\n_L1 :\nrt\n",
       "mov r0, r5\ntb r0, #7\nbns _L1\nnop\n_L1 :\nrt\n"},
      {"nor into a variable's register", "mov r0!1, r5\ntb r0!1, #7\nbeq _L1\nnop\n_L1 :\nrt\n",
       "mov r0!1, r5\ntb r0!1, #7\nbeq _L1\nnop\n_L1 :\nrt\n"},
      {"nor from a word", "mov er0, er4\ntb r0, #7\nbeq _L1\nnop\n_L1 :\nrt\n",
       "mov er0, er4\ntb r0, #7\nbeq _L1\nnop\n_L1 :\nrt\n"},
      // The folds drop the copy and the move back as a pair.
      {"nor from a copy of the tested byte", "mov r4, r0\nmov er6, #4\nmov r0, r4\ntb r0, #0\nbeq _L1\nst _x, er6\n_L1 :\nrt\n",
       "mov r4, r0\nmov er6, #4\nmov r0, r4\ntb r0, #0\nbeq _L1\nst _x, er6\n_L1 :\nrt\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expectRewrite(test_bits_in_place, c.in, c.out);
  }
}

// With er4 = 57 the division leaves the quotient 5 in er0 and the remainder 7 in r2. Repeating it
// adds nothing while er4 is still 57 and the result read afterwards is untouched. A result spoiled
// in between does no harm if nobody reads it: add r2, #48 makes r2 55, but then er0 is stored and
// mov er2, #0 overwrites r2. Another divisor gives other results, as 57 by 9 is 6 and 3.
TEST_F(RegisterContents, ADivisionMadeAgainFromItsOperandsGoes) {
  const std::string first = "mov er0, er4\nmov r2, #10\ndiv er0, r2\n";
  struct Case {
    const char* what;
    std::string between;
    std::string again;
    const char* after;
    // True when the second copy, divisor and division all disappear from the expected list; false
    // when it equals the input.
    bool goes;
  } cases[] = {
      {"the remainder used, then the quotient", "add r2, #48\nst [bp], r2\n", first, "st _x, er0\nmov er2, #0\nrt\n", true},
      {"the quotient used, then the remainder", "st _x, er0\n", first, "st _y, r2\nrt\n", true},
      {"not when the dividend changed", "st [bp], r2\nadd er4, #1\n", first, "st _x, er0\nrt\n", false},
      {"nor the quotient, read after", "st [bp], r2\nmov er0, #1\nst _y, er0\n", first, "st _x, er0\nrt\n", false},
      {"nor the remainder, read after", "add r2, #48\nst [bp], r2\n", first, "st _y, r2\nrt\n", false},
      {"nor by another divisor", "st [bp], r2\n", "mov er0, er4\nmov r2, #9\ndiv er0, r2\n", "st _x, er0\nrt\n", false},
      {"nor across a call", "st [bp], r2\nbl _f\n", first, "st _x, er0\nrt\n", false},
      {"nor when its flags are read", "st [bp], r2\n", first, "bne _L1\nnop\n_L1 :\nrt\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string in = first + c.between + c.again + c.after;
    const std::string out = first + c.between + (c.goes ? "" : c.again) + c.after;
    expectRewrite(drop_repeated_divisions, in.c_str(), out.c_str());
  }
}

// A byte of a wider value copied on takes the byte it was copied from, and a store of it
// stores that byte unless the byte is itself a copy of the one stored; another reader of
// it keeps its register, so that a copy and its move back still go as a pair.
TEST_F(RegisterContents, AByteOfAWiderValueIsCopiedOnFromTheByteItCameFrom) {
  struct Case {
    const char* what;
    const char* in;
    // Compared directly with the dump, not parsed first, so it is written the way dump_insns
    // prints: no !1 after a variable's register, and 01h for 1.
    const char* out;
  } cases[] = {
      {"a move of it", "mov r0, r6\nmov r5!1, r0\nrt\n", "mov r0, r6\nmov r5, r6\nrt\n"},
      {"a store of it", "mov r0, r8\nst 2[bp], r0\nrt\n", "mov r0, r8\nst 2[bp], r8\nrt\n"},
      {"a store of a byte loaded into a variable's register and copied",
       "l r3!1, [er4]\nmov er0, er4\nmov r0, r3\nst [er6], r0\nrt\n",
       "l r3, [er4]\nmov er0, er4\nmov r0, r3\nst [er6], r3\nrt\n"},
      {"not a store of a copy moved back", "mov r8!1, r0\nmov r0, #1\nmov r0, r8\nst 2[bp], r0\nrt\n",
       "mov r8, r0\nmov r0, #01h\nmov r0, r8\nst 2[bp], r0\nrt\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    list(c.in);
    TargetInsn* reader = nullptr;
    // The loop does not stop at a match, so reader ends as the last move or store, the one whose
    // source may be replaced.
    for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r))
      if (r->opcode == IO_Mov || r->opcode == IO_St) reader = r;
    ASSERT_TRUE(reader);
    // The mark for a byte of a wider value is put on the operands by hand. It has to follow list,
    // which makes the records, and precede the pass, which acts on it.
    insn_next_real(p, insn_first(p))->op2.kind |= kBytePartBit;
    reader->op2.kind |= kBytePartBit;
    rebuild_flow_graph(p);
    track_copies_per_block(p);
    EXPECT_EQ(dump_insns(p), c.out);
    // In the first case r0 gives way to r6 in the reader's operand, and the mark must survive that
    // change. The pointer is used again after the pass, so the cases rely on this record staying
    // in the list.
    EXPECT_TRUE(reader->op2.kind & kBytePartBit);
  }
}

// The loop goes on while the count before its decrement was not zero. Adding -1 adds 65535, which
// carries out of 16 bits for each count but 0: 3 + 65535 leaves 2 with a carry, 0 + 65535 leaves
// 65535 without. So blt, which branches on the carry, replaces bne, bge replaces beq, and both
// moves go. A step of 2 breaks this: 1 + 65534 = 65535 has no carry, although 1 is not zero.
TEST_F(RegisterContents, ACountTestedBeforeItsDecrementIsTestedByTheCarry) {
  const std::string loop = "_L1 :\nst _x, er10\n";
  // Once the moves are gone, er6 and er0 no longer receive the old count, so neither may be read
  // later. Z changes its meaning as well: for a count of 1 the old test clears it, while the
  // decrement to 0 sets it, so a second branch on zero forbids the rewrite. A store between the
  // addition and the branch is allowed, as the count in the frame shows.
  struct Case {
    const char* what;
    std::string in;
    std::string out;
  } cases[] = {
      {"both moves go", loop + "mov er6, er10\nadd er10, #-1\nmov er0, er6\nbne _L1\nrt\n",
       loop + "add er10, #-1\nblt _L1\nrt\n"},
      {"a count in the frame, stored between", "_L1 :\nl er0, -4[fp]\nmov er2, er0\nadd er0, #-1\nst -4[fp], er0\nmov er0, er2\nbne _L1\nrt\n",
       "_L1 :\nl er0, -4[fp]\nadd er0, #-1\nst -4[fp], er0\nblt _L1\nrt\n"},
      {"a branch on zero takes no carry", loop + "mov er6, er10\nadd er10, #-1\nmov er0, er6\nbeq _L1\nrt\n",
       loop + "add er10, #-1\nbge _L1\nrt\n"},
      {"a copy in a variable's register, within its line", loop + "mov er6!1, er10\nadd er10, #-1\nmov er0, er6!1\nbne _L1\nrt\n",
       loop + "add er10, #-1\nblt _L1\nrt\n"},
      {"not across a line", loop + "mov er6!1, er10\nline 2\nadd er10, #-1\nmov er0, er6!1\nbne _L1\nrt\n",
       loop + "mov er6!1, er10\nline 2\nadd er10, #-1\nmov er0, er6!1\nbne _L1\nrt\n"},
      {"not when the copy is read later", loop + "mov er6, er10\nadd er10, #-1\nmov er0, er6\nbne _L1\nst _y, er6\nrt\n",
       loop + "mov er6, er10\nadd er10, #-1\nmov er0, er6\nbne _L1\nst _y, er6\nrt\n"},
      {"nor the tested register", loop + "mov er6, er10\nadd er10, #-1\nmov er0, er6\nbne _L1\nst _y, er0\nrt\n",
       loop + "mov er6, er10\nadd er10, #-1\nmov er0, er6\nbne _L1\nst _y, er0\nrt\n"},
      {"nor when a store between reads the copy", loop + "mov er6, er10\nadd er10, #-1\nst _y, er6\nmov er0, er6\nbne _L1\nrt\n",
       loop + "mov er6, er10\nadd er10, #-1\nst _y, er6\nmov er0, er6\nbne _L1\nrt\n"},
      {"nor when a later branch reads the zero flag", loop + "mov er6, er10\nadd er10, #-1\nmov er0, er6\nbne _L1\nbeq _L2\nnop\n_L2 :\nrt\n",
       loop + "mov er6, er10\nadd er10, #-1\nmov er0, er6\nbne _L1\nbeq _L2\nnop\n_L2 :\nrt\n"},
      {"nor for a step of 2", loop + "mov er6, er10\nadd er10, #-2\nmov er0, er6\nbne _L1\nrt\n",
       loop + "mov er6, er10\nadd er10, #-2\nmov er0, er6\nbne _L1\nrt\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expectRewrite(branch_on_count_carry, c.in.c_str(), c.out.c_str());
  }
}

// Here the value is tested after the step, so no carry is needed: the word addition sets Z from
// its result, and the move to er0 sets it again from the same word. The move goes when er0 is read
// on neither way of the branch. A byte sum will not do: er6 = 257 is the bytes 1 and 1, add r6,
// #-1 makes the low one 0 and sets Z, yet the word is 256.
TEST_F(RegisterContents, ASumCopiedOnlyForItsZeroTestIsTestedInPlace) {
  const std::string loop = "_L1 :\nst _x, er10\n";
  struct Case {
    const char* what;
    std::string in;
    std::string out;
  } cases[] = {
      {"the copy goes", loop + "add er6, #-1\nmov er0, er6\nbne _L1\nrt\n", loop + "add er6, #-1\nbne _L1\nrt\n"},
      {"also for a branch on zero and a register added", loop + "add er6, er2\nmov er0, er6\nbeq _L1\nrt\n",
       loop + "add er6, er2\nbeq _L1\nrt\n"},
      {"not when the copy is read after", loop + "add er6, #-1\nmov er0, er6\nbne _L1\nst _y, er0\nrt\n",
       loop + "add er6, #-1\nmov er0, er6\nbne _L1\nst _y, er0\nrt\n"},
      {"nor where the branch goes", loop + "add er6, #-1\nmov er0, er6\nbne _L2\nrt\n_L2 :\nst _y, er0\nrt\n",
       loop + "add er6, #-1\nmov er0, er6\nbne _L2\nrt\n_L2 :\nst _y, er0\nrt\n"},
      {"nor for a branch on the sign", loop + "add er6, #-1\nmov er0, er6\nblts _L1\nrt\n",
       loop + "add er6, #-1\nmov er0, er6\nblts _L1\nrt\n"},
      {"nor a byte sum", loop + "add r6, #-1\nmov er0, er6\nbne _L1\nrt\n", loop + "add r6, #-1\nmov er0, er6\nbne _L1\nrt\n"},
      {"nor another register's copy", loop + "add er6, #-1\nmov er0, er4\nbne _L1\nrt\n",
       loop + "add er6, #-1\nmov er0, er4\nbne _L1\nrt\n"},
      {"nor into a variable's register", loop + "add er6, #-1\nmov er0!1, er6\nbne _L1\nrt\n",
       loop + "add er6, #-1\nmov er0!1, er6\nbne _L1\nrt\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expectRewrite(test_sums_in_place, c.in.c_str(), c.out.c_str());
  }
}

// The index runs from -16 to -2 instead of 0 to 14 and the symbols gain 16, so _a+16[er4] with er4
// = -16 is still the first element. After the same eight passes the step reaches 0, and the Z of
// the addition closes the loop without a compare. The step must land on the limit: a step of 3
// goes from 15 to 18, shifted from -1 to 2, and passes over 0.
TEST_F(RegisterContents, AnIndexCountingUpToItsLimitCountsUpToZero) {
  // s: the start; body: the loop up to the step; test: the compare of the limit 16.
  auto loop = [](const std::string& s, const std::string& body, const std::string& test, const std::string& after) {
    // The final mov er4, #0 overwrites the index, which leaves the loop as 0 instead of 16 once
    // rewritten. Text in after comes before it and can read the index while the difference still
    // shows.
    return "mov er4, #" + s + "\n_L1 :\n" + body + test + "blts _L1\n" + after + "mov er4, #0\nrt\n";
  };
  const std::string body = "l er0, _a[er4]\nl er6, _y\nbl _k\nst _b[er4], er6\nadd er4, #2\n";
  // Only operands indexed by er4 gain 16; _y has no index and stays. er4 keeps its value across bl
  // _k, which the case with er2 as the index cannot rely on.
  const std::string counted = "l er0, _a+16[er4]\nl er6, _y\nbl _k\nst _b+16[er4], er6\nadd er4, #2\n";
  // A word compare in two bytes: the low one against 16, then the high one against 0 with the
  // borrow, so blts sees the order of the whole word.
  const std::string test = "cmp r4, #16\ncmpc r5, #0\n";
  struct Case {
    const char* what;
    std::string in;
    // A start of -50 would become -66, below the short word move, while 0 becomes -16 and fits.
    // add er0, er4 uses the index as a number and would add -16 in place of 0. A bne _L1 ahead of
    // the loop enters it past the new start, so the index would not be shifted while the symbols
    // are.
    std::string out;
  } cases[] = {
      {"the index counts from -16 and the step's zero closes the loop", loop("0", body, test, ""),
       "mov er4, #-16\n_L1 :\n" + counted + "bne _L1\nmov er4, #0\nrt\n"},
      {"not where the index is read after the loop", loop("0", body, test, "st _x, er4\n"),
       loop("0", body, test, "st _x, er4\n")},
      {"nor read in the loop as a number", loop("0", "add er0, er4\n" + body, test, ""),
       loop("0", "add er0, er4\n" + body, test, "")},
      {"nor a step that passes the limit", loop("0", "l er0, _a[er4]\nadd er4, #3\n", test, ""),
       loop("0", "l er0, _a[er4]\nadd er4, #3\n", test, "")},
      {"nor a start below the short move", loop("-50", body, test, ""), loop("-50", body, test, "")},
      {"nor a register the call may change",
       "mov er2, #0\n_L1 :\nl er0, _a[er2]\nbl _k\nadd er2, #2\ncmp r2, #16\ncmpc r3, #0\nblts _L1\nrt\n",
       "mov er2, #0\n_L1 :\nl er0, _a[er2]\nbl _k\nadd er2, #2\ncmp r2, #16\ncmpc r3, #0\nblts _L1\nrt\n"},
      {"nor a loop another branch enters", "bne _L1\n" + loop("0", body, test, ""), "bne _L1\n" + loop("0", body, test, "")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expectRewrite(count_indexes_to_zero, c.in.c_str(), c.out.c_str());
  }
}

TEST_F(RegisterContents, AConditionMadeAByteIsComparedAgainAtItsTest) {
  // Leaves r0 = 1 when r1 is not zero and 0 otherwise: the beq skips mov r0, #1 and keeps the 0
  // set before the compare.
  const std::string made = "_L1 :\nl r1, [bp]\nmov r0, #0\ncmp r1, #0\nbeq _$M1\nmov r0, #1\n_$M1 :\n";
  // For r1 = 7 the byte is 1, its bit 0 is set and bne loops; cmp r1, #0 right before the bne
  // decides the same. The compare has to follow the work, since add bp, #1 sets flags of its own,
  // so r1 must be unchanged by then: add r1, #1 turns 255 into 0 and would reverse the answer. An
  // addc in the work reads a carry that the moved compare would no longer supply. Another branch
  // to _$M1 brings an r0 this compare did not make.
  struct Case {
    const char* what;
    std::string in;
    std::string out;
  } cases[] = {
      {"the compare moves to the test", made + "add bp, #1\ntb r0, #0\nbne _L1\nrt\n",
       "_L1 :\nl r1, [bp]\nadd bp, #1\ncmp r1, #0\nbne _L1\nrt\n"},
      {"a test for zero takes the condition itself", made + "add bp, #1\ntb r0, #0\nbeq _L1\nrt\n",
       "_L1 :\nl r1, [bp]\nadd bp, #1\ncmp r1, #0\nbeq _L1\nrt\n"},
      {"not when the work changes what is compared", made + "add r1, #1\ntb r0, #0\nbne _L1\nrt\n",
       made + "add r1, #1\ntb r0, #0\nbne _L1\nrt\n"},
      {"nor when it reads the byte", made + "st _x, r0\ntb r0, #0\nbne _L1\nrt\n", made + "st _x, r0\ntb r0, #0\nbne _L1\nrt\n"},
      {"nor when the byte is read after the test", made + "tb r0, #0\nbne _L1\nst _x, r0\nrt\n",
       made + "tb r0, #0\nbne _L1\nst _x, r0\nrt\n"},
      {"nor when the work reads flags", made + "addc r2, #0\ntb r0, #0\nbne _L1\nrt\n",
       made + "addc r2, #0\ntb r0, #0\nbne _L1\nrt\n"},
      {"nor when another branch goes to the label", "bne _$M1\n" + made + "tb r0, #0\nbne _L1\nrt\n",
       "bne _$M1\n" + made + "tb r0, #0\nbne _L1\nrt\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expectRewrite(test_conditions_in_place, c.in.c_str(), c.out.c_str());
  }
}

}  // namespace

// A register compared with zero holds 0 on the way the branch leaves for equal: a number
// 0 moved into it there goes, on no other way.
TEST_F(RegisterContents, AZeroTestLeavesZeroOnItsEqualWay) {
  const std::string odd = "_L1 :\nadd er0, #-1\nrt\n";
  // register_zero_on_edge accepts a way when taken agrees with the branch being a beq. After cmp
  // er0, #0 and bne _L1, the next block is not the target: taken is false, the branch is no beq,
  // and er0 is known to be 0. Towards _L1 taken is true, the two differ and the answer is PR_None.
  // mov er2, er4 is no zero test, because zeroTested wants the same register on both sides.
  struct Case {
    const char* what;
    std::string in;
    // Where two ways meet, one of them is not enough: with r2 = 5 the beq falls through and still
    // arrives at _L1, so mov r2, #0 has to stay.
    std::string out;
  } cases[] = {
      {"a word compared falls through a bne", "cmp er0, #0\nbne _L1\nmov er0, #0\nrt\n" + odd, "cmp er0, #0\nbne _L1\nrt\n" + odd},
      {"a byte moved into itself, to a beq's label", "mov r2, r2\nbeq _L1\nmov r3, #1\nrt\n_L1 :\nmov r2, #0\nrt\n",
       "mov r2, r2\nbeq _L1\nmov r3, #1\nrt\n_L1 :\nrt\n"},
      {"not where a bne goes", "mov er0, er0\nbne _L1\nrt\n_L1 :\nmov er0, #0\nrt\n",
       "mov er0, er0\nbne _L1\nrt\n_L1 :\nmov er0, #0\nrt\n"},
      {"nor through a beq", "cmp r0, #0\nbeq _L1\nmov r0, #0\nrt\n_L1 :\nrt\n", "cmp r0, #0\nbeq _L1\nmov r0, #0\nrt\n_L1 :\nrt\n"},
      {"nor after a compare with another number or another register",
       "cmp er0, #1\nbne _L1\nmov er0, #0\nmov er2, er4\nbne _L1\nmov er2, #0\nrt\n" + odd,
       "cmp er0, #1\nbne _L1\nmov er0, #0\nmov er2, er4\nbne _L1\nmov er2, #0\nrt\n" + odd},
      {"nor at a label another way reaches", "mov r2, r2\nbeq _L1\nmov r3, #1\n_L1 :\nmov r2, #0\nrt\n",
       "mov r2, r2\nbeq _L1\nmov r3, #1\n_L1 :\nmov r2, #0\nrt\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The empty block after a return falls into the next label until the unreached go.
    expectRewrite([](Pass2& q) { remove_unreachable_code(q); propagate_copies(q); }, c.in.c_str(), c.out.c_str());
  }
}

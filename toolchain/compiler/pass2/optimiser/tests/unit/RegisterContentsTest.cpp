// Register content tracking on built lists: which loads, stores and moves it deletes, and
// what makes it forget a register's content; copy tracking inside a block and across the
// paths into a block.
#include "../../../writer/tests/unit/WriterFixture.h"
#include "FlowPasses.h"
#include "RegisterContents.h"

namespace {

using namespace yorva;
using yorva_test::WriterFixture;

class RegisterContents : public WriterFixture {
 protected:
  // The text as a list, with "_L" branch targets as label names.
  void list(const char* lines) {
    insn_list_start(p);
    build(lines);
    for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r))
      if (op_is_branch(r->opcode) && is_symbolic(r->op1)) r->op1.kind = (r->op1.kind & ~kKindMask) | OK_Named;
  }
};

TEST_F(RegisterContents, WhatItDeletesAndWhatItKeeps) {
  struct Case {
    const char* what;
    const char* in;
    const char* out;
  } cases[] = {
      {"a move that undoes the one before goes", "mov er0, er2\nmov er2, er0\nrt\n", "mov er0, er2\nrt\n"},
      {"a second load with nothing between goes", "l r0, _x\nmov r1, #1\nl r0, _x\nrt\n", "l r0, _x\nmov r1, #1\nrt\n"},
      {"a call that changes r0 keeps the second load", "l r0, _x\nbl _k\nl r0, _x\nrt\n", "l r0, _x\nbl _k\nl r0, _x\nrt\n"},
      {"a call keeps what it leaves alone, not memory", "mov r4, #1\nl r5, _x\nbl _k\nmov r4, #1\nl r5, _x\nrt\n",
       "mov r4, #1\nl r5, _x\nbl _k\nl r5, _x\nrt\n"},
      {"a write of r0 keeps it", "l r0, _x\nadd r0, #1\nl r0, _x\nrt\n", "l r0, _x\nadd r0, #1\nl r0, _x\nrt\n"},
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    list(c.out);
    const std::string expected = dump_insns(p);
    list(c.in);
    track_register_contents(p);
    EXPECT_EQ(dump_insns(p), expected);
  }
}

TEST_F(RegisterContents, CopiesInsideABlockAndAcrossItsEntries) {
  struct Case {
    const char* what;
    bool across;  // propagated over the blocks, else each block from nothing
    const char* in;
    const char* out;
  } cases[] = {
      {"a load another register holds becomes a move", false, "l r0, _m\nmov r1, r0\nmov r3, #2\nl r2, _m\nrt\n",
       "l r0, _m\nmov r1, r0\nmov r3, #2\nmov r2, r0\nrt\n"},
      {"and goes when its own register holds it", false, "l r2, _m\nmov r1, #1\nl r2, _m\nrt\n",
       "l r2, _m\nmov r1, #1\nrt\n"},
      {"a store leaves its register holding the memory", false, "st _x, er0\nadd er2, #1\nl er4, _x\nrt\n",
       "st _x, er0\nadd er2, #1\nmov er4, er0\nrt\n"},
      {"a register of another width does not stand for it", false, "l er0, _x\nl r2, _x\nrt\n", "l er0, _x\nl r2, _x\nrt\n"},
      {"a write of the holder keeps the load", false, "l r0, _m\nadd r0, #1\nl r2, _m\nrt\n",
       "l r0, _m\nadd r0, #1\nl r2, _m\nrt\n"},
      {"a store through a pointer keeps it", false, "l r0, _x\nst [er2], r1\nl r3, _x\nrt\n",
       "l r0, _x\nst [er2], r1\nl r3, _x\nrt\n"},
      {"memory behind a pointer is read each time", false, "l r0, [er2]\nl r1, [er2]\nrt\n", "l r0, [er2]\nl r1, [er2]\nrt\n"},
      {"a block entered by a jump starts from nothing", false, "l r0, _x\nbne _L1\nmov r1, #1\n_L1 :\nl r2, _x\nrt\n",
       "l r0, _x\nbne _L1\nmov r1, #1\n_L1 :\nl r2, _x\nrt\n"},
      {"a value every path leaves is reused", true,
       "l r0, _x\nbne _L1\nmov r1, #1\n_L1 :\nl r2, _x\nl r0, _x\nrt\n",
       "l r0, _x\nbne _L1\nmov r1, #1\n_L1 :\nmov r2, r0\nrt\n"},
      {"one path without it keeps the load", true,
       "l r0, _x\nbne _L1\nmov r0, #1\n_L1 :\nl r2, _x\nrt\n", "l r0, _x\nbne _L1\nmov r0, #1\n_L1 :\nl r2, _x\nrt\n"},
      {"a loop that changes the memory keeps it", true,
       "l r0, _x\n_L1 :\nl r2, _x\nst _x, r1\nbne _L1\nrt\n", "l r0, _x\n_L1 :\nl r2, _x\nst _x, r1\nbne _L1\nrt\n"},
      {"a loop that leaves it alone does not", true,
       "l r0, _x\n_L1 :\nl r2, _x\nst _y, r2\nbne _L1\nrt\n", "l r0, _x\n_L1 :\nmov r2, r0\nst _y, r2\nbne _L1\nrt\n"},
      {"a call on one path forgets what it may change", true,
       "l r4, _x\nbne _L1\nbl _k\n_L1 :\nl r5, _x\nrt\n", "l r4, _x\nbne _L1\nbl _k\n_L1 :\nl r5, _x\nrt\n"},
      {"a switch target starts from nothing", true, "l r0, _x\nbne _$S1\nmov r1, #1\n_$S1 :\nl r2, _x\nrt\n",
       "l r0, _x\nbne _$S1\nmov r1, #1\n_$S1 :\nl r2, _x\nrt\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    list(c.out);
    const std::string expected = dump_insns(p);
    list(c.in);
    rebuild_flow_graph(p);
    if (c.across) propagate_copies(p);
    else track_copies_per_block(p);
    EXPECT_EQ(dump_insns(p), expected);
  }
}

}  // namespace

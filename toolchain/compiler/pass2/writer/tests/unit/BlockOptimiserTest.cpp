// The block-level optimiser on built lists cut into blocks: its instruction rules, the
// pairing of pushes and pops, operand forms, register move folding and common tails. The
// optimised function must assemble, and a merged bit clear prints its byte mask.
#include "BlockOptimiser.h"
#include "FlowPasses.h"
#include "WriterFixture.h"

namespace {

using namespace yorva;
using yorva_test::WriterFixture;

// Each case restarts the instruction list on the one p the test holds, so many cases can run in
// one test. The text goes through buildBranches, then the flow graph is rebuilt, and a pass works
// on the blocks that gives.
class BlockOptimiser : public WriterFixture {
 protected:
  // The graph is rebuilt last because the passes below work on blocks, and these can be cut only
  // once the lines and their labels are in the list.
  void blocks(const std::string& lines) {
    insn_list_start(p);
    buildBranches(lines);
    rebuild_flow_graph(p);
  }
  // Runs the whole block optimiser. Tests that need one pass alone, or must mark operands first,
  // call blocks() and go on by themselves.
  std::string optimised(const std::string& lines) {
    blocks(lines);
    optimise_blocks(p);
    return dump_insns(p);
  }
};

// The dump is compared whole with out, so an instruction left over or lost fails the case as well.
// Numbers come back in the dump's form: #1 is printed as #01h.
struct Case {
  const char* what;
  const char* in;
  const char* out;
};

// Many rules come with a near miss that must stay as it is. Clearing bits 1 and 3 gives the mask
// 0ah, whose complement is 0fff5h in the dump; setting bits 0 and 7 gives 081h. The high half er2
// is pushed first and popped last, so only that order makes xr0. A load leaves the zero flag as a
// compare with 0 would, which is enough for bne but not for bgt.
TEST_F(BlockOptimiser, InstructionRules) {
  const Case cases[] = {
      {"pushes of the halves of xr0", "push er2\npush er0\nrt\n", "push xr0\nrt\n"},
      {"the other order stays", "push er0\npush er2\nrt\n", "push er0\npush er2\nrt\n"},
      {"pops pair the other way round", "pop er0\npop er2\nst _x, r0\nrt\n", "pop xr0\nst _x, r0\nrt\n"},
      {"two bit clears of a register", "rb r0, #1\nrb r0, #3\nrt\n", "and r0, #0fff5h\nrt\n"},
      {"two bit sets", "sb r2, #0\nsb r2, #7\nrt\n", "or r2, #081h\nrt\n"},
      {"a single clear stays", "rb r0, #1\nrt\n", "rb r0, #01h\nrt\n"},
      {"not when a branch reads the zero flag", "rb r0, #1\nrb r0, #3\nbne _L1\n_L1 :\nrt\n",
       "rb r0, #01h\nrb r0, #03h\nbne _L1\n_L1 :\nrt\n"},
      {"a compare after a load before bne", "l r0, _m\ncmp r0, #0\nbne _L1\n_L1 :\nrt\n", "l r0, _m\nbne _L1\n_L1 :\nrt\n"},
      {"before bgt it stays", "l r0, _m\ncmp r0, #0\nbgt _L1\n_L1 :\nrt\n", "l r0, _m\ncmp r0, #00h\nbgt _L1\n_L1 :\nrt\n"},
      {"a store stored again after its register changed", "st _m, r0\nadd r0, #1\nst _m, r0\nrt\n",
       "add r0, #01h\nst _m, r0\nrt\n"},
      {"a load of the place between keeps it", "st _m, r0\nl r0, _m\nst _m, r0\nrt\n", "st _m, r0\nl r0, _m\nst _m, r0\nrt\n"},
      {"a load of another place does not", "st _m, r0\nl r0, _n\nst _m, r0\nrt\n", "l r0, _n\nst _m, r0\nrt\n"},
      {"a load through a pointer keeps it", "st _m, r0\nl r0, [er2]\nst _m, r0\nrt\n",
       "st _m, r0\nl r0, [er2]\nst _m, r0\nrt\n"},
      {"a clear after a load", "l r0, _m\nxor r0, r0\nst _n, r0\nrt\n", "mov r0, #00h\nst _n, r0\nrt\n"},
      {"an operation between a copy and its copy back", "mov er2, er0\nadd er2, #4\nmov er0, er2\nst _x, er2\nrt\n",
       "add er0, #04h\nmov er2, er0\nst _x, er2\nrt\n"},
      {"a negation added back is zero", "mov er2, er0\nneg er2\nadd er0, er2\nst _x, er0\nrt\n",
       "mov er0, #00h\nst _x, er0\nrt\n"},
      {"unless the negation is read later", "mov er2, er0\nneg er2\nadd er0, er2\nst _x, er2\nrt\n",
       "mov er2, er0\nneg er2\nadd er0, er2\nst _x, er2\nrt\n"},
      {"a move into itself", "mov er0, er0\nrt\n", "rt\n"},
      {"stays when a branch tests it", "mov er0, er0\nbne _L1\n_L1 :\nrt\n", "mov er0, er0\nbne _L1\n_L1 :\nrt\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(optimised(c.in), c.out);
  }
}

// A spill slot that nothing reads again: a load of a part of it reads it too.
TEST_F(BlockOptimiser, ASpillStoreGoesWhenNothingReadsItsSlotAgain) {
  // The word at -2[fp] covers the bytes -2 and -1, so a byte load from -1[fp] reads its high half
  // and must keep the store, though the two offsets differ.
  const Case cases[] = {
      {"never loaded again", "st -2[fp], er0\nst _x, er0\nrt\n", "st _x, er0\nrt\n"},
      {"loaded whole", "st -2[fp], er0\nmov er0, #1\nl er0, -2[fp]\nst _x, er0\nrt\n",
       "st -2[fp], er0\nmov er0, #01h\nl er0, -2[fp]\nst _x, er0\nrt\n"},
      {"its high byte loaded", "st -2[fp], er0\nmov er0, #1\nl r0, -1[fp]\nst _x, r0\nrt\n",
       "st -2[fp], er0\nmov er0, #01h\nl r0, -1[fp]\nst _x, r0\nrt\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    blocks(c.in);
    // The spill mark is set by hand, after the list is built and before the optimiser runs. It
    // goes on the first operand alone, which is the place a store writes.
    for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r))
      if (kind_of(r->op1) == OK_Based && phys_of(r->op1) == PR_Fp) r->op1.spill = 1;
    optimise_blocks(p);
    EXPECT_EQ(dump_insns(p), c.out);
  }
}

// A bit number above 7 moves on to the next byte: bit 9 of [er0] is bit 1 of 1[er0]. Setting a bit
// needs the byte loaded, changed and stored back, while a test ends after the load. The added load
// would set the sign flag, so the form stays when a following bps reads that flag from earlier.
TEST_F(BlockOptimiser, OperandForms) {
  const Case cases[] = {
      {"a bit of a byte through a register is set in r12", "sb [er0], #9\nrt\n", "l r12, 1[er0]\nsb r12, #01h\nst 1[er0], r12\nrt\n"},
      {"a test loads the byte only", "tb 2[er4], #3\nbne _L1\n_L1 :\nrt\n", "l r12, 2[er4]\ntb r12, #03h\nbne _L1\n_L1 :\nrt\n"},
      {"not when a branch reads the sign the load would set", "sb [er0], #1\nbps _L1\n_L1 :\nrt\n",
       "sb [er0], #01h\nbps _L1\n_L1 :\nrt\n"},
      {"a bit of a direct byte stays", "sb _m, #1\nrt\n", "sb _m, #01h\nrt\n"},
      {"a load between registers is a move", "l er0, er2\nst _x, er0\nrt\n", "mov er0, er2\nst _x, er0\nrt\n"},
      {"so is a store between them", "st er0, er2\nst _x, er0\nrt\n", "mov er0, er2\nst _x, er0\nrt\n"},
      {"a store from memory to memory goes through r12", "st [er0], [er2]\nrt\n", "l r12, [er2]\nst [er0], r12\nrt\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(optimised(c.in), c.out);
  }
}

// With er0 copied to er2, a read of r2 becomes r0 and one of r3 becomes r1. In add r2, r3 the
// source is folded before the write of r2 ends the fold, so the store after it still names r3. A
// label ends it too, since a branch may arrive there without having made the copy.
TEST_F(BlockOptimiser, MovesAreFoldedIntoTheirSource) {
  const Case cases[] = {
      {"byte reads of the copy read the source", "mov er2, er0\nst _x, r2\nst _y, r3\nrt\n",
       "mov er2, er0\nst _x, r0\nst _y, r1\nrt\n"},
      {"a copy back is a move into itself", "mov er2, er0\nst _x, r2\nmov er0, er2\nrt\n",
       "mov er2, er0\nst _x, r0\nmov er0, er0\nrt\n"},
      {"a write of the source ends the fold", "mov er2, er0\nmov r0, #1\nst _x, r2\nrt\n",
       "mov er2, er0\nmov r0, #01h\nst _x, r2\nrt\n"},
      {"a write of the copy ends it after its own reads", "mov er2, er0\nadd r2, r3\nst _x, r3\nrt\n",
       "mov er2, er0\nadd r2, r1\nst _x, r3\nrt\n"},
      {"a label ends it", "mov er2, er0\n_L1 :\nst _x, r2\nbne _L1\nrt\n", "mov er2, er0\n_L1 :\nst _x, r2\nbne _L1\nrt\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    blocks(c.in);
    // This pass runs alone, so the copy stays in the expected text even when nothing reads it any
    // more, and a move into itself can be seen.
    fold_register_moves(p);
    EXPECT_EQ(dump_insns(p), c.out);
  }
}

// The shared move goes just behind the label of the join, ahead of the code there. Each
// predecessor must end in the same instruction and lead nowhere but to the join. In the last case
// beq can reach _L3 without the move, so moving it there would change er0 on that path.
TEST_F(BlockOptimiser, AJoinDoesTheSameLastInstructionOfItsPredecessorsOnce) {
  const Case cases[] = {
      {"three blocks ending in one move", "beq _L1\nmov er0, #1\nb _L3\n_L1 :\nbne _L2\nmov er0, #1\nb _L3\n_L2 :\nmov er0, #1\nb _L3\n_L3 :\nst _x, er0\nrt\n",
       "beq _L1\nb _L3\n_L1 :\nbne _L2\nb _L3\n_L2 :\nb _L3\n_L3 :\nmov er0, #01h\nst _x, er0\nrt\n"},
      {"one of them different", "beq _L1\nmov er0, #1\nb _L3\n_L1 :\nmov er0, #2\nb _L3\n_L3 :\nst _x, er0\nrt\n",
       "beq _L1\nmov er0, #01h\nb _L3\n_L1 :\nmov er0, #02h\nb _L3\n_L3 :\nst _x, er0\nrt\n"},
      {"a predecessor with another way out", "beq _L3\nmov er0, #1\nb _L3\n_L3 :\nst _x, er0\nrt\n",
       "beq _L3\nmov er0, #01h\nb _L3\n_L3 :\nst _x, er0\nrt\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    blocks(c.in);
    merge_common_tails(p);
    EXPECT_EQ(dump_insns(p), c.out);
  }
}

TEST_F(BlockOptimiser, TheOptimisedFunctionAssembles) {
  facts().name = "_f";
  // The dump is not needed here; the call is made for the optimised list it leaves in p, which
  // emit() prints.
  optimised("push er2\npush er0\nrb r0, #1\nrb r0, #3\nsb [er0], #9\nst _m, r0\nadd r0, #1\nst _m, r0\npop xr0\nrt\n");
  const std::string text = emit();
  // The dump shows the merged mask as 0fff5h, but r0 holds one byte, so the printed operand must
  // be the low byte, 0f5h.
  EXPECT_NE(text.find("\tpush\txr0\n\tand\tr0,\t#0f5h\n"), std::string::npos) << text;
  // The stores name _m, which the function does not define, so the assembler has to be told of it.
  p.writer.declarations = {"\textrn data : _m"};
  EXPECT_EQ(assemble(), "");
}

}  // namespace

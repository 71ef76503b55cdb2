// The passes over the rebuilt blocks, run in the driver's order on built lists: code no
// entry reaches, writes nothing reads, line and label markers around what is left, and
// the pairs merged inside a block. The cleaned list of a whole function must assemble.
#include <cstdio>

#include "FlowPasses.h"
#include "PublicNames.h"
#include "WriterFixture.h"

namespace {

using namespace yorva;
using yorva_test::WriterFixture;

class FlowPasses : public WriterFixture {
 protected:
  // The unreachable code goes first, so that its reads do not keep writes alive, and the markers
  // are thinned once the instructions between them are gone. Pairs are combined last, on what is
  // left. The calls are marked before any pass runs; without that the move in the case of a call's
  // argument would have no reader.
  std::string clean(const std::string& lines) {
    insn_list_start(p);
    buildBranches(lines);
    // The text's calls pass an argument in er0.
    for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r))
      if (r->opcode == IO_Bl) r->op1.aux32 = 3;
    rebuild_flow_graph(p);
    remove_unreachable_code(p);
    remove_dead_instructions(p);
    remove_redundant_markers(p);
    combine_per_block(p);
    return dump_insns(p);
  }
};

// Reaching follows branches and falling through, not the order of the list. In the last case _L3
// is named by a bne further down, so a single walk from the top would miss it. The block of _L1 is
// then reached by falling out of _L3: its store stays although its label goes. Line records and
// stasm lines outlive the dead code around them, but a dead block behind an unnamed label goes
// label and all.
TEST_F(FlowPasses, CodeNoEntryReachesGoesAndItsMarkersStay) {
  struct Case {
    const char* what;
    const char* in;
    const char* out;
  } cases[] = {
      {"code after a jump without a label", "b _L1\nst _x, r0\nstasm 1 CLINEA 0000H 0001H 0003H 0001H 0005H\n_L1 :\nrt\n",
       "b _L1\nstasm 1 CLINEA 0000H 0001H 0003H 0001H 0005H\n_L1 :\nrt\n"},
      {"its line record stays too", "bal _L1\nline 4\nst _x, r0\n_L1 :\nrt\n", "bal _L1\nline 4\n_L1 :\nrt\n"},
      {"a label no branch names goes with its block", "b _L1\n_L2 :\nst _x, r0\n_L1 :\nrt\n", "b _L1\n_L1 :\nrt\n"},
      {"a switch table's target stays", "b _L1\n_$S3 :\nst _x, r0\nb _L1\n_L1 :\nrt\n",
       "b _L1\n_$S3 :\nst _x, r0\nb _L1\n_L1 :\nrt\n"},
      {"a return ends the reached code", "rt\nst _x, r0\nrt\n", "rt\n"},
      {"a conditional branch falls through", "beq _L1\nst _x, r0\n_L1 :\nrt\n", "beq _L1\nst _x, r0\n_L1 :\nrt\n"},
      {"a loop back to its head", "_L1 :\nst _x, r0\nbne _L1\nrt\n", "_L1 :\nst _x, r0\nbne _L1\nrt\n"},
      {"code after a label only a later branch names, and the label no branch names after it",
       "bal _L6\n_L3 :\nst _x, r0\n_L1 :\nst _y, r0\n_L6 :\nbne _L3\nrt\n",
       "bal _L6\n_L3 :\nst _x, r0\nst _y, r0\n_L6 :\nbne _L3\nrt\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(clean(c.in), c.out);
  }
}

// The public names come from the data blocks at the end of the intermediate file, read
// before the first function; a label among them is reached from outside.
TEST_F(FlowPasses, APublicLabelKeepsItsBlock) {
  std::FILE* file = std::tmpfile();
  ASSERT_TRUE(file);
  std::fputs("FUNCTION\t_f\n\tpublic _no\nENDFN\t_f\nDATASEG_INFO '' BEGIN\n\tpublic _f\n\tpublic\t_g2\n"
             "\textrn\tdata : _k\nDATASEG_INFO END\n",
             file);
  // Any position other than the start will do: the check after the scan shows that it was put
  // back, as the reader goes on from there.
  std::fseek(file, 5, SEEK_SET);
  p.input.text = file;
  collect_public_names(p);
  EXPECT_EQ(std::ftell(file), 5) << "the reader's position stays";
  // The file is taken out of p before it is closed, so that the two runs below hold no closed
  // handle.
  p.input.text = nullptr;
  std::fclose(file);
  // _no is declared public inside the function and not in the data block, so it is left out; _k is
  // an extrn. A space and a tab after the word public are both accepted.
  EXPECT_EQ(p.target_passes.flow.public_names, (std::set<std::string>{"_f", "_g2"}));
  // The collected names must outlive the restart of the list, since both calls to clean() rely on
  // the one scan. The blocks differ only in the name of their label.
  EXPECT_EQ(clean("b _L1\n_g2 :\nst _x, r0\n_L1 :\nrt\n"), "b _L1\n_g2 :\nst _x, r0\n_L1 :\nrt\n");
  EXPECT_EQ(clean("b _L1\n_no :\nst _x, r0\n_L1 :\nrt\n"), "b _L1\n_L1 :\nrt\n");
}

// A write is kept by a later read of its register, also in another block or round a loop, or by a
// branch that tests its flags. In the loop case er2 is written at the bottom and read at the top
// of the next turn. With the two loads through ea, the second goes because nothing reads r1; then
// nothing needs the advanced ea, and ea+ becomes ea.
TEST_F(FlowPasses, AWriteNothingReadsGoesUnlessABranchTestsItsFlags) {
  struct Case {
    const char* what;
    std::uint16_t result;  // bytes of the function's result
    const char* in;
    const char* out;
  } cases[] = {
      {"a move into a register never read", 0, "mov er0, #5\nrt\n", "rt\n"},
      {"read by the return as the result", 2, "mov er0, #5\nrt\n", "mov er0, #05h\nrt\n"},
      {"a byte of the result keeps the word", 1, "mov er0, #5\nrt\n", "mov er0, #05h\nrt\n"},
      {"bne tests its flags", 0, "mov er0, #5\nbne _L1\n_L1 :\nrt\n", "mov er0, #05h\nbne _L1\n_L1 :\nrt\n"},
      {"so does beq", 0, "mov er0, #5\nbeq _L1\n_L1 :\nrt\n", "mov er0, #05h\nbeq _L1\n_L1 :\nrt\n"},
      {"overwritten before it is read", 2, "mov er0, #5\nmov er0, #6\nrt\n", "mov er0, #06h\nrt\n"},
      {"read in a later block", 0, "mov er2, #5\nbal _L1\n_L1 :\nst _x, er2\nrt\n", "mov er2, #05h\nbal _L1\n_L1 :\nst _x, er2\nrt\n"},
      {"read round a loop", 0, "_L1 :\nst _x, er2\nmov er2, #5\nbal _L1\n",
       "_L1 :\nst _x, er2\nmov er2, #05h\nbal _L1\n"},
      {"an argument of a call", 0, "mov er0, #5\nbl _g\nrt\n", "mov er0, #05h\nbl _g\nrt\n"},
      {"a base register of a store", 0, "mov er4, #5\nst [er4], r0\nrt\n", "mov er4, #05h\nst [er4], r0\nrt\n"},
      {"a compare whose flags nothing tests", 0, "cmp r0, #1\nrt\n", "rt\n"},
      {"the carry read by addc", 0, "add r0, #1\naddc r1, #0\nst _x, er0\nrt\n", "add r0, #01h\naddc r1, #00h\nst _x, er0\nrt\n"},
      {"a stack adjustment stays", 0, "add sp, #-2\nrt\n", "add sp, #-2\nrt\n"},
      {"a load through ea after one through ea+", 0, "l r0, [ea+]\nl r1, [ea]\nst _x, r0\nrt\n",
       "l r0, [ea]\nst _x, r0\nrt\n"},
      {"not when ea is read later", 0, "l r0, [ea+]\nl r1, [ea]\nst [ea], r0\nrt\n",
       "l r0, [ea+]\nst [ea], r0\nrt\n"},
      {"inline assembly may read any register", 0, "mov er0, #5\nstasm 3 \tst\ter0, _x\nrt\n",
       "mov er0, #05h\nstasm 3 st\ter0, _x\nrt\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The return reads as much of the result as this size says, so it is set before the passes
    // run. With 0 the move of 5 into er0 goes; with 1 it stays whole, because one instruction
    // writes both bytes and one of them is read.
    p.reader.return_value_size = c.result;
    EXPECT_EQ(clean(c.in), c.out);
  }
}

// Of two line records with no code between them the later one counts. Under /SD a CLINEA line
// between them does not hold them apart and goes with the first; without /SD it does, and all
// three stay. A CLABEL line follows its label under either setting: it goes when no branch names
// the label and stays when one does.
TEST_F(FlowPasses, LineAndLabelMarkers) {
  struct Case {
    const char* what;
    bool sd;
    const char* in;
    const char* out;
  } cases[] = {
      {"two line records with a line directive between, /SD", true,
       "line 1\nstasm 1 CLINEA 0000H 0001H 0001H 0001H 0001H\nline 2\nst _x, r0\nrt\n", "line 2\nst _x, r0\nrt\n"},
      {"the same without /SD", false, "line 1\nstasm 1 CLINEA 0000H 0001H 0001H 0001H 0001H\nline 2\nst _x, r0\nrt\n",
       "line 1\nstasm 1 CLINEA 0000H 0001H 0001H 0001H 0001H\nline 2\nst _x, r0\nrt\n"},
      {"two line records with nothing between", false, "line 1\nline 2\nrt\n", "line 2\nrt\n"},
      {"an unused label and its CLABEL line, /SD", true, "st _x, r0\nstasm 1 CLABEL 0003H \"again\"\n_L5 :\nrt\n",
       "st _x, r0\nrt\n"},
      {"a CLABEL line left alone is not printed", false, "st _x, r0\nstasm 1 CLABEL 0003H \"again\"\n_L5 :\nrt\n",
       "st _x, r0\nrt\n"},
      {"a label a branch names stays", true, "stasm 1 CLABEL 0003H \"again\"\n_L5 :\nst _x, r0\nbne _L5\nrt\n",
       "stasm 1 CLABEL 0003H \"again\"\n_L5 :\nst _x, r0\nbne _L5\nrt\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The option lives in p and outlasts a case, so it is put on or off explicitly for every one.
    if (c.sd) option_set(p, O_SD);
    else option_clear(p, O_SD);
    EXPECT_EQ(clean(c.in), c.out);
  }
}

// The adjustments -4, -6 and +10 sum to 0 and vanish; -4 and -6 become -10 at the place of the
// later one. Two of -100 would make -200, too far for the short form, so both stay, and the dump
// shows them as 0ffffff9ch. A push between them uses sp and ends the run. The stores to _x read
// the registers, as writes nobody reads would be gone before the pairs are looked at. Two byte
// moves leave the flags of the high byte and a word move those of the word, so a bne after them
// prevents the merge.
TEST_F(FlowPasses, PairsMergeInsideABlock) {
  struct Case {
    const char* what;
    const char* in;
    const char* out;
  } cases[] = {
      {"stack adjustments that sum to nothing", "add sp, #-4\nadd sp, #-6\nadd sp, #10\nst _x, r0\nrt\n", "st _x, r0\nrt\n"},
      {"a sum beyond the short form stays two", "add sp, #-100\nadd sp, #-100\nst _x, r0\nrt\n",
       "add sp, #0ffffff9ch\nadd sp, #0ffffff9ch\nst _x, r0\nrt\n"},
      {"a sum within it becomes one", "add sp, #-4\nst _x, r0\nadd sp, #-6\nrt\n", "st _x, r0\nadd sp, #-10\nrt\n"},
      {"a push between them ends the run", "add sp, #-4\npush er0\nadd sp, #4\nrt\n", "add sp, #-4\npush er0\nadd sp, #04h\nrt\n"},
      {"the halves of qr0 pushed", "push xr4\npush xr0\nrt\n", "push qr0\nrt\n"},
      {"and popped", "pop xr0\npop xr4\nst _x, er0\nrt\n", "pop qr0\nst _x, er0\nrt\n"},
      {"a push and pop of one register", "push er4\npop er4\nst _x, r0\nrt\n", "st _x, r0\nrt\n"},
      {"a frame set up and dropped", "push fp\nmov fp, sp\npop fp\nst _x, r0\nrt\n", "st _x, r0\nrt\n"},
      {"two byte moves of a word", "mov r0, r2\nmov r1, r3\nst _x, er0\nrt\n", "mov er0, er2\nst _x, er0\nrt\n"},
      {"not when a branch tests the high byte", "mov r0, r2\nmov r1, r3\nst _x, er0\nbne _L1\n_L1 :\nrt\n",
       "mov r0, r2\nmov r1, r3\nst _x, er0\nbne _L1\n_L1 :\nrt\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(clean(c.in), c.out);
  }
}

TEST_F(FlowPasses, TheCleanedFunctionAssembles) {
  facts().name = "_f";
  // The two result bytes make the return read er0, which keeps the first move.
  p.reader.return_value_size = 2;
  // The store behind the jump and the block of _L2 are unreachable, and the two adjustments of sp
  // sum to 0. The move, the jump and its label are what remains before the return.
  clean("mov er0, #5\nb _L1\nst _x, r0\n_L2 :\nmov er2, #1\n_L1 :\nadd sp, #-4\nadd sp, #4\nrt\n");
  EXPECT_EQ(dump_insns(p), "mov er0, #05h\nb _L1\n_L1 :\nrt\n");
  // The dump is checked before printing, so a failure there tells a wrong list from wrong text.
  EmitFunction(p);
  p.writer.declarations = {"\textrn data : _x"};
  EXPECT_EQ(assemble(), "");
}

}  // namespace

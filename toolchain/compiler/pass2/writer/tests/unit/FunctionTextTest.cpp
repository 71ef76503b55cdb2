// The text of a function printed from a built target list: prologue, frame code, saved
// registers, stack probes, the register push routines, epilogues of ordinary, main and
// interrupt functions, and instruction lines. Every case's file must assemble.
#include "WriterFixture.h"

namespace {

using namespace yorva;
using yorva_test::WriterFixture;

// Facts that earlier stages would gather, such as the frame size, the registers to save and
// whether calls were seen, are set by hand here. They have to be in place before emit() prints the
// function from them and the built list.
class FunctionText : public WriterFixture {};

// Gives a mask with one register's bit set, to be joined with others by |. The register number
// must be below 32, or the shift is undefined.
constexpr RegisterMask bit(unsigned r) { return 1u << r; }

TEST_F(FunctionText, ALeafFunctionPrintsItsLabelInstructionsAndReturnOnly) {
  facts().name = "_f";
  build("mov er0, er2\nnop\nrt\n");
  EXPECT_EQ(emit(), "\n\trseg $$NCODx\n\n_f\t:\n\tmov\ter0,\ter2\n\tnop\t\n\trt\n\n");
  EXPECT_EQ(assemble(), "");
}

// With no register free to compute the new sp in, it is lowered by immediate additions of at most
// 128 each: 128 + 128 + 44 = 300. The way back needs a single move, since fp still holds sp from
// before the frame.
TEST_F(FunctionText, AFrameOf300BytesWithoutAScratchRegisterStepsBy128) {
  facts().name = "_f";
  facts().frame_size = 300;
  facts().used_regs = bit(PR_Fp);
  facts().scratch_mask = 0x00C00800 | 0x00300400;
  SetSaveMask(p, bit(PR_Fp));
  build("rt\n");
  EXPECT_EQ(emit(),
            "\n\trseg $$NCODx\n\n_f\t:\n\tpush\tfp\n\tmov\tfp,\tsp\n\tadd\tsp,\t#-128\n\tadd\tsp,\t#-128\n"
            "\tadd\tsp,\t#-044\n\tmov\tsp,\tfp\n\tpop\tfp\n\trt\n\n");
  EXPECT_EQ(assemble(), "");
}

// er4 is pushed below fp and the frame, so it must be popped while sp still points at it, before
// sp is taken from fp. Without a frame sp has come back to fp by then and the move can be left
// out. With a frame of 4 bytes it is still 4 below fp, and after a body that changes sp itself
// nothing is taken for granted.
TEST_F(FunctionText, AReturnReleasesTheFrameOnlyWhereSpMayLieBelowFp) {
  // Shared by the cases without a frame. The one with a frame spells out its own text, because its
  // addition to sp comes between setting fp and pushing er4.
  const std::string start = "\n\trseg $$NCODx\n\n_f\t:\n\tpush\tfp\n\tmov\tfp,\tsp\n\tpush\ter4\n";
  struct Case {
    const char* what;
    std::uint16_t frame;
    const char* body;
    std::string printed;
  } cases[] = {
      {"no frame and nothing moves sp: sp is at fp after the pops", 0, "l er4, 2[fp]\nrt\n",
       start + "\tl\ter4,\t2[fp]\n\tpop\ter4\n\tpop\tfp\n\trt\n\n"},
      {"a frame", 4, "l er4, 2[fp]\nrt\n",
       "\n\trseg $$NCODx\n\n_f\t:\n\tpush\tfp\n\tmov\tfp,\tsp\n\tadd\tsp,\t#-04\n\tpush\ter4\n\tl\ter4,\t2[fp]\n"
       "\tpop\ter4\n\tmov\tsp,\tfp\n\tpop\tfp\n\trt\n\n"},
      {"a push in the body, even one popped", 0, "push er2\npop er2\nrt\n",
       start + "\tpush\ter2\n\tpop\ter2\n\tpop\ter4\n\tmov\tsp,\tfp\n\tpop\tfp\n\trt\n\n"},
      {"an addition to sp", 0, "add sp, #2\nrt\n",
       start + "\tadd\tsp,\t#2 \n\tpop\ter4\n\tmov\tsp,\tfp\n\tpop\tfp\n\trt\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    p.writer.streams = {};
    // With no current segment the rseg line is printed again, which each expected text begins
    // with.
    p.writer.current_segment = -1;
    insn_list_start(p);
    facts() = FunctionFacts{};
    facts().name = "_f";
    facts().frame_size = c.frame;
    facts().used_regs = bit(PR_Fp);
    // The mask is stored in the facts, so it has to be set after they are cleared above.
    SetSaveMask(p, bit(PR_Fp) | bit(PR_Er4));
    build(c.body);
    EXPECT_EQ(emit(), c.printed);
    EXPECT_EQ(assemble(), "");
  }
}

// The new sp is worked out by bytes: -600 is 0fda8h, so 0a8h is added to r0 and 0fdh with the
// carry to r1. main ends in a jump to itself and not in a return, so the call may overwrite lr
// without its being saved.
TEST_F(FunctionText, MainWithALargeFrameMovesSpThroughEr0AndNeverPushesLr) {
  facts().name = "_main";
  facts().frame_size = 600;
  facts().calls_seen = 1;
  build("bl _g\nrt\n");
  EXPECT_EQ(emit(),
            "\n\trseg $$NCODx\n\n_main\t:\n\tmov\ter0,\tsp\n\tadd\tr0,\t#0a8h\n\taddc\tr1,\t#0fdh\n\tmov\tsp,\ter0\n"
            "\tbl\t_g\n_$$end_of_main :\n\tbal\t$\n\n");
  p.writer.declarations.push_back("\textrn code : _g");
  EXPECT_EQ(assemble(), "");
}

// A lone byte register is saved as its word, and two neighbouring words as one long: r4 gives er4,
// r7 gives er6, and together they are xr4 with 4 bytes, though r5 and r6 were not asked for. In
// the kind 2 case er4 takes 2 of the 6 bytes and the added context the other 4.
TEST_F(FunctionText, SavedRegistersFoldIntoWordsAndLongs) {
  struct Case {
    const char* what;
    std::uint8_t kind;
    RegisterMask mask;
    RegisterMask saved;
    std::uint16_t size;
  } cases[] = {
      {"r4 and r7 become er4 and er6, then xr4", 0, bit(PR_R4) | bit(PR_R7), bit(PR_Xr4), 4},
      {"an ordinary function never saves er0 or r0-r3", 0, bit(PR_Er0) | bit(PR_R1) | bit(PR_R3) | bit(PR_Bp), bit(PR_Bp), 2},
      {"an interrupt function saves them", 1, bit(PR_R0) | bit(PR_Er2), bit(PR_Xr0), 4},
      {"kind 2 adds its context", 2, bit(PR_Er4), bit(PR_Er4) | 0xC0000000u, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    facts().name = "_f";
    // The kind comes before SetSaveMask, which decides by it whether er0 and r0 to r3 are kept in
    // the mask or dropped.
    facts().interrupt_kind = c.kind;
    SetSaveMask(p, c.mask);
    EXPECT_EQ(facts().save_mask, c.saved);
    EXPECT_EQ(facts().saved_size, c.size);
  }
}

TEST_F(FunctionText, Xr4WithXr0IsPushedAndPoppedAsQr0Once) {
  facts().name = "_h";
  facts().interrupt_kind = 1;
  SetSaveMask(p, bit(PR_Xr4) | bit(PR_Xr0));
  build("rt\n");
  const std::string out = emit();
  EXPECT_EQ(out, "\n\trseg $$INTERRUPTCODE\n\n_h\t:\n\tpush\tqr0\n\tpop\tqr0\n\trti\n\n");
  EXPECT_EQ(assemble(), "");
}

// The mask asked for is empty; the kind and the call alone bring in the context. The last pop
// loads psw and pc from the saved epsw and elr, which is itself the return, so no rti follows.
TEST_F(FunctionText, AnInterruptFunctionOfKind2ThatCallsSavesItsWholeContext) {
  facts().name = "_h";
  facts().interrupt_kind = 2;
  facts().calls_seen = 1;
  option_set(p, O_nofar);
  SetSaveMask(p, 0);
  build("bl _g\nrt\n");
  EXPECT_EQ(emit(), "\n\trseg $$INTERRUPTCODE\n\n_h\t:\n\tpush\telr, epsw, lr, ea\n\tbl\t_g\n\tpop\tea, lr, psw, pc\n\n");
  p.writer.declarations.push_back("\textrn code : _g");
  EXPECT_EQ(assemble(), "");
}

TEST_F(FunctionText, MainProbesTheStackForItsFrame) {
  struct Case {
    std::uint16_t frame;
    const char* load;
  } cases[] = {
      {2, "\tmov\ter0,\t#04h\n"},
      {100, "\tmov\tr0,\t#064h\n\tmov\tr1,\t#00h\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    // The whole writer state is replaced, and the target type goes with it, so it has to be given
    // again before printing.
    p.writer = WriterState{};
    p.writer.type_string = "M610";
    facts().name = "_main";
    facts().frame_size = c.frame;
    facts().stack_probe = true;
    insn_list_start(p);
    build("rt\n");
    const std::string out = emit();
    // A count of 4 is loaded by one word move, while 064h takes a move for each byte of er0. The
    // probe stands directly behind the label, so no push or frame code may come before it.
    EXPECT_NE(out.find(std::string("_main\t:\n") + c.load + "\tbl\t__chstj5sw\n"), std::string::npos) << out;
    EXPECT_EQ(assemble(), "");
  }
}

// The probe's byte count goes in er0, where the first register argument arrives: the
// argument is kept around the call and stored afterwards.
TEST_F(FunctionText, TheStackProbeKeepsARegisterArgument) {
  facts().name = "_f";
  facts().frame_size = 4;
  facts().argument_base = 2;
  facts().calls_seen = 1;
  facts().stack_probe = true;
  insn_list_start(p);
  build("rt\n");
  const std::string out = emit();
  // lr is pushed first because the probe's own bl overwrites it, then er0 before the count goes
  // into it. The match stops at the number sign, so the count itself is not checked here.
  EXPECT_NE(out.find("_f\t:\n\tpush\tlr\n\tpush\ter0\n\tmov\ter0,\t#"), std::string::npos) << out;
  EXPECT_NE(out.find("\tbl\t__chstj5sw\n\tpop\ter0\n"), std::string::npos) << out;
}

// lr is pushed before the call of the push routine, which would overwrite it. The function leaves
// by a plain branch to the pop routine, so that routine also does the returning and no rt is
// printed.
TEST_F(FunctionText, TheRegisterPushRoutinesTakeOverALongPrologue) {
  facts().name = "_f";
  facts().calls_seen = 1;
  facts().used_regs = bit(PR_Fp);
  option_set(p, O_Orp);
  SetSaveMask(p, bit(PR_Fp) | bit(PR_Bp) | bit(PR_Er8));
  build("bl _g\nrt\n");
  EXPECT_EQ(emit(), "\n\trseg $$NCODx\n\n_f\t:\n\tpush\tlr\n\tbl\t__regpushj5sw\n\tbl\t_g\n\tb\t__regpopj5sw\n\n");
  // The three registers in the mask come to 6 bytes; the size recorded with the routines in use is
  // 14.
  EXPECT_EQ(facts().saved_size, 14);
  p.writer.declarations.push_back("\textrn code : _g");
  EXPECT_EQ(assemble(), "");
}

// The built list names the target of a store first, the assembler wants the register first. A
// negative displacement from another register is printed as its 16-bit value, so -2[er2] becomes
// 0fffeh[er2], and loading the address of _x into ea turns into lea.
TEST_F(FunctionText, OperandsTakeTheAssemblersForms) {
  facts().name = "_f";
  // A slot below fp or bp prints signed, so that it takes the short displacement.
  build("mov er0, #-5\nmov r0, #100\nst _x+2, er0\nl er2, -4[fp]\nl r0, -3[bp]\nl r1, 2[er2]\nl r1, -2[er2]\nl ea, #_x\nnop\n"
        "cmp r0, #5\nrt\n");
  EXPECT_EQ(emit(),
            "\n\trseg $$NCODx\n\n_f\t:\n\tmov\ter0,\t#-5\n\tmov\tr0,\t#064h\n\tst\ter0,\tNEAR _x+02h\n"
            "\tl\ter2,\t-4[fp]\n\tl\tr0,\t-3[bp]\n\tl\tr1,\t02h[er2]\n\tl\tr1,\t0fffeh[er2]\n\tlea\tOFFSET _x\n\tnop\t\n"
            "\tcmp\tr0,\t#05h\n\trt\n\n");
  p.writer.declarations.push_back("\textrn data : _x");
  EXPECT_EQ(assemble(), "");
}

// For 0x1234 the low byte 034h is compared with r2, and cmpc then compares 012h with r3, taking in
// the borrow. A compare with 0 becomes a move of the register into itself, which sets the flags
// and leaves the value alone.
TEST_F(FunctionText, AWordCompareWithANumberIsSplitIntoItsBytes) {
  facts().name = "_f";
  build("cmp er2, #0x1234\ncmp er0, #0\nrt\n");
  EXPECT_EQ(emit(), "\n\trseg $$NCODx\n\n_f\t:\n\tcmp\tr2,\t#034h\n\tcmpc\tr3,\t#012h\n\tmov\ter0,\ter0\n\trt\n\n");
  EXPECT_EQ(assemble(), "");
}

}  // namespace

// Register allocation of a block on built lists: the chosen registers, copy partners,
// partial and whole spills, frame slots and borrowed registers, as the dump shows them.
#include "RuntimeRoutines.h"
#include "SelectionContext.h"

namespace {

using namespace yorva;

struct AllocationCase {
  const char* name;
  const char* lines;
  const char* dump;
};

void checkAllocations(std::initializer_list<AllocationCase> cases) {
  for (const AllocationCase& c : cases) {
    SCOPED_TRACE(c.name);
    yorva_test::SelectionContext ctx;
    ctx.start_registers();
    EXPECT_EQ(ctx.allocate(c.lines), c.dump);
  }
}

TEST(BlockAllocation, RegistersAndSlots) {
  checkAllocations({
      {"a move between two registers gives both one register",
       "mov v1:19, #5\nmov v2:11, v1\ncmp v2, #0\n",
       "mov r1, #05h\nmov r1, r1\ncmp r1, #00h\n"},
      {"registers live at once get two",
       "mov v1:11, #5\nmov v2:11, #6\ncmp v1, v2\n",
       "mov r0, #05h\nmov r1, #06h\ncmp r0, r1\n"},
      {"a register without a proposal lives in a slot of its width, and borrows a register "
       "where an immediate or an operation needs one",
       "mov v1:4, #300\ncmp v1, #0\n",
       "movstk (stack), er0\nl er0, -2[fp]\nmov er0, #012ch\ncmp er0, #00h\nst -2[fp], er0\nmovstk er0, (stack)\n"},
      {"the parts of a long in its slot, stored there",
       "mov v1:38.3, r0\nmov v1.6, r1\nmov v1.2, er0\nmov v1.1, er2\n",
       "st -4[fp], r0\nst -1[fp], r1\nst -2[fp], er0\nst -4[fp], er2\n"},
      {"parts of a long register are its words and bytes",
       "mov v1:12.1, #1\nmov v1.2, #2\nmov v1.6, #3\ncmp v1, #0\n",
       "mov er0, #01h\nmov er2, #02h\nmov r3, #03h\ncmp xr0, #00h\n"},
  });
}

TEST(BlockAllocation, ARegisterSpilledForPartOfItsRangeIsMovedToANewRegister) {
  checkAllocations({
      {"the claim of r0 comes after the first value's last use but one",
       "mov v1:11, #1\ncmp v1, #1\nmov v2:18, #2\nadd v2, #3\nadd v2, #4\ncmp v1, v2\n",
       "mov r0, #01h\ncmp r0, #01h\nmov r1, r0\nmov r0, #02h\nadd r0, #03h\nadd r0, #04h\ncmp r1, r0\n"},
  });
}

TEST(BlockAllocation, ARegisterSpilledWhollyBorrowsARegisterAroundItsUses) {
  yorva_test::SelectionContext ctx;
  ctx.start_registers();
  // The first register made (v1) is chosen first, though it starts later.
  ctx.text.registers[1] = new_temp_register(ctx.p, 18);
  const std::string dump = ctx.allocate("mov v2:18, #1\nadd v2, #1\nmov v1, #5\nadd v2, v1\ncmp v2, #0\n");
  EXPECT_EQ(dump,
            "mov r0, #01h\nadd r0, #01h\n"
            "movstk (stack), r1\nl r1, -1[fp]\nmov r1, #05h\nadd r0, r1\nst -1[fp], r1\nmovstk r1, (stack)\n"
            "cmp r0, #00h\n");
}

// A register borrowed around a push of its own is not saved on the stack: the restore would
// pop the pushed value back (a double's argument, pushed for a run-time routine).
TEST(BlockAllocation, ARegisterBorrowedAroundAPushIsKeptInASlot) {
  yorva_test::SelectionContext ctx;
  ctx.start_registers();
  const std::string dump = ctx.allocate("mov v1:4, #300\npush v1\n");
  EXPECT_EQ(dump.find("movstk"), std::string::npos) << dump;
  EXPECT_NE(dump.find("push er0"), std::string::npos) << dump;
}

// A call's second argument waits in er2 while three longs are live at once: the third is
// not given xr0 (claiming it dropped the argument, which only the call reads), and takes
// another long's register instead.
TEST(BlockAllocation, AClaimLeavesTheRegisterOfAWaitingArgument) {
  yorva_test::SelectionContext ctx;
  ctx.start_registers();
  const std::uint16_t start = ctx.marker();
  const std::uint16_t first = build_insns(ctx.p, ctx.text,
                                          "mov er2, #6\nmov v1:12, #1\nmov v2:12, #2\nmov v3:12, #3\n"
                                          "cmp v1, v2\ncmp v3, v1\ncmp v2, v3\nmov er0, #1\nbl _f\n");
  for (TargetInsn* r = insn_at(ctx.p, first); r; r = insn_next(ctx.p, r))
    if (r->opcode == IO_Bl) r->op1.aux32 = 0xF;  // r0-r3 carry its arguments
  allocate_block_registers(ctx.p, start, ctx.marker());
  const std::string dump = ctx.dump();
  EXPECT_EQ(dump.find("mov xr0"), std::string::npos) << dump;
  EXPECT_NE(dump.find("mov er2, #06h\n"), std::string::npos) << dump;
}

// The block of these lines allocated, each call of "_idiv" made a call of the word
// division routine, which takes its operands in er0 and er2 without naming them.
std::string allocateAroundTheWordDivision(yorva_test::SelectionContext& ctx, const char* lines) {
  ctx.start_registers();
  const std::uint16_t start = ctx.marker();
  const std::uint16_t first = build_insns(ctx.p, ctx.text, lines);
  for (TargetInsn* r = insn_at(ctx.p, first); r; r = insn_next(ctx.p, r))
    if (r->opcode == IO_Bl) {
      r->opcode = IO_RoutineCall;
      r->op1 = TargetOperand{};
      r->op1.kind = OK_Label;
      r->op1.sym = RR_Idiv;
    }
  allocate_block_registers(ctx.p, start, ctx.marker());
  return ctx.dump();
}

// Three longs live at once between two divisions, whose second divisor is written into
// er2 after them. Where its high byte is read back (an add), er2 keeps a byte of the first
// divisor over the longs, which the second division reads: the third long does not take
// xr0. Where the divisor is loaded byte by byte, as a constant is, er2 holds nothing over
// them: xr0 is taken, and the bytes still go to r2 and r3, not to a copy of er2 that the
// routine never reads.
TEST(BlockAllocation, TheWordDivisionsOperandsStayInTheirRegisters) {
  struct Case {
    const char* what;
    const char* divisor;
    const char* kept;
    bool xr0_taken;
  };
  const Case cases[] = {
      {"the high byte read back", "mov er2.1, #0x9d\nadd er2.2, #1\n", "mov r2, #09dh\nadd r3, #01h\nbl routine 6\n", false},
      {"loaded byte by byte", "mov er2.1, #0x9d\nmov er2.2, #0x5e\n", "mov r2, #09dh\nmov r3, #05eh\nbl routine 6\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    yorva_test::SelectionContext ctx;
    const std::string lines = std::string("mov er0, #5\nmov er2, #3\nbl _idiv\n") +
                              "mov v1:12, #1\nmov v2:12, #2\nmov v3:12, #3\ncmp v1, v2\ncmp v3, v1\ncmp v2, v3\n" +
                              "mov er0, #7\n" + c.divisor + "bl _idiv\n";
    const std::string dump = allocateAroundTheWordDivision(ctx, lines.c_str());
    EXPECT_NE(dump.find(c.kept), std::string::npos) << dump;
    EXPECT_EQ(dump.find("mov xr0") != std::string::npos, c.xr0_taken) << dump;
    EXPECT_EQ(dump.find(", er2\n"), std::string::npos) << dump;  // no copy of er2
  }
}

TEST(BlockAllocation, TheTemporariesOfTwoBlocksShareTheirSlots) {
  yorva_test::SelectionContext ctx;
  ctx.start_registers();
  reset_frame_top(ctx.p, FrameReset::ToVariables);
  ctx.allocate("mov v1:4, #1\nmov v2:4, #2\ncmp v1, v2\n");
  reset_frame_top(ctx.p, FrameReset::ToVariables);
  const std::string both = ctx.allocate("mov v3:4, #3\ncmp v3, #0\n");
  EXPECT_EQ(both,
            "movstk (stack), er0\nl er0, -2[fp]\nmov er0, #01h\nst -2[fp], er0\nmovstk er0, (stack)\n"
            "movstk (stack), er0\nl er0, -4[fp]\nmov er0, #02h\nst -4[fp], er0\nmovstk er0, (stack)\n"
            "movstk (stack), er0\nl er0, -2[fp]\nmovstk (stack), er2\nl er2, -4[fp]\ncmp er0, er2\nmovstk er2, (stack)\n"
            "movstk er0, (stack)\n"
            "movstk (stack), er0\nl er0, -2[fp]\nmov er0, #03h\ncmp er0, #00h\nst -2[fp], er0\nmovstk er0, (stack)\n");
  EXPECT_EQ(ctx.p.frame.temporary_mark, 4);
}

}  // namespace

namespace {

// A second function in the same pass starts from fresh registers, slots and list.
TEST(BlockAllocation, TwoFunctionsInOnePassLeaveNothingBehind) {
  yorva_test::SelectionContext ctx;
  const std::string lines = "mov v1:11, #5\nmov v2:4, #6\ncmp v1, v2\n";
  auto compile = [&] {
    yorva::insn_list_start(ctx.p);
    yorva::start_register_allocation(ctx.p);
    yorva::reset_frame_top(ctx.p, yorva::FrameReset::ToFrameSize);
    ctx.text = {};
    return ctx.allocate(lines);
  };
  const std::string first = compile();
  yorva::reset_function_tables(ctx.p);
  EXPECT_EQ(compile(), first);
  EXPECT_EQ(first, "mov r0, #05h\nmovstk (stack), er2\nl er2, -2[fp]\nmov er2, #06h\ncmp r0, er2\nst -2[fp], er2\nmovstk er2, (stack)\n");
}

}  // namespace

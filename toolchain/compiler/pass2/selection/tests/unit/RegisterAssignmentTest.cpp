// Register set-up of a function and the register choosers: the return value and argument
// registers, the choice order, the cheapest register and the spill decision.
#include "SelectionContext.h"

namespace {

using namespace yorva;

TEST(RegisterSetUp, ReturnValueAndArgumentRegisters) {
  yorva_test::SelectionContext ctx;
  // A far value needs two registers, 1 for its offset and 2 for its segment, so the arguments
  // below are numbered from 3.
  ctx.variable("@ret", 3, 3, 5);
  const std::uint16_t a0 = ctx.variable("a0", 1, 1, 18);
  const std::uint16_t a1 = ctx.variable("a1", 4, 4, 37);
  ctx.start_registers();
  EXPECT_EQ(physical_register_of(ctx.p, 1), PR_Er0) << "a far return value's offset word";
  EXPECT_EQ(physical_register_of(ctx.p, 2), PR_R2) << "and its segment byte";
  EXPECT_EQ(variable_entry(ctx.p, a0)->home, 3);
  EXPECT_EQ(physical_register_of(ctx.p, 3), PR_R0);
  EXPECT_EQ(variable_entry(ctx.p, a1)->home, 4);
  EXPECT_EQ(physical_register_of(ctx.p, 4), PR_R3) << "a long in the second slot";
  EXPECT_EQ(argument_register(ctx.p, "a4", 1, 0), PR_None);

  yorva_test::SelectionContext stacked;
  // Replaces the four register bytes that the context starts with by two. The word ax$0 uses both,
  // which leaves none for the long, and a home of 0 means that it has no register.
  stacked.p.writer.function.argument_base = 2;
  stacked.variable("ax$0", 2, 2, 26);
  const std::uint16_t y = stacked.variable("ay$2", 4, 4, 37);
  stacked.start_registers();
  EXPECT_EQ(variable_entry(stacked.p, y)->home, 0) << "a long past the head line's two register bytes is on the stack";

  yorva_test::SelectionContext wide;
  // Without a return value the first argument is still register 3: numbers 1 and 2 are not handed
  // to arguments.
  wide.variable("a0", 4, 4, 37);
  wide.start_registers();
  EXPECT_EQ(physical_register_of(wide.p, 3), PR_Xr0);
}

TEST(RegisterSetUp, ArgumentCopiesAreKeptFromOtherRegisters) {
  yorva_test::SelectionContext ctx;
  ctx.variable("a0", 2, 2, 26);
  const std::uint16_t copy = ctx.variable("@T4", 2, 2, 26, '$');
  variable_entry(ctx.p, copy)->home = 0;
  ctx.start_registers();
  EXPECT_EQ(physical_register_of(ctx.p, 7), PR_Er8);
  // The whole overlap of er8 is set aside, not just er8 itself. A temporary therefore cannot take
  // r8, r9 or xr8 either and overwrite the copy through them.
  EXPECT_EQ(ctx.p.registers.fixed_use, overlap_mask(PR_Er8));
  EXPECT_EQ(allowed_registers(ctx.p, new_temp_register(ctx.p, 13)) & overlap_mask(PR_Er8), 0u);
}

// "@ret" is register 1, whatever class its value has.
TEST(RegisterSetUp, TheReturnValueIsRegisterOne) {
  struct Case {
    std::uint16_t width, size_class, kind;
    PhysicalRegister phys;
  } cases[] = {{1, 1, 18, PR_R0}, {2, 2, 27, PR_Er0}, {3, 3, 5, PR_Er0}, {4, 4, 38, PR_Xr0}};
  // The number stays 1 for every width; only the physical register behind it changes, from r0 for
  // a byte to xr0 for a long.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    yorva_test::SelectionContext ctx;
    const std::uint16_t ret = ctx.variable("@ret", c.width, c.size_class, c.kind);
    ctx.start_registers();
    EXPECT_EQ(variable_entry(ctx.p, ret)->home, kReturnRegister);
    EXPECT_EQ(physical_register_of(ctx.p, kReturnRegister), c.phys);
  }
}

// The choice follows a fixed order of preference: er0 comes before bp, and fp before the long
// registers. An empty mask gives PR_None.
TEST(RegisterChoice, PickRegister) {
  EXPECT_EQ(pick_register(0), PR_None);
  EXPECT_EQ(pick_register(single_mask(PR_Sp)), PR_Sp) << "the only register, however late in the order";
  EXPECT_EQ(pick_register(single_mask(PR_R0) | single_mask(PR_R1)), PR_R0);
  EXPECT_EQ(pick_register(single_mask(PR_Bp) | single_mask(PR_Er0)), PR_Er0);
  EXPECT_EQ(pick_register(kLongRegisters | single_mask(PR_Fp)), PR_Fp);
}

TEST(RegisterChoice, EachClassChooser) {
  struct Case {
    unsigned cls;
    const char* dump;
  } cases[] = {
      {18, "mov r0, #01h\n"}, {11, "mov r0, #01h\n"}, {21, "mov r3, #01h\n"},  {24, "mov r10, #01h\n"},
      {13, "mov er0, #01h\n"}, {15, "mov bp, #01h\n"}, {16, "mov bp, #01h\n"}, {27, "mov er2, #01h\n"},
      {12, "mov xr0, #01h\n"}, {17, "mov ea, #01h\n"},
      // No chooser: the slot, reached through a register borrowed around the uses.
      {4, "movstk (stack), er0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cls);
    yorva_test::SelectionContext ctx;
    ctx.start_registers();
    // The value is set and then compared, so it is live across both lines and must be given a
    // place.
    std::string dump = ctx.allocate("mov v1:" + std::to_string(c.cls) + ", #1\ncmp v1, #0\n");
    // Only the first line of the dump is compared, with its line feed, since it already shows
    // which register the class was given.
    EXPECT_EQ(dump.substr(0, dump.find('\n') + 1), c.dump);
  }
}

TEST(RegisterChoice, CheapestRegisterTakesTheLaterOfEqualCandidates) {
  yorva_test::SelectionContext ctx;
  ctx.start_registers();
  for (PhysicalRegister r : {PR_R1, PR_R0, PR_R2}) ctx.p.registers.occupancy[r] = {0, 0, 0, 11, 3, {}};
  // r2 now differs from the other two, which leaves r0 and r1 as equal candidates.
  ctx.p.registers.occupancy[PR_R2].weight = 4;
  const RegisterMask mask = single_mask(PR_R0) | single_mask(PR_R1) | single_mask(PR_R2);
  EXPECT_EQ(cheapest_register(ctx.p, mask, 65535, 65535), PR_R0);
  // Changing the dominant class of r1 alone ends the tie and moves the choice to r1, so the weight
  // is not the only thing compared.
  ctx.p.registers.occupancy[PR_R1].dominant_class = 10;
  EXPECT_EQ(cheapest_register(ctx.p, mask, 65535, 65535), PR_R1);
  // With the limits lowered to 5 and 0 no candidate qualifies, and the caller gets PR_None instead
  // of the least bad register.
  EXPECT_EQ(cheapest_register(ctx.p, mask, 5, 0), PR_None);
}

TEST(RegisterChoice, ALaterRegisterWithFewerUsesIsTheOneSpilled) {
  yorva_test::SelectionContext ctx;
  ctx.start_registers();
  // v1 appears in six of these instructions and v2 in two. The life of v2 lies wholly inside that
  // of v1, so the two cannot share r0.
  ctx.allocate(
      "mov v1:18, #1\nadd v1, #1\nadd v1, #2\nmov v2:11, #2\nadd v1, #3\nadd v1, #5\ncmp v2, #0\ncmp v1, #4\n");
  const std::uint16_t busy = ctx.reg(1), late = ctx.reg(2);
  // The claim below is only a contest if v1 really holds r0, so the test stops here otherwise.
  ASSERT_EQ(physical_register_of(ctx.p, busy), PR_R0);
  allowed_registers(ctx.p, late);
  // The claim answers r0, but the cost falls on the claimant: v2 is marked as spilled and v1 is
  // left alone.
  EXPECT_EQ(claim_register(ctx.p, late, PR_R0), PR_R0);
  EXPECT_EQ(register_range(ctx.p, late)->spilled, 1);
  EXPECT_EQ(register_range(ctx.p, busy)->spill_from, 0) << "the busier occupant keeps its register";
}

}  // namespace

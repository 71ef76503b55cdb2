// Registers chosen once the code is final, on built lists: argument copies renamed into
// the scratch registers of a leaf, and frame slots that only plain loads and stores reach
// promoted into a free scratch register.
#include "../../../writer/tests/unit/WriterFixture.h"
#include "OperandTrees.h"
#include "RegisterPlacement.h"

namespace {

using namespace yorva;
using yorva_test::WriterFixture;

// Every case goes the same way: the expected lines are built and dumped, the input lines are built
// in their place, one pass runs over them, and the two dumps must match. Slots need one step more
// between building and running, since the pass works on operands that carry a variable.
class RegisterPlacement : public WriterFixture {
 protected:
  // Starting the list anew lets one test build many lists on the same p; whatever was built before
  // is gone from the walk and the dump.
  void list(const char* lines) {
    insn_list_start(p);
    buildBranches(lines);
  }
  // Every frame operand of the list is a slot as code selection makes it; those from first
  // to last name the variable.
  void nameSlots(std::uint16_t var, std::int32_t first, std::int32_t last) {
    for (TargetInsn* r = insn_first(p); r; r = insn_next(p, r))
      for (TargetOperand* o : {&r->op1, &r->op2})
        if ((kind_of(*o) == OK_Based || kind_of(*o) == OK_RegisterBased) && phys_of(*o) == PR_Fp) {
          // Only the kind bits change; the rest of the field is kept. This holds for every frame
          // operand, in the range or not.
          o->kind = (o->kind & ~kKindMask) | OK_RegisterBased;
          // The offset is split over two fields, and the low 16 bits of sym count as signed: FFFFh
          // there is -1, so with a value of 0 the operand lies at -1[fp].
          const std::int32_t at = o->value + static_cast<std::int16_t>(o->sym);
          if (at >= first && at <= last) o->var = var;
        }
  }
  std::uint16_t local(const char* name, std::uint16_t size_class) {
    const std::uint16_t v = variable_of(p, name);
    variable_entry(p, v)->size_class = size_class;
    variable_entry(p, v)->kind = 255;
    return v;
  }
  // Running the wanted lines through the same builder and dump makes the comparison blind to
  // spelling, as #1 is dumped as #01h. It replaces the current list, so it has to come before the
  // input is built.
  std::string expected(const char* lines) {
    list(lines);
    return dump_insns(p);
  }
};

// The copy moves down by six: er8 becomes er2, and in the byte case r8 and r9 become r2 and r3
// wherever they are named. In the other cases the list must come out exactly as it went in.
TEST_F(RegisterPlacement, ArgumentCopiesOfALeafMoveToTheScratchRegisters) {
  struct Case {
    const char* what;
    const char* in;
    const char* out;
  } cases[] = {
      {"er8 becomes er2", "mov er8, er0\nadd er8, #1\nst _x, er8\nmov er0, er8\nrt\n",
       "mov er2, er0\nadd er2, #1\nst _x, er2\nmov er0, er2\nrt\n"},
      {"r8 and r9 become r2 and r3", "mov r8, r0\nmov r9, r1\nst [er8], r9\nrt\n", "mov r2, r0\nmov r3, r1\nst [er2], r3\nrt\n"},
      {"a call keeps them", "mov er8, er0\nbl _k\nmov er0, er8\nrt\n", "mov er8, er0\nbl _k\nmov er0, er8\nrt\n"},
      {"a use of r2 keeps them", "mov er8, er0\nmov r2, #1\nmov er0, er8\nrt\n", "mov er8, er0\nmov r2, #1\nmov er0, er8\nrt\n"},
      {"er10 keeps them", "mov er8, er0\nmov er10, er0\nrt\n", "mov er8, er0\nmov er10, er0\nrt\n"},
      {"inline assembly keeps them", "mov er8, er0\nstasm 3 nop\nrt\n", "mov er8, er0\nstasm 3 nop\nrt\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string out = expected(c.out);
    list(c.in);
    rename_argument_copies_if_leaf(p);
    EXPECT_EQ(dump_insns(p), out);
  }
}

// The register follows from what the list leaves free: with r0 in use the byte goes to r1. A word
// at -2[fp] takes er0, so its high byte at -1[fp] is read from r1. A store leaves the flags alone
// but a move sets them, so turning the store before beq into a move would change what the branch
// tests.
TEST_F(RegisterPlacement, ASlotOnlyPlainAccessesReachMovesIntoAFreeScratchRegister) {
  struct Case {
    const char* what;
    std::uint16_t size_class;
    const char* in;
    const char* out;
  } cases[] = {
      {"a byte local goes to r0", 1, "l r4, -1[fp]\nadd r4, #1\nst -1[fp], r4\nl r5, -1[fp]\nst _x, r5\nrt\n",
       "mov r4, r0\nadd r4, #1\nmov r0, r4\nmov r5, r0\nst _x, r5\nrt\n"},
      {"past the registers in use", 1, "mov r0, #1\nl r4, -1[fp]\nst -1[fp], r4\nst _x, r0\nrt\n",
       "mov r0, #1\nmov r4, r1\nmov r1, r4\nst _x, r0\nrt\n"},
      {"the high byte of a word goes to the odd byte", 2, "l er4, -2[fp]\nst -2[fp], er4\nl r6, -1[fp]\nst _x, r6\nrt\n",
       "mov er4, er0\nmov er0, er4\nmov r6, r1\nst _x, r6\nrt\n"},
      {"an access of another width keeps the slot", 1, "l er4, -2[fp]\nst -1[fp], r4\nrt\n", "l er4, -2[fp]\nst -1[fp], r4\nrt\n"},
      {"a store whose flags a branch reads keeps it", 1, "l r4, -1[fp]\nadd r4, #1\nst -1[fp], r4\nbeq _L1\n_L1 :\nrt\n",
       "l r4, -1[fp]\nadd r4, #1\nst -1[fp], r4\nbeq _L1\n_L1 :\nrt\n"},
      {"a call takes the scratch registers", 1, "l r4, -1[fp]\nbl _k\nst -1[fp], r4\nrt\n", "l r4, -1[fp]\nbl _k\nst -1[fp], r4\nrt\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string out = expected(c.out);
    list(c.in);
    const std::uint16_t v = local("lc$0", c.size_class);
    // A byte is the single offset -1, a word the offsets -2 and -1. In the case of another width
    // the word load at -2[fp] therefore gets no variable, though it covers the byte at -1.
    nameSlots(v, c.size_class == 1 ? -1 : -2, -1);
    promote_slots(p);
    EXPECT_EQ(dump_insns(p), out);
  }
}

TEST_F(RegisterPlacement, AnAddressTakenOrEscapingSlotKeepsItsMemory) {
  list("l r4, -1[fp]\nst -1[fp], r4\nmov er0, fp\nrt\n");
  // Dumped before the slots are named, so the comparison covers both the naming and the pass.
  const std::string kept = dump_insns(p);
  nameSlots(local("lc$0", 1), -1, -1);
  promote_slots(p);
  EXPECT_EQ(dump_insns(p), kept) << "an address made from fp may reach the slot";

  list("l r4, -1[fp]\nst -1[fp], r4\nrt\n");
  const std::string taken = dump_insns(p);
  const std::uint16_t v = local("lt$0", 1);
  // This list makes no address from fp, so here the mark on the variable stands in for one.
  variable_entry(p, v)->address_taken = 1;
  nameSlots(v, -1, -1);
  promote_slots(p);
  EXPECT_EQ(dump_insns(p), taken);
}

}  // namespace

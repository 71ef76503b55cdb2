// The target instruction list: links and tail under insertion, kills that walks skip,
// the predicates the passes share, and the opcode table's invariants.
#include <gtest/gtest.h>

#include "InsnText.h"
#include "Pass2.h"
#include "TargetInsns.h"

namespace {

using namespace yorva;

// Records are linked by number, not by pointer: insn_new gives a number, insn_at turns it into the
// record, and the links hold the numbers of the neighbours. The tests build short lists from text
// and check the links, the walks and the predicates on them.
class TargetList : public ::testing::Test {
 protected:
  void SetUp() override {
    start_arenas(p);
    insn_list_start(p);
  }
  // Gives the first record of the lines just built; the tests reach the others from it with
  // insn_next or insn_last.
  TargetInsn* build(const std::string& lines) { return insn_at(p, build_insns(p, text, lines)); }
  Pass2 p;
  InsnText text;
};

TEST_F(TargetList, AnEmptyListHasNoFirstAndNoLast) {
  EXPECT_EQ(insn_first(p), nullptr);
  EXPECT_EQ(insn_last(p), nullptr);
  EXPECT_EQ(dump_insns(p), "");
}

// The head is a record of its own that insn_first never returns, so inserting into an empty list
// is an ordinary insertion after it. The first real record points back to kListHead, not to
// nothing.
TEST_F(TargetList, InsertingAfterTheHeadOfAnEmptyListMakesTheFirstAndTail) {
  const std::uint16_t n = insn_new(p);
  insn_insert_after(p, insn_head(p), n);
  EXPECT_EQ(insn_first(p)->self, n);
  EXPECT_EQ(insn_last(p)->self, n);
  EXPECT_EQ(insn_at(p, n)->prev, kListHead);
  EXPECT_EQ(insn_prev(p, insn_at(p, n)), insn_head(p));
}

TEST_F(TargetList, InsertionKeepsBothLinksAndTheTail) {
  TargetInsn* first = build("nop\nrt\n");
  TargetInsn* last = insn_last(p);
  // A new record is in no list until it is inserted, so its opcode can be set first.
  const std::uint16_t before = insn_new(p), after = insn_new(p);
  insn_at(p, before)->opcode = IO_Sc;
  insn_at(p, after)->opcode = IO_Rc;
  insn_insert_before(p, last, before);
  EXPECT_EQ(insn_last(p), last) << "inserting before a record never moves the tail";
  insn_insert_after(p, last, after);
  EXPECT_EQ(insn_last(p)->self, after);
  EXPECT_EQ(dump_insns(p), "nop\nsc\nrt\nrc\n");
  // Checks every neighbouring pair: the record after r must name r as the one before it.
  for (TargetInsn* r = first; insn_next(p, r); r = insn_next(p, r)) EXPECT_EQ(insn_next(p, r)->prev, r->self);
}

// A kill leaves the record linked, so a walk standing on it can still go on to rt. insn_next
// returns it, while insn_next_real and the dump pass over it.
TEST_F(TargetList, AKilledRecordIsSkippedByTheWalksButKeepsItsLinks) {
  TargetInsn* add = build("add er0, #1\nmov er2, er0\nrt\n");
  TargetInsn* mov = insn_next(p, add);
  insn_kill(mov);
  EXPECT_EQ(insn_next_real(p, add)->opcode, IO_Rt);
  EXPECT_EQ(insn_next(p, add), mov);
  EXPECT_EQ(insn_next(p, mov)->opcode, IO_Rt);
  EXPECT_EQ(dump_insns(p), "add er0, #01h\nrt\n");
}

// No form of stasm counts as a real instruction, so a walk that must stop at form 3 has to ask for
// significant records instead.
TEST_F(TargetList, OnlyAStasmLineOfForm3IsSignificant) {
  for (int form : {0, 1, 2, 3, 4}) {
    SCOPED_TRACE(form);
    TargetInsn* r = build("stasm " + std::to_string(form) + " CLINEA 1\n");
    EXPECT_FALSE(insn_is_real(r));
    EXPECT_EQ(insn_is_significant(r), form == 3);
  }
}

// The label search looks through the whole run of labels, so _$M2 is found behind _$M1.
// insn_next_non_named also passes the line record and stops at mov, while insn_next_significant
// stops at the first label.
TEST_F(TargetList, WalksFindNamedLabelsSequenceNumbersAndSignificantRecords) {
  TargetInsn* b = build("b _$M1\n_$M1 :\n_$M2 :\nline 4\nmov r0, #1\n");
  EXPECT_TRUE(insn_followed_by_named_label(p, "_$M2", b));
  EXPECT_FALSE(insn_followed_by_named_label(p, "_$M3", b));
  EXPECT_EQ(insn_next_non_named(p, b)->opcode, IO_Mov);
  EXPECT_EQ(insn_next_significant(p, b)->opcode, IO_NamedLabel);
  insn_last(p)->seq = 7;
  EXPECT_EQ(insn_find_seq(p, 7), insn_last(p));
  // The search starts before the given record, so its own number 7 is not an answer, and nothing
  // earlier was numbered.
  EXPECT_EQ(insn_prev_numbered(p, insn_last(p)), nullptr);
}

TEST_F(TargetList, WrittenOperands) {
  TargetInsn* mov = build("mov er0, er2\n");
  EXPECT_TRUE(op_writes(mov, 0));
  EXPECT_FALSE(op_writes(mov, 1));
  EXPECT_TRUE(op_reads(mov, 1));
  // The bit alone changes nothing; the operand stops counting as written once its value is 2 as
  // well.
  mov->op1.reg |= kNoKillBit;
  EXPECT_TRUE(op_writes(mov, 0)) << "no_kill counts only with the value 2";
  mov->op1.value = 2;
  EXPECT_FALSE(op_writes(mov, 0));
}

// The answer depends on which comes first after the compare, a reader of the flag or an
// instruction that sets it again. A mov renews Z but not C, so blt still needs the carry of the
// compare; a store renews neither. Reaching the end of the list means the flag is not needed.
TEST_F(TargetList, FlagsNeededLater) {
  struct Case {
    const char* lines;
    std::uint8_t mask;
    bool needed;
  } cases[] = {
      {"cmp er0, er2\nmov r1, r2\nbeq _$M1\n", kFlagZ, false},  // mov sets Z again first
      {"cmp er0, er2\nst r1, _x\nbeq _$M1\n", kFlagZ, true},
      {"cmp er0, er2\nmov r1, r2\nblt _$M1\n", kFlagC, true},
      {"cmp er0, er2\nmov r1, psw\n", kFlagOV, true},           // a move from psw reads every flag
      {"cmp er0, er2\n", kFlagZ, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    EXPECT_EQ(flags_needed_later(p, build(c.lines), c.mask), c.needed);
  }
}

// A call through a register and a call to an unrecorded name both get the default mask. Once _g is
// recorded as using every register, the mask is all but those a callee keeps. The later record of
// 0 must not shrink it, or registers that the call changes would be taken as preserved.
TEST_F(TargetList, ACallChangesWhatItsCalleeWasRecordedToUse) {
  TargetInsn* unknown = build("bl er0\n");
  TargetInsn* named = build("bl _g\n");
  EXPECT_EQ(call_clobber_mask(p, unknown), kCallClobbered);
  EXPECT_EQ(call_clobber_mask(p, named), kCallClobbered) << "a callee not written yet";
  note_function_registers(p, "_g", 0xFFFFFFFF);
  EXPECT_EQ(call_clobber_mask(p, named), ~kCalleeKept);
  note_function_registers(p, "_g", 0);
  EXPECT_EQ(call_clobber_mask(p, named), ~kCalleeKept) << "the first record of a name holds";
}

// The dump has one spelling for each operand, so the input differs from it: #0x64 comes back as
// #064h, +2 as +02h and #_f as #OFFSET _f. The suffix :13 is not printed, and v1 may go without it
// once an earlier line gave it; v9 never had one and is refused.
TEST_F(TargetList, TheTextFormComesBackFromTheDump) {
  const std::string lines =
      "mov v1.1, #064h\nl er0, -4[fp]\nst r0, _x+02h\nmov r1, [ea+]\nadd v2, #-4\nmov v1, #SEG _f\n"
      "mov v3, #OFFSET _f\nmovstk (stack), er0\nline 3\n";
  build("mov v1:13.1, #0x64\nl er0, -4[fp]\nst r0, _x+2\nmov r1, [ea+]\nadd v2:13, #-4\nmov v1, #SEG _f\n"
        "mov v3:13, #_f\nmovstk (stack), er0\nline 3\n");
  EXPECT_EQ(dump_insns(p), lines);
  EXPECT_THROW(build("frob r0\n"), std::invalid_argument);
  EXPECT_THROW(build("mov v9, r0\n"), std::invalid_argument);
}

// Each rule is an implication, checked for every opcode number in the table, so a new row must
// satisfy all that apply to it.
TEST(OpcodeTable, Invariants) {
  for (unsigned op = 0; op < kInsnOpcodes; ++op) {
    SCOPED_TRACE(op);
    const OpcodeInfo& info = opcode_info(op);
    EXPECT_LE(info.sets, kAllFlags);
    EXPECT_LE(info.reads, kAllFlags);
    if (op_is_branch(op)) {
      EXPECT_TRUE(op_ends_flow(op)) << "every branch ends straight-line flow";
    }
    if (op_is_conditional(op)) {
      EXPECT_TRUE(op_is_branch(op));
      // An assertion that stops the test, because the next checks use the inverse as an index and
      // 0 means there is none.
      ASSERT_NE(info.inverse, 0);
      // Inverting twice must give the same opcode back, so conditional branches come in pairs.
      EXPECT_EQ(opcode_info(info.inverse).inverse, op);
      EXPECT_EQ(opcode_info(info.inverse).reads, info.reads) << "a branch and its inverse test the same flags";
    } else {
      EXPECT_EQ(info.inverse, 0);
    }
    if (op_is_compare(op) || op_sets_carry(op)) {
      EXPECT_TRUE(op_sets_flags(op));
    }
  }
}

}  // namespace

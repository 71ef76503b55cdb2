// Frame slots: alignment, the far pointer's four bytes, and slots shared by compiler
// variables whose lifetimes do not overlap.
#include <map>

#include "SelectionContext.h"
#include "YorvaFixture.h"

namespace {

using namespace yorva;

// The offset handed back is the end of the new slot: the old end plus the size, rounded up to an
// even number for a word. A word after the byte that ends at 3 therefore ends at 3 + 2 = 5,
// rounded up to 6. The temporary moves the temporary mark to 7 and leaves the variable mark at 6.
TEST(FrameSlots, Alignment) {
  yorva_test::SelectionContext ctx;
  EXPECT_EQ(allocate_variable_slot(ctx.p, 2), 2);
  EXPECT_EQ(allocate_variable_slot(ctx.p, 1), 3) << "a byte after a word is not aligned";
  EXPECT_EQ(allocate_variable_slot(ctx.p, 2), 6) << "a word after an odd offset is";
  EXPECT_EQ(allocate_temporary_slot(ctx.p, 1), 7);
  EXPECT_EQ(ctx.p.frame.variable_mark, 6);
  EXPECT_EQ(ctx.p.frame.temporary_mark, 7);
  // The slot goes above the temporary mark: 7 + 4 = 11, rounded up to 12. Asking twice must not
  // take a second slot.
  const std::uint16_t far = ctx.variable("lp", 3, 3, 0);
  EXPECT_EQ(frame_offset_of_variable(ctx.p, far), 12) << "a far pointer takes four bytes";
  EXPECT_EQ(frame_offset_of_variable(ctx.p, far), 12);
  const std::uint16_t local = ctx.variable("lx", 2, 2, 0);
  const std::uint16_t copy = ctx.variable("%T9", 2, 2, 0);
  // The copy is asked first, while neither variable has a slot. The slot taken through it, 12 + 2
  // = 14, must then be found for the local as well, not a new one at 16.
  variable_entry(ctx.p, copy)->slot_of = local;
  EXPECT_EQ(frame_offset_of_variable(ctx.p, copy), 14) << "a group's copy takes its variable's slot";
  EXPECT_EQ(frame_offset_of_variable(ctx.p, local), 14);
}

TEST(FrameSlots, SharedByLifetimes) {
  struct Var {
    const char* name;
    std::uint16_t width, first, last;
  };
  // Both ends belong to a lifetime: {1, 3} and {3, 4} meet in statement 3, so they need two slots.
  // A word cannot use the byte slot at 1 and ends at 1 + 2 = 3, rounded up to 4.
  struct Case {
    const char* name;
    std::vector<Var> vars;
    std::vector<std::uint16_t> offsets;  // 0: no slot given here
  } cases[] = {
      {"disjoint lifetimes share", {{"@T4", 2, 1, 2}, {"@T5", 2, 3, 4}}, {2, 2}},
      {"overlapping lifetimes do not", {{"@T4", 2, 1, 3}, {"@T5", 2, 3, 4}}, {2, 4}},
      {"a larger one does not fit a smaller slot", {{"@T4", 1, 1, 2}, {"@T5", 2, 3, 4}}, {1, 4}},
      {"a local keeps its own slot", {{"@T4", 2, 1, 2}, {"l1", 2, 3, 4}}, {2, 0}},
      {"a slot that an overlapping one holds is not reused",
       {{"@T4", 2, 1, 2}, {"@T5", 2, 3, 6}, {"@T6", 2, 4, 5}},
       {2, 2, 4}},
      {"the most recent free slot not held by an overlapping one",
       {{"@T4", 2, 1, 2}, {"@T5", 2, 1, 2}, {"@T6", 2, 3, 8}, {"@T7", 2, 4, 5}},
       {2, 4, 2, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    yorva_test::SelectionContext ctx;
    std::vector<std::uint16_t> vars;
    for (const Var& v : c.vars) {
      vars.push_back(ctx.variable(v.name, v.width, v.width, 0));
      VariableEntry* e = variable_entry(ctx.p, vars.back());
      e->used = 1;
      e->first_use = v.first;
      e->last_use = v.last;
    }
    share_frame_slots(ctx.p);
    for (std::size_t i = 0; i < vars.size(); ++i) {
      const VariableEntry* e = variable_entry(ctx.p, vars[i]);
      // An offset counts here only when the kind is 255; otherwise 0 is compared, which is what
      // the table gives for the local.
      EXPECT_EQ(e->kind == 255 ? e->offset : 0, c.offsets[i]) << c.vars[i].name;
    }
  }
}

}  // namespace

namespace {

using FrameLifetimes = yorva_test::YorvaTest;

// The statements of a read function are numbered in block order, the label among them; a
// variable's lifetime runs from the first statement that reads or writes it to the last,
// a store through it included.
TEST_F(FrameLifetimes, FromTheStatementsOfAFunction) {
  // The body has five statements: @T5 is written in 1 and is the address of the store in 5, @T6 is
  // written in 2 and read in 4, and the label takes number 3.
  std::map<std::string, std::pair<int, int>> lifetimes;
  std::string body = "\tmovi\t_a,\t@T5\n\taddi\t@T5,\t#2,\t@T6\n_$L1 :\n\taddi\t@T6,\t#1,\t_x\n\tmovi\t#3,\t[@T5]\n";
  write("x.int", "type\t\"J5TEST\"\n" + yorva_test::function_block(body));
  pass_ = std::make_unique<yorva::Pass2>();
  pass_->diag.console = pass_->diag.trace = std::tmpfile();
  yorva::set_function_hook(*pass_, [&](yorva::Pass2& p) {
    yorva::compute_variable_lifetimes(p);
    for (std::uint16_t v = 1; v < yorva::variable_count(p); ++v) {
      const yorva::VariableEntry* e = yorva::variable_entry(p, v);
      if (e->used) lifetimes[e->name] = {e->first_use, e->last_use};
    }
  });
  ASSERT_EQ(yorva::run_yorva(*pass_, {"Yorva", "/TARN", "x.int"}), 0);
  EXPECT_EQ(lifetimes["@T5"], std::make_pair(1, 5));
  EXPECT_EQ(lifetimes["@T6"], std::make_pair(2, 4));
  EXPECT_EQ(lifetimes["_x"], std::make_pair(4, 4));
}

}  // namespace

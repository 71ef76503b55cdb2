// Copies kept on the stack and copies made back, on built lists of a function that returns
// a word: where they fire and what keeps the code as it is.
#include "../../../writer/tests/unit/WriterFixture.h"
#include "TargetPasses.h"

namespace {

using namespace yorva;
using yorva_test::WriterFixture;

class StackedCopies : public WriterFixture {
 protected:
  // The list stays in p after its text is returned, so the last call decides what a pass will work
  // on.
  std::string listed(const std::string& lines) {
    insn_list_start(p);
    buildBranches(lines.c_str());
    return dump_insns(p);
  }
};

// The string walk: s copied to er2 for the end, e walked in bp.
const std::string kWalk = "mov er2, er0\nmov bp, er0\nbal _L5\n_L7 :\nadd bp, #1\n_L5 :\nl r0, [bp]\nbne _L7\n";
// The walk's result is e - s: the low bytes are subtracted first, and subc takes the borrow into
// the high bytes.
const std::string kWalkEnd = "mov er0, bp\nsub r0, r2\nsubc r1, r3\nrt\n";

// In the first case push er0 takes the place of the copy to er2, and er0 walks on in place of bp.
// The loaded byte then has to leave r0 for r2, which is free because s is on the stack, and pop
// er2 brings s back just before the subtraction. The copy made back alone needs no push, as er2 is
// overwritten before anything reads it again.
TEST_F(StackedCopies, WhereTheyFireAndWhatKeepsTheCode) {
  struct Case {
    const char* what;
    std::string in;
    std::string out;  // empty: unchanged
  } cases[] = {
      {"the walk keeps s on the stack and works in er0", kWalk + kWalkEnd,
       "push er0\nbal _L5\n_L7 :\nadd er0, #1\n_L5 :\nl r2, [er0]\nbne _L7\npop er2\nsub r0, r2\nsubc r1, r3\nrt\n"},
      {"a saved word of r4-r11 moves like bp",
       "mov er2, er0\nmov er4, er0\n_L1 :\nadd er4, #1\nl r0, [er4]\nbne _L1\nmov er0, er4\nsub r0, r2\nrt\n",
       "push er0\n_L1 :\nadd er0, #1\nl r2, [er0]\nbne _L1\npop er2\nsub r0, r2\nrt\n"},
      {"a copy made back alone",
       "mov er2, er0\n_L1 :\nadd er2, #1\nl r0, [er2]\nbne _L1\nmov er0, er2\nmov er2, #0\nrt\n",
       "_L1 :\nadd er0, #1\nl r2, [er0]\nbne _L1\nmov er2, #0\nrt\n"},
      {"a call in the middle", kWalk + "bl _k\n" + kWalkEnd, ""},
      {"a push in the middle",
       "mov er2, er0\nmov bp, er0\n_L1 :\npush r0\npop r1\nl r0, [bp]\nbne _L1\n" + kWalkEnd, ""},
      {"bp with a displacement, short only on bp",
       "mov er2, er0\nmov bp, er0\n_L1 :\nl r0, 1[bp]\nbne _L1\n" + kWalkEnd, ""},
      {"the copy read in the middle",
       "mov er2, er0\nmov bp, er0\n_L1 :\nl r0, [bp]\ncmp r0, r2\nbne _L1\n" + kWalkEnd, ""},
      {"the saved word's partner in use",
       "mov er2, er0\nmov er4, er0\nmov er6, #1\n_L1 :\nl r0, [er4]\nbne _L1\nst _x, er6\nmov er0, er4\n" +
           std::string("sub r0, r2\nrt\n"),
       ""},
      {"a second return", kWalk + "rt\n" + kWalkEnd, ""},
      {"a frame slot", "mov er2, er0\nmov bp, er0\n_L1 :\nl r0, [bp]\nst -2[fp], r0\nbne _L1\n" + kWalkEnd, ""},
      {"the source read in the span",
       "mov er2, er0\n_L1 :\nadd r0, #1\nl r0, [er2]\nbne _L1\nmov er0, er2\nmov er2, #0\nrt\n", ""},
      {"the copy read after the span",
       "mov er2, er0\n_L1 :\nl r0, [er2]\nbne _L1\nmov er0, er2\nst _x, er2\nrt\n", ""},
      {"the long over both named in the span",
       "mov er2, er0\n_L1 :\nmov xr0, xr4\nbne _L1\nmov er0, er2\nmov er2, #0\nrt\n", ""},
  };
  // A result of two bytes is returned in er0 alone, so r2 and r3 are free at rt; a third byte
  // would be read from r2.
  p.reader.return_value_size = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string out = listed(c.out.empty() ? c.in : c.out);
    // Built again because the line above may have left the expected list in p.
    listed(c.in);
    // The facts outlive a case, so the 2 left by one that pushes would be seen by the next.
    facts().extra_stack = 0;
    const bool pushes = c.out.find("push") != std::string::npos;
    // The return value has to agree with the text: true just when the list was changed.
    EXPECT_EQ(keep_copies_on_stack(p), !c.out.empty());
    EXPECT_EQ(dump_insns(p), out);
    // One pushed word register is two bytes; a copy made back without a push adds nothing.
    EXPECT_EQ(facts().extra_stack, pushes ? 2 : 0) << "the stack probe counts the pushed copy";
  }
  // The same list as the first case, which does change when the probe is off.
  const std::string walk = listed(kWalk + kWalkEnd);
  facts().stack_probe = true;
  EXPECT_FALSE(keep_copies_on_stack(p)) << "under the stack probe the copy stays in its register";
  EXPECT_EQ(dump_insns(p), walk);
}

}  // namespace

// A word that main forms three times or more from two byte numbers: formed once at the
// start in a free callee-kept register, moved from there at each forming.
#include "../../../writer/tests/unit/WriterFixture.h"
#include "TargetPasses.h"

namespace {

using namespace yorva;
using yorva_test::WriterFixture;

// Parses short instruction texts into the fixture's list, runs hold_repeated_words on them under a
// given function name and compares the dumps. The expected text passes through the same parser and
// printer, so only the instructions matter, not their spelling. Both helpers restart the one list
// in p, so each hands back its text as a string before the next call replaces the records.
class HeldWords : public WriterFixture {
 protected:
  std::string rewritten(const char* name, const std::string& in) {
    insn_list_start(p);
    // Cases share the fixture, so the facts are cleared before the name is set. The name decides
    // the outcome: the same list is rewritten under _main and left alone under _f.
    facts() = FunctionFacts{};
    facts().name = name;
    buildBranches(in);
    hold_repeated_words(p);
    return dump_insns(p);
  }
  std::string dumped(const std::string& text) {
    insn_list_start(p);
    buildBranches(text);
    return dump_insns(p);
  }
};

std::string times(int n, const std::string& s) {
  std::string out;
  while (n-- > 0) out += s;
  return out;
}

// Three formings take six byte moves, against two at the start plus three word moves; for two
// formings it is four against four, and the list stays.
TEST_F(HeldWords, AWordMainFormsOftenIsFormedOnceInAFreeRegister) {
  const std::string v = "mov r0, #BYTE1 OFFSET _v\nmov r1, #BYTE2 OFFSET _v\nbl _f\n";
  const std::string held4 = "mov r4, #BYTE1 OFFSET _v\nmov r5, #BYTE2 OFFSET _v\n";
  const std::string fromEr4 = "mov er0, er4\nbl _f\n";
  const std::string number = "mov r3, #BYTE2 300\nmov r2, #BYTE1 300\nbl _g\n";
  const std::string w = "mov r2, #BYTE1 OFFSET _w\nmov r3, #BYTE2 OFFSET _w\nbl _f\n";
  // The bne reads Z as the second byte move left it, from r1 alone; a word move would set it from
  // both bytes.
  const std::string flagged = "mov r0, #BYTE1 OFFSET _v\nmov r1, #BYTE2 OFFSET _v\nbne _L1\n_L1 :\n";
  // A jump to _L2 would reach the second byte move without the first.
  const std::string split = "mov r0, #BYTE1 OFFSET _v\n_L2 :\nmov r1, #BYTE2 OFFSET _v\nbl _f\n";
  const std::string holders = "mov er4, #1\nmov er6, #1\nmov er8, #1\nmov er10, #1\n";
  struct Case {
    const char* what;
    const char* function;
    std::string in;
    std::string out;  // empty: unchanged
  } cases[] = {
      {"three formings in main", "_main", times(3, v) + "rt\n", held4 + times(3, fromEr4) + "rt\n"},
      {"a number formed high byte first into another word", "_main", times(3, number) + "rt\n",
       "mov r4, #BYTE1 300\nmov r5, #BYTE2 300\n" + times(3, "mov er2, er4\nbl _g\n") + "rt\n"},
      {"the word formed most often, beside another", "_main", w + times(3, v) + w + "rt\n",
       held4 + w + times(3, fromEr4) + w + "rt\n"},
      {"a register in use is passed over", "_main", "mov er4, #1\n" + times(3, v) + "st _x, er4\nrt\n",
       "mov r6, #BYTE1 OFFSET _v\nmov r7, #BYTE2 OFFSET _v\nmov er4, #1\n" +
           times(3, "mov er0, er6\nbl _f\n") + "st _x, er4\nrt\n"},
      {"a forming whose flags are read stays and does not count", "_main", times(3, v) + flagged + "rt\n",
       held4 + times(3, fromEr4) + flagged + "rt\n"},
      {"not for two formings", "_main", times(2, v) + flagged + "rt\n", ""},
      {"nor with a label between the bytes", "_main", times(2, v) + split + "rt\n", ""},
      {"nor outside main, which would save the holder", "_f", times(3, v) + "rt\n", ""},
      {"nor when every callee-kept word is taken", "_main", holders + times(3, v) + "rt\n", ""},
      {"nor with inline assembly", "_main", times(3, v) + "stasm 3 nop\nrt\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string expected = dumped(c.out.empty() ? c.in : c.out);
    EXPECT_EQ(rewritten(c.function, c.in), expected);
  }
}

}  // namespace

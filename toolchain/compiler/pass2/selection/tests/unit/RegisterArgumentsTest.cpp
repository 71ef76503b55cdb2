// Which register arguments keep their bytes, and the one copy per argument that the body
// reads.
#include "FunctionDumpCheck.h"
#include "RegisterArguments.h"

namespace {

// An argument's own mask holds only the bit of its first byte, while the result holds every byte
// taken. A byte and then a word give 1 and 4, because the word starts at the even byte r2 and
// leaves r1 free; the result is 1 + 4 + 8 = 13.
TEST(RegisterArguments, BytesBySizeInOrder) {
  struct Case {
    const char* name;
    std::vector<std::uint16_t> sizes;
    std::vector<std::uint8_t> own;  // r0 1, r1 2, r2 4, r3 8; 0 none
    std::uint8_t used;
  } cases[] = {
      {"three bytes, then a word that does not fit", {1, 1, 1, 2}, {1, 2, 4, 0}, 7},
      {"a byte, then a word", {1, 2}, {1, 4}, 13},
      {"two words", {2, 2}, {1, 4}, 15},
      {"a far pointer after the first is skipped", {1, 3, 1}, {1, 0, 2}, 3},
      {"a long first takes all four", {4, 1}, {1, 0}, 15},
      {"a long after a byte does not fit", {1, 4}, {1, 0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<yorva::RegisterArgument> arguments;
    for (std::uint16_t size : c.sizes) arguments.push_back({size});
    // The call writes each own_mask into the vector, so it has to come before the loop that reads
    // them.
    EXPECT_EQ(yorva::assign_argument_bytes(arguments), c.used);
    for (std::size_t i = 0; i < arguments.size(); ++i) EXPECT_EQ(arguments[i].own_mask, c.own[i]) << i;
  }
}

using ArgumentCopies = yorva_test::FunctionDumpTest;

TEST_F(ArgumentCopies, AnArgumentReadTwiceHasOneCopy) {
  // The frame slot is loaded once, into @T4 at the head of block 0, and the addition in block 1
  // reads @T4 instead of the slot.
  const yorva_test::TreeCase c{"two reads in two blocks",
                               "\taddi\t0[FP],\t#1,\t_x\n_$L1 :\n\taddi\t0[FP],\t_z,\t_y\n",
                               {"block 0", "s4: a 0:3/1 -> @T4:3.2\n", "s1: (add:3/1 @T4:3/1 #1:3/1) -> _x:3.2\n",
                                "block 1", "(add:3/1 _z:3/1 @T4:3/1) -> _y:3.2\n"},
                               {}};
  check(c);
}

}  // namespace

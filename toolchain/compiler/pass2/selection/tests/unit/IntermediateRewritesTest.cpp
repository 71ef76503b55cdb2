// The intermediate-level rewrites seen through the function dump: constant propagation and
// constant branches, identities, conversion pairs, unreachable blocks and the main loop.
#include <functional>

#include "FunctionDumpCheck.h"
#include "OptimiserSteps.h"
#include "Labels.h"

namespace {

using yorva_test::TreeCase;
using IntermediateRewrites = yorva_test::FunctionDumpTest;

// if (c) x = A; else x = B; r = x + 1;
std::string twoArms(const char* a, const char* b) {
  // The jump goes to the arm of B when c is 0. Both arms write the local at -2[FP], which the dump
  // calls l2, so two assignments reach the read after _$L2. The blocks are 0 for the test, 1 and 2
  // for the arms and 3 for the join.
  return std::string("\tcmpi\t_c,\t#0\n\tjmpee\t_$L1\n\tmovi\t#") + a +
         ",\t-2[FP]\n\tjmp\t_$L2\n_$L1 :\n\tmovi\t#" + b + ",\t-2[FP]\n_$L2 :\n\taddi\t-2[FP],\t#1,\t_r\n";
}

// In the dump, the number after a colon is the operand class (1 and 2 signed and unsigned byte, 3
// and 4 signed and unsigned word, 5 signed long, 7 bit, 8 float). After the slash comes the count
// of readers of the node, and a destination has its width after a dot. So "#4:3/1 -> _r:3.2"
// stores the signed word constant 4, read once, into the two bytes of _r.
TEST_F(IntermediateRewrites, ConstantPropagation) {
  // TreeCase keeps bare character pointers. A body put together at run time therefore needs a
  // named string that lives until the loop over the cases is done; c_str() of a temporary would
  // dangle. The other tables of this kind follow the same rule.
  const std::string same = twoArms("3", "3");
  const std::string apart = twoArms("3", "4");
  // With 3 on both arms the sum folds to 3 + 1 = 4. A label that no jump names still starts a
  // block, so in the short cases it puts the assignment and the read into different blocks. Only
  // the unreferenced _$S1 brings a warning; the unreferenced _$L labels bring none, and their
  // message lists stay empty.
  const TreeCase cases[] = {
      {"3 on both arms is 3 after the join", same.c_str(), {"block 3", "#4:3/1 -> _r:3.2\n"}, {}},
      {"3 and 4 keep x", apart.c_str(), {"block 3", "(add:3/1 l2:3/1 #1:3/1) -> _r:3.2\n"}, {}},
      {"a read before the assignment on one path keeps the use",
       "\tcmpi\t_c,\t#0\n\tjmpne\t_$L1\n\tmovi\t#5,\t-2[FP]\n_$L1 :\n\taddi\t-2[FP],\t#1,\t_r\n",
       {"(add:3/1 l2:3/1 #1:3/1) -> _r:3.2\n"}, {}},
      {"a switch target stops substitution there and after",
       "\tmovi\t#3,\t-2[FP]\n_$S1 :\n\taddi\t-2[FP],\t#1,\t_r\n_$L2 :\n\taddi\t-2[FP],\t#2,\t_s\n",
       {"(add:3/1 l2:3/1 #1:3/1) -> _r:3.2\n", "(add:3/1 l2:3/1 #2:3/1) -> _s:3.2\n"},
       {"x.int(9) : Warning : W6002 : '_$S1': unreferenced label"}},
      {"a volatile variable is never replaced", "\tmovi\t#3,\tv._g\n_$L1 :\n\taddi\tv._g,\t#1,\t_r\n",
       {"(add:3/1 _g:3/1 #1:3/1) -> _r:3.2\n"}, {}},
      {"a local whose address is taken keeps its reads",
       "\tmovi\t#3,\t-2[FP]\n\tmovp\t#-2[FP],\t_p\n\tcall\t_h\n\taddi\t-2[FP],\t#1,\t_r\n",
       {"(add:3/1 l2:3/1 #1:3/1) -> _r:3.2\n"}, {}},
      {"a global after a call keeps its reads", "\tmovi\t#3,\t_g\n\tcall\t_h\n\taddi\t_g,\t#1,\t_r\n",
       {"(add:3/1 _g:3/1 #1:3/1) -> _r:3.2\n"}, {}},
      {"a constant reaches the address of a store", "\tmovi\t#2,\t-2[FP]\n_$L1 :\n\taddi\t_p,\t-2[FP],\t@R0\n\tmovi\t#5,\t[@R0]\n",
       {"s4: #5:3/1 -> (ind:3/1 (add:3/1 _p:3/1 #2:3/1))\n"}, {}},
      {"a store through a pointer keeps a global's reads",
       "\tmovi\t#3,\t_g\n_$L1 :\n\tmovi\t#2,\t[_p]\n\taddi\t_g,\t#1,\t_r\n", {"(add:3/1 _g:3/1 #1:3/1) -> _r:3.2\n"}, {}},
  };
  // check() searches for each part behind the end of the one before it, so the order of the parts
  // matters. Messages are compared as a whole list: an empty one demands a run without warnings
  // and errors.
  for (const TreeCase& c : cases) check(c);
}

// if (K) a = 1; b = 2;  as the first pass writes it: a branch past the arm when K is 0.
TEST_F(IntermediateRewrites, ConstantBranches) {
  // A decided branch shows in the successors of its block. Not taken, it leaves only the edge into
  // the arm; taken, it becomes a plain jump that stands under the number of the compare, and the
  // arm's block loses its predecessor. 0xFFFF is 65535 for the unsigned jmpl, which is not below
  // 1, but -1 for the signed jmpls, which is. In the float cases 0.5 <= 1.0 takes the branch to
  // block 3 and 2.0 <= 1.0 falls into block 2.
  const TreeCase cases[] = {
      {"if (1): the branch goes and the arm stays", "\tcmpi\t#1,\t#0\n\tjmpee\t_$L1\n\tmovi\t#1,\t_a\n_$L1 :\n\tmovi\t#2,\t_b\n",
       {"block 0 succ 1 pred dom {0}", "block 1 succ 2", "s3: #1:3/1 -> _a:3.2\n"}, {}},
      {"if (0): a jump always, the arm empties", "\tcmpi\t#0,\t#0\n\tjmpee\t_$L1\n\tmovi\t#1,\t_a\n_$L1 :\n\tmovi\t#2,\t_b\n",
       {"block 0 succ 2 pred dom {0}", "\n  s1: jump _$L1\nblock 1 succ pred dom {0 1} live_in {} live_out {} rd_in {} rd_out {}\nblock 2 succ pred 0"}, {}},
      {"-1 < 1 unsigned is false", "\tcmpi\t#0ffffh,\t#1\n\tjmpl\t_$L1\n\tmovi\t#1,\t_a\n_$L1 :\n\tmovi\t#2,\t_b\n",
       {"block 0 succ 1 pred", "s3: #1:3/1 -> _a:3.2\n"}, {}},
      {"-1 < 1 signed is true", "\tcmpi\t#0ffffh,\t#1\n\tjmpls\t_$L1\n\tmovi\t#1,\t_a\n_$L1 :\n\tmovi\t#2,\t_b\n",
       {"block 0 succ 2 pred dom {0}", "\n  s1: jump _$L1\nblock 1 succ pred dom {0 1} live_in {}"}, {}},
      // f = 0.5; if (f > 1.0) a = 1;  the first pass branches past the arm when f <= 1.0.
      {"a propagated float decides the branch by its value",
       "\tmovf\t#5.000000000e-01f,\t-4[FP]\n_$L3 :\n\tcmpf\t-4[FP],\t#1.000000000e+00f\n\tjmples\t_$L1\n"
       "\tmovi\t#1,\t_a\n_$L1 :\n\tmovi\t#2,\t_b\n",
       {"block 1 succ 3 pred 0", "\n  s3: jump _$L1\nblock 2 succ pred dom", "s7: #2:3/1 -> _b:3.2\n"}, {}},
      {"and 2.0 does not take it",
       "\tmovf\t#2.000000000e+00f,\t-4[FP]\n_$L3 :\n\tcmpf\t-4[FP],\t#1.000000000e+00f\n\tjmples\t_$L1\n"
       "\tmovi\t#1,\t_a\n_$L1 :\n\tmovi\t#2,\t_b\n",
       {"block 1 succ 2 pred 0", "s5: #1:3/1 -> _a:3.2\n"}, {}},
      {"a double too",
       "\tmovd\t#5.0e-01l,\t-8[FP]\n_$L3 :\n\tcmpd\t-8[FP],\t#1.0l\n\tjmples\t_$L1\n"
       "\tmovi\t#1,\t_a\n_$L1 :\n\tmovi\t#2,\t_b\n",
       {"block 1 succ 3 pred 0", "\n  s3: jump _$L1\n"}, {}},
      {"a propagated constant folds the branch",
       "\tmovi\t#0,\t-2[FP]\n_$L3 :\n\tcmpi\t-2[FP],\t#0\n\tjmpne\t_$L1\n\tmovi\t#1,\t_a\n_$L1 :\n\tmovi\t#2,\t_b\n",
       {"block 1 succ 2 pred 0", "s5: #1:3/1 -> _a:3.2\n"}, {}},
  };
  for (const TreeCase& c : cases) check(c);
}

// (char)(OPERATION of the widened c), stored in _d.
std::string ofWidenedByte(const char* widen, const char* operation) {
  // The second letter of the operation chooses the constant: "bandi" has an 'a' there and gets the
  // mask #0ffh, while "lrshifti" and "arshifti" have an 'r' and get the count #08h. A further
  // operation with an 'a' in that place would get the mask too. The four lines make the store
  // statement s4.
  return std::string("\t") + widen + "\t_c,\t@R0\n\t" + operation + "\t@R0,\t#0" + (operation[1] == 'a' ? "ffh" : "8h") +
         ",\t@R1\n\tcwb\t@R1,\t@R2\n\tmovc\t@R2,\t_d\n";
}

TEST_F(IntermediateRewrites, Identities) {
  // The low byte of a widened c is c itself, so masking it with 0xFF changes nothing that the
  // narrowing keeps. Shifted right by 8, the low byte is the former high byte: 0 after a zero
  // extension, but 0 or 0xFF after a sign extension. For c = -1 the word 0xFFFF gives 0xFF, so the
  // last of the three must keep its shift.
  const std::string narrowed_and = ofWidenedByte("scbw", "bandi");
  const std::string narrowed_zero_extended = ofWidenedByte("cbw", "lrshifti");
  const std::string narrowed_sign_extended = ofWidenedByte("scbw", "arshifti");
  // An identity must hold for every value of its class. 5 && 1 is 1 and not 5, so the word form
  // stays, while a bit is already 0 or 1. A signed word shifted right by 16 stays because a
  // negative one does not become 0. The call that is multiplied by 0 keeps a statement of its own,
  // since its effects are still needed.
  const TreeCase cases[] = {
      {"a - a of one shared node is 0", "\tsubi\t_a,\t_a,\t_r\n", {"s1: #0:3/1 -> _r:3.2\n"}, {}},
      {"a + a is a shift left by 1", "\taddi\t_a,\t_a,\t_r\n", {"s1: (shl:3/1 _a:3/1 #1:3/1) -> _r:3.2\n"}, {}},
      {"x * 1 is x", "\tmuli\t_a,\t#1,\t_r\n", {"s1: _a:3/1 -> _r:3.2\n"}, {}},
      {"x * 0 is 0", "\tmuli\t_a,\t#0,\t_r\n", {"s1: #0:3/1 -> _r:3.2\n"}, {}},
      {"g() * 0 still calls g", "\tcall\t_g,\t@R0,\t#02h\n\tmuli\t@R0,\t#0,\t_r\n",
       {"s1: (call:3/1 _g:0/1)\n", "s2: #0:3/1 -> _r:3.2\n"}, {}},
      {"x / x is 1", "\tdivi\t_a,\t_a,\t_r\n", {"s1: #1:3/1 -> _r:3.2\n"}, {}},
      {"x & 0xFF of a byte is x", "\tbandc\t_c,\t#0ffh,\t_d\n", {"s1: _c:1/1 -> _d:1.1\n"}, {}},
      {"x | 0xFF of a signed char is 0xFF", "\tborc\t_c,\t#0ffh,\t_d\n", {"s1: #255:1/1 -> _d:1.1\n"}, {}},
      {"(char)((int)c & 0xFF) is c", narrowed_and.c_str(), {"s4: _c:1/1 -> _d:1.1\n"}, {}},
      {"(char)((int)uc >> 8) is 0", narrowed_zero_extended.c_str(), {"s4: #0:1/1 -> _d:1.1\n"}, {}},
      {"(char)((int)sc >> 8) keeps the sign", narrowed_sign_extended.c_str(), {"s4: (conv:1/1 (shr:3/1 (conv:3/1 _c:1/1) #8:3/1))"}, {}},
      {"x & 0xFF of a word stays", "\tbandi\t_a,\t#0ffh,\t_r\n", {"s1: (and:3/1 _a:3/1 #255:3/1) -> _r:3.2\n"}, {}},
      {"an unsigned word >> 16 is 0", "\tlrshifti\t_a,\t#010h,\t_r\n", {"s1: #0:4/1 -> _r:4.2\n"}, {}},
      {"a signed word >> 16 stays", "\tarshifti\t_a,\t#010h,\t_r\n", {"s1: (shr:3/1 _a:3/1 #16:3/1) -> _r:3.2\n"}, {}},
      {"a word << 16 is 0", "\tlshifti\t_a,\t#010h,\t_r\n", {"s1: #0:3/1 -> _r:3.2\n"}, {}},
      {"a volatile operand blocks the rewrite", "\tsubi\tv._a,\tv._a,\t_r\n", {"s1: (sub:3/1"}, {}},
      {"x && 1 of a word stays 0 or 1", "\tlandi\t_a,\t#1,\t_r\n", {"s1: (land:"}, {}},
      {"x || 0 of a word too", "\tlori\t_a,\t#0,\t_r\n", {"s1: (lor:3/1 _a:3/1 #0:3/1)"}, {}},
      {"x && 1 of a bit is x", "\tlandb\t_b,\t#1,\t_r\n", {"s1: _b:7/1 -> _r:7.1\n"}, {}},
      {"x || 0 of a bit is x", "\tlorb\t_b,\t#0,\t_r\n", {"s1: _b:7/1 -> _r:7.1\n"}, {}},
      {"an address plus 0 keeps its access", "\tmovi\tnp.#_t,\t@R0,\t#0ch\n\taddi\t@R0,\t#00h,\t@R1\n\tmovi\t[@R1],\t_r\n",
       {"s3: (ind:3/1 (addr:3/1 _t:10/1)) -> _r:3.2\n"}, {}},
      {"x == x is 1", "\teei\t_a,\t_a,\t_r\n", {"s1: #1:7/1 -> _r:7.1\n"}, {}},
      {"x * 1.0 is x", "\tmulf\t_f,\t#1.000000000e+00f,\t_r\n", {"s1: _f:8/1 -> _r:8.4\n"}, {}},
      {"x / 1.0 is x", "\tdivf\t_f,\t#1.000000000e+00f,\t_r\n", {"s1: _f:8/1 -> _r:8.4\n"}, {}},
      {"x - 0.0 is x", "\tsubf\t_f,\t#0.000000000e+00f,\t_r\n", {"s1: _f:8/1 -> _r:8.4\n"}, {}},
      // -0.0 + 0.0 is 0.0; x * 0.0 is -0.0 for a negative x and NaN for infinities.
      {"x + 0.0 stays", "\taddf\t_f,\t#0.000000000e+00f,\t_r\n", {"s1: (add:8/1 _f:8/1 #0x0:8/1)"}, {}},
      {"x * 0.0 stays", "\tmulf\t_f,\t#0.000000000e+00f,\t_r\n", {"s1: (mul:8/1"}, {}},
      {"x * 0.5 stays", "\tmulf\t_f,\t#5.000000000e-01f,\t_r\n", {"s1: (mul:8/1"}, {}},
      {"x - x of a float stays", "\tsubf\t_f,\t_f,\t_r\n", {"s1: (sub:8/1"}, {}},
      {"x / x of a float stays", "\tdivf\t_f,\t_f,\t_r\n", {"s1: (div:8/1"}, {}},
      {"x == x of a float stays (NaN)", "\teef\t_f,\t_f,\t_r\n", {"s1: (eq:7/1"}, {}},
      {"a function switched to /Od keeps a - a under /Om", "\tsubi\t_a,\t_a,\t_r\n", {"s1: (sub:3/1"}, {}, {"/Om"}, false,
       "OD_ON,\tOM_OFF,\tOT_OFF,\tOL_OFF,\tOG_OFF,\tOA_OFF,\tZP_OFF,\tORP_OFF,\tORPN_OFF"},
  };
  // The fields are set by position, so the case with switches of its own must also spell out the
  // options and dump_ends that come before them. Its dump shows that the switches of the FUNCTION
  // line win over the /Om of the command line.
  for (const TreeCase& c : cases) check(c);
}

// A word operation narrowed to a byte: (char)(LINES), the operation's result in @R0.
std::string narrowed(const char* lines) { return std::string(lines) + "\tcwb\t@R0,\t@R1\n\tmovc\t@R1,\t_c\n"; }

// Addition and multiplication may be done in bytes because the low byte of the result depends only
// on the low bytes of the operands: 0x01FF + 1 is 0x0200, and 0xFF + 1 in a byte gives the same
// 0x00.
TEST_F(IntermediateRewrites, OperandNarrowing) {
  const std::string sum = narrowed("\taddi\t_w,\t#01h,\t@R0\n");
  const std::string product = narrowed("\tmuli\t_w,\t_v,\t@R0\n");
  // w is read by three statements: the sum for e, the narrowed sum and the store into x. Turning
  // the shared node itself into a byte would cut the values of e and x, so the narrowed sum gets a
  // byte node of its own and <1> keeps class 3.
  const std::string shared = "\taddi\t_w,\t_v,\t@R4\n\tmovi\t@R4,\t_e\n" + narrowed("\taddi\t_w,\t#01h,\t@R0\n") + "\tmovi\t_w,\t_x\n";
  const std::string wide_constant = narrowed("\taddi\t_w,\t#0101h,\t@R0\n");
  // A right shift brings high bits down into the low byte: 0x0100 >> 2 is 0x40, but the low byte
  // alone would give 0. The shift therefore stays a word under a conversion, while the addition
  // above it becomes a byte operation.
  const std::string shift = narrowed("\tlrshifti\t_w,\t#02h,\t@R2\n\taddi\t@R2,\t_v,\t@R0\n");
  const std::string temporary = narrowed("\taddi\t@T5,\t#01h,\t@R0\n");
  const std::string volatile_read = narrowed("\taddi\tv._w,\t#01h,\t@R0\n");
  // @R0 has two readers here, the store into e and the narrowing. A byte sum would give e a value
  // cut to its low byte, so the word sum stays and the conversion reads it.
  const std::string stored = narrowed("\taddi\t_w,\t_v,\t@R0\n\tmovi\t@R0,\t_e\n");
  const std::string floating = narrowed("\tcfw\t_f,\t@R0\n");
  const TreeCase cases[] = {
      {"(char)(w + 1) adds bytes", sum.c_str(), {"s3: (add:1/1 _w:1/1 #1:1/1) -> _c:1.1\n"}, {}},
      {"(char)(w * v) multiplies bytes", product.c_str(), {"s3: (mul:1/1 _v:1/1 _w:1/1) -> _c:1.1\n"}, {}},
      {"a shared operand is copied: its other readers keep the word", shared.c_str(),
       {"s2: (add:3/1 _v:3/1 <1>_w:3/2) -> _e:3.2\n", "s5: (add:1/1 _w:1/1 #1:1/1) -> _c:1.1\n", "s6: <1> -> _x:3.2\n"}, {}},
      {"a constant keeps its low byte", wide_constant.c_str(), {"s3: (add:1/1 _w:1/1 #1:1/1) -> _c:1.1\n"}, {}},
      {"a shift right keeps its word", shift.c_str(), {"(add:1/1 (conv:1/1 (shr:4/1 _w:4/1 #2:4/1)) _v:1/1) -> _c:1.1\n"}, {}},
      {"an @T temporary keeps its class", temporary.c_str(), {"s3: (add:1/1 @T5:3/1 #1:1/1) -> _c:1.1\n"}, {}},
      {"a volatile word is read whole", volatile_read.c_str(), {"s3: (conv:1/1 (add:3/1 _w:3/1 #1:3/1)) -> _c:1.1\n"}, {}},
      {"a sum also stored whole keeps its word", stored.c_str(), {"s2: <1>(add:3/2", "(conv:1/1 <1>) -> _c:1.1\n"}, {}},
      {"(char)(int)f converts f to the byte", floating.c_str(), {"s3: (conv:1/1 _f:8/1) -> _c:1.1\n"}, {}},
  };
  for (const TreeCase& c : cases) check(c);
}

// The compare-and-branch rewrites: the arm is "movi #1, _x" skipped by the branch.
TEST_F(IntermediateRewrites, BranchConditions) {
  // The dump prints the condition of a jump as a number. In these cases 2 is signed less, 6 signed
  // at most, 8 signed at least, 5 unsigned at most, 7 unsigned at least, 9 equal and 10 not equal.
  // An unconditional jump is printed without one.
  auto branch = [](const std::string& lines, const char* jump) {
    return lines + "\t" + jump + "\t_$L1\n\tmovi\t#1,\t_x\n_$L1 :\n";
  };
  // The relation gives 0 or 1, so comparing it with 0 and jumping on equal means jumping when a <
  // b is false; the condition turns into a >= b. Compared with 1, it keeps its direction. The
  // compare then reads a and b themselves.
  const std::string relation = branch("\tltis\t_a,\t_b,\t@T5\n\tcmpb\t@T5,\t#0\n", "jmpee");
  const std::string relation_one = branch("\tltis\t_a,\t_b,\t@T5\n\tcmpb\t@T5,\t#1\n", "jmpee");
  const std::string at_most = branch("\tleis\t_a,\t_b,\t@T5\n\tcmpb\t@T5,\t#0\n", "jmpne");
  const std::string unsigned_relation = branch("\tlti\t_a,\t_b,\t@R0\n\tcmpb\t@R0,\t#0\n", "jmpee");
  // The jump is the signed jmples, but the byte compare must be unsigned. The zero-extended word
  // of c = 200 is 200 and passes; as a signed byte the same bits are -56. This is why the dump
  // changes the condition to 5.
  const std::string unsigned_byte = branch("\tcbw\t_c,\t@T5\n\tcmpi\t@T5,\t#0c8h\n", "jmples");
  const std::string unsigned_equal = branch("\tcbw\t_c,\t@T5\n\tcmpi\t@T5,\t#0c8h\n", "jmpne");
  // 0x012C is 300, which no byte can hold. Cut to its low byte it would be 44, and c = 44 would
  // wrongly count as equal, so the compare stays in words.
  const std::string wide_constant = branch("\tcbw\t_c,\t@T5\n\tcmpi\t@T5,\t#012ch\n", "jmpne");
  // A signed char never widens to 200: the byte 0xC8 becomes -56. A byte compare with 0xC8 would
  // find them equal, so the word compare must stay. The constant 10 of the next case lies in the
  // signed byte range, and there the bytes may be compared.
  const std::string signed_byte = branch("\tscbw\t_c,\t@T5\n\tcmpi\t@T5,\t#0c8h\n", "jmpee");
  const std::string small = branch("\tscbw\t_c,\t@T5\n\tcmpi\t@T5,\t#10\n", "jmpls");
  // The widened relation is 0 or 1, so the mask of 1 leaves it unchanged. Once the mask and the
  // widening are gone, this is the first case again, with the signed condition 8.
  const std::string masked_relation =
      branch("\tltis\t_a,\t_b,\t@R0\n\tcboolw\t@R0,\t@R1\n\tbandi\t@R1,\t#01h,\t@R2\n\tcmpi\t@R2,\t#00h\n", "jmpee");
  const TreeCase cases[] = {
      {"(a < b) == 0 branches on a >= b, signed", relation.c_str(), {"(cmp:7/1 _a:3/1 _b:3/1)\n  s3: jump 8 _$L1\n"}, {}},
      {"(a < b) == 1 branches on a < b", relation_one.c_str(), {"(cmp:7/1 _a:3/1 _b:3/1)\n  s3: jump 2 _$L1\n"}, {}},
      {"(a <= b) != 0 branches on a <= b", at_most.c_str(), {"(cmp:7/1 _a:3/1 _b:3/1)\n  s3: jump 6 _$L1\n"}, {}},
      {"(a < b) == 0 unsigned branches on a >= b unsigned", unsigned_relation.c_str(),
       {"(cmp:7/1 _a:4/1 _b:4/1)\n  s3: jump 7 _$L1\n"}, {}},
      {"(unsigned char)c == 200 compares bytes unsigned", unsigned_equal.c_str(),
       {"s2: (cmp:3/1 _c:2/1 #200:2/1)\n  s3: jump 10 _$L1\n"}, {}},
      {"(unsigned char)c == 300 stays a word compare", wide_constant.c_str(),
       {"s2: (cmp:3/1 (conv:3/1 _c:2/1) #300:3/1)\n"}, {}},
      {"(unsigned char)c <= 200 compares bytes unsigned", unsigned_byte.c_str(),
       {"s2: (cmp:3/1 _c:2/1 #200:2/1)\n  s3: jump 5 _$L1\n"}, {}},
      {"(signed char)c == 200 stays a word compare", signed_byte.c_str(), {"s2: (cmp:3/1 (conv:3/1 _c:1/1) #200:3/1)\n"}, {}},
      {"(signed char)c < 10 compares bytes signed", small.c_str(), {"s2: (cmp:3/1 _c:1/1 #10:1/1)\n  s3: jump 2 _$L1\n"}, {}},
      {"(int)(a < b) & 1 == 0 branches on a >= b", masked_relation.c_str(), {"s4: (cmp:3/1 _a:3/1 _b:3/1)\n  s5: jump 8 _$L1\n"}, {}},
  };
  for (const TreeCase& c : cases) check(c);
}

// if (x & MASK) and its kin: the and of a widened value against 0.
std::string maskTest(const char* widen, const char* mask, const char* jump = "jmpee") {
  // The text passed as WIDEN must leave its value in @R0. With one line for it, the and is s2, the
  // compare s3 and the jump s4. The default jump skips the arm when none of the mask's bits is
  // set.
  return std::string(widen) + "\tbandi\t@R0,\t#" + mask + ",\t@R1\n\tcmpi\t@R1,\t#00h\n\t" + jump + "\t_$L1\n\tmovi\t#1,\t_x\n_$L1 :\n";
}
std::string longMaskTest(const char* widen, const char* mask, const char* jump = "jmpee") {
  // The long form differs in its and and in the compare, whose zero is an unsigned long: it is
  // class 6 in the dump where the compare keeps its width.
  return std::string(widen) + "\tbandl\t@R0,\t#" + mask + ",\t@R1\n\tucmpl\t@R1,\t#00h\n\t" + jump + "\t_$L1\n\tmovi\t#1,\t_x\n_$L1 :\n";
}

TEST_F(IntermediateRewrites, MaskTests) {
  const std::string bits = maskTest("\tcbw\t_c,\t@R0\n", "0ch");
  // The high byte of a sign-extended char is a copy of its sign. For sc = -1 the and gives 0xFF00,
  // for sc = 5 it gives 0, so "equal to 0" means sc >= 0. The next line does the same with the
  // high word of a long, where "not 0" means w < 0.
  const std::string high_byte = maskTest("\tscbw\t_c,\t@R0\n", "0ff00h");
  const std::string high_word = longMaskTest("\tscwl\t_w,\t@R0\n", "0ffff0000h", "jmpne");
  // After a zero extension the high word is 0 for every w, so the and itself becomes 0. The dump
  // still holds the compare of the two zeros and its jump.
  const std::string unsigned_high_word = longMaskTest("\tcwl\t_w,\t@R0\n", "0ffff0000h", "jmpne");
  // The width of the and follows the highest bit of the mask: 0xF0 needs one byte and 0x0F00
  // (3840) the low word, while 0x30000 (196608) has bits above the low word and keeps the long.
  const std::string low_byte = longMaskTest("\tmovl\t_l,\t@R0\n", "0f0h");
  const std::string low_word = longMaskTest("\tmovl\t_l,\t@R0\n", "0f00h");
  const std::string whole = longMaskTest("\tmovl\t_l,\t@R0\n", "030000h");
  const TreeCase cases[] = {
      {"if (x & 0x0C) is a byte-wide and", bits.c_str(), {"s3: (cmp:3/1 (and:2/1 _c:2/1 #12:2/1) #0:2/1)\n  s4: jump 9 _$L1\n"}, {}},
      {"sc & 0xFF00 == 0 branches on sc >= 0", high_byte.c_str(), {"s3: (cmp:3/1 _c:1/1 #0:1/1)\n  s4: jump 8 _$L1\n"}, {}},
      {"(long)w & 0xFFFF0000 != 0 branches on w < 0", high_word.c_str(), {"s3: (cmp:5/1 _w:3/1 #0:3/1)\n  s4: jump 2 _$L1\n"}, {}},
      {"and is false for an unsigned w", unsigned_high_word.c_str(), {"s3: (cmp:5/1 #0:6/1 #0:6/1)\n  s4: jump 10 _$L1\n"}, {}},
      {"a long's mask within its low byte ands the byte", low_byte.c_str(), {"s3: (cmp:5/1 (and:2/1 (conv:2/1 _l:5/1) #240:2/1) #0:2/1)\n"}, {}},
      {"within its low word the word", low_word.c_str(), {"s3: (cmp:5/1 (and:4/1 (conv:4/1 _l:5/1) #3840:4/1) #0:4/1)\n"}, {}},
      {"a mask above them stays", whole.c_str(), {"s3: (cmp:5/1 (and:5/1 _l:5/1 #196608:5/1) #0:6/1)\n"}, {}},
  };
  for (const TreeCase& c : cases) check(c);
}

// One bit of a mask is tested as a bit of the byte.
TEST_F(IntermediateRewrites, SingleBitsAreBitTests) {
  // This is set before the first check so that it holds for all the reads of this test. The bit
  // number is the place of the mask's single set bit: 0x08 is bit 3, 0x80 bit 7 and 0x200 bit 9.
  // The two set bits of 0x0C have no such number.
  reading_only = true;
  const std::string bit = maskTest("\tcbw\t_c,\t@R0\n", "08h");
  const std::string signed_bit = maskTest("\tscbw\t_c,\t@R0\n", "080h", "jmpne");
  const std::string word_bit = maskTest("\tmovi\t_w,\t@R0\n", "0200h");
  const std::string bits = maskTest("\tcbw\t_c,\t@R0\n", "0ch");
  const TreeCase cases[] = {
      {"if (x & 0x08) tests bit 3", bit.c_str(), {"s3: (cmp:7/1 (bit:7/1 _c:2/1 #3:3/1) #0:7/1)\n  s4: jump 9 _$L1\n"}, {}},
      {"a signed char's bit 7", signed_bit.c_str(), {"s3: (cmp:7/1 (bit:7/1 _c:1/1 #7:3/1) #0:7/1)\n  s4: jump 10 _$L1\n"}, {}},
      {"a word's bit 9", word_bit.c_str(), {"s3: (cmp:7/1 (bit:7/1 _w:3/1 #9:3/1) #0:7/1)\n"}, {}},
      {"two bits stay an and", bits.c_str(), {"(and:2/1 _c:2/1 #12:2/1)"}, {}},
  };
  for (const TreeCase& c : cases) check(c);
  // A sum lies in no byte of memory whose bit could be tested: the mask stays an and.
  const std::string sum_bit = maskTest("\taddi\t_w,\t#01h,\t@R0\n", "01h");
  // A table case can demand text but cannot forbid it. This one is therefore checked apart from
  // the loop, and the dump that check() returns is searched to see that no bit test is in it.
  const TreeCase sum{"if ((w + 1) & 1) keeps the and", sum_bit.c_str(), {"(and:"}, {}};
  EXPECT_EQ(check(sum).find("(bit:"), std::string::npos);
}

// x = a * b; if (c) { BETWEEN; y = a * b; }, with another product in place of a * b (and
// the second time written AGAIN, when a register must not be written twice).
std::string dominated(const char* between, const std::string& product = "\tmuli\t_a,\t_b,", const char* before = "",
                      const std::string& again = "") {
  // PRODUCT ends with the comma before its destination, so that x and y can be added behind it.
  // The first product stands in block 0, which dominates the block of the second, so each path to
  // y has already computed x. An empty AGAIN repeats PRODUCT. Without BEFORE and BETWEEN the
  // statements are s1 for x, s2 and s3 for the test, s4 for y and s5 for the label.
  return before + product + "\t_x\n\tcmpi\t_c,\t#0\n\tjmpee\t_$L1\n" + between + (again.empty() ? product : again) +
         "\t_y\n_$L1 :\n";
}

// A switch on c: case 0 computes y = a * b after x = a * b, case 1 does nothing.
const char kSwitchAfterProduct[] =
    "\tmuli\t_a,\t_b,\t_x\n\tn.SWITCH_TABLE_BEGIN\n\tcmpi\t_c,\t#00h\n\tjmpee\t_$S1\n\tcmpi\t_c,\t#01h\n"
    "\tjmpee\t_$S2\n\tn.SWITCH_TABLE_END\n\tjmp\t_$L9\n_$S1 :\n\tmuli\t_a,\t_b,\t_y\n_$S2 :\n_$L9 :\n";

TEST_F(IntermediateRewrites, CommonSubexpressions) {
  // The product is kept in a temporary and not read back from x. The store into it is a new
  // statement and gets the next free number, s6 after the five of the body.
  const std::string plain = dominated("");
  const std::string numbered = dominated("", "\tmuli\t_a,\t_b,", "\tmovi\t#1,\t@T7\n");
  // With a = 5 and b = 3, x is 15, but after a = 2 the second product is 6; reading the kept value
  // would be wrong. The node <1> in the dump is the constant 2, which the assignment and the
  // second product share.
  const std::string assigned = dominated("\tmovi\t#2,\t_a\n");
  // The operands a and b are globals, which the called function may change. The stores of the next
  // two cases may change them as well, as nothing tells where they go.
  const std::string called = dominated("\tcall\t_h\n");
  const std::string stored = dominated("\tmovi\t#2,\t[_p]\n");
  const std::string bit_stored = dominated("\tmovb\t#1,\t_p.3\n");
  // The operand is a local, which a store through p could not reach if its address were not taken.
  // The line put before the product takes that address, so the store counts as a possible change
  // of it.
  const std::string local = dominated("\tmovi\t#2,\t[_p]\n", "\tmuli\t-2[FP],\t_b,", "\tmovp\t#-2[FP],\t_q\n");
  const std::string sum = dominated("", "\taddi\t_a,\t_b,");
  // The first computation already writes @R8, so the second is spelled with @R9. The two are still
  // the same expression; the product stays because one of its operands is an addition.
  const std::string over_sum =
      dominated("", "\taddi\t_a,\t_b,\t@R8\n\tmuli\t@R8,\t_d,", "", "\taddi\t_a,\t_b,\t@R9\n\tmuli\t@R9,\t_d,");
  const std::string relation = dominated("", "\tltis\t_a,\t_b,");
  const std::string conversion = dominated("", "\tscbw\t_c,");
  const std::string indirection = dominated("", "\tmovi\t[_p],");
  const std::string call =
      dominated("", "\tcall\t_g,\t@R0,\t#02h\n\tmovi\t@R0,", "", "\tcall\t_g,\t@R1,\t#02h\n\tmovi\t@R1,");
  const std::string volatile_read = dominated("", "\tmuli\tv._a,\t_b,");
  // Here the compare in block 0 reads the product. The new store s6 is put ahead of s2, so the
  // temporary is filled before the branch that leads to its reader.
  const std::string branch = "\tmuli\t_a,\t_b,\t@R0\n\tcmpi\t@R0,\t#5\n\tjmpee\t_$L1\n\tmuli\t_a,\t_b,\t_y\n_$L1 :\n";
  const TreeCase cases[] = {
      {"a * b again in a dominated block reads @T4", plain.c_str(),
       {"s1: <1>(mul:3/2 _a:3/1 _b:3/1) -> _x:3.2\n  s6: <1> -> @T4:3.2\n", "s4: @T4:3/1 -> _y:3.2\n"}, {}},
      {"the temporary is numbered after the highest @T read", numbered.c_str(),
       {"s2: <1>(mul:3/2 _a:3/1 _b:3/1) -> _x:3.2\n  s7: <1> -> @T8:3.2\n", "s5: @T8:3/1 -> _y:3.2\n"}, {}},
      {"an assignment to a on the path keeps the product", assigned.c_str(), {"s5: (mul:3/1 _b:3/1 <1>) -> _y:3.2\n"}, {}},
      {"a call on the path kills an expression of globals", called.c_str(), {"(mul:3/1 _a:3/1 _b:3/1) -> _y:3.2\n"}, {}},
      {"a store through a pointer kills it too", stored.c_str(), {"s5: (mul:3/1 _a:3/1 _b:3/1) -> _y:3.2\n"}, {}},
      {"and a store into a bit", bit_stored.c_str(), {"s5: (mul:3/1 _a:3/1 _b:3/1) -> _y:3.2\n"}, {}},
      {"and an expression of a local whose address is taken", local.c_str(), {"s6: (mul:3/1 _b:3/1 l2:3/1) -> _y:3.2\n"}, {}},
      {"an addition is never replaced", sum.c_str(), {"s4: (add:3/1 _a:3/1 _b:3/1) -> _y:3.2\n"}, {}},
      {"nor a product over one", over_sum.c_str(), {"s6: (mul:3/1 (add:3/1 _a:3/1 _b:3/1) _d:3/1) -> _y:3.2\n"}, {}},
      {"nor a comparison", relation.c_str(), {"s4: (lt:7/1 _a:3/1 _b:3/1) -> _y:7.1\n"}, {}},
      {"nor a conversion", conversion.c_str(), {"s4: (conv:3/1 _c:1/1) -> _y:3.2\n"}, {}},
      {"nor an indirection", indirection.c_str(), {"s4: (ind:3/1 _p:3/1) -> _y:3.2\n"}, {}},
      {"nor a call", call.c_str(), {"s4: (call:3/1 _g:0/1) -> _y:3.2\n"}, {}},
      {"a volatile read is no candidate", volatile_read.c_str(), {"(mul:3/1 _a:3/1 _b:3/1) -> _y:3.2\n"}, {}},
      {"the store of a compared value comes before the compare", branch.c_str(),
       {"s6: <1>(mul:3/2 _a:3/1 _b:3/1) -> @T4:3.2\n  s2: (cmp:", "s4: @T4:3/1 -> _y:3.2\n"}, {}},
      {"a function with a switch table is left alone", kSwitchAfterProduct,
       {"s1: (mul:3/1 _a:3/1 _b:3/1) -> _x:3.2\n", "s8: (mul:3/1 _a:3/1 _b:3/1) -> _y:3.2\n"}, {}},
  };
  for (const TreeCase& c : cases) check(c);
}

// if (g) p = &t[i]; else p = &t[i + OTHER]; BETWEEN; *p = 6;  i and p locals.
std::string pointerArms(const char* other, const char* between = "", const char* index = "n.li$2") {
  // INDEX is the operand text for i, and OTHER is the digit that scales it in the second arm: "2"
  // gives the address t + i * 2 on both arms, "4" gives t + i * 4 on the second. BETWEEN stands
  // after the join and before p is read, so it can change i once p is set.
  const std::string i = index;
  return "\tcmpi\t_g,\t#00h\n\tjmpee\t_$L2\n\tmuli\t" + i + ",\t#02h,\t@R0\n\tmovi\tnp.#_t,\t@R1,\t#014h\n"
         "\taddi\t@R0,\t@R1,\t@R2\n\tmovi\t@R2,\tn.lp$0\n\tjmp\t_$L4\n_$L2 :\n\tmuli\t" + i + ",\t#0" + other +
         "h,\t@R3\n\tmovi\tnp.#_t,\t@R4,\t#014h\n\taddi\t@R3,\t@R4,\t@R5\n\tmovi\t@R5,\tn.lp$0\n_$L4 :\n" + between +
         "\tmovi\tn.lp$0,\t@R6\n\tmovi\t#06h,\t[@R6]\n";
}

TEST_F(IntermediateRewrites, PointerValues) {
  const std::string same = pointerArms("2");
  const std::string other = pointerArms("4");
  // p was computed from the old i. Putting the address expression in the place of p after i = 1
  // would store to t + 2 whatever i had been before, so p must be read.
  const std::string assigned = pointerArms("2", "\tmovi\t#1,\tn.li$2\n");
  const std::string global = pointerArms("2", "", "_i");
  // The address of a local is the same on both arms and depends on no variable, so it can stand in
  // for p at the store. The addresses built from the table _t keep p even when both arms agree.
  const std::string local = "\tcmpi\t_g,\t#00h\n\tjmpee\t_$L2\n\tmovi\t#-4[FP],\tn.lp$0\n\tjmp\t_$L4\n_$L2 :\n"
                            "\tmovi\t#-4[FP],\tn.lp$0\n_$L4 :\n\tmovi\tn.lp$0,\t@R6\n\tmovi\t#06h,\t[@R6]\n";
  const TreeCase cases[] = {
      {"a local's address on both arms: the store goes to the local", local.c_str(), {"label _$L4\n", "-> (ind:3/1 (addr:"}, {}},
      {"a global's address keeps p", same.c_str(), {"label _$L4\n", "-> (ind:3/1 lp$0:3/1)\n"}, {}},
      {"another address on one arm keeps p", other.c_str(), {"label _$L4\n", "-> (ind:3/1 lp$0:3/1)\n"}, {}},
      {"an assignment to i on the way keeps p", assigned.c_str(), {"#1:3/1 -> li$2:3.2\n", "-> (ind:3/1 lp$0:3/1)\n"}, {}},
      {"an address of a global index keeps p", global.c_str(), {"label _$L4\n", "-> (ind:3/1 lp$0:3/1)\n"}, {}},
  };
  for (const TreeCase& c : cases) check(c);
}

// if (c) { A; B; } else { C; D; }
std::string arms(const char* a, const char* b, const char* c, const char* d) {
  // Each arm takes two pieces of text, and an empty one leaves its place out. With one statement
  // in each piece, the first arm is s3 and s4 with its jump s5, the second is s7 and s8 behind the
  // label s6, and the join starts with the label s9.
  return std::string("\tcmpi\t_c,\t#0\n\tjmpee\t_$L1\n") + a + b + "\tjmp\t_$L2\n_$L1 :\n" + c + d + "_$L2 :\n";
}

TEST_F(IntermediateRewrites, JoinMerging) {
  // Options given in a case replace the default list, so /W3 has to be repeated beside /Om.
  const std::vector<std::string> om = {"/W3", "/Om"};
  // The comparison runs from the ends of the arms upward. y = 2 ends both, so one copy, s8, is
  // kept behind the label; x = 1 and x = 3 differ and stay where they are.
  const std::string tail = arms("\tmovi\t#1,\t_x\n", "\tmovi\t#2,\t_y\n", "\tmovi\t#3,\t_x\n", "\tmovi\t#2,\t_y\n");
  const std::string both = arms("\tmuli\t_a,\t_b,\t_x\n", "\tmovi\t#2,\t_y\n", "\tmuli\t_a,\t_b,\t_x\n", "\tmovi\t#2,\t_y\n");
  const std::string volatile_store = arms("\tmovi\t#1,\t_x\n", "\tmovi\t#2,\tv._y\n", "\tmovi\t#1,\t_x\n", "\tmovi\t#2,\tv._y\n");
  // if (c) { x = 1; y = g(); } else { x = 1; y = g(); } z = 4;
  const std::string result = arms("\tmovi\t#1,\t_x\n", "\tcall\t_g,\t@R0,\t#02h\n\tmovi\t@R0,\t_y\n", "\tmovi\t#1,\t_x\n",
                                  "\tcall\t_g,\t@R1,\t#02h\n\tmovi\t@R1,\t_y\n") + "\tmovi\t#4,\t_z\n";
  // The calls look alike, but each uses the argument pushed just before it. Merging them alone
  // would part them from pushes of 1 and 2. With equal pushes, as in the next case, push and call
  // move together.
  const std::string other_argument = arms("\tmovi\t#1,\tstack\n", "\tcall\t_g\n", "\tmovi\t#2,\tstack\n", "\tcall\t_g\n");
  const std::string same_argument = arms("\tmovi\t#1,\tstack\n", "\tcall\t_g\n", "\tmovi\t#1,\tstack\n", "\tcall\t_g\n");
  // The push waits in the block before the call's: the call cannot move with it.
  const std::string waiting = arms("\tmovi\t#1,\tstack\n_$L7 :\n", "\tcall\t_g\n", "\tmovi\t#1,\tstack\n_$L8 :\n", "\tcall\t_g\n");
  // Arm 1 begins with a call, so that nothing is hoisted out of the arms before the join.
  auto sinking = [](const char* a, const char* b, const char* c, const char* d) {
    // The added call is s3, so the statements of both arms count one higher than in plain arms().
    // The joined string is a temporary, but it lives until arms() has copied it into the result.
    return arms((std::string("\tcall\t_h\n") + a).c_str(), b, c, d);
  };
  // The last statements differ, yet the product above them can move down: y = 1 and y = 2 neither
  // read x nor change a or b. The path values of y stay in the arms, and one product follows the
  // join label.
  const std::string product = sinking("\tmuli\t_a,\t_b,\t_x\n", "\tmovi\t#1,\t_y\n", "\tmuli\t_a,\t_b,\t_x\n", "\tmovi\t#2,\t_y\n");
  // The locals x = a * b, a call that cannot reach them, and y = x in the block after it.
  const std::string read_after =
      sinking("\tmuli\t-4[FP],\t-6[FP],\t-2[FP]\n\tcall\t_k\n", "\tmovi\t-2[FP],\t_y\n",
              "\tmuli\t-4[FP],\t-6[FP],\t-2[FP]\n", "\tmovi\t#2,\t_y\n");
  // x a global, a and b locals: the store through p may change x.
  const std::string stored_after = sinking("\tmuli\t-4[FP],\t-6[FP],\t_x\n", "\tmovi\t#1,\t[_p]\n",
                                           "\tmuli\t-4[FP],\t-6[FP],\t_x\n", "\tmovi\t#2,\t_y\n");
  // The two products are equal but go to x and to w. One statement in the join could not give each
  // path its own variable.
  const std::string other_variable = sinking("\tmuli\t_a,\t_b,\t_x\n", "\tmovi\t#1,\t_y\n", "\tmuli\t_a,\t_b,\t_w\n", "\tmovi\t#2,\t_y\n");
  // d changes after the sum has read it. With a * b = 6 and d = 4, x must be 10; computed in the
  // join, after d = 1, it would be 7. It is not enough that a and b stay unchanged.
  const std::string wider = sinking("\tmuli\t_a,\t_b,\t@R0\n\taddi\t@R0,\t_d,\t_x\n", "\tmovi\t#1,\t_d\n",
                                 "\tmuli\t_a,\t_b,\t@R1\n\taddi\t@R1,\t_d,\t_x\n", "\tmovi\t#2,\t_y\n");
  const TreeCase cases[] = {
      {"the equal last statements move into the join; the first difference stops", tail.c_str(),
       {"s3: #1:3/1 -> _x:3.2\n  s5: jump _$L2\n", "s7: #3:3/1 -> _x:3.2\n", "s9: label _$L2\n  s8: #2:3/1 -> _y:3.2\n"}, {}, om},
      {"statements move in their order", both.c_str(),
       {"s9: label _$L2\n  s7: (mul:3/1 _a:3/1 _b:3/1) -> _x:3.2\n  s8: #2:3/1 -> _y:3.2\n"}, {}, om},
      {"a volatile store stays", volatile_store.c_str(), {"s4: #2:3/1 -> _y:3.2\n  s5: jump", "s8: #2:3/1 -> _y:3.2\n"}, {}, om},
      {"a call moves with what is above it, and the join ends behind the call", result.c_str(),
       {"block 1 succ 2 pred 0", "block 2 succ 4 pred 1", "  s5: jump _$L2\nblock 3", "  s6: label _$L1\nblock 4 succ 5",
        "  s9: label _$L2\n  s7: #1:3/1 -> _x:3.2\n  s8: (call:3/1 _g:0/1) -> _y:3.2\nblock 5 succ pred 4",
        "  s10: #4:3/1 -> _z:3.2\n"},
       {}, om, true},
      {"calls with other arguments both stay", other_argument.c_str(),
       {"s3: (arg:3/1 #1:3/1)\n  s4: (call:0/1 _g:0/1)\n", "s7: (arg:3/1 #2:3/1)\n  s8: (call:0/1 _g:0/1)\n"}, {}, om},
      {"a call with the same argument moves with it", same_argument.c_str(),
       {"s6: label _$L1\nblock 4", "s9: label _$L2\n  s7: (arg:3/1 #1:3/1)\n  s8: (call:0/1 _g:0/1)\nblock 5 succ pred 4"}, {}, om},
      {"a call whose argument was pushed in an earlier block stays", waiting.c_str(),
       {"s3: (arg:3/1 #1:3/1)\n", "s5: (call:0/1 _g:0/1)\n", "s8: (arg:3/1 #1:3/1)\n", "s10: (call:0/1 _g:0/1)\n"}, {}, om},
      {"a computation on every path moves into the join past what follows it", product.c_str(),
       {"s5: #1:3/1 -> _y:3.2\n  s6: jump", "s9: #2:3/1 -> _y:3.2\n", "s10: label _$L2\n  s8: (mul:3/1 _a:3/1 _b:3/1) -> _x:3.2\n"},
       {}, om},
      {"not when a statement after it reads its variable", read_after.c_str(),
       {"s4: (mul:3/1 l4:3/1 l6:3/1) -> l2:3.2\n  s5: (call", "s6: l2:3/1 -> _y:3.2\n",
        "s9: (mul:3/1 l4:3/1 l6:3/1) -> l2:3.2\n"},
       {}, om},
      {"nor past a store through a pointer when its variable is a global", stored_after.c_str(),
       {"(mul:3/1 l4:3/1 l6:3/1) -> _x:3.2\n  s5: #1:3/1 -> (ind:", "(mul:3/1 l4:3/1 l6:3/1) -> _x:3.2\n  s9: #2:3/1 -> _y"},
       {}, om},
      {"nor when the paths assign other variables", other_variable.c_str(),
       {"(mul:3/1 _a:3/1 _b:3/1) -> _x:3.2\n", "(mul:3/1 _a:3/1 _b:3/1) -> _w:3.2\n"}, {}, om},
      {"nor when a statement reads more than the computation that changes after it", wider.c_str(),
       {"-> _x:3.2\n  s6: #1:3/1 -> _d:3.2\n", "-> _x:3.2\n  s11: #2:3/1 -> _y:3.2\n"}, {}, om},
  };
  // Where something must stay, the parts name the statement in both arms, so a version moved out
  // of just one of them would fail the case as well.
  for (const TreeCase& c : cases) check(c);
}

TEST_F(IntermediateRewrites, BranchHoisting) {
  const std::vector<std::string> om = {"/W3", "/Om"};
  // The first statements of both arms are equal and c does not depend on x, so one copy goes
  // before the compare. In the dump s3 then stands ahead of s1 in block 0.
  const std::string same = arms("\tmovi\t#1,\t_x\n", "\tmovi\t#3,\t_y\n", "\tmovi\t#1,\t_x\n", "\tmovi\t#2,\t_y\n");
  // Put before the compare, c = 1 would make the test see 1 in place of the real value, and c = 0
  // would take the wrong arm.
  const std::string tested = arms("\tmovi\t#1,\t_c\n", "\tmovi\t#2,\t_y\n", "\tmovi\t#1,\t_c\n", "\tmovi\t#3,\t_y\n");
  // p may point to g. Storing 1 into g ahead of the compare could change the value read through p,
  // so the equal assignments stay behind the branch.
  const std::string through_pointer = "\tcmpi\t[_p],\t#0\n\tjmpee\t_$L1\n\tmovi\t#1,\t_g\n\tmovi\t#2,\t_y\n\tjmp\t_$L2\n"
                                      "_$L1 :\n\tmovi\t#1,\t_g\n\tmovi\t#3,\t_y\n_$L2 :\n";
  // The destinations differ, x in one arm and a sum in the other, so the product alone goes up,
  // into a temporary that both arms read.
  const std::string busy = arms("\tmuli\t_a,\t_b,\t_x\n", "", "\tmuli\t_a,\t_b,\t@R0\n\taddi\t@R0,\t#1,\t_y\n", "");
  // The second arm multiplies 2 by b and not the a that the compare's block would read. A product
  // computed above the branch would be wrong there.
  const std::string changed = arms("\tmuli\t_a,\t_b,\t_x\n", "", "\tmovi\t#2,\t_a\n\tmuli\t_a,\t_b,\t_y\n", "");
  // x = a * b after an assignment to y in each arm, a changed behind it.
  const std::string whole = arms("\tmovi\t#1,\t_y\n\tmuli\t_a,\t_b,\t_x\n", "\tmovi\t#5,\t_a\n",
                                 "\tmovi\t#2,\t_y\n\tmuli\t_a,\t_b,\t_x\n", "\tmovi\t#6,\t_a\n");
  // The pushes are equal but belong to different calls, f and g. Each must stay in the block of
  // the call that takes it.
  const std::string pushes = arms("\tmovi\t#1,\tstack\n", "\tcall\t_f\n", "\tmovi\t#1,\tstack\n", "\tcall\t_g\n");
  // The first arm copies the old x into y. If x = a * b went up whole, y would get the product.
  // Only the product is computed early, and x is assigned at its old place. The change of a behind
  // it also keeps the product from moving down into the join, where it would read the new a.
  const std::string read_before = arms("\tmovi\t_x,\t_y\n\tmuli\t_a,\t_b,\t_x\n", "\tmovi\t#5,\t_a\n",
                                       "\tmovi\t#2,\t_y\n\tmuli\t_a,\t_b,\t_x\n", "\tmovi\t#6,\t_a\n");
  // The first arm sets x to 3 before the product goes into x. With the whole statement moved up, x
  // would end that arm as 3. The assignment from @T4 therefore stays last, and z still gets the 3,
  // shown as the shared node <1>.
  const std::string written_before = arms("\tmovi\t#3,\t_x\n\tmovi\t_x,\t_z\n\tmuli\t_a,\t_b,\t_x\n", "\tmovi\t#5,\t_a\n",
                                          "\tmovi\t#2,\t_y\n\tmuli\t_a,\t_b,\t_x\n", "\tmovi\t#6,\t_a\n");
  const TreeCase cases[] = {
      {"its variable written before it in an arm: only the product goes", written_before.c_str(),
       {"(mul:3/1 _a:3/1 _b:3/1) -> @T4:3.2\n  s1: (cmp:", "s4: <1> -> _z:3.2\n  s5: @T4:3/1 -> _x:3.2\n",
        "s10: @T4:3/1 -> _x:3.2\n"},
       {}, om},
      {"a product that both arms compute first is computed before the compare", busy.c_str(),
       {"block 0", "(mul:3/1 _a:3/1 _b:3/1) -> @T4:3.2\n  s1: (cmp:", "@T4:3/1 -> _x:3.2\n", "(add:3/1 @T4:3/1 #1:3/1) -> _y:3.2\n"},
       {}, om},
      {"an assignment to a before it in one arm keeps both", changed.c_str(),
       {"s1: (cmp:", "(mul:3/1 _a:3/1 _b:3/1) -> _x:3.2\n", "(mul:3/1 _b:3/1 <1>) -> _y:3.2\n"}, {}, om},
      {"a statement that both arms compute alike goes before the compare whole", whole.c_str(),
       {"s4: (mul:3/1 _a:3/1 _b:3/1) -> _x:3.2\n  s1: (cmp:", "s3: #1:3/1 -> _y:3.2\n  s5: #5:3/1 -> _a:3.2\n",
        "s8: #2:3/1 -> _y:3.2\n  s10: #6:3/1 -> _a:3.2\n"},
       {}, om},
      {"its variable read before it in an arm: only the product goes, into a temporary", read_before.c_str(),
       {"(mul:3/1 _a:3/1 _b:3/1) -> @T4:3.2\n  s1: (cmp:", "s3: _x:3/1 -> _y:3.2\n  s4: @T4:3/1 -> _x:3.2\n",
        "s9: @T4:3/1 -> _x:3.2\n"},
       {}, om},
      {"the same first assignment of both arms goes before the compare", same.c_str(),
       {"block 0 succ 1 2 pred dom {0}", "s3: #1:3/1 -> _x:3.2\n  s1: (cmp:3/1 _c:3/1 #0:3/1)\n"}, {}, om},
      {"an argument's push is never hoisted", pushes.c_str(),
       {"s2: jump 9 _$L1\nblock 1", "s3: (arg:3/1 #1:3/1)\n  s4: (call:0/1 _f:0/1)\n", "s7: (arg:3/1 #1:3/1)\n"}, {}, om},
      {"an assignment to what the compare reads stays in the arms", tested.c_str(),
       {"s1: (cmp:3/1 _c:3/1 #0:3/1)\n  s2: jump 9 _$L1\n", "s3: #1:3/1 -> _c:3.2\n"}, {}, om},
      {"so does a global's when the compare reads through a pointer", through_pointer.c_str(),
       {"s1: (cmp:3/1 (ind:3/1 _p:3/1) #0:3/1)\n  s2: jump 9 _$L1\nblock 1", "s3: #1:3/1 -> _g:3.2\n", "s7: #1:3/1 -> _g:3.2\n"},
       {}, om},
  };
  for (const TreeCase& c : cases) check(c);
}

// x = A; L1: y = x + 1; x = B; L2: z = x + 3;  x the local at -2[FP] unless X names another.
std::string twoGroups(const char* before = "", const std::string& x = "-2[FP]") {
  // The labels cut the body into three blocks. The value of a reaches only the read in the second
  // and the value of b only the read in the third, so the two assignments have no read in common
  // and can live in separate variables. The second assignment is s4 when BEFORE is empty.
  return std::string(before) + "\tmovi\t_a,\t" + x + "\n_$L1 :\n\taddi\t" + x + ",\t#1,\t_y\n\tmovi\t_b,\t" + x +
         "\n_$L2 :\n\taddi\t" + x + ",\t#3,\t_z\n";
}

TEST_F(IntermediateRewrites, GroupCopies) {
  const std::string plain = twoGroups();
  // With the address of x in q, x may be read through the pointer. A copy under another name would
  // leave such a read with the old value.
  const std::string address_taken = twoGroups("\tmovp\t#-2[FP],\t_q\n");
  const std::string global = twoGroups("", "_x");
  // The new name takes the number after the highest @T in use: @T6 gives %T7, while the bodies
  // without such a temporary give %T4.
  const std::string temporary = twoGroups("", "@T6");
  // x read before its first assignment: the value at the entry reaches the first read.
  const std::string entry = "\taddi\t-2[FP],\t#1,\t_y\n\tmovi\t_a,\t-2[FP]\n_$L1 :\n\taddi\t-2[FP],\t#3,\t_z\n";
  // i = 0; L1: y = i + a; i = i + 1; if (i < 10) goto L1; i = b; L2: z = i + 3;
  const std::string loop = "\tmovi\t#0,\t-2[FP]\n_$L1 :\n\taddi\t-2[FP],\t_a,\t_y\n\taddi\t-2[FP],\t#1,\t@R0\n"
                           "\tmovi\t@R0,\t-2[FP]\n\tcmpi\t-2[FP],\t#10\n\tjmpls\t_$L1\n\tmovi\t_b,\t-2[FP]\n_$L2 :\n"
                           "\taddi\t-2[FP],\t#3,\t_z\n";
  // In the loop case both i = 0 and i = i + 1 reach the read at _$L1, one from above and one along
  // the back edge, so these two must keep one name. i = b reaches only the last read and can be
  // split off. In the entry case the first read gets the value that x had on entry, which belongs
  // to the name l2 itself, so the later assignment takes the copy.
  const TreeCase cases[] = {
      {"a local defined in two groups gets one %T copy for the second", plain.c_str(),
       {"s1: _a:3/1 -> l2:3.2\n", "(add:3/1 l2:3/1 #1:3/1) -> _y:3.2\n", "s4: _b:3/1 -> %T4:3.2\n",
        "(add:3/1 %T4:3/1 #3:3/1) -> _z:3.2\n"},
       {}},
      {"so does a temporary", temporary.c_str(), {"_a:3/1 -> @T6:3.2\n", "_b:3/1 -> %T7:3.2\n", "(add:3/1 %T7:3/1 #3:3/1)"}, {}},
      {"definitions that reach one read are one group", loop.c_str(),
       {"s1: #0:3/1 -> l2:3.2\n", "(add:3/2 <1> #1:3/1) -> l2:3.2\n", "_b:3/1 -> %T4:3.2\n", "(add:3/1 %T4:3/1 #3:3/1)"}, {}},
      {"the group that the entry's value reaches keeps the variable", entry.c_str(),
       {"(add:3/1 l2:3/1 #1:3/1) -> _y:3.2\n", "_a:3/1 -> %T4:3.2\n", "(add:3/1 %T4:3/1 #3:3/1) -> _z:3.2\n"}, {}},
      {"a local whose address is taken is not split", address_taken.c_str(),
       {"_b:3/1 -> l2:3.2\n", "(add:3/1 l2:3/1 #3:3/1) -> _z:3.2\n"}, {}},
      {"nor is a global", global.c_str(), {"_b:3/1 -> _x:3.2\n", "(add:3/1 _x:3/1 #3:3/1) -> _z:3.2\n"}, {}},
      {"nor a function switched to /Od", plain.c_str(), {"_b:3/1 -> l2:3.2\n", "(add:3/1 l2:3/1 #3:3/1) -> _z:3.2\n"}, {},
       {"/W3"}, false, "OD_ON,\tOM_OFF,\tOT_OFF,\tOL_OFF,\tOG_OFF,\tOA_OFF,\tZP_OFF,\tORP_OFF,\tORPN_OFF"},
  };
  for (const TreeCase& c : cases) check(c);
}

// The flow clean-up; the tests read in marker mode, so the straightening runs.
TEST_F(IntermediateRewrites, FlowCleanUp) {
  // x = 1; goto L2; L1: y = 2; goto L3; L2: z = 3; goto L1; L3: w = 4; return
  const std::string moved = "\tmovi\t#1,\t_x\n\tjmp\t_$L2\n_$L1 :\n\tmovi\t#2,\t_y\n\tjmp\t_$L3\n_$L2 :\n\tmovi\t#3,\t_z\n"
                            "\tjmp\t_$L1\n_$L3 :\n\tmovi\t#4,\t_w\n\treturn\n";
  // Both the label and the jump to it have to be renamed, hence the loop until no _$L2 is left.
  // The new name has the same four characters, and since it does not contain the old one, the loop
  // ends.
  std::string moved_to_source_label = moved;
  for (std::size_t at; (at = moved_to_source_label.find("_$L2")) != std::string::npos;) moved_to_source_label.replace(at, 4, "_$S2");
  // Both ways out of the test lead to _$L2: the taken branch directly, the other through the block
  // at _$L1, which holds nothing but a jump there. The compare decides nothing, so block 0 is left
  // with one successor.
  const std::string beside = "\tcmpi\t_c,\t#0\n\tjmpne\t_$L2\n_$L1 :\n\tjmp\t_$L2\n_$L3 :\n\tmovi\t#1,\t_x\n_$L2 :\n\tmovi\t#2,\t_y\n";
  // _$L2, _$L3 and _$L4 mark the same place. The jump to _$L3 is turned to _$L2, the label
  // directly behind it, and is then a jump to the next block, which can go.
  const std::string labels =
      "\tcmpi\t_c,\t#0\n\tjmpne\t_$L2\n\tmovi\t#1,\t_x\n\tjmp\t_$L3\n_$L2 :\n_$L3 :\n_$L4 :\n\tmovi\t#2,\t_y\n";
  // Many parts run from a statement straight into the next "block" line. This shows that a jump is
  // gone: were it still there, its line would come between the two and the part would not be
  // found. In the case that moves blocks, blocks 2 and 3 come before block 1, and the return in
  // block 3 keeps it from running on into block 1.
  const TreeCase cases[] = {
      {"if (c) goto L; L: loses its branch", "\tcmpi\t_c,\t#0\n\tjmpne\t_$L1\n_$L1 :\n\tmovi\t#1,\t_x\n",
       {"block 0 succ 1 pred dom {0}", "rd_out {_c? _x?}\nblock 1 succ pred 0 dom", "s3: label _$L1\n"}, {}},
      {"if (s = a + b) goto L; L: keeps the sum and its store",
       "\taddi\t_a,\t_b,\t@R0\n\tmovi\t@R0,\t_s\n\tcmpi\t@R0,\t#0\n\tjmpne\t_$L1\n_$L1 :\n\tmovi\t_s,\t_x\n",
       {"block 0 succ 1 pred", "s2: (add:3/1 _a:3/1 _b:3/1) -> _s:3.2\nblock 1", "s6: _s:3/1 -> _x:3.2\n"}, {}, {"/W3"}, true},
      {"a jump to a jump is retargeted",
       "\tcmpi\t_c,\t#0\n\tjmpne\t_$L1\n\tmovi\t#1,\t_x\n\tjmp\t_$L2\n_$L1 :\n\tjmp\t_$L3\n_$L2 :\n\tmovi\t#2,\t_y\n"
       "_$L3 :\n\tmovi\t#3,\t_z\n",
       {"s2: jump 10 _$L3\n", "s4: jump _$L2\nblock 2 succ pred dom", "rd_out {}\nblock 3"}, {}},
      {"a goto to the next block goes", "\tmovi\t#1,\t_x\n\tjmp\t_$L1\n_$L1 :\n\tmovi\t#2,\t_y\n",
       {"s1: #1:3/1 -> _x:3.2\nblock 1", "s3: label _$L1\n"}, {}},
      {"goto L past other blocks: the blocks from L to the end follow the goto, which goes", moved.c_str(),
       {"s1: #1:3/1 -> _x:3.2\nblock 2 succ 1 pred 0", "rd_out {_y? _w? _x#1 _z#2}\n  s7: #3:3/1 -> _z:3.2\n  s8: jump _$L1\nblock 3",
        "s11: return\nblock 1"},
       {}},
      {"a label of the C source stays", moved_to_source_label.c_str(), {"s1: #1:3/1 -> _x:3.2\nblock 2", "s6: label _$S2\n  s7:"}, {}},
      {"if (c) goto X; followed by goto X loses its branch", beside.c_str(),
       {"block 0 succ 1 pred dom {0} live_in {_c _x} live_out {_c _x} rd_in {_c? _x? _y?} rd_out {_c? _x? _y?}\nblock 1"}, {}},
      {"a jump to the second of two labels goes to the first, then falls into it", labels.c_str(),
       {"s3: #1:3/1 -> _x:3.2\nblock 2"}, {}},
      {"a branch threaded into the block it falls into keeps the path there",
       "\tcmpi\t_c,\t#0\n\tjmpee\t_$L2\n_$L1 :\n\tmovi\t#1,\t_x\n\treturn\n_$L2 :\n\tjmp\t_$L1\n",
       {"block 0 succ 1 pred", "s4: #1:3/1 -> _x:3.2\n"}, {}},
      {"an unreachable exit block stays", "_$L1 :\n\tmovi\t#1,\t_x\n\tjmp\t_$L1\n",
       {"s1: label _$L1\n  s2: #1:3/1 -> _x:3.2\n  s3: jump _$L1\nblock 2 succ pred dom"}, {}},
      {"a return laid out before other code ends the function there",
       "\tcmpi\t_c,\t#0\n\tjmpne\t_$L1\n\tretval\t#3\n_$L2 :\n\treturn\n_$L1 :\n\tretval\t#1\n\tjmp\t_$L2\n",
       {"s3: #3:1/1 -> @ret:3.2\nblock 2 succ pred 1 3 dom {0 2} live_in {_c @ret} live_out {_c @ret}",
        "s7: #1:1/1 -> @ret:3.2"},
       {}},
  };
  for (const TreeCase& c : cases) check(c);
}

// Branches are straightened only with the marker, never as the driver runs the pass.
TEST_F(IntermediateRewrites, OnlyTheMarkerStraightensTheFlow) {
  // The branch goes to the block that follows it anyway, so straightening has something to remove.
  // One file is read in both ways, and the reading alone accounts for the difference in the dumps.
  write("x.int", "type\t\"J5TEST\"\n" + yorva_test::function_block("\tcmpi\t_c,\t#0\n\tjmpne\t_$L1\n_$L1 :\n\tmovi\t#1,\t_x\n"));
  const yorva_test::RunResult marker = run({"x.int"});
  const yorva_test::RunResult driver = run_as("TARN", {"x.int"});
  // Each run must have given exactly one dump, or dumps[0] below would not exist; an ASSERT stops
  // the test before that.
  ASSERT_EQ(marker.dumps.size(), 1u);
  ASSERT_EQ(driver.dumps.size(), 1u);
  EXPECT_EQ(marker.dumps[0].find("jump 10"), std::string::npos) << marker.dumps[0];
  EXPECT_NE(driver.dumps[0].find("s2: jump 10 _$L1\n"), std::string::npos) << driver.dumps[0];
}

using yorva_test::HandBuiltTrees;

TEST_F(HandBuiltTrees, ConversionPairs) {
  using namespace yorva;
  // op() gives its node the class and width of a signed word, so a conversion to another class has
  // to be typed after it is made.
  auto conv = [&](std::uint32_t cls, std::uint16_t width, OperandTreeNode* x) {
    return typed(op(TO_Convert, x), cls, width);
  };
  auto byte = [&](const char* name) { return typed(leaf(name), OC_SignedByte, 1); };
  // Each tree is a function and not a finished tree. check_shapes() puts a new Pass2 in place
  // after each case, and nodes made in advance would belong to the old one. The destination _r is
  // entered as a signed word whatever the class of the tree, so a byte value also ends in
  // "_r:3.2".
  const Shape cases[] = {
      {"(int)(long)w is w", [&] { return conv(OC_SignedWord, 2, conv(OC_SignedLong, 4, leaf("_w"))); }, "s1: _w:3/1 -> _r:3.2\n"},
      {"(char)(int)c is c", [&] { return conv(OC_SignedByte, 1, conv(OC_SignedWord, 2, byte("_c"))); }, "s1: _c:1/1 -> _r:3.2\n"},
      {"a bit widened to a word and tested as a bit is the bit",
       [&] { return conv(OC_Bit, 1, conv(OC_SignedWord, 2, typed(leaf("_b"), OC_Bit, 1))); }, "s1: _b:7/1 -> _r:3.2\n"},
      // The truth of w + 1 is not its low bit: w = 1 gives 2, which is true.
      {"(bool)(w + 1) tests the word sum", [&] { return conv(OC_Bit, 1, op(TO_Add, leaf("_w"), constant(1))); },
       "s1: (conv:7/1 (add:3/1 _w:3/1 #1:3/1)) -> _r:3.2\n"},
      {"(bool)(w & 6) tests the word and", [&] { return conv(OC_Bit, 1, op(TO_And, leaf("_w"), constant(6))); },
       "s1: (conv:7/1 (and:3/1 _w:3/1 #6:3/1)) -> _r:3.2\n"},
      {"(char)(long)w narrows w", [&] { return conv(OC_SignedByte, 1, conv(OC_SignedLong, 4, leaf("_w"))); },
       "s1: (conv:1/1 _w:3/1) -> _r:3.2\n"},
      {"(unsigned char)(int)c stays", [&] { return conv(OC_UnsignedByte, 1, conv(OC_SignedWord, 2, byte("_c"))); },
       "s1: (conv:2/1 (conv:3/1 _c:1/1)) -> _r:3.2\n"},
      {"(char)((int)a + (int)b) is a byte sum",
       [&] { return conv(OC_SignedByte, 1, op(TO_Add, conv(OC_SignedWord, 2, byte("_a")), conv(OC_SignedWord, 2, byte("_b")))); },
       "s1: (add:1/1 _a:1/1 _b:1/1) -> _r:3.2\n"},
      {"(char)((int)a + 300) adds the low byte",
       [&] { return conv(OC_SignedByte, 1, op(TO_Add, conv(OC_SignedWord, 2, byte("_a")), constant(300))); },
       "s1: (add:1/1 _a:1/1 #44:1/1) -> _r:3.2\n"},
      {"(char)((int)a >> 1) stays a word shift",
       [&] { return conv(OC_SignedByte, 1, op(TO_ShiftRight, conv(OC_SignedWord, 2, byte("_a")), constant(1))); },
       "s1: (conv:1/1 (shr:3/1 (conv:3/1 _a:1/1) #1:3/1)) -> _r:3.2\n"},
      {"3 + x becomes x + 3", [&] { return op(TO_Add, constant(3), leaf("_x")); }, "s1: (add:3/1 _x:3/1 #3:3/1) -> _r:3.2\n"},
      {"the operand that needs more is evaluated first",
       [&] { return op(TO_Add, leaf("_a"), op(TO_Multiply, leaf("_b"), leaf("_c"))); },
       "s1: (add:3/1 (mul:3/1 _b:3/1 _c:3/1) _a:3/1) -> _r:3.2\n"},
  };
  check_shapes(cases, [&] { return rewritten(); });
}

// Identities on trees that the reader builds only from other lines.
TEST_F(HandBuiltTrees, IdentitiesOfOperandShapes) {
  using namespace yorva;
  auto unsignedByte = [&](OperandTreeNode* n) { return typed(n, OC_UnsignedByte, 1); };
  auto bit = [&](OperandTreeNode* n) { return typed(n, OC_Bit, 1); };
  // Both operands are the same node, not two equal ones. The identities of x with x depend on
  // that, as the first case shows: two trees of the same shape keep their subtraction.
  auto twice = [&](std::uint8_t o) {
    OperandTreeNode* a = leaf("_a");
    return op(o, a, a);
  };
  // The width decides what is left. Shifting a long left by 16 keeps its low word (1 gives 65536),
  // so it is not 0 as for a word. 0xFFFF fills a signed word and is printed as #-1, while 0x7F
  // leaves out a bit of the byte and so has to be applied.
  const Shape cases[] = {
      {"(a + 1) - (a + 1) of two trees stays",
       [&] { return op(TO_Subtract, op(TO_Add, leaf("_a"), constant(1)), op(TO_Add, leaf("_a"), constant(1))); },
       "s1: (sub:3/1 (add:3/1 _a:3/1 #1:3/1) (add:3/1 _a:3/1 #1:3/1)) -> _r:3.2\n"},
      {"x & 0xFF of an unsigned char is x",
       [&] { return unsignedByte(op(TO_And, unsignedByte(leaf("_c")), unsignedByte(constant(0xFF)))); }, "s1: _c:2/1 -> _r:3.2\n"},
      {"x | 0xFF of an unsigned char is 0xFF",
       [&] { return unsignedByte(op(TO_Or, unsignedByte(leaf("_c")), unsignedByte(constant(0xFF)))); }, "s1: #255:2/1 -> _r:3.2\n"},
      {"x & 0x7F of an unsigned char stays",
       [&] { return unsignedByte(op(TO_And, unsignedByte(leaf("_c")), unsignedByte(constant(0x7F)))); }, "s1: (and:2/1"},
      {"x | 0xFFFF of an int is all ones", [&] { return op(TO_Or, leaf("_w"), constant(0xFFFF)); }, "s1: #-1:3/1 -> _r:3.2\n"},
      {"a word << 16 of a long stays", [&] { return typed(op(TO_ShiftLeft, typed(leaf("_l"), OC_SignedLong, 4), constant(16)), OC_SignedLong, 4); },
       "s1: (shl:5/1 _l:5/1 #16:3/1)"},
      // (a + a) && b is true for a = 1: the sum is a word, not a bit.
      {"a + a of a word under a logical and is a shift", [&] { return bit(op(TO_LogicalAnd, twice(TO_Add), leaf("_b"))); },
       "(shl:3/1 _a:3/1 #1:3/1)"},
      {"!(a + a) of a word too", [&] { return bit(op(TO_LogicalNot, twice(TO_Add))); }, "(shl:3/1 _a:3/1 #1:3/1)"},
      {"a + a of bits is 0", [&] {
         // A bit keeps only the low bit of a sum. 0 + 0 is 0, and 1 + 1 is 2, whose low bit is 0,
         // so b + b is 0 for both values; a shift by 1 would be the wrong form here.
         OperandTreeNode* b = bit(leaf("_b"));
         return bit(op(TO_Add, b, b));
       },
       "s1: #0:7/1 -> _r:3.2\n"},
      {"a - a of one shared node is 0", [&] { return twice(TO_Subtract); }, "s1: #0:3/1 -> _r:3.2\n"},
      {"a ^ a is 0", [&] { return twice(TO_Xor); }, "s1: #0:3/1 -> _r:3.2\n"},
      {"a | a is a", [&] { return twice(TO_Or); }, "s1: _a:3/1 -> _r:3.2\n"},
      {"a % a is 0", [&] { return twice(TO_Remainder); }, "s1: #0:3/1 -> _r:3.2\n"},
      {"a < a is 0", [&] { return bit(twice(TO_Less)); }, "s1: #0:7/1 -> _r:3.2\n"},
      {"a >= a is 1", [&] { return bit(twice(TO_GreaterEqual)); }, "s1: #1:7/1 -> _r:3.2\n"},
      {"a != a is 0", [&] { return bit(twice(TO_NotEqual)); }, "s1: #0:7/1 -> _r:3.2\n"},
  };
  check_shapes(cases, [&] { return rewritten(); });
}

// w = (int)a OP K; r = (char)w, one node read twice: the word stored in w stays whole, never
// narrowed or rewritten for the byte that r keeps (for a = -1, (int)a | 0xFF is -1).
TEST_F(HandBuiltTrees, ASharedOperationKeepsItsWordUnderANarrowing) {
  using namespace yorva;
  struct Case {
    std::uint8_t op;
    std::uint32_t constant;
    const char* dump;
  };
  // The stored word shows why the other operations must stay whole too. For a = -1, (int)a & 0xFF
  // is 255, but reduced to a for the sake of the byte it would store -1 in w. For a = 1, the shift
  // by 8 stores 256 although its low byte is 0.
  const Case cases[] = {
      {TO_Add, 1, "s1: <1>(add:3/2 (conv:3/1 _a:1/1) #1:3/1) -> _w:3.2\n  s2: (conv:1/1 <1>) -> _r:3.2\n"},
      {TO_Or, 0xFF, "s1: <1>(or:3/2 (conv:3/1 _a:1/1) #255:3/1) -> _w:3.2\n  s2: (conv:1/1 <1>) -> _r:3.2\n"},
      {TO_ShiftLeft, 8, "s1: <1>(shl:3/2 (conv:3/1 _a:1/1) #8:3/1) -> _w:3.2\n  s2: (conv:1/1 <1>) -> _r:3.2\n"},
      {TO_And, 0xFF, "s1: <1>(and:3/2 (conv:3/1 _a:1/1) #255:3/1) -> _w:3.2\n  s2: (conv:1/1 <1>) -> _r:3.2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dump);
    OperandTreeNode* a = typed(op(TO_Convert, typed(leaf("_a"), OC_SignedByte, 1)), OC_SignedWord, 2);
    OperandTreeNode* value = op(c.op, a, constant(c.constant));
    destination(value, "_w");
    append_statement(*p, value);
    // The conversion takes the same node that the first statement stores. This gives the node its
    // two readers, the "3/2" of the dump, with <1> in the second statement.
    OperandTreeNode* narrow = typed(op(TO_Convert, value), OC_SignedByte, 1);
    destination(narrow, "_r");
    append_statement(*p, narrow);
    const std::string dump = rewritten();
    EXPECT_NE(dump.find(c.dump), std::string::npos) << dump;
    fresh();
  }
}

}  // namespace

namespace {

using yorva_test::HandBuiltTrees;

// if (!!c) and if (!c) on a char test c itself; the jump follows the test.
TEST_F(HandBuiltTrees, LogicalNotsInABranchTestTheByte) {
  using namespace yorva;
  struct Case {
    int nots;
    std::uint32_t against;
    std::uint8_t jump;  // ne
    const char* dump;
  };
  // Each logical not turns the condition round, and so does a compare with 1 in place of 0. Two
  // nots against 0 keep "not equal", 10; two against 1 make three turns and give "equal", 9. One
  // not against 0 is one turn, 9, and one against 1 is two, so 10 again.
  const Case cases[] = {{2, 0, 10, "(cmp:7/1 _c:1/1 #0:1/1)\n  s2: jump 10 _$L1\n"},
                        {2, 1, 10, "(cmp:7/1 _c:1/1 #0:1/1)\n  s2: jump 9 _$L1\n"},
                        {1, 0, 10, "(cmp:7/1 _c:1/1 #0:1/1)\n  s2: jump 9 _$L1\n"},
                        {1, 1, 10, "(cmp:7/1 _c:1/1 #0:1/1)\n  s2: jump 10 _$L1\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nots << " nots against " << c.against);
    OperandTreeNode* t = typed(leaf("_c"), OC_SignedByte, 1);
    for (int i = 0; i < c.nots; ++i) t = typed(op(TO_LogicalNot, t), OC_Bit, 1);
    append_statement(*p, typed(op(TO_Compare, t, typed(constant(c.against), OC_Bit, 1)), OC_Bit, 1));
    // The jump comes before its label is placed, so the label is entered by name here and asked
    // for under the same name when the arm is complete.
    append_jump(*p, enter_label(*p, "_$L1"), c.jump);
    OperandTreeNode* arm = constant(1);
    destination(arm, "_x");
    append_statement(*p, arm);
    place_label(*p, enter_label(*p, "_$L1"));
    const std::string dump = rewritten();
    EXPECT_NE(dump.find(c.dump), std::string::npos) << dump;
    fresh();
  }
}

// x = (int)(long)w - w; L: r = x + 1. The conversion pair cancels late in the first
// iteration; only a second iteration sees w - w, makes x 0 and carries it into r.
TEST_F(HandBuiltTrees, TheMainLoopRepeatsOnlyUnderOmOrOt) {
  using namespace yorva;
  struct Case {
    int option;
    const char* r;
  };
  // The value of r tells the options apart: carried over the label, x = 0 makes r 0 + 1 = 1. Under
  // O_Og alone the sum still reads x.
  const Case cases[] = {{O_Og, "(add:3/1 _x:3/1 #1:3/1) -> _r:3.2\n"},
                        {O_Om, "#1:3/1 -> _r:3.2\n"},
                        {O_Ot, "#1:3/1 -> _r:3.2\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    option_set(*p, O_Og);
    option_set(*p, c.option);
    OperandTreeNode* w = leaf("_w");
    OperandTreeNode* wide = typed(op(TO_Convert, w), OC_SignedLong, 4);
    // The right operand is the same node w that lies under the two conversions. When they cancel,
    // both sides are one node, which is what the rewrite of x - x to 0 needs.
    OperandTreeNode* difference = op(TO_Subtract, typed(op(TO_Convert, wide), OC_SignedWord, 2), w);
    destination(difference, "_x");
    append_statement(*p, difference);
    // The label starts a new block, so the 0 has to travel from one block to the next to reach the
    // read in the sum.
    place_label(*p, enter_label(*p, "_$L1"));
    OperandTreeNode* sum = op(TO_Add, leaf("_x"), constant(1));
    destination(sum, "_r");
    append_statement(*p, sum);
    const std::string dump = rewritten();
    // x is expected to be 0 under all three options; the cases differ only in the statement for r.
    EXPECT_NE(dump.find("s1: #0:3/1 -> _x:3.2\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find(c.r), std::string::npos) << dump;
    fresh();
  }
}

// if (c == 1) x = 1; else if (c == 2) x = 1; ... else x = 1: one join of PATHS paths,
// each ending with x = 1.
TEST_F(HandBuiltTrees, AJoinOf1023PathsIsNotMerged) {
  using namespace yorva;
  // The two counts lie on either side of the limit: a join of 1022 paths is merged and one of 1023
  // is not.
  for (int paths : {1022, 1023}) {
    SCOPED_TRACE(paths);
    option_set(*p, O_Og);
    option_set(*p, O_Om);
    auto assignOne = [&] {
      OperandTreeNode* one = constant(1);
      destination(one, "_x");
      append_statement(*p, one);
    };
    // The loop makes PATHS - 1 arms, each leaving for the common label by a jump of its own. The
    // last else below falls into that label, which brings the join to PATHS predecessors.
    for (int i = 1; i < paths; ++i) {
      const std::string arm = "_$L" + std::to_string(i);
      append_statement(*p, op(TO_Compare, leaf("_c"), constant(static_cast<std::uint32_t>(i))));
      // Condition 10, not equal, skips this arm and goes to the label placed right behind it,
      // where the next compare stands.
      append_jump(*p, enter_label(*p, arm.c_str()), 10);
      assignOne();
      append_jump(*p, enter_label(*p, "_$L9999"), 11);
      place_label(*p, enter_label(*p, arm.c_str()));
    }
    assignOne();
    place_label(*p, enter_label(*p, "_$L9999"));
    finish_function_trees(*p);
    build_dataflow(*p);
    // The step is called by itself, so no other rewrite can touch the assignments. It works on the
    // flow graph that build_dataflow() made from the finished trees, so the order of the three
    // calls matters.
    merge_join_statements(*p);
    // The label counts its blocks from 1 while the graph and block_statements() count from 0,
    // hence the subtraction.
    const std::uint16_t join = static_cast<std::uint16_t>(enter_label(*p, "_$L9999")->block - 1);
    // This makes sure that the count of paths is really the one meant; with fewer predecessors,
    // the check of the limit below would say nothing.
    EXPECT_EQ(p->dataflow.graph.predecessors[join].size(), static_cast<std::size_t>(paths));
    unsigned in_join = 0;
    // Only items with a tree to walk are counted, which leaves the label out. A merged join holds
    // the one x = 1, and one that was left alone holds none.
    for (StatementItem* s = block_statements(*p, join); s; s = s->next) in_join += is_walkable(s->tree);
    EXPECT_EQ(in_join, paths < 1023 ? 1u : 0u);
    fresh();
  }
}

}  // namespace
// A value computed by a store and read again after it: narrowed, it is read from what the
// store computed, never made again from its operands, which the store may have changed
// (g4--; r = (char)(g4 & 1) subtracted 1 twice; (char)(int)c read c again).
TEST_F(IntermediateRewrites, ANarrowingKeepsAValueAnEarlierStatementComputed) {
  // In the first case g = 2 makes the sum 1, which is stored back into g, and r must be 1 & 1 = 1.
  // Made again from the changed g, the sum would be 0 and r with it. In the second, a c of 7 must
  // reach r as 7; reading c again after the store would give 5. Both dumps therefore convert the
  // shared node <1>.
  const TreeCase cases[] = {
      {"a sum stored to its own operand",
       "\taddi\t_g,\t#0ffffh,\t@R0\n\tmovi\t@R0,\t_g\n\tbandi\t@R0,\t#01h,\t@R1\n\tcwb\t@R1,\t@R2\n\tmovb\t@R2,\t_r\n",
       {"s2: <1>(add:3/2 _g:3/1 #65535:3/1) -> _g:3.2\n", "s5: (and:1/1 (conv:1/1 <1>) #1:1/1) -> _r:7.1\n"}, {}},
      {"a widened byte whose byte is stored after",
       "\tscbw\t_c,\t@R0\n\tmovi\t@R0,\t_w\n\tmovc\t#5,\t_c\n\tcwb\t@R0,\t@R1\n\tmovc\t@R1,\t_r\n",
       {"s2: <1>(conv:3/2 _c:1/1) -> _w:3.2\n", "s5: (conv:1/1 <1>) -> _r:1.1\n"}, {}},
  };
  for (const TreeCase& c : cases) check(c);
}

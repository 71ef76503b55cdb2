// The operand trees that instruction lines build, seen through the function dump: each
// case is a function body, the lines its dump must hold and the messages of the run.
#include "FunctionDumpCheck.h"

namespace {

using yorva_test::function_block;

using OperandTreesTest = yorva_test::FunctionDumpTest;
using yorva_test::TreeCase;

// In the dump a node shows its class and, after the slash, its number of uses; a store shows class
// and size. A shared node is written out once after its number, as in <1>#5:3/2, and later as <1>
// alone. The same 5 moved as a char is of class 1, so it is a separate leaf with one use.
TEST_F(OperandTreesTest, LeavesAreSharedWithinABlockByClassAndValue) {
  // In the last two cases @T5 holds @T6 + 1. While no line takes the address of @T6, the store
  // through _p cannot change it, and the read of @T5 becomes the sum itself. Once #@T6 has been
  // moved to _p, the store may change @T6, so the last line has to read @T5.
  const TreeCase cases[] = {
      {"one constant, two uses", "\tmovi\t#5,\t_x\n\tmovi\t#5,\t_y\n",
       {"s1: <1>#5:3/2 -> _x:3.2\n", "s2: <1> -> _y:3.2\n"}, {}},
      {"another class, another leaf", "\tmovi\t#5,\t_x\n\tmovc\t#5,\t_c\n",
       {"s1: #5:3/1 -> _x:3.2\n", "s2: #5:1/1 -> _c:1.1\n"}, {}},
      {"a float and a double of the same bits", "\tmovf\t#0h,\t_f\n\tmovd\t#0h,\t_d\n",
       {"s1: #0x0:8/1 -> _f:8.4\n", "s2: #0x0:9/1 -> _d:9.8\n"}, {}},
      {"a name read after its assignment", "\taddi\t_a,\t_b,\t_x\n\taddi\t_x,\t#1,\t_y\n",
       {"s1: <1>(add:3/2 _a:3/1 _b:3/1) -> _x:3.2\n", "s2: (add:3/1 <1> #1:3/1) -> _y:3.2\n"}, {}},
      {"a label ends the sharing", "\tmovi\t#5,\t_x\n_$L1 :\n\tmovi\t#5,\t_y\n",
       {"s1: #5:3/1 -> _x:3.2\n", "block 1", "s3: #5:3/1 -> _y:3.2\n"}, {}},
      {"a store through a pointer forgets the external names", "\tmovi\t#1,\t_g\n\tmovi\t#2,\t[_p]\n\tmovi\t_g,\t_b\n",
       {"s1: #1:3/1 -> _g:3.2\n", "s3: _g:3/1 -> _b:3.2\n"}, {}},
      {"a name read with another width is read afresh", "\tmovc\t_x,\t_c\n\tmovi\t_x,\t_w\n",
       {"s1: _x:1/1 -> _c:1.1\n", "s2: _x:3/1 -> _w:3.2\n"}, {}},
      {"a byte read and a word store through one pointer", "\tmovc\t[_p],\t_c\n\tmovi\t#5,\t[_p]\n",
       {"s1: (ind:1/1 _p:1/1) -> _c:1.1\n", "s2: #5:3/1 -> (ind:3/1 _p:3/1)\n"}, {}},
      {"a register read through with another width", "\tmovi\t_p,\t@R1\n\tmovc\t[@R1],\t_c\n",
       {"(ind:1/1 _p:3/1) -> _c:1.1\n"}, {}},
      {"a far pointer is read whole", "\tmovi\t[fp._q],\t_x\n\tmovi\t_q,\t_y\n",
       {"s1: (ind:3/1 _q:5/1) -> _x:3.2\n", "s2: _q:3/1 -> _y:3.2\n"}, {}},
      // The pointer may hold a local's address, taken here or in a turn of a loop before.
      {"a store through a pointer forgets the locals", "\tmovi\t-2[FP],\t-4[FP]\n\tmovi\t#5,\t[_p]\n\tmovi\t-4[FP],\t_s\n",
       {"s1: l2:3/1 -> l4:3.2\n", "s3: l4:3/1 -> _s:3.2\n"}, {}},
      {"but not the compiler's temporaries", "\taddi\t@T6,\t#1,\t@T5\n\tmovi\t#5,\t[_p]\n\tmovi\t@T5,\t_s\n",
       {"s3: (add:3/1 @T6:3/1 #1:3/1) -> _s:3.2\n"}, {}},
      {"nor a temporary whose address is taken", "\tmovi\t#@T6,\t_p\n\taddi\t@T6,\t#1,\t@T5\n\tmovi\t#5,\t[_p]\n\tmovi\t@T5,\t_s\n",
       {"s4: @T5:3/1 -> _s:3.2\n"}, {}},
  };
  for (const TreeCase& c : cases) check(c);
}

// A product stays shared across a store through memory when no pointer can reach what it
// reads: locals whose address no line of the function forms, looked for in all its lines
// (a later line may form it for a turn of a loop).
TEST_F(OperandTreesTest, ProductsOfUnaddressedLocalsOutlastAStoreThroughMemory) {
  // The three lines make a product, store through a pointer and make the same product again.
  // Sharing shows as <1> in s3; a product made again shows as a new mul node there.
  const std::string product = "\tmuli\tn.li$0,\t#06h,\t_x\n\tmovi\t#2,\t[_p]\n\tmuli\tn.li$0,\t#06h,\t_y\n";
  const std::string addressed_later = product + "\tmovi\tn.#li$0,\t_q\n";
  // The added first line moves each statement down by one, so the second product is s4 here, and
  // the constant becomes node <2>.
  const std::string addressed_first = "\tmovi\tn.np.#li$0,\t_q\n" + product;
  // Inline assembly ends the sharing just as a formed address does, even though it stands after
  // both products.
  const std::string with_assembly = product + "\tasasm\t\"\tnop\"\n";
  // The sum has the same operands and the same store between, yet it is made again: outlasting the
  // store holds for the product and not for this addition.
  const char sum[] = "\taddi\tn.li$0,\t#06h,\t_x\n\tmovi\t#2,\t[_p]\n\taddi\tn.li$0,\t#06h,\t_y\n";
  const char global[] = "\tmuli\t_g,\t#06h,\t_x\n\tmovi\t#2,\t[_p]\n\tmuli\t_g,\t#06h,\t_y\n";
  // Only the constant 6 is reused, as <1>; li$0 is read again because the store may have changed
  // it.
  const char* const again = "s3: (mul:3/1 li$0:3/1 <1>) -> _y:3.2\n";
  // The strings are named locals, so the pointers that c_str gives stay valid until the last check
  // has run.
  const TreeCase cases[] = {
      {"i * 6, a store through a pointer, i * 6", product.c_str(),
       {"s1: <1>(mul:3/2 li$0:3/1 #6:3/1) -> _x:3.2\n", "s3: <1> -> _y:3.2\n"}, {}},
      {"the local's address formed after them", addressed_later.c_str(), {"s3: (mul:3/1 <2>li$0:3/2 <1>) -> _y:3.2\n"}, {}},
      {"the local's address formed before them", addressed_first.c_str(), {"s4: (mul:3/1 li$0:3/1 <2>) -> _y:3.2\n"}, {}},
      {"inline assembly in the function", with_assembly.c_str(), {again}, {}},
      {"a sum is made again", sum, {"s3: (add:3/1 <1> <2>) -> _y:3.2\n"}, {}},
      {"a global's product is made again", global, {"s3: (mul:3/1 _g:3/1 <1>) -> _y:3.2\n"}, {}},
  };
  for (const TreeCase& c : cases) check(c);
}

// An operation over an operator node divides, shifts and compares as its own line says.
TEST_F(OperandTreesTest, OperationsTakeTheSignOfTheirLine) {
  const TreeCase cases[] = {
      {"udivi over a sign-extended byte divides unsigned", "\tscbw\t_c,\t@R0\n\tudivi\t@R0,\t_w,\t_x\n",
       {"(div:4/1 (conv:3/1 _c:1/1) _w:4/1) -> _x:4.2\n"}, {}},
      {"a signed and an unsigned quotient of one operand are two nodes",
       "\tscbw\t_c,\t@R0\n\tudivi\t@R0,\t_w,\t_x\n\tdivi\t@R0,\t_w,\t_y\n",
       {"(div:4/1 <1>(conv:3/2 _c:1/1) _w:4/1) -> _x:4.2\n", "(div:3/1 <1> _w:3/1) -> _y:3.2\n"}, {}},
      {"lrshifti over it shifts logically", "\tscbw\t_c,\t@R0\n\tlrshifti\t@R0,\t_n,\t_x\n",
       {"(shr:4/1 (conv:3/1 _c:1/1) _n:4/1) -> _x:4.2\n"}, {}},
  };
  for (const TreeCase& c : cases) check(c);
}

// A call's trailing constant gives the size of the result and so its class: 1, 2 and 4 bytes give
// classes 1, 3 and 5. A plain move or retval on the very next line is merged into the call's own
// statement. Any other use, or a label between the two, makes the call store into a temporary that
// the later line reads.
TEST_F(OperandTreesTest, CallResultsAndReturns) {
  // Since the first two forms differ only in what follows the call, the expected text checks that
  // s1 itself names the destination: _x in one, @T4 in the other.
  const TreeCase cases[] = {
      {"a result moved on the next line is stored by the call", "\tcall\t_g,\t@R1,\t#02h\n\tmovi\t@R1,\t_x\n",
       {"s1: (call:3/1 _g:0/1) -> _x:3.2\nblock 1 succ pred 0 dom {0 1} live_in {_x} live_out {_x}"}, {}},
      {"a result used otherwise goes through a temporary", "\tcall\t_g,\t@R1,\t#04h\n\taddl\t@R1,\t#1,\t_y\n",
       {"s1: (call:5/1 _g:0/1) -> @T4:5.4\n", "(add:5/1 @T4:5/1 #1:5/1) -> _y:5.4\n"}, {}},
      {"a label between them keeps the temporary", "\tcall\t_g,\t@R1,\t#01h\n_$L1 :\n\tmovc\t@R1,\t_c\n",
       {"s1: (call:1/1 _g:0/1) -> @T4:1.1\n", "@T4:1/1 -> _c:1.1\n"}, {}},
      {"an unread result is a side effect", "\tcall\t_g,\t@R1,\t#02h\n",
       {"s1: (call:3/1 _g:0/1)"}, {"x.int(4) : Warning : W5023 : Expression is useful only for its side effects"}},
      {"retval and return", "\tretval\t_x\n\treturn\n", {"s1: _x:3/1 -> @ret:3.2\n", "s2: return\n"}, {}},
      {"a call's result returned", "\tcall\t_g,\t@R1,\t#02h\n\tretval\t@R1\n",
       {"s1: (call:3/1 _g:0/1) -> @ret:3.2\n"}, {}},
      {"the size is a constant", "\tcall\t_g,\t@R1,\t_n\n", {}, {"x.int(4) : Error : E6013 : Constant expected  "}},
      {"a result never goes through memory", "\tcall\t_g,\t[_p],\t#02h\n", {},
       {"x.int(4) : Error : E6015 : Wrong intermediate input code "}},
      {"a constant address is called", "\tcall\t#5\n", {}, {}},
  };
  for (const TreeCase& c : cases) check(c);
}

// Folded int results wrap to 16 bits: 32767 + 1 gives -32768, and 256 * 256 = 65536 leaves 0. A
// division by a constant zero still folds, the quotient to the dividend and the remainder to 0,
// with a warning. A constant operand is moved to the right, which lets 3 + a + 4 regroup as a + 7.
TEST_F(OperandTreesTest, ConstantsFoldAndRegroup) {
  // With the mark, 9000h - 1000h = 8000h is scaled as the long 32768 and gives 16384; as an int it
  // would be -32768 and give -16384. The order of the operands still counts: 7000h - 9000h is
  // -8192 and scales to -4096. In the third case another line comes between, so 8000h is shifted
  // as a plain int.
  const TreeCase cases[] = {
      {"constant first goes right", "\taddi\t#5,\t_a,\t_z\n", {"s1: (add:3/1 _a:3/1 #5:3/1) -> _z:3.2\n"}, {}},
      {"constants regroup", "\taddi\t#3,\t_a,\t@R1\n\taddi\t@R1,\t#4,\t_z\n", {"(add:3/1 _a:3/1 #7:3/1) -> _z:3.2\n"}, {}},
      {"x - c is x + -c", "\tsubi\t_a,\t#2,\t_z\n", {"(add:3/1 _a:3/1 #-2:3/1) -> _z:3.2\n"}, {}},
      {"10 / 0", "\tdivi\t#10,\t#0,\t_q\n", {"s1: #10:3/1 -> _q:3.2\n"}, {"x.int(4) : Warning : W5006 : Division by zero"}},
      {"10 % 0", "\tmodi\t#10,\t#0,\t_q\n", {"s1: #0:3/1"}, {"x.int(4) : Warning : W5007 : Mod by zero"}},
      {"+ at the limit", "\taddi\t#32767,\t#1,\t_q\n", {"#-32768:3/1"}, {"x.int(4) : Warning : W5017 : '+': integer constant overflow"}},
      {"- at the limit", "\tsubi\t#08001h,\t#1,\t_q\n", {"#-32768:3/1"}, {"x.int(4) : Warning : W5017 : '-': integer constant overflow"}},
      {"* at the limit", "\tmuli\t#256,\t#256,\t_q\n", {"#0:3/1"}, {"x.int(4) : Warning : W5017 : '*': integer constant overflow"}},
      {"no warning inside the limits", "\taddi\t#32766,\t#1,\t_q\n", {"#32767:3/1"}, {}},
      // p - q of int pointers: the subtraction marked "diff.", its scaling on the next line.
      {"a difference scaled as a long", "\tsubi\t#09000h,\t#01000h,\tdiff.@R0\n\tarshifti\t@R0,\t#01h,\t_r\n",
       {"s2: #16384:3/1 -> _r:3.2\n"}, {}},
      {"a negative difference", "\tsubi\t#07000h,\t#09000h,\tdiff.@R0\n\tarshifti\t@R0,\t#01h,\t_r\n",
       {"s2: #-4096:3/1 -> _r:3.2\n"}, {}},
      {"the mark scales only the next line", "\tsubi\t_p,\t_q,\tdiff._d\n\tmovi\t#0,\t_z\n\tarshifti\t#08000h,\t#01h,\t_r\n",
       {"s3: #-16384:3/1 -> _r:3.2\n"}, {}},
      {"a relation folds to a bit", "\tltis\t#1,\t#2,\t_b\n", {"s1: #1:7/1 -> _b:7.1\n"}, {}},
      {"warnings obey /W", "\taddi\t#32767,\t#1,\t_q\n", {"#-32768:3/1"}, {}, {"/W1"}},
  };
  for (const TreeCase& c : cases) check(c);
}

// The same division warns with W5006 in the table above. Run under this name the message is absent
// even at /W3, yet the folding still happens, as the dump shows 10 stored into _q.
TEST_F(OperandTreesTest, DriverModeShowsNoFoldingWarning) {
  write("x.int", "type\t\"J5TEST\"\n" + function_block("\tdivi\t#10,\t#0,\t_q\n"));
  yorva_test::RunResult r = run_as("TARN", {"/W3", "x.int"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.console.find("W5006"), std::string::npos) << r.console;
  // This has to stop the test on failure, because the next line indexes the first dump.
  ASSERT_EQ(r.dumps.size(), 1u);
  EXPECT_NE(r.dumps[0].find("#10:3/1 -> _q"), std::string::npos) << r.dumps[0];
}

TEST_F(OperandTreesTest, InstructionLinesCheckTheirOperands) {
  // A fourth constant operand is no part of the computed value: addi with four operands gives the
  // same tree as with three. For the conditional jump, block 2 has two predecessors, block 1 that
  // falls into it and block 0 that jumps to it, while the plain jump leaves its target only one.
  const TreeCase cases[] = {
      {"one operand", "\tnegi\t_x\n", {}, {"x.int(4) : Error : E6010 : 'negi' mnemonic will not have one operator "}},
      {"a move to a constant", "\tmovi\t_x,\t#5\n", {}, {"x.int(4) : Error : E5021 : '=' : left operand must be lvalue"}},
      {"two operands", "\taddi\t_x,\t_y\n", {}, {"x.int(4) : Error : E6011 : 'addi' mnemonic will not have two operators "}},
      {"three operands", "\tnegi\t_x,\t_y,\t_z\n", {}, {"x.int(4) : Error : E6012 : 'negi' mnemonic will not have three operators "}},
      {"a jump", "\tjmp\t_$L1\n_$L1 :\n", {"block 0 succ 1 pred dom {}", "s1: jump _$L1\n", "block 1 succ pred 0"}, {},
       {"/W3"}, false, "OD_ON,\tOM_OFF,\tOT_OFF,\tOL_OFF,\tOG_OFF,\tOA_OFF,\tZP_OFF,\tORP_OFF,\tORPN_OFF"},
      {"a conditional jump", "\tcmpi\t_w,\t#0\n\tjmple\t_$L1\n\tmovi\t#1,\t_x\n_$L1 :\n",
       {"s1: (cmp:3/1 _w:3/1 #0:3/1)\n", "s2: jump 5 _$L1\n", "block 1 succ 2 pred 0", "block 2 succ pred 1 0"}, {}},
      {"a call", "\tcall\t_g\n", {"s1: (call:0/1 _g:0/1)\n", "block 1 succ pred 0"}, {}},
      {"a relation gives a bit", "\tlti\t_a,\t_b,\t_r\n", {"s1: (lt:7/1 _a:4/1 _b:4/1) -> _r:7.1\n"}, {}},
      {"addi with four operands", "\taddi\t_a,\t_b,\t_r,\t#1\n", {"s1: (add:3/1 _a:3/1 _b:3/1) -> _r:3.2\n"}, {}},
      {"a trailing constant sizes the addressed object", "\tmovp\t#_a,\t_p,\t#2\n\taddi\t#_a,\t_i,\t_q,\t#4\n",
       {"s1: (addr:5/1 _a:10/1) -> _p:5.3\n", "s2: (add:3/1 (addr:3/1 _a:10/1) _i:3/1) -> _q:3.2\n"}, {}},
      {"addp with four operands", "\taddp\t_p,\t_i,\t_q,\t#2\n", {"s1: (add:5/1 _i:5/1 _p:5/1) -> _q:5.3\n"}, {}},
      {"four operands into a constant", "\taddi\t_a,\t_b,\t#5,\t#1\n", {},
       {"x.int(4) : Error : E5021 : '=' : left operand must be lvalue"}},
      {"subi with four operands", "\tsubi\t_a,\t_b,\t_r,\t#1\n", {"rd_out {_a? _b? _r?}\n"}, {}, {"/W3"}, true},
      {"a far pointer moved to a constant", "\tmovp\t_x,\t#06h\n", {}, {"x.int(4) : Error : E5021 : '=' : left operand must be lvalue"}},
      {"a unary line into a constant", "\tnegi\t_x,\t#5\n", {}, {"x.int(4) : Error : E5021 : '=' : left operand must be lvalue"}},
      {"an address is no place to store", "\tmovi\t_y,\t#_x\n", {}, {"x.int(4) : Error : E5021 : '=' : left operand must be lvalue"}},
      {"a conversion", "\tscbw\t_c,\t_w\n", {"s1: (conv:3/1 _c:1/1) -> _w:3.2\n"}, {}},
      {"a pushed argument", "\tmovi\t_x,\tstack\n\tcall\t_g\n", {"s1: (arg:3/1 _x:3/1)\n", "s2: (call:0/1 _g:0/1)\n"}, {}},
  };
  for (const TreeCase& c : cases) check(c);
}

TEST_F(OperandTreesTest, RegistersAndStatementWarnings) {
  // Several cases come in pairs with the same body under /W3 and /W2. Under /W2 the level 3
  // message goes away while the tree stays the same, so the level affects the report and not the
  // result.
  const TreeCase cases[] = {
      {"a register written twice", "\tmovi\t_a,\t@R1\n\tmovi\t_b,\t@R1\n\tmovi\t@R1,\t_x\n",
       {"s3: _b:3/1 -> _x:3.2\n"}, {"x.int(5) : Warning : W8071 : Register '@R1' overwritten"}},
      {"W8071 is of level 3", "\tmovi\t_a,\t@R1\n\tmovi\t_b,\t@R1\n\tmovi\t@R1,\t_x\n", {"s3: _b:3/1 -> _x:3.2\n"}, {},
       {"/W2"}},
      {"a register never written", "\tmovi\t@R1,\t_x\n", {}, {"x.int(4) : Error : E6015 : Wrong intermediate input code "}},
      // The register's own line goes first of all: only the line that reads it is left.
      {"a register written and dropped", "\taddi\t_a,\t_b,\t@R1\n\taddi\t@R1,\t#1,\t_x\n",
       {"_x#1}\n  s2: (add:3/1 (add:3/1 _a:3/1 _b:3/1) #1:3/1) -> _x:3.2\n"}, {}, {"/W3"}, true},
      {"unreachable code", "\tjmp\t_$L1\n\tmovi\t#1,\t_x\n_$L1 :\n", {}, {"x.int(5) : Warning : W6001 : Unreachable code"}},
      {"a register result nothing reads", "\taddi\t_a,\t_b,\t@R1\n", {},
       {"x.int(4) : Warning : W5024 : Meaningless use of an expression"}},
      {"W5024 is of level 3", "\taddi\t_a,\t_b,\t@R1\n", {}, {}, {"/W2"}},
      {"a volatile read nothing uses", "\tmovi\tv._a,\t@R1\n", {},
       {"x.int(4) : Warning : W5023 : Expression is useful only for its side effects"}},
      {"a const object stored", "\tmovi\t#1,\tc._k\n", {}, {"x.int(4) : Warning : W4016 : const object modified"}},
      {"a const temporary is no object", "\tmovc\tc.[_p],\tc.@T0\n\tmovc\tc.@T0,\t_c\n", {"-> _c:1.1\n"}, {}},
      {"a constant that does not fit", "\tmovc\t#300,\t_c\n", {},
       {"x.int(4) : Warning : W5018 : '_c': truncation of constant value"}},
  };
  for (const TreeCase& c : cases) check(c);
}

// A register stands for the tree of the line that wrote it. Where a store may change what
// that tree reads before the register is read, or the read lies in another block, the line
// that wrote it stores its value into a temporary, which the reads take.
TEST_F(OperandTreesTest, RegistersKeepTheValueTheyWereGiven) {
  // In the case of x = x + 5 and then x + 7, a start value of 5 gives 10 and then 17. The second
  // sum uses the node <1> already computed; reading _x again after the store would add 5 twice and
  // give 22.
  const TreeCase cases[] = {
      {"a store to the name it read", "\tmovi\t_x,\t@R0\n\tmovi\t#5,\t_x\n\tmovi\t@R0,\t_y\n",
       {"s1: _x:3/1 -> @T4:3.2\n", "s2: #5:3/1 -> _x:3.2\n", "s3: @T4:3/1 -> _y:3.2\n"}, {}},
      {"a store through memory", "\tmovi\t[_p],\t@R0\n\tmovi\t#5,\t[_q]\n\tmovi\t@R0,\t_y\n",
       {"s1: (ind:3/1 _p:3/1) -> @T4:3.2\n", "s3: @T4:3/1 -> _y:3.2\n"}, {}},
      {"a read in the next block", "\taddi\t_a,\t_b,\t@R0\n_$L1 :\n\tmovi\t@R0,\t_y\n",
       {"s1: (add:3/1 _a:3/1 _b:3/1) -> @T4:3.2\n", "@T4:3/1 -> _y:3.2\n"}, {}},
      {"a store of something else", "\tmovi\t_x,\t@R0\n\tmovi\t#5,\t_z\n\tmovi\t@R0,\t_y\n",
       {"s3: _x:3/1 -> _y:3.2\n"}, {}},
      {"a constant in the next block", "\tmovi\t#5,\t@R0\n_$L1 :\n\tmovi\t@R0,\t_y\n", {"#5:3/1 -> _y:3.2\n"}, {}},
      // x = x + 5; x = x + 7: the sum computed by the first store is the value it had.
      {"a value computed before the store", "\taddi\t_x,\t#5,\t@R0\n\tmovi\t@R0,\t_x\n\taddi\t@R0,\t#7,\t@R1\n\tmovi\t@R1,\t_y\n",
       {"s2: <1>(add:3/2 _x:3/1 #5:3/1) -> _x:3.2\n", "s4: (add:3/1 <1> #7:3/1) -> _y:3.2\n"}, {}},
      // Only the part that reads the stored name must have been computed.
      {"its changed part computed before the store",
       "\taddi\t_x,\t#1,\t@R0\n\tcwb\t@R0,\t@R1\n\tcbw\t@R1,\t@R2\n\tscbw\t@R1,\t@R3\n\tmovi\t@R2,\t_x\n\tmovi\t@R3,\t_y\n",
       {"-> _x:3.2\n", "(conv:3/1 <1>) -> _y:3.2\n"}, {}},
  };
  for (const TreeCase& c : cases) check(c);
}

// Trees that share their nodes: a tree of sums, each reading the one before twice, has
// twice the paths of the one before, and no walk of the reader may follow every path.
TEST_F(OperandTreesTest, SharedTreesTakeTimeInTheirNodes) {
  std::string body = "\tmovi\t_a,\t@R1\n";
  // Each line reads the register twice and writes it once, adding one node but doubling the paths.
  // After 60 lines there are about sixty nodes and 2 to the 60th paths, so a walk that follows
  // paths would in practice never end.
  for (int i = 0; i < 60; ++i) body += "\taddi\t@R1,\t@R1,\t@R1\n";
  const std::string unread = body + "\taddi\t@R1,\t#1,\t@R2\n";
  const std::string stored = body + "\tmovi\t@R1,\t_x\n";
  // This body also reads an argument at 0[FP], so the shared tree becomes one operand of a larger
  // sum instead of being stored as it is.
  const std::string argument = body + "\taddi\t@R1,\t0[FP],\t_x\n";
  // In the first case the last register is never read, which would bring W5024 at level 3; /W1
  // keeps it out of the messages.
  const TreeCase cases[] = {
      {"a register nothing reads", unread.c_str(), {}, {}, {"/W1"}},
      {"a register stored", stored.c_str(), {"-> _x:3.2\n"}, {}, {"/W1"}},
      {"an argument read", argument.c_str(), {"-> _x:3.2\n"}, {}, {"/W1"}},
  };
  for (const TreeCase& c : cases) check(c);
}

// Each addition takes the one before as its left operand, so the tree is about 3000 levels deep. A
// walk that called itself for each level would need as many stack frames.
TEST_F(OperandTreesTest, DeepTreesDoNotRecurse) {
  std::string body = "\tmovi\t_a,\t@R1\n";
  for (int i = 0; i < 3000; ++i) body += "\taddi\t@R1,\t_b,\t@R1\n";
  body += "\tmovi\t@R1,\t_x\n";
  yorva_test::RunResult r = read("type\t\"J5TEST\"\n" + function_block(body), {"/W1"});
  ASSERT_EQ(r.dumps.size(), 1u);
  // Only the final store is looked for, as it can be printed only after the whole tree has been
  // built and walked.
  EXPECT_NE(r.dumps[0].find("-> _x:3.2"), std::string::npos);
}

}  // namespace

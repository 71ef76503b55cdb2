// The operand trees that instruction lines build, seen through the function dump: each
// case is a function body, the lines its dump must hold and the messages of the run.
#include "FunctionDumpCheck.h"

namespace {

using yorva_test::function_block;

using OperandTreesTest = yorva_test::FunctionDumpTest;
using yorva_test::TreeCase;

TEST_F(OperandTreesTest, LeavesAreSharedWithinABlockByClassAndValue) {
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

TEST_F(OperandTreesTest, CallResultsAndReturns) {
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
  };
  for (const TreeCase& c : cases) check(c);
}

TEST_F(OperandTreesTest, ConstantsFoldAndRegroup) {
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
      {"a relation folds to a bit", "\tltis\t#1,\t#2,\t_b\n", {"s1: #1:7/1 -> _b:7.1\n"}, {}},
      {"warnings obey /W", "\taddi\t#32767,\t#1,\t_q\n", {"#-32768:3/1"}, {}, {"/W1"}},
  };
  for (const TreeCase& c : cases) check(c);
}

TEST_F(OperandTreesTest, DriverModeShowsNoFoldingWarning) {
  write("x.int", "type\t\"J5TEST\"\n" + function_block("\tdivi\t#10,\t#0,\t_q\n"));
  yorva_test::RunResult r = run_as("TARN", {"/W3", "x.int"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.console.find("W5006"), std::string::npos) << r.console;
  ASSERT_EQ(r.dumps.size(), 1u);
  EXPECT_NE(r.dumps[0].find("#10:3/1 -> _q"), std::string::npos) << r.dumps[0];
}

TEST_F(OperandTreesTest, InstructionLinesCheckTheirOperands) {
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
      {"subi with four operands", "\tsubi\t_a,\t_b,\t_r,\t#1\n", {"rd_out {_a? _b? _r?}\n"}, {}, {"/W3"}, true},
      {"a conversion", "\tscbw\t_c,\t_w\n", {"s1: (conv:3/1 _c:1/1) -> _w:3.2\n"}, {}},
      {"a pushed argument", "\tmovi\t_x,\tstack\n\tcall\t_g\n", {"s1: (arg:3/1 _x:3/1)\n", "s2: (call:0/1 _g:0/1)\n"}, {}},
  };
  for (const TreeCase& c : cases) check(c);
}

TEST_F(OperandTreesTest, RegistersAndStatementWarnings) {
  const TreeCase cases[] = {
      {"a register written twice", "\tmovi\t_a,\t@R1\n\tmovi\t_b,\t@R1\n\tmovi\t@R1,\t_x\n",
       {"s3: _b:3/1 -> _x:3.2\n"}, {"x.int(5) : Warning : W8071 : Register '@R1' overwritten"}},
      {"a register never written", "\tmovi\t@R1,\t_x\n", {}, {"x.int(4) : Error : E6015 : Wrong intermediate input code "}},
      {"a register written and dropped", "\taddi\t_a,\t_b,\t@R1\n\taddi\t@R1,\t#1,\t_x\n",
       {"block 0", "s2: (add:3/1 (add:3/1 _a:3/1 _b:3/1) #1:3/1) -> _x:3.2\n"}, {}},
      {"unreachable code", "\tjmp\t_$L1\n\tmovi\t#1,\t_x\n_$L1 :\n", {}, {"x.int(5) : Warning : W6001 : Unreachable code"}},
      {"a register result nothing reads", "\taddi\t_a,\t_b,\t@R1\n", {},
       {"x.int(4) : Warning : W5024 : Meaningless use of an expression"}},
      {"a volatile read nothing uses", "\tmovi\tv._a,\t@R1\n", {},
       {"x.int(4) : Warning : W5023 : Expression is useful only for its side effects"}},
      {"a const object stored", "\tmovi\t#1,\tc._k\n", {}, {"x.int(4) : Warning : W4016 : const object modified"}},
      {"a const temporary is no object", "\tmovc\tc.[_p],\tc.@T0\n\tmovc\tc.@T0,\t_c\n", {"-> _c:1.1\n"}, {}},
      {"a constant that does not fit", "\tmovc\t#300,\t_c\n", {},
       {"x.int(4) : Warning : W5018 : '_c': truncation of constant value"}},
  };
  for (const TreeCase& c : cases) check(c);
}

TEST_F(OperandTreesTest, DeepTreesDoNotRecurse) {
  std::string body = "\tmovi\t_a,\t@R1\n";
  for (int i = 0; i < 3000; ++i) body += "\taddi\t@R1,\t_b,\t@R1\n";
  body += "\tmovi\t@R1,\t_x\n";
  yorva_test::RunResult r = read("type\t\"J5TEST\"\n" + function_block(body), {"/W1"});
  ASSERT_EQ(r.dumps.size(), 1u);
  EXPECT_NE(r.dumps[0].find("-> _x:3.2"), std::string::npos);
}

}  // namespace

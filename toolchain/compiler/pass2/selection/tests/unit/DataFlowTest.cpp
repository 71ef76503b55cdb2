// Use counts, data-flow sets, dominators, dead statements and the optimiser's driver, seen
// through the function dump: intermediate files where they show the case, hand-built
// trees where no line of the intermediate code makes it.
#include <fstream>

#include "DataFlow.h"
#include "DeadStatements.h"
#include "FunctionDump.h"
#include "FunctionDumpCheck.h"
#include "StatementVisits.h"
#include "Operations.h"
#include "Tables.h"

namespace {

using yorva_test::TreeCase;
using DataFlowTest = yorva_test::FunctionDumpTest;

const char* const kOdSwitches = "OD_ON,\tOM_OFF,\tOT_OFF,\tOL_OFF,\tOG_OFF,\tOA_OFF,\tZP_OFF,\tORP_OFF,\tORPN_OFF";

TEST_F(DataFlowTest, SetsAndDominators) {
  const TreeCase cases[] = {
      {"one block without definitions", "", {"function nvars=1 D=1 rows=1/1/1\nblock 0 succ pred dom {0}"}, {}},
      {"a loop header", "\tmovi\t#0,\t_i\n_$L1 :\n\taddi\t_i,\t#1,\t_i\n\tcmpi\t_i,\t#10\n\tjmpl\t_$L1\n",
       {"block 0 succ 1 pred dom {0}", "block 1 succ 2 1 pred 0 1 dom {0 1}", "block 2 succ pred 1 dom {0 1 2}"}, {}},
      {"a read before any assignment",
       "\tcmpi\t_c,\t#0\n\tjmpne\t_$L1\n\tmovi\t#5,\t-2[FP]\n_$L1 :\n\taddi\t-2[FP],\t#1,\t_r\n",
       {"block 2 succ pred 1 0 dom {0 2} live_in {_c l2} live_out {_c _r} rd_in {_c? l2? _r? l2#1}"}, {}},
      {"a call", "\tmovi\t#5,\t_g\n\tcall\t_f\n\tmovi\t_g,\t_y\n",
       {"block 0 succ 1 pred dom {0} live_in {_y} live_out {_g _y}", "rd_out {_y? _g#1}",
        "block 1 succ pred 0 dom {0 1} live_in {_g} live_out {_g _y} rd_in {_g? _y? _g#1}", "s3: _g:3/1 -> _y:3.2\n"}, {}},
      // The callee may write the local through the address it was given.
      {"a call and a local whose address is taken", "\tmovi\t#-2[FP],\t_q\n\tmovi\t#1,\t-2[FP]\n\tcall\t_f\n\tmovi\t-2[FP],\t_y\n",
       {"block 0 succ 1 pred dom {0} live_in {l2 _y} live_out {l2 _q _y}",
        "block 1 succ pred 0 dom {0 1} live_in {l2 _q} live_out {l2 _q _y} rd_in {l2? _q? _y? _q#1 l2#2}",
        "s4: l2:3/1 -> _y:3.2\n"}, {}, {"/Om"}},
  };
  for (const TreeCase& c : cases) check(c);
}

// Whatever /Oa says, a store through a pointer may change every external variable, and
// every local whose address is taken. The function lines carry the switches as the first
// pass writes them at the default options, /Om and /Oa: they, not the command line, decide.
TEST_F(DataFlowTest, AStoreThroughAPointerReachesTheExternalRead) {
  const char* const sets[][2] = {
      {"/W1", "OD_OFF,\tOM_OFF,\tOT_OFF,\tOL_ON,\tOG_ON,\tOA_OFF,\tZP_OFF,\tORP_OFF,\tORPN_OFF"},
      {"/Om", "OD_OFF,\tOM_ON,\tOT_OFF,\tOL_ON,\tOG_ON,\tOA_OFF,\tZP_OFF,\tORP_ON,\tORPN_OFF"},
      {"/Oa", "OD_OFF,\tOM_OFF,\tOT_OFF,\tOL_ON,\tOG_ON,\tOA_ON,\tZP_OFF,\tORP_OFF,\tORPN_OFF"},
  };
  for (const auto& [option, switches] : sets) {
    const TreeCase cases[] = {
        {option, "\tmovp\t#_g,\t_p\n\tmovi\t#1,\t_g\n\tmovi\t#2,\t[_p]\n\tmovi\t_g,\t_b\n",
         {"rd_out {_g? _p? _p#1 _g#2 _b#4}", "s4: _g:3/1 -> _b:3.2\n"}, {}, {option}, false, switches},
        {option, "\tmovp\t#-2[FP],\t_p\n\tmovi\t#1,\t-2[FP]\n\tmovi\t#2,\t[_p]\n\tmovi\t-2[FP],\t_b\n",
         {"rd_out {l2? _p? _p#1 l2#2 _b#4}", "s4: l2:3/1 -> _b:3.2\n"}, {}, {option}, false, switches},
    };
    for (const TreeCase& c : cases) check(c);
  }
}

TEST_F(DataFlowTest, DeadStatementsOfTheIntermediateCode) {
  const TreeCase cases[] = {
      {"a dead temporary goes", "\taddi\t_a,\t_b,\t@T5\n", {"rd_out {_a? _b? @T5?}\n"}, {}, {"/W3"}, true},
      {"a dead user variable stays", "\taddi\t_a,\t_b,\t-2[FP]\n", {"s1: (add:3/1 _a:3/1 _b:3/1) -> l2:3.2\n"}, {}},
      {"an update in place stays", "\taddi\t-2[FP],\t#1,\t-2[FP]\n", {"s1: (add:3/1 l2:3/1 #1:3/1) -> l2:3.2\n"}, {}},
      {"a volatile read stays", "\tmovi\tv._x,\t@T5\n", {"s1: _x:3/1 -> @T5:3.2\n"}, {}},
      {"the reserved temporaries stay", "\taddi\t_a,\t_b,\t@T0\n\taddi\t_a,\t_b,\t@T3\n\taddi\t_a,\t_c,\t@T4\n",
       {"-> @T0:3.2\n", "-> @T3:3.2\n"}, {}, {"/W3"}, true},
      {"a lone call stays", "\tcall\t_g\n", {"s1: (call:0/1 _g:0/1)\n"}, {}},
      {"a temporary read in the next block stays", "\taddi\t_a,\t_b,\t@T5\n_$L1 :\n\tcmpi\t@T5,\t#0\n",
       {"s1: (add:3/1 _a:3/1 _b:3/1) -> @T5:3.2\n", "(cmp:3/1 @T5:3/1 #0:3/1)"}, {}},
      {"a temporary read in its block lives on in its reader", "\taddi\t_a,\t_b,\t@T5\n\tcmpi\t@T5,\t#0\n",
       {"rd_out {_a? _b? @T5?}\n  s2: (cmp:3/1 (add:3/1 _a:3/1 _b:3/1) #0:3/1)\n"}, {}, {"/W3"}, true},
      {"under /Od no root destination goes", "\taddi\t_a,\t_b,\t@T5\n", {"s1: (add:3/1 _a:3/1 _b:3/1) -> @T5:3.2\n"}, {},
       {"/W3"}, false, kOdSwitches},
      {"OD_ON holds against /Om", "\taddi\t_a,\t_b,\t@T5\n", {"s1: (add:3/1 _a:3/1 _b:3/1) -> @T5:3.2\n"}, {},
       {"/Om"}, false, kOdSwitches},
  };
  for (const TreeCase& c : cases) check(c);
}

TEST_F(DataFlowTest, TheCommandLineSwitchesComeBackAfterAFunction) {
  write("x.int", "type\t\"J5TEST\"\n" + yorva_test::function_block("", "_f", kOdSwitches));
  run({"/Om", "x.int"});
  EXPECT_TRUE(yorva::option_given(*pass_, yorva::O_Om));
  EXPECT_FALSE(yorva::option_given(*pass_, yorva::O_Od));
  std::ifstream assembly("x.asm");
  std::string options;
  std::getline(assembly, options);
  EXPECT_EQ(options, ";; Compile Options : /Om ");
}

// "opton" before a function turns constant propagation on unless the function is /Od;
// "optoff" turns it off unless it is /Om. A constant stored in one block and read in the
// next shows which.
TEST_F(DataFlowTest, OptonAndOptoffBeforeAFunction) {
  const std::string body = "\tmovi\t#5,\t@T5\n_$L1 :\n\taddi\t@T5,\t#1,\t_r\n";
  const std::string og = "OD_OFF,\tOM_OFF,\tOT_OFF,\tOL_OFF,\tOG_ON,\tOA_OFF,\tZP_OFF,\tORP_OFF,\tORPN_OFF";
  // /Ol alone: a switch is given, so /Og does not come on by default.
  const std::string ol = "OD_OFF,\tOM_OFF,\tOT_OFF,\tOL_ON,\tOG_OFF,\tOA_OFF,\tZP_OFF,\tORP_OFF,\tORPN_OFF";
  const std::string om = "OD_OFF,\tOM_ON,\tOT_OFF,\tOL_OFF,\tOG_ON,\tOA_OFF,\tZP_OFF,\tORP_OFF,\tORPN_OFF";
  const std::string folded = "#6:3/1 -> _r:3.2\n";
  const std::string kept = "(add:3/1 @T5:3/1 #1:3/1) -> _r:3.2\n";
  struct Case {
    const char* name;
    const char* line;
    const std::string& switches;
    const std::string& dump;
  } cases[] = {
      {"no line, no /Og", "", ol, kept},
      {"opton", "opton\n", ol, folded},
      {"opton under /Od", "opton\n", kOdSwitches, kept},
      {"optoff", "optoff\n", og, kept},
      {"optoff under /Om", "optoff\n", om, folded},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const yorva_test::RunResult r =
        read("type\t\"J5TEST\"\n" + std::string(c.line) + yorva_test::function_block(body, "_f", c.switches), {"/W3"});
    ASSERT_EQ(r.dumps.size(), 1u) << r.console;
    EXPECT_NE(r.dumps[0].find(c.dump), std::string::npos) << r.dumps[0];
  }
}

// The names of lines outside a function (an initialising move's address) are none of its
// variables: its variable 0 stays "none", and each of its variables has a name.
TEST_F(DataFlowTest, NamesBeforeAFunctionAreNotItsVariables) {
  const std::string init = "CONTENT_OF_INIT '' BEGIN\n\tmovi\t#$_c,\t_d\nCONTENT_OF_INIT END\n";
  const yorva_test::RunResult r =
      read("type\t\"J5TEST\"\n" + init + yorva_test::function_block("\tmovi\t#5,\t_x\n"), {"/W3"});
  ASSERT_EQ(r.dumps.size(), 1u) << r.console;
  EXPECT_NE(r.dumps[0].find("function nvars=2 D=2 rows=1/1/1\n"), std::string::npos) << r.dumps[0];
  EXPECT_NE(r.dumps[0].find("rd_in {_x?} rd_out {_x#1}\n"), std::string::npos) << r.dumps[0];
}

// One counter names the "@T" temporaries of a file: it starts above the four reserved ones,
// passes every number the file uses and goes on from function to function.
TEST_F(DataFlowTest, OneTemporaryCounterPerFile) {
  const std::string result = "\tcall\t_g,\t@R1,\t#02h\n\taddi\t@R1,\t#1,\t_y\n";
  write("x.int", "type\t\"J5TEST\"\n" + yorva_test::function_block(result, "_f") +
                     yorva_test::function_block("\tmovi\t#1,\t@T9\n" + result, "_g") +
                     yorva_test::function_block(result, "_h") +
                     yorva_test::function_block("\tmovi\t#1,\t@T65535\n" + result, "_k"));
  const yorva_test::RunResult r = run({"x.int"});
  const char* const temporaries[] = {"-> @T4:3.2\n", "-> @T10:3.2\n", "-> @T11:3.2\n", "-> @T65536:3.2\n"};
  ASSERT_EQ(r.dumps.size(), std::size(temporaries));
  for (std::size_t i = 0; i < std::size(temporaries); ++i)
    EXPECT_NE(r.dumps[i].find(temporaries[i]), std::string::npos) << r.dumps[i];
}

using yorva_test::HandBuiltTrees;

TEST_F(HandBuiltTrees, TheInnerDeadTemporaryGoes) {
  for (bool od : {false, true}) {
    SCOPED_TRACE(od ? "/Od" : "default");
    yorva::OperandTreeNode* product = op(yorva::TO_Multiply, leaf("_y"), constant(2));
    yorva::OperandTreeNode* sum = op(yorva::TO_Add, product, constant(1));
    destination(product, "@T5");
    destination(sum, "_x");
    yorva::append_statement(*p, sum);
    EXPECT_NE(optimised(od).find("  s1: (add:3/1 (mul:3/1 _y:3/1 #2:3/1) #1:3/1) -> _x:3.2\n"), std::string::npos);
    EXPECT_EQ(product->value->next, nullptr);
    fresh();
  }
}

TEST_F(HandBuiltTrees, AStatementWithoutEffectGoesEvenUnderOd) {
  yorva::append_statement(*p, op(yorva::TO_Multiply, leaf("_a"), leaf("_b")));
  EXPECT_EQ(optimised(true).find("s1:"), std::string::npos);
}

TEST_F(HandBuiltTrees, OperationSeventyFourUsesEveryVariable) {
  yorva::OperandTreeNode* v = constant(1);
  destination(v, "_a");
  yorva::append_statement(*p, v);
  leaf("_b");
  leaf("l2");
  yorva::append_statement(*p, op(yorva::TO_UsesEverything, leaf("_c")));
  EXPECT_NE(optimised().find("live_in {_a _b l2 _c} live_out {_a _b _c}"), std::string::npos) << yorva::dump_function(*p);
}

// s.f = s.f: xor(ind s, and(xor(ind s, and(ind s, M)), M)) stored into ind s.
TEST_F(HandBuiltTrees, ABitFieldStoredIntoItselfGoes) {
  struct Case {
    const char* name;
    const char* source;
    bool od;
    bool goes;
  } cases[] = {{"s.f = s.f", "_s", false, true}, {"s.f = u.f", "_u", false, false}, {"s.f = s.f under /Od", "_s", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    auto cell = [&](const char* n) { return op(yorva::TO_Indirect, leaf(n)); };
    yorva::OperandTreeNode* field = op(yorva::TO_And, cell(c.source), constant(8));
    yorva::OperandTreeNode* t =
        op(yorva::TO_Xor, cell("_s"), op(yorva::TO_And, op(yorva::TO_Xor, cell("_s"), field), constant(8)));
    destination(t, nullptr, cell("_s"));
    yorva::append_statement(*p, t);
    EXPECT_EQ(optimised(c.od).find("s1:") == std::string::npos, c.goes);
  }
}

// Unlike the first pass, mode 9 yields inline assembly of operator 1 too.
TEST_F(HandBuiltTrees, ModeNineYieldsInlineAssemblyOfEveryOperator) {
  for (std::uint8_t o : {1, 2}) {
    yorva::OperandTreeNode* n = yorva::new_tree_node(*p, yorva::NK_InlineAssembly);
    n->op = o;
    yorva::append_statement(*p, n);
  }
  yorva::StatementVisitor v;
  v.mode = 9;
  v.node_callback = [](yorva::StatementVisitor&) { return std::uint16_t{1}; };
  EXPECT_EQ(yorva::walk_function(*p, v), 2);
}

}  // namespace

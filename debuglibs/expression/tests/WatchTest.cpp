// Watches: the record filled from assembler-syntax values and from C operands, and the
// error numbers of failed watches.
#include <cstring>
#include <string>
#include <vector>

#include "EvalFixture.h"

namespace {

struct WatchCase {
  const char* text;
  int cls;
  int type;
  const char* typeText;
  std::uint64_t value;
  std::uint64_t address;
};

std::vector<std::string> members(const watchResult& w) {
  std::vector<std::string> names;
  for (POSITION pos = w.members.GetHeadPosition(); pos;) names.push_back(w.members.GetNext(pos).str());
  return names;
}

void expectWatch(CJ5AnlyExp& exp, EXP_MODE mode, const WatchCase& c, DWORD at = kInMain) {
  SCOPED_TRACE(c.text);
  ASSERT_TRUE(exp.ExpWatch(c.text, at, mode)) << "error " << exp.GetErrNo();
  const watchResult* w = exp.GetWatch();
  EXPECT_EQ(w->resultClass, c.cls);
  EXPECT_EQ(w->type, c.type);
  EXPECT_EQ(w->typeText, c.typeText);
  EXPECT_EQ(w->value, c.value);
  EXPECT_EQ(w->address, c.address);
}

std::uint64_t doubleBits(double d) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &d, 8);
  return bits;
}

std::uint32_t floatBits(float f) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &f, 4);
  return bits;
}

}  // namespace

TEST_F(EvalTest, AssemblerWatches) {
  const WatchCase cases[] = {
      {"5", 1, 6, "NUMBER", 5, 0},
      {"1:20", 1, 20, "NUMBER", 0x10014, 0},
      {"COUNT", 2, 6, "NUMBER", 0x1234, 0},
      {"buf", 2, 2, "DATA", 0x44332219, 0x200},
      {"buf+2", 2, 2, "DATA", 0x4433, 0x202},
      {"flag", 2, 3, "BIT", 1, 0x1003},
      {"_main", 2, 1, "CODE", 0x11119876, 0x100},
      {"SFR_P0", 3, 2, "DATA", 0x77, 0xF020},
      {"PSW", 4, 14, "", 0xC3, 0},
      {"R0.3", 4, 16, "", 1, 3},
      {"R0.2", 4, 16, "", 0, 2},
      {"2[ER2]", 4, 15, "DATA", 2, 0x302},
      {"-2[ER2]", 4, 15, "DATA", 0xFFFFFFFE, 0x2FE},
      {"[ER2]", 4, 15, "DATA", 0, 0x300},
      {"31[FP]", 4, 17, "DATA", 31, 0x801F},
      {"-32[BP]", 4, 18, "DATA", 0xFFFFFFE0, 0x2E0},
      {"[EA]", 4, 19, "DATA", 0x000A0000, 0x410},
  };
  exp->put(exp->data, 0x801F, 0, 1);
  exp->put(exp->data, 0x2E0, 0, 1);
  exp->put(exp->data, 0xF020, 0x77, 4);
  for (const WatchCase& c : cases) expectWatch(*exp, EXP_MODE_ASM, c);
  ASSERT_TRUE(exp->ExpWatch("2[ER2]", kInMain, EXP_MODE_ASM));
  EXPECT_EQ(exp->GetWatch()->reg, std::uint64_t(EXP_REG_ER0 + 1));
}

TEST_F(EvalTest, AssemblerWatchReadsAndFailures) {
  exp->reads = 0;
  ASSERT_TRUE(exp->ExpWatch("COUNT", kInMain, EXP_MODE_ASM));
  EXPECT_EQ(exp->reads, 0);  // a NUMBER symbol reads nothing
  ASSERT_TRUE(exp->ExpWatch("R0.3", kInMain, EXP_MODE_ASM));
  EXPECT_EQ(exp->reads, 1);
  struct Case {
    const char* text;
    DWORD error;
  } cases[] = {
      {"R0.8", 1000},   {"1+2+3", 1000},   {"'\\0'", 1000}, {"ER2.1", 1000}, {"70000[ER2]", 1016},
      {"32[FP]", 1017}, {"-33[FP]", 1017}, {"32[BP]", 1018}, {"-33[BP]", 1018}, {"missing", 1003},
      {"farfn", 1002},  // no code memory there
      {"R5", 1002},     // a register the target cannot read
      {"ELR2", 1002},   {"R1X", 1003},     {"ER3", 1003},  {"ELR4", 1003}, {"R01", 1003},  // no register names
      {"buf-300H", 1002},  // a symbol value beyond 32 bits
      {"4[ER4]", 1002}, {"[EA", 1000},     {"counter", 1003},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_FALSE(exp->ExpWatch(c.text, kInMain, EXP_MODE_ASM));
    EXPECT_EQ(exp->GetErrNo(), c.error);
  }
  // A mode of neither syntax parses nothing and keeps the last error number.
  EXPECT_FALSE(exp->ExpWatch("5", kInMain, static_cast<EXP_MODE>(0)));
  EXPECT_EQ(exp->GetErrNo(), 1003u);
}

TEST_F(EvalTest, CWatchesOfScalarsPointersAndArrays) {
  const WatchCase cases[] = {
      {"5", 5, 22, "int", 5, 0},
      {"counter", 6, 22, "int", 0x1234, 0x400},
      {"counter*2+1", 5, 22, "int", 0x2469, 0},
      {"counter == 0x1234", 5, 22, "int", 1, 0},
      {"s", 6, 22, "int", 7, 0x478},  // a variable in the C watch mode
      {"s_state", 6, 33, "unsigned char", 0x41, 0x460},
      {"&counter", 7, 0, "int*", 0x400, 0},
      {"*&counter", 6, 22, "int", 0x1234, 0x400},
      {"pch", 7, 21, "char*", 0x460, 0x450},
      {"*pch", 6, 21, "char", 0x41, 0x460},
      {"pch[0]", 6, 21, "char", 0x41, 0x460},
      {"arr", 11, 22, "int[10]", 0, 0x410},
      {"arr[3]", 6, 22, "int", 30, 0x416},
      {"arr+1", 14, 22, "int*", 0, 0x412},
      {"*(arr+1)", 6, 22, "int", 10, 0x412},
      {"matrix", 11, 22, "int[2][3]", 0, 0x430},
      {"matrix[1]", 11, 22, "int[3]", 0, 0x436},
      {"matrix[1][2]", 6, 22, "int", 105, 0x43A},
      {"fp", 7, 37, "int(*)()", 0x180, 0x474},
      {"main", 12, 0, "", 0x100, 0},
      {"ratio", 6, 24, "float", floatBits(1.5f), 0x440},
      {"ratio*2", 5, 24, "float", floatBits(3.0f), 0},
      {"big+0.25", 5, 25, "double", doubleBits(2.5), 0},
      {"-big", 5, 25, "double", doubleBits(-2.25), 0},
      {"ratio > 1", 5, 22, "int", 1, 0},
      {"1.5", 5, 25, "double", doubleBits(1.5), 0},
      {"(char)counter", 6, 21, "char", 0x34, 0x400},
      {"(byte_t)counter", 6, 21, "char", 0x34, 0x400},
      {"(long)pch", 5, 23, "long", 0x460, 0},
      {"(char*)0x100", 5, 21, "char*", 0x100, 0},
      {"*(int*)pch", 6, 22, "int", 0x41, 0x460},
      {"i", 6, 22, "int", 5, 0x7FFE},
      {"r", 6, 22, "int", 0xBEEF, 36},
      {"L2", 13, 28, "", 0x112, 0},
      {"flags.lo", 6, 21, "char : 3", 5, 0x470 * 8},
      {"flags.mid", 6, 34, "unsigned int : 4", 6, 0x470 * 8 + 3},
      {"flags.hi", 6, 34, "unsigned int : 9", 300, 0x470 * 8 + 7},
      {"-1 < 0", 5, 22, "int", 0, 0},
      {"*farpp", 7, 33, "unsigned char*", 0x010460, 0x490},  // a far pointer read as 3 bytes
      {"farpp+1", 7, 33, "unsigned char**", 0x494, 0x480},   // stepping over a 4-byte far pointer
  };
  for (const WatchCase& c : cases) expectWatch(*exp, EXP_MODE_C, c);
  expectWatch(*exp, EXP_MODE_C, {"a", 6, 22, "int", 9, 0x8004}, kInAdd);
  ASSERT_TRUE(exp->ExpWatch("arr", kInMain, EXP_MODE_C));
  EXPECT_EQ(exp->GetWatch()->dimension, 10);
  ASSERT_TRUE(exp->ExpWatch("matrix[1]", kInMain, EXP_MODE_C));
  EXPECT_EQ(exp->GetWatch()->dimension, 3);
}

TEST_F(EvalTest, CWatchesOfStructsAndEnumerations) {
  const std::vector<std::string> point = {"x", "y", "z"};
  const WatchCase cases[] = {
      {"pt", 8, 26, "point", 0, 0x404},   {"*pp", 8, 26, "point", 0, 0x404},
      {"pp", 9, 26, "point*", 0x404, 0x40A}, {"&pt", 9, 0, "point*", 0x404, 0},
  };
  for (const WatchCase& c : cases) {
    expectWatch(*exp, EXP_MODE_C, c);
    EXPECT_EQ(members(*exp->GetWatch()), point);
  }
  expectWatch(*exp, EXP_MODE_C, {"pt.y", 6, 22, "int", 2, 0x406});
  expectWatch(*exp, EXP_MODE_C, {"pp->x + pp->z", 5, 22, "int", 4, 0});
  expectWatch(*exp, EXP_MODE_C, {"(*pp).z", 6, 22, "int", 3, 0x408});
  expectWatch(*exp, EXP_MODE_C, {"paint", 10, 31, "enum color", 2, 0x402});
  EXPECT_EQ(exp->GetWatch()->enumerator, "BLUE");
  expectWatch(*exp, EXP_MODE_C, {"shade", 10, 31, "enum color", 9, 0x47A});
  EXPECT_EQ(exp->GetWatch()->enumerator, "");
  expectWatch(*exp, EXP_MODE_C, {"(enum color)1", 10, 31, "enum color", 1, 0});
}

TEST_F(EvalTest, MemoryKindsOfCWatches) {
  struct Case {
    const char* text;
    int kind;
  } cases[] = {{"counter", 1}, {"i", 2}, {"r", 3}, {"L2", 0}, {"*pch", 1}, {"pp->y", 1}, {"5", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(exp->ExpWatch(c.text, kInMain, EXP_MODE_C));
    EXPECT_EQ(exp->GetWatch()->memoryKind, c.kind);
  }
}

TEST_F(EvalTest, CWatchFailures) {
  struct Case {
    const char* text;
    DWORD error;
  } cases[] = {
      {"hidden", 1004},        {"notype", 1007},           {"nothing", 1003},        {"ghost", 1005},
      {"rr", 1006},            {"5/0", 1002},              {"5%0", 1002},            {"pt+1", 1002},
      {"arr+pch", 1002},       {"pch*2", 1002},            {"ratio%2", 1002},        {"pch+1.5", 1002},
      {"pt.w", 1002},          {"counter.x", 1002},        {"pp.x", 1002},           {"pt->x", 1002},
      {"*5", 1002},            {"*counter", 1002},         {"*(char*)0x100", 1002},  {"5[1]", 1002},
      {"&5", 1002},            {"*fp", 1002},              {"L2+1", 1002},           {"&counter+1", 1002},
      {"(int)pt", 1008},       {"(struct none*)pp", 1008}, {"(enum color*)counter", 1008},
      {"(struct point)counter", 1008}, {"(char*)main", 1008},  {"(enum color)pch", 1008},
      {"counter +", 1000},     {"1 2", 1000},              {"(int", 1000},           {"", 1000},
      {"102B", 1009},          {"19O", 1010},              {"12G", 1011},            {"0FGH", 1012},
      {"'\\0' + 1", 1014},     {"'ab", 1015},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_FALSE(exp->ExpWatch(c.text, kInMain, EXP_MODE_C));
    EXPECT_EQ(exp->GetErrNo(), c.error);
  }
  exp->SetRadix(static_cast<radixType>(5));
  EXPECT_FALSE(exp->ExpWatch("1Z", kInMain, EXP_MODE_C));
  EXPECT_EQ(exp->GetErrNo(), 1013u);
  // Without a frame pointer a local cannot be placed.
  exp->registers.erase(EXP_REG_FP);
  EXPECT_FALSE(exp->ExpWatch("i", kInMain, EXP_MODE_C));
  EXPECT_EQ(exp->GetErrNo(), 1003u);
}

TEST_F(EvalTest, ParseStackOverflowAndHostileText) {
  std::string deep(600, '(');
  deep += "1" + std::string(600, ')');
  EXPECT_FALSE(exp->ExpWatch(deep.c_str(), kInMain, EXP_MODE_C));
  EXPECT_EQ(exp->GetErrNo(), 1001u);
  std::string shallow = std::string(100, '(') + "1" + std::string(100, ')');
  EXPECT_TRUE(exp->ExpWatch(shallow.c_str(), kInMain, EXP_MODE_C));
  // A NUL inside the text is no end of it.
  EXPECT_FALSE(exp->ExpNumber(CString("1\0" "2", 3), kInMain));
  // Arbitrary bytes never crash the lexer or the parser.
  std::uint32_t seed = 12345;
  for (int n = 0; n < 2000; ++n) {
    std::string text;
    for (int i = 0, len = static_cast<int>(seed % 24); i < len; ++i) {
      seed = seed * 1103515245 + 12345;
      text += "0123456789abxH'\\.[]()*&-+:@,;<>=!|~^%/ ERFPpt"[seed % 46];
    }
    seed = seed * 1103515245 + 12345;
    CString t(text);
    exp->ExpNumber(t, kInMain);
    exp->ExpWatch(t, kInMain, EXP_MODE_C);
    exp->ExpWatch(t, kInMain, EXP_MODE_ASM);
    exp->ExpNumList(t, kInMain);
  }
}

TEST(EvaluatorObjects, TheLastConstructedObjectServesEvaluations) {
  QuarnJ5 store;
  store.startDbgInfo("/nonexistent/prog.abs");
  store.endDbgInfo();
  TableTarget first(&store);
  first.registers[EXP_REG_R0] = 1;
  TableTarget second(&store);
  second.registers[EXP_REG_R0] = 2;
  ASSERT_TRUE(first.ExpWatch("R0", 0, EXP_MODE_ASM));
  EXPECT_EQ(first.GetWatch()->value, 2u);
  EXPECT_EQ(first.reads, 0);
  // Once the current object is gone, the next object that evaluates takes its place.
  auto third = std::make_unique<TableTarget>(&store);
  third.reset();
  ASSERT_TRUE(first.ExpWatch("R0", 0, EXP_MODE_ASM));
  EXPECT_EQ(first.GetWatch()->value, 1u);
}

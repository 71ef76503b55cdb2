// Addresses, numbers and number lists: the C attempt, the assembler attempt after it,
// the number rules and the error numbers.
#include "EvalFixture.h"

namespace {

struct ValueCase {
  const char* text;
  std::uint64_t value;  // when error is 0
  DWORD error;
};

void expectNumbers(CJ5AnlyExp& exp, std::initializer_list<ValueCase> cases, DWORD at = kInMain) {
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(exp.ExpNumber(c.text, at), c.error == 0);
    EXPECT_EQ(exp.GetErrNo(), c.error);
    if (c.error == 0) {
      EXPECT_EQ(exp.GetNumber(), c.value);
    }
  }
}

}  // namespace

TEST_F(EvalTest, NumbersInBothSyntaxes) {
  expectNumbers(*exp, {
                          {"10", 10, 0},
                          {"0FFH", 255, 0},
                          {"11B", 3, 0},
                          {"1_000", 1000, 0},
                          {"0x10", 16, 0},
                          {"010", 10, 0},
                          {"10H", 16, 0},
                          {"'\\n'", 'n', 0},
                          {"'\\x41'", 0x41, 0},
                          {"'\\101'", 0x41, 0},
                          {"'A'", 0x41, 0},
                          {"'\\xff'", 0xFF, 0},
                          {"'\xE9'", 0xFFFFFFE9, 0},  // a plain character is a signed byte
                          {"'\\777'", 511, 0},
                          {"'\\0'", 0, 1014},
                          {"'abc'", 0, 1014},
                          {"'ab", 0, 1015},
                          {"2.3", 19, 0},   // assembler: 2 x dot value + 3
                          {"1+2+3", 6, 0},  // C
                          {"-1", 0xFFFFFFFFFFFFFFFFull, 0},
                          {"-1 < 0", 0, 0},
                          {"7 % 4 << 2", 12, 0},
                          {"counter", 0x1234, 0},
                          {"counter + 1", 0x1235, 0},
                          {"paint", 2, 0},
                          {"*pp", 0, 1000},  // a struct is no number, and no assembler term
                          {"pp->y * 10", 20, 0},
                          {"arr[3]", 30, 0},
                          {"COUNT", 0x1234, 0},  // assembler symbols only in the second attempt
                          {"buf+4", 0x204, 0},
                          {"1:20", 0x10014, 0},
                          {"s", 0, 1000},  // a register keyword in the number modes
                          {"nothing", 0, 1003},
                          {"12G", 0, 1011},
                          {"(char)1", 0, 1000},  // no casts in the number mode
                          {"", 0, 1000},
                      });
}

TEST_F(EvalTest, RadixAndDotValueSettings) {
  expectNumbers(*exp, {{"11B", 3, 0}, {"2.3", 19, 0}});
  exp->SetRadix(RADIX_HEX);
  exp->SetDotValue(16);
  expectNumbers(*exp, {{"11B", 0x11B, 0}, {"10", 0x10, 0}, {"2.3", 35, 0}, {"0x10", 0x10, 0}, {"17O", 15, 0}});
  exp->SetRadix(static_cast<radixType>(36));
  expectNumbers(*exp, {{"Y", 0, 1003}, {"0Z", 35, 0}, {"10H", 36 * 36 + 17, 0}});
}

TEST_F(EvalTest, AddressesInBothSyntaxes) {
  struct Case {
    const char* text;
    DWORD at;
    std::uint64_t address;
    DWORD error;
  } cases[] = {
      {"counter", kInMain, 0x400, 0},   {"arr[2]", kInMain, 0x414, 0},  {"pt.y", kInMain, 0x406, 0},
      {"pp->z", kInMain, 0x408, 0},     {"*pp", kInMain, 0x404, 0},     {"counter+2", kInMain, 0x402, 0},
      {"(counter + 8) / 2", kInMain, 0x204, 0}, {"-counter", kInMain, 0xFFFFFFFFFFFFFC00ull, 0},
      {"matrix[1][2]", kInMain, 0x43A, 0}, {"flags.hi", kInMain, 0x470 * 8 + 7, 0},
      {"s", kInMain, 0x478, 0},         // a variable in the C address mode
      {"i", kInMain, 0x7FFE, 0},        {"a", kInAdd, 0x8004, 0},      {"L2", kInMain, 0x112, 0},
      {"_main", kInMain, 0x100, 0},     {"farfn", kInMain, 0x10020, 0}, {"1:20", kInMain, 0x10014, 0},
      {"10H", kInMain, 16, 0},          {"0FFH", kInMain, 255, 0},      {"buf&0FF00H", kInMain, 0x200, 0},
      {"flag", kInMain, 0x1003, 0},     {"flag.2", kInMain, 0x1003 * 8 + 2, 0},
      {"2.3", kInMain, 19, 0},          {"1.5+1", kInMain, 0, 1000},  // floating values are no addresses
      {"util::L1", kInMain, 0x10005, 0}, {"@CSEG_main", kInMain, 0x100, 0}, {"L1", kInMain, 0x105, 0},
      {"L1", 0x10010, 0x10005, 0},      // the unit of the code address
      {"CO?NT", kInMain, 0x1234, 0},    {"SFR_P0", kInMain, 0xF020, 0}, {"nothing", kInMain, 0, 1003},
      {"main::L1", kInMain, 0x105, 0},  {"none::L1", kInMain, 0, 1003}, {"@nothing", kInMain, 0, 1003},
      {"buf+", kInMain, 0, 1000},       {"buf+buf", kInMain, 0, 1000},  {"(char)1", kInMain, 0, 1000},
      {"counter/0", kInMain, 0, 1003},  // the assembler attempt's error is reported
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(exp->ExpAddress(c.text, c.at), c.error == 0);
    EXPECT_EQ(exp->GetErrNo(), c.error);
    if (c.error == 0) {
      EXPECT_EQ(exp->GetAddress(), c.address);
    }
  }
}

TEST_F(EvalTest, AFailedCallKeepsThePreviousResult) {
  ASSERT_TRUE(exp->ExpAddress("counter", kInMain));
  EXPECT_FALSE(exp->ExpAddress("nothing", kInMain));
  EXPECT_EQ(exp->GetAddress(), 0x400u);
  ASSERT_TRUE(exp->ExpNumber("10H", kInMain));
  EXPECT_EQ(exp->GetErrNo(), 0u);  // the assembler rules in the C attempt
  EXPECT_FALSE(exp->ExpNumber("1+", kInMain));
  EXPECT_EQ(exp->GetNumber(), 16u);
  ASSERT_TRUE(exp->ExpNumList("1 2", kInMain));
  EXPECT_FALSE(exp->ExpNumList("1 nothing", kInMain));
  EXPECT_EQ(exp->GetNumList()->GetSize(), 2);
  // Success after a failure clears the error number.
  EXPECT_TRUE(exp->ExpNumber("1", kInMain));
  EXPECT_EQ(exp->GetErrNo(), 0u);
}

TEST_F(EvalTest, NumberLists) {
  struct Case {
    const char* text;
    std::vector<DWORD> values;
    DWORD error;
  } cases[] = {
      {"1, 2 3", {1, 2, 3}, 0},
      {"1;2", {1, 2}, 0},
      {"counter paint arr[1]", {0x1234, 2, 10}, 0},
      {"*pch pp->x", {0x41, 1}, 0},
      {"pc", {}, 1000},  // a register keyword in the list modes
      {"10H 20H", {16, 32}, 0},
      {"buf COUNT", {0x200, 0x1234}, 0},  // assembler symbols
      {"0x100000001", {1}, 0},            // low 32 bits
      {"SFR_P0", {}, 1000},               // a reserved symbol is no list element
      {"1 pt", {}, 1003},
      {"1 -2", {}, 1000},
      {"", {}, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(exp->ExpNumList(c.text, kInMain), c.error == 0);
    EXPECT_EQ(exp->GetErrNo(), c.error);
    if (c.error) continue;
    CDWordArray* list = exp->GetNumList();
    ASSERT_EQ(list->GetSize(), static_cast<int>(c.values.size()));
    for (std::size_t i = 0; i < c.values.size(); ++i) EXPECT_EQ((*list)[static_cast<int>(i)], c.values[i]);
  }
}

TEST_F(EvalTest, AssembleGoesThroughTheOneLineAssembler) {
  ASSERT_EQ(exp->ExpAssemble("NOP", kInMain), 1);
  ASSERT_EQ(exp->GetAssemble()->GetSize(), 1);
  EXPECT_EQ(exp->GetAssemble()->GetAt(0), 0xFE8Fu);
  EXPECT_EQ(exp->ExpAssemble("MOV R0, #3", kInMain), 1);
  EXPECT_EQ(exp->GetAssemble()->GetAt(0), 0x0003u);
  EXPECT_EQ(exp->ExpAssemble("NOP R1", kInMain), 0);
  EXPECT_EQ(exp->GetErrNo(), EXP_ERR_SYNTAX);
}

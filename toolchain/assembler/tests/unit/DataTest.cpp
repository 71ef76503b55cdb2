#include <gtest/gtest.h>

#include <functional>

#include "Messages.h"
#include "SourceRun.h"

using kasmo::test::SourceRun;
using namespace kasmo;

namespace {

std::string bytesOf(SourceRun& run) {
  std::string out;
  char buf[4];
  for (const ContentRecord& r : run.a.content.finished)
    for (std::uint8_t b : r.bytes) {
      std::snprintf(buf, sizeof buf, "%02X", b);
      out += out.empty() ? "" : " ";
      out += buf;
    }
  return out;
}

std::vector<FixupEntry> fixupsOf(SourceRun& run) {
  std::vector<FixupEntry> all;
  for (const ContentRecord& r : run.a.content.finished) all.insert(all.end(), r.fixups.begin(), r.fixups.end());
  return all;
}

struct Case {
  const char* name;
  const char* body;  // follows TYPE (M610) and NOROMWIN
  const char* bytes;
  const char* messages;
  std::function<void(SourceRun&)> check;
};

const Case kCases[] = {
    {"DB in a data segment", "        DSEG\n        DB 1\n", "", "E18@4", nullptr},
    {"an empty item", "        CSEG\n        DB 1,,2\n", "01 02", "E00@4", nullptr},
    {"a repeat item", "        CSEG\n        DW 3 DUP (1234H)\n", "34 12 34 12 34 12", "", nullptr},
    {"a repeat of nothing", "        CSEG\n        DB 0 DUP (5)\n        DB 7\n", "07", "W38@5", nullptr},
    {"a forward repeat count", "        CSEG\n        DB X DUP (1)\nX       EQU 2\n", "", "E21@4", nullptr},
    {"a string and a number", "        CSEG\n        DB \"ab\", 0\n", "61 62 00", "W38@4", nullptr},
    {"DW with a string", "        CSEG\n        DW \"ab\"\n", "", "E00@4", nullptr},
    {"a byte out of range", "        CSEG\n        DB 256, -255\n", "00 01", "E29@4", nullptr},
    {"a relocatable word",
     "RS      SEGMENT CODE\n        RSEG RS\nL1:     DW L1 + 2\n", "00 00", "",
     [](SourceRun& r) {
       auto f = fixupsOf(r);
       ASSERT_EQ(f.size(), 1u);
       EXPECT_EQ(f[0].type, 11);
       EXPECT_EQ(f[0].baseKind, 1);
       EXPECT_EQ(f[0].relocBase, 1);
       EXPECT_EQ(f[0].value, 2u);
       EXPECT_EQ(f[0].usage, 0);  // CODE
       EXPECT_EQ(r.a.content.finished[0].usage, 0x80);  // data bytes of a CODE segment
     }},
    {"an external word", "        EXTRN CODE : F1\n        CSEG\n        DW F1\n", "00 00", "",
     [](SourceRun& r) {
       auto f = fixupsOf(r);
       ASSERT_EQ(f.size(), 1u);
       EXPECT_EQ(f[0].baseKind, 2);
       EXPECT_EQ(f[0].relocBase, 1);
     }},
};

}  // namespace

TEST(Data, ItemsRepeatsStringsAndFixups) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SourceRun run(std::string("        TYPE (M610)\n        NOROMWIN\n") + c.body + "        END\n");
    EXPECT_EQ(run.messages(), c.messages) << run.output();
    EXPECT_EQ(bytesOf(run), c.bytes);
    if (c.check) c.check(run);
  }
}

TEST(Data, ChkdbdwWarnsOnceAStatement) {
  SourceRun run("        TYPE (M620)\n        ROMWINDOW 0, 6FFFH\n        CSEG AT 6FFEH\n        CHKDBDW\n"
                "        DW 1\n        DW 2, 3\n        END\n");
  EXPECT_EQ(run.messages(), "W42@6");
  SourceRun unchecked("        TYPE (M620)\n        CSEG AT 7000H\n        CHKDBDW\n        DB 1\n        END\n");
  EXPECT_EQ(unchecked.messages(), "W37@4 W38@4");
}

TEST(Symbols, TypedPublicExternalAndCommunal) {
  struct SymCase {
    const char* name;
    const char* body;
    const char* messages;
    std::function<void(SourceRun&)> check;
  } cases[] = {
      {"a DATA value in segment 0", "V       DATA 0E100H\n", "",
       [](SourceRun& r) {
         const SymbolRecord* v = r.symbol("V");
         EXPECT_EQ(v->val.usage, U_Data);
         EXPECT_EQ(v->val.physState, PS_Known);
       }},
      {"a DATA value outside data memory", "V       DATA 1234H\n", "W39@3", nullptr},
      {"a CODE value of a DATA address", "DD      DATA 0E100H\nV       CODE DD\n", "E18@4", nullptr},
      {"NONE as a directive", "V       NONE 1\n", "E00@3", nullptr},
      {"a typed redefinition", "V       DATA 0E100H\nV       DATA 0E102H\n", "E23@4", nullptr},
      {"PUBLIC with a comma", "A1:\nB1:\n        PUBLIC A1, B1\n", "E00@5",
       [](SourceRun& r) {
         EXPECT_TRUE(r.symbol("A1")->flags & SF_Public);
         EXPECT_TRUE(r.symbol("B1")->flags & SF_Public);
       }},
      {"PUBLIC of an undefined name", "        PUBLIC NOWHERE\n", "E19@3", nullptr},
      {"PUBLIC of a segment", "S1      SEGMENT DATA\n        PUBLIC S1\n", "E28@4", nullptr},
      {"three externals in two groups", "        EXTRN CODE : F1 F2 DATA FAR : D1\n", "",
       [](SourceRun& r) {
         EXPECT_EQ(r.symbol("F2")->val.relocBase, 2u);
         EXPECT_EQ(r.symbol("D1")->val.relocBase, 3u);
         EXPECT_EQ(r.symbol("D1")->val.physState, PS_Undetermined);
         EXPECT_EQ(r.symbol("F1")->val.physState, PS_Known);
         EXPECT_EQ(r.symbol("D1")->val.kind, SK_External);
       }},
      {"NUMBER externals have no distance", "        EXTRN NUMBER NEAR : K\n", "E00@3", nullptr},
      {"an external declared twice", "        EXTRN CODE : F1\n        EXTRN CODE : F1\n", "E23@4", nullptr},
      {"a communal of bits too large", "C1      COMM BIT 524289\n", "E29@3", nullptr},
      {"a communal", "C1      COMM DATA 10\n", "",
       [](SourceRun& r) {
         const SymbolRecord* c = r.symbol("C1");
         EXPECT_EQ(c->val.kind, SK_Communal);
         EXPECT_EQ(c->communal->words[0], 10u);
       }},
      {"a CODE communal", "C1      COMM CODE 10\n", "E18@3", nullptr},
  };
  for (const SymCase& c : cases) {
    SCOPED_TRACE(c.name);
    SourceRun run(std::string("        TYPE (M610)\n        NOROMWIN\n") + c.body + "        END\n");
    EXPECT_EQ(run.messages(), c.messages) << run.output();
    if (c.check) c.check(run);
  }
}

TEST(Fixups, FarPrefixOfARelocatableAddress) {
  SourceRun run("        TYPE (M620)\n        NOROMWIN\nRAMS    SEGMENT DATA ANY\n        RSEG RAMS\nX:      DS 2\n"
                "        CSEG\n        L R0, FAR X\n        END\n",
                {"/NPR", "/NO", "/ZE0"});
  EXPECT_EQ(run.messages(), "");
  EXPECT_EQ(bytesOf(run), "00 E3 10 90 00 00");
  auto f = fixupsOf(run);
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].type, 12);
  EXPECT_EQ(f[0].position, 0);
  EXPECT_EQ(f[1].type, 0);
  EXPECT_EQ(f[1].position, 4);
  EXPECT_EQ(f[1].physState, PS_Undetermined);
}

TEST(Fixups, ForwardReferencesKeepTheSizeOfBothPasses) {
  // Under the FAR data model an unresolved address takes a prefix word in both passes.
  SourceRun far("        TYPE (M620)\n        NOROMWIN\n        CSEG\n        L R0, LATER\nLA:\n        DSEG AT 8000H\n"
                "LATER:  DS 2\n        END\n",
                {"/NPR", "/NO", "/ZE0", "/DF"});
  EXPECT_EQ(far.messages(), "");
  EXPECT_EQ(far.symbol("LA")->val.value, 6u);
  SourceRun near("        TYPE (M620)\n        NOROMWIN\n        CSEG\n        L R0, LATER\nLA:\n        DSEG AT 8000H\n"
                 "LATER:  DS 2\n        END\n",
                 {"/NPR", "/NO", "/ZE0"});
  EXPECT_EQ(near.symbol("LA")->val.value, 4u);
}

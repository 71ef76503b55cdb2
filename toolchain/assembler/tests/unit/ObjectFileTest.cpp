#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "ObjectRecords.h"
#include "SourceRun.h"

using kasmo::test::SourceRun;
using namespace kasmo::test;
using namespace kasmo;

namespace {

const char* kProgram =
    "        TYPE (M610)\n"
    "        NOROMWIN\n"
    "        PUBLIC START\n"
    "        EXTRN CODE : EXT1\n"
    "RS      SEGMENT CODE\n"
    "        RSEG RS\n"
    "START:  BL EXT1\n"
    "        DW START\n"
    "        END\n";

}  // namespace

TEST(ObjectFile, RecordsInTheirOrderWithExactBodies) {
  SourceRun run(kProgram, {"/NPR"});
  ASSERT_EQ(run.status, 0) << run.output();
  std::vector<Record> r = records(run.dir / "t.obj");
  std::vector<std::uint8_t> types;
  for (const Record& x : r) types.push_back(x.type);
  EXPECT_EQ(hex(types), "02 80 20 0E 16 18 06 08 06 08 22 04");
  // Header: name, family 4, core 1, target, translator 1, version 1.61, SMALL, format 3,
  // NEAR data model, no fast float, no compiler version.
  EXPECT_EQ(hex(r[0].body), "01 74 04 01 04 4D 36 31 30 01 3D 01 01 03 01 00 00 00 00 00 00");
  // The relocatable segment: number 1, CODE, aligned to 2, size 6.
  EXPECT_EQ(hex(r[3].body),
            "00 01 00 00 00 00 00 00 00 00 00 00 02 00 00 00 00 00 06 00 00 00 01 00 00 02 52 53");
  // The public START at 0 of segment 1, and the external EXT1 (NEAR code).
  EXPECT_EQ(hex(r[4].body), "00 01 00 00 00 00 00 02 00 00 00 00 00 05 53 54 41 52 54");
  EXPECT_EQ(hex(r[5].body), "00 01 00 00 02 00 04 45 58 54 31");
  // BL EXT1: segment 1 at 0, placeholders, one far-code fix-up on the external.
  EXPECT_EQ(hex(r[6].body), "00 00 00 00 00 01 00 00 01 F0 00 00");
  EXPECT_EQ(hex(r[7].body), "00 00 00 00 00 01 02 01 00 02 00 00 00 00 00 00");
  // DW START: data bytes (bit 7), a word fix-up relative to segment 1.
  EXPECT_EQ(hex(r[8].body), "00 04 00 00 00 01 00 80 00 00");
  EXPECT_EQ(hex(r[9].body), "00 00 00 00 00 0B 01 01 00 02 00 00 00 00 00 00");
  EXPECT_EQ(hex(r[11].body), "01 74 00 00");
}

TEST(ObjectFile, DebugGroupCarriesSymbolsFilesAndLines) {
  SourceRun run(kProgram, {"/NPR", "/D"});
  ASSERT_EQ(run.status, 0) << run.output();
  std::vector<Record> r = records(run.dir / "t.obj");
  std::vector<std::uint8_t> types;
  for (const Record& x : r) types.push_back(x.type);
  // ... contents, then scope 0, publics (subtype 1), files (2), two line records (3), scope 3.
  EXPECT_EQ(hex(types), "02 80 20 0E 16 18 06 08 06 08 10 12 12 12 12 10 22 04");
  EXPECT_EQ(r[10].body[0], 0);
  EXPECT_EQ(r[11].body[0], 1);
  EXPECT_EQ(hex(r[12].body), "02 01 00 00 00 09 00 00 00 05 74 2E 61 73 6D");
  // Line 7 at address 0, then line 8 at address 4 in the next content run.
  EXPECT_EQ(hex(r[13].body), "03 01 00 00 00 00 07 00 00 00 00 00 00 00 00 00");
  EXPECT_EQ(hex(r[14].body), "03 01 00 00 00 00 08 00 00 00 00 00 04 00 00 00");
  EXPECT_EQ(r[15].body[0], 3);
}

TEST(ObjectFile, NoFileWithoutObjectOrWithErrors) {
  SourceRun none(kProgram, {"/NPR", "/NO"});
  EXPECT_FALSE(std::filesystem::exists(none.dir / "t.obj"));
  // A failed run removes the object of an earlier run, so it cannot pass for this one.
  SourceRun failing("        TYPE (M610)\nlonely\n        END\n", {"/NPR"}, {{"t.obj", "stale"}});
  EXPECT_EQ(failing.status, 2);
  EXPECT_FALSE(std::filesystem::exists(failing.dir / "t.obj"));
  EXPECT_NE(failing.output().find("Object  File : ---"), std::string::npos);
}

#include <gtest/gtest.h>

#include "ObjectRecords.h"
#include "SourceRun.h"

using kasmo::test::SourceRun;
using namespace kasmo::test;
using namespace kasmo;

namespace {

const char* kHead = "        TYPE (M610)\n        NOROMWIN\n        CFILE 1 0 \"main.c\"\nRS      SEGMENT CODE\n"
                    "        RSEG RS\n";

// The C debug records of the object file as "subtype: body" lines.
std::vector<std::string> cRecords(SourceRun& run) {
  std::vector<std::string> out;
  for (const Record& r : records(run.dir / "t.obj")) {
    if (r.type == 0x11) out.push_back("scope " + std::to_string(r.body[0]));
    if (r.type == 0x13) out.push_back(hex(r.body));
  }
  return out;
}

}  // namespace

TEST(CDebug, DirectivesAndTheirMessages) {
  struct Case {
    const char* name;
    const char* body;
    const char* messages;
  } cases[] = {
      {"CFUNCTION before any CFILE", "        CFUNCTION 1\n", "E78@1"},
      {"CFUNCTION inside a function", "        CFUNCTION 1\n        CFUNCTION 2\n        CFUNCTIONEND 1\n", "E77@7"},
      {"CFUNCTIONEND of another function", "        CFUNCTION 1\n        CFUNCTIONEND 2\n        CFUNCTIONEND 1\n",
       "E75@7"},
      {"CLINE in a data segment",
       "        CFUNCTION 1\n        DSEG\n        CLINE 1 2 3 4\n        RSEG RS\n        CFUNCTIONEND 1\n",
       "E51@8 E25@8"},
      {"CLINE outside a function", "        CLINE 1 2 3 4\n", "E78@6"},
      {"two CRET in a function", "        CFUNCTION 1\n        CRET 1\n        CRET 2\n        CFUNCTIONEND 1\n", "E90@8"},
      {"a struct member after a union tag",
       "        CUNIONTAG 0 0 1 1 2 \"u\"\n        CSTRUCTMEM 1 0 0 \"a\" 1 1\n        CUNIONMEM 1 0 \"a\" 1 1\n", "E78@7"},
      {"a struct tag of no members", "        CSTRUCTTAG 0 0 1 0 4 \"z\"\n", "E29@6"},
      {"a type descriptor short of a byte", "        CGLOBAL 1 2 4 \"g\" 3 1 2\n", "E00@6"},
      {"a compiler version byte too large", "        CVERSION 3.41.256\n", "E29@6"},
      {"a second compiler version", "        CVERSION 3.41.8\n        CVERSION 3.41.8\n", "E13@7"},
      {"a missing name", "        CGLOBAL 1 2 4 1 1\n", "E34@6"},
      {"a tag left without its members", "        CENUMTAG 0 0 2 2 \"e\"\n        CENUMMEM 5 \"five\"\n", "E82@8"},
      {"a function left open", "        CFUNCTION 1\n", "E84@7"},
      {"a static global without its symbol", "        CSGLOBAL 1 0 \"nowhere\" 1 1\n", "E67@6"},
      {"a CFILE number with another name", "        CFILE 1 0 \"other.c\"\n", "E00@6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string source = std::string(c.name) == "CFUNCTION before any CFILE"
                             ? std::string("        CFUNCTION 1\n        TYPE (M610)\n        END\n")
                             : std::string(kHead) + c.body + "        END\n";
    SourceRun run(source, {"/NPR", "/NO", "/SD"});
    std::string messages = run.messages();
    if (std::string(c.name) == "CFUNCTION before any CFILE") {
      EXPECT_NE(run.output().find("TYPE directive missing"), std::string::npos);
      continue;
    }
    EXPECT_EQ(messages, c.messages) << run.output();
  }
  // Without /SD the operands are still tested, and the function checks are not made.
  SourceRun plain(std::string(kHead) + "        CFUNCTION 1\n        CFUNCTION 2\n        CVERSION 3.41.256\n        END\n",
                  {"/NPR", "/NO"});
  EXPECT_EQ(plain.messages(), "E29@8");
}

TEST(CDebug, RecordsOfAFunction) {
  SourceRun run(std::string(kHead) +
                    "        CVERSION 3.41.8\n"
                    "        CFUNCTION 1\n"
                    "        CBLOCK 1 1 0\n"
                    "        CLINE 1 2 3 4\n"
                    "        CLINE 9 9 9 9\n"
                    "        MOV R0, #1\n"
                    "        CLINEA 2 5 6 7 8\n"
                    "        MOV R1, #2\n"
                    "        CARGUMENT 1 2 3 \"x\" 1 2\n"
                    "        CRET 2\n"
                    "        CBLOCKEND 1 1 3\n"
                    "        RT\n"
                    "        CLINE 4 4 4 4\n"
                    "        CFUNCTIONEND 1\n"
                    "        CSTRUCTTAG 0 0 1 1 4 \"s\"\n"
                    "        CSTRUCTMEM 1 0 0 \"a\" 1 1\n"
                    "        END\n",
                {"/NPR", "/SD"});
  ASSERT_EQ(run.status, 0) << run.output();
  std::vector<std::string> c = cRecords(run);
  std::vector<std::string> expected = {
      "scope 0",
      // Only the last line at an address stays; a new file number starts a new record.
      "08 01 00 00 00 01 00 00 09 00 09 00 09 00 09 00 00 00 00 00",
      "08 01 00 02 00 01 00 00 05 00 06 00 07 00 08 00 02 00 00 00",
      "03 01 00 01 02 00 03 00 01 78 01 02",
      "0E 01 00 02 00",
      "07 00 00 00 00 01 00 01 00 04 00 00 00 01 73 01 00 00 00 00 00 00 00 00 01 61 01 01",
      "0A 01 00 01 00 00 00 00 00 06 6D 61 69 6E 2E 63",
      // Blocks 1 and 2 end together, one byte before the location of CBLOCKEND.
      "09 01 00 01 00 00 00 00 02 00 01 00 00 00 03 00 00 00 00 00 03 00 00 00 02 00 00 00 03 00 00 00 00 00 03 "
      "00 00 00",
      "scope 3",
  };
  EXPECT_EQ(c, expected);
  // The module header carries the compiler version, third operand first.
  std::vector<Record> all = records(run.dir / "t.obj");
  const std::vector<std::uint8_t>& header = all[0].body;
  EXPECT_EQ(hex({header.end() - 5, header.end() - 2}), "08 29 03");
}

TEST(CDebug, FileListWithoutSourceLevelDebugging) {
  SourceRun run(std::string(kHead) + "        CFUNCTION 1\n        CLINE 1 2 3 4\n        CFUNCTIONEND 1\n        END\n",
                {"/NPR"});
  ASSERT_EQ(run.status, 0) << run.output();
  std::vector<std::string> expected = {"scope 0", "0A 01 00 01 00 00 00 00 00 06 6D 61 69 6E 2E 63", "scope 3"};
  EXPECT_EQ(cRecords(run), expected);
}

// The layout of structures, unions and bit fields as their tag records hold it, with and
// without /Zp, and enumeration constants.
#include <string>
#include <vector>

#include "SymbolRecord.h"
#include "SymbolTable.h"
#include "YeltaFixture.h"

namespace yelta_test {
namespace {

// Each test compiles a few lines of source with run and then inspects the symbols left in pass_.
// For layouts the tag record is turned into a short string, so one comparison covers offsets, bit
// positions, widths and the total size.
class StructureTest : public YeltaTest {
 protected:
  // "offset" or "offset.bit:width" of every member, then "= size".
  std::string layout(const std::string& body, bool packed = false) {
    write("t.c", body);
    std::vector<std::string> args{"/T", "M610"};
    if (packed) args.push_back("/Zp");
    args.push_back("t.c");
    RunResult r = run(args);
    // Only a status of 3 or more fails here; a source that ends with a lower status still has its
    // layout compared.
    EXPECT_LT(r.status, 3) << r.console;
    // The tag is looked up as "#S", so the type under test must be called S; helper types such as
    // struct C are not printed.
    yelta::SymbolRecord* tag = yelta::find_symbol_below_level(*pass_, "#S", 0);
    if (!tag) return "no tag";
    const yelta::TagRecord& t = yelta::tag_record(*pass_, tag->tag);
    std::string out;
    for (std::uint16_t i = 0; i < t.member_count; ++i) {
      const yelta::SymbolRecord& m = *t.members[i];
      out += std::to_string(m.member_offset);
      // For a bit field base_size holds the width in bits, so 7 bits from bit 0 at offset 2 print
      // as "2.0:7".
      if (m.flags & yelta::SF_BitField) out += "." + std::to_string(m.bit_position) + ":" + std::to_string(m.base_size);
      out += " ";
    }
    return out + "= " + std::to_string(t.size);
  }
};

TEST_F(StructureTest, Layouts) {
  struct Case {
    const char* source;
    bool packed;
    const char* expected;
  } cases[] = {
      {"struct S { char c; int i; };", false, "0 2 = 4"},
      {"struct S { char a, b, c; };", false, "0 1 2 = 4"},
      {"struct S { char a, b, c; };", true, "0 1 2 = 3"},
      {"struct S { char c; };", false, "0 = 1"},
      {"struct C { char c; }; struct S { char a; struct C b; };", false, "0 1 = 2"},
      {"struct S { char a; char b[3]; };", false, "0 2 = 6"},
      {"struct S { char a; char b[3]; };", true, "0 1 = 4"},
      {"struct S { char a; long l; char *p; };", false, "0 2 6 = 8"},
      {"struct S { unsigned a : 3; unsigned b : 5; };", false, "0.0:3 0.3:5 = 2"},
      {"struct S { unsigned a : 10; unsigned b : 7; };", false, "0.0:10 2.0:7 = 4"},
      {"struct S { unsigned char a : 4; unsigned char b : 4; };", false, "0.0:4 0.4:4 = 1"},
      {"struct S { unsigned char a : 9; };", false, "0.0:1 = 1"},
      {"struct S { unsigned a : 17; };", false, "0.0:1 = 2"},
      {"struct S { unsigned a : 3; char c; };", false, "0.0:3 2 = 4"},
      {"struct S { unsigned a : 3; unsigned : 0; unsigned b : 3; };", false, "0.0:3 2.0:3 = 4"},
      {"struct S { char c; unsigned a : 3; };", false, "0 2.0:3 = 4"},
      {"union S { long l; char c; };", false, "0 0 = 4"},
      {"union S { unsigned a : 3; };", false, "0.0:3 = 2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(layout(c.source, c.packed), c.expected) << c.source << (c.packed ? " /Zp" : "");
  }
}

TEST_F(StructureTest, EnumerationConstantsCount) {
  write("t.c", "enum E { A, B = 5, C };\n");
  run({"/T", "M610", "t.c"});
  // B sets the count to 5, so C gets 5 + 1 = 6.
  const std::pair<const char*, int> expected[] = {{"A", 0}, {"B", 5}, {"C", 6}};
  for (const auto& [name, value] : expected) {
    yelta::SymbolRecord* s = yelta::find_symbol_below_level(*pass_, name, 0);
    // Stops the test on a missing name, since the lines below read through the pointer.
    ASSERT_NE(s, nullptr) << name;
    EXPECT_EQ(s->value, value) << name;
    EXPECT_EQ(yelta::base_class_of(*s), yelta::BC_EnumConstant);
  }
}

}  // namespace
}  // namespace yelta_test

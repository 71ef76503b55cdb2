// Declarations as the symbol table holds them after a compilation: base types from the
// specifier machine, type descriptors byte for byte, sizes, and the layout of structures.
#include <cstdio>
#include <string>
#include <vector>

#include "NameHash.h"
#include "SymbolRecord.h"
#include "SymbolTable.h"
#include "TypeDescriptor.h"
#include "YeltaFixture.h"

namespace yelta_test {
namespace {

// Compiles a short source and then reads the symbol records that the run left in the pass. The
// helpers write and compile the source, look up a file-scope name and turn a type descriptor into
// decimal text for comparison. A lookup sees the pass of the latest compilation, so records have
// to be read before the next compile. One large table covers specifiers, descriptors and sizes,
// and the tests after it cover const, storage classes, redeclarations and tags.
class DeclarationTest : public YeltaTest {
 protected:
  RunResult compile(const std::string& source, std::vector<std::string> options = {}) {
    write("t.c", source);
    std::vector<std::string> args{"/T", "M610"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("t.c");
    return run(args);
  }
  // The file-scope record of a name (tags as "#name").
  yelta::SymbolRecord* symbol(const std::string& name) {
    // A missing name is reported here and still comes back as null, so the table loop skips such a
    // case before it reads a field.
    yelta::SymbolRecord* s = yelta::find_symbol_below_level(*pass_, name, 0);
    EXPECT_NE(s, nullptr) << name;
    return s;
  }
  static std::string bytes(const yelta::SymbolRecord& s) {
    std::string out;
    char b[4];
    for (std::size_t i = 0; i < s.descriptor_length; ++i) {
      std::snprintf(b, sizeof b, i ? " %d" : "%d", s.descriptor[i]);
      out += b;
    }
    return out;
  }
};

TEST_F(DeclarationTest, SpecifiersDescriptorsAndSizes) {
  struct Case {
    const char* source;
    const char* name;
    int base_class;
    bool is_unsigned, is_short, long_double;
    const char* descriptor;
    int size;
    std::vector<std::string> options;
  };
  // Descriptors read outward from the name: 2 and a low-byte-first count for an array, 1 and a
  // qualifier byte for a pointer, where 2 means const. So int *a[10] is "2 10 0 1 0", ten pointers
  // of 2 bytes, size 20. A far pointer alone takes 3 bytes, but 4 as an array element, hence 40.
  // An array of a typedef array puts its own dimension first: A3 t[2] holds 2 * 3 ints, 12 bytes.
  const Case cases[] = {
      {"char unsigned c;", "c", yelta::BC_Char, true, false, false, "", 1, {}},
      {"signed int short s;", "s", yelta::BC_Short, false, true, false, "", 2, {}},
      {"int signed short s;", "s", yelta::BC_Short, false, true, false, "", 2, {}},
      {"long double d;", "d", yelta::BC_Double, false, false, true, "", 8, {}},
      {"unsigned unsigned int u;", "u", yelta::BC_Int, true, false, false, "", 2, {}},
      {"int *a[10];", "a", yelta::BC_Int, false, false, false, "2 10 0 1 0", 20, {}},
      {"char __far *a[10];", "a", yelta::BC_Char, false, false, false, "2 10 0 1 0", 40, {}},
      {"char __far *p;", "p", yelta::BC_Char, false, false, false, "1 0", 3, {}},
      {"char *p;", "p", yelta::BC_Char, false, false, false, "1 0", 3, {"/far"}},
      {"char *p;", "p", yelta::BC_Char, false, false, false, "1 0", 2, {"/near"}},
      {"int *const *p;", "p", yelta::BC_Int, false, false, false, "1 0 1 2", 2, {}},
      {"int (*fp)[4];", "fp", yelta::BC_Int, false, false, false, "1 0 2 4 0", 2, {}},
      {"int f(void)[3];", "f", yelta::BC_Int, false, false, false, "3 0 0", 0, {}},
      {"int m[3][0];", "m", yelta::BC_Int, false, false, false, "2 3 0", 6, {}},
      {"void v;", "v", yelta::BC_Int, false, false, false, "", 2, {}},
      {"long long l;", "l", yelta::BC_Long, false, false, false, "", 4, {}},
      {"typedef char *PC; const PC a;", "a", yelta::BC_Char, false, false, false, "1 0", 2, {}},
      {"typedef char *PC; PC const b;", "b", yelta::BC_Char, false, false, false, "1 2", 2, {}},
      {"typedef int T; T x;", "x", yelta::BC_Int, false, false, false, "", 2, {}},
      {"typedef int A3[3]; A3 t[2];", "t", yelta::BC_Int, false, false, false, "2 2 0 2 3 0", 12, {}},
  };
  for (const Case& c : cases) {
    // The status is not compared here; what counts is the record that the declaration leaves.
    compile(c.source, c.options);
    yelta::SymbolRecord* s = symbol(c.name);
    if (!s) continue;
    SCOPED_TRACE(c.source);
    EXPECT_EQ(yelta::base_class_of(*s), c.base_class);
    EXPECT_EQ((s->flags & yelta::SF_Unsigned) != 0, c.is_unsigned);
    EXPECT_EQ((s->flags & yelta::SF_Short) != 0, c.is_short);
    EXPECT_EQ((s->flags & yelta::SF_LongDouble) != 0, c.long_double);
    EXPECT_EQ(bytes(*s), c.descriptor);
    // A function has no size to compare, so the 0 in its row is only a filler.
    if (!yelta::is_function(*s)) {
      EXPECT_EQ(yelta::symbol_size(*pass_, *s), c.size);
    }
  }
}

TEST_F(DeclarationTest, ConstBeforeATypedefOfAPointerQualifiesTheCharacters) {
  // Standard C makes both pointers const. Here the const before the typedef name goes to the
  // characters, and only the one after it reaches the pointer. Both records carry the flag, so the
  // flag alone does not tell whether the object itself is const.
  compile("typedef char *PC; const PC a; PC const b;");
  EXPECT_NE(symbol("a")->flags & yelta::SF_Const, 0u);
  EXPECT_NE(symbol("b")->flags & yelta::SF_Const, 0u);
  EXPECT_TRUE(yelta::symbol_is_const(*symbol("b")));
  EXPECT_FALSE(yelta::symbol_is_const(*symbol("a")));
}

TEST_F(DeclarationTest, RedeclarationsShareOneRecord) {
  // Later declarations complete the record: y changes from extern to static, and the array without
  // a size gets its 10 elements.
  RunResult r = compile("int x; extern int x; extern int y; static int y; extern int a[]; int a[10];");
  EXPECT_EQ(r.status, 0) << r.console;
  EXPECT_EQ(yelta::storage_of(*symbol("y")), yelta::SC_Static);
  EXPECT_EQ(bytes(*symbol("a")), "2 10 0");
  EXPECT_EQ(yelta::storage_of(*symbol("a")), yelta::SC_Auto);  // no storage class written
}

TEST_F(DeclarationTest, AnUnsizedArrayWithoutStorageClassIsExtern) {
  compile("int a[][3]; static int b[][3];");
  EXPECT_EQ(yelta::storage_of(*symbol("a")), yelta::SC_Extern);
  EXPECT_EQ(yelta::storage_of(*symbol("b")), yelta::SC_Static);
}

TEST_F(DeclarationTest, TypedefNamesAndMembersOfTheSameName) {
  // T is a type name when the structure declares a member T. The member must be taken as a name,
  // and T must still be a type on the next line.
  RunResult r = compile("typedef int T;\nstruct S { int T; char c; } s;\nT y;\n");
  EXPECT_EQ(r.status, 0) << r.console;
  const yelta::TagRecord& t = yelta::tag_record(*pass_, symbol("#S")->tag);
  // The count is asserted first because the next line reads the first member.
  ASSERT_EQ(t.member_count, 2);
  EXPECT_STREQ(t.members[0]->name, "T");
  EXPECT_EQ(yelta::base_class_of(*symbol("y")), yelta::BC_Int);
}

TEST(NameHash, BytesAboveSevenBitsCountAsNegative) {
  // Seven-bit characters hash alike whether char is signed or not, so this value alone would not
  // show the difference. The byte 0xC0 does: it is -64 as signed and 192 as unsigned.
  EXPECT_EQ(yelta::hash_name("ab"), 0x1E6);
  EXPECT_EQ(yelta::hash_name("\xC0"), 0x7CC);
}

}  // namespace
}  // namespace yelta_test

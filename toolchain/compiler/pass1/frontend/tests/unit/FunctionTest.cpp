// Function definitions: where parameters are passed, their assembler names, and the
// register area of the function.
#include <string>
#include <vector>

#include "SymbolRecord.h"
#include "SymbolTable.h"
#include "YeltaFixture.h"

namespace yelta_test {
namespace {

// Compiles one function header per case, then questions the symbol table that the stopped pass
// leaves in pass_: the parameters by name and the function's register area.
class FunctionTest : public YeltaTest {
 protected:
  // The body is left open, so the parameters are still in the table when the pass stops.
  RunResult compileHeader(const std::string& header) {
    // struct S, three bytes long, stands ahead of every header so that a case can take it by
    // value.
    write("t.c", "struct S { char c[3]; };\n" + header + "\n{\n");
    return run({"/T", "M610", "t.c"});
  }
  std::string parameter(const std::string& name) {
    yelta::SymbolRecord* s = yelta::find_symbol_below_level(*pass_, name, 2);
    // A parameter that isn't found becomes "missing", which then shows in the vector comparison in
    // place of a null dereference.
    if (!s) return "missing";
    return std::string(yelta::internal_name(*s)) + ((s->attributes & yelta::SA_RegisterArgument) ? " reg" : " stack");
  }
  int registerArea(const std::string& function) {
    yelta::SymbolRecord* s = yelta::find_symbol_below_level(*pass_, function, 0);
    // An unknown function gives -1, which can't be mistaken for the area 0 that the __noreg case
    // expects.
    return s ? s->register_area : -1;
  }
};

TEST_F(FunctionTest, ParametersInTheRegisterAreaAndOnTheStack) {
  struct Case {
    const char* header;
    std::vector<std::string> parameters;
    int area;
  } cases[] = {
      {"int f(char a, int b, char c)", {"aa$0 1 reg", "ab$2 2 reg", "ac$4 3 stack"}, 4},
      {"int f(long a, char b)", {"aa$0 1 reg", "ab$4 2 stack"}, 4},
      {"int f(struct S s, int i)", {"as$2 1 stack", "ai$0 2 reg"}, 2},
      {"double f(char a, char b)", {"aa$2 1 reg", "ab$3 2 reg"}, 4},
      {"int __noreg f(char a, char b)", {"aa$0 1 stack", "ab$2 2 stack"}, 0},
      {"int f(a, b) char b;", {"aa$0 1 reg", "ab$2 2 reg"}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    compileHeader(c.header);
    std::vector<std::string> got;
    for (const std::string& expected : c.parameters) {
      // The name sits between the first character and the '$': in "as$2 1 stack" the '$' is at
      // index 2, so substr(1, 1) gives "s".
      std::string name = expected.substr(1, expected.find('$') - 1);
      got.push_back(parameter(name));
    }
    EXPECT_EQ(got, c.parameters);
    EXPECT_EQ(registerArea("f"), c.area);
  }
}

}  // namespace
}  // namespace yelta_test

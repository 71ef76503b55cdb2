#include "compiler/ResponseFile.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace {

// Splits the text into lines as the line reader gives them and scans them.
std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t nl = text.find('\n', at);
    std::size_t end = nl == std::string::npos ? text.size() : nl + 1;
    lines.push_back(text.substr(at, end - at));
    at = end;
  }
  std::size_t next = 0;
  std::vector<std::string> out;
  compiler::ResponseWords collector([&out](std::string w) { out.push_back(std::move(w)); });
  compiler::scan_response_words(
      compiler::pass_response_units(), [&]() -> const char* { return next < lines.size() ? lines[next++].c_str() : nullptr; },
      collector);
  return out;
}

using Words = std::vector<std::string>;

TEST(ResponseFile, SplitsLinesIntoWords) {
  ::setenv("J5C_SET", "val", 1);
  ::unsetenv("J5C_UNSET");
  struct Case {
    const char* name;
    std::string text;
    Words expected;
  };
  const Case cases[] = {
      {"blanks, tabs and lines", "/T M610\t/LE\nx.c\n", {"/T", "M610", "/LE", "x.c"}},
      {"a quoted run keeps its blank", "/D\"X=1 2\" ;comment\n", {"/DX=1 2"}},
      {"hash and semicolon comments", "a # b c\nd;e\nf\n", {"a", "d", "f"}},
      {"quote inside a word", "x\"y z\"w\n", {"xy zw"}},
      {"escaped quote in a run", "\"a\\\"b c\"\n", {"a\"b c"}},
      {"an open quote ends the text", "a b\"c d\ne f\n", {"a", "b"}},
      {"last line without a line feed", "a\nb", {"a", "b"}},
      {"reference to an unset variable", "%J5C_UNSET%x\n", {"x"}},
      {"reference to a set variable", "-D%J5C_SET%=1\n", {"-Dval=1"}},
      {"reference to the end of the word", "a%J5C_SET\n", {"aval"}},
      {"percent percent", "100%%\n", {"100%"}},
      {"percent before a non-letter", "%1 a%\n", {"%1", "a%"}},
      {"long words are taken whole", "\"" + std::string(300, 'q') + "\" " + std::string(2000, 'w') + "\n",
       {std::string(300, 'q'), std::string(2000, 'w')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(words(c.text), c.expected);
  }
}

TEST(ResponseFile, StripsQuotesAfterBackslashRuns) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"\"a\"", "a"},           {"\\\"", "\""},          {"\\\\\"", "\\"},      {"\\\\\\\"", "\\\""},
      {"a\\b", "a\\b"},         {"a\\\\b", "a\\\\b"},    {"\"\"", ""},          {"x\"\\\\\"y", "x\\y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(compiler::strip_argument_quotes(c.in), c.out);
  }
}

class ResponseSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = ::getcwd(nullptr, 0);
    ASSERT_EQ(::chdir(dir_.path().c_str()), 0);
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "";
  }
  void TearDown() override {
    ::setenv("PATH", oldPath_.c_str(), 1);
    EXPECT_EQ(::chdir(old_), 0);
    std::free(old_);
  }
  compiler_test::TempFolder dir_;
  char* old_ = nullptr;
  std::string oldPath_;
};

TEST_F(ResponseSearch, CurrentFolderThenPathThenProgramFolder) {
  dir_.write("p1/in-path", "1");
  dir_.write("p2/in-path", "2");
  dir_.write("p2/second", "2");
  dir_.write("prog/own", "3");
  dir_.write("prog/in-path", "3");
  ::setenv("PATH", (dir_.file("missing") + "::" + dir_.file("p1") + ":" + dir_.file("p2")).c_str(), 1);
  const std::string prog = dir_.file("prog");
  EXPECT_EQ(compiler::find_response_file("in-path", prog), dir_.file("p1") + "/in-path");
  EXPECT_EQ(compiler::find_response_file("second", prog), dir_.file("p2") + "/second");
  EXPECT_EQ(compiler::find_response_file("own", prog), prog + "/own");
  dir_.write("in-path", "0");
  EXPECT_EQ(compiler::find_response_file("in-path", prog), "in-path");
  EXPECT_EQ(compiler::find_response_file("nowhere", prog), std::nullopt);
  // A name with a folder part is looked for only there.
  EXPECT_EQ(compiler::find_response_file("./own", prog), std::nullopt);
  EXPECT_EQ(compiler::find_response_file("prog/own", prog), "prog/own");
}

}  // namespace

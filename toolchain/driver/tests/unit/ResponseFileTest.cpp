#include "DriverFixture.h"

namespace tarn_test {

namespace {

using ResponseFile = DriverRun;

// The words a response file gives, as the first pass receives them behind "/T M610".
TEST_F(ResponseFile, GivesTheWordsOfItsLines) {
  write("a.c", "");
  ::setenv("TARN_TEST_BASE", "/opt/j5", 1);
  ::setenv("TARN_TEST_SUB", "inc", 1);
  ::unsetenv("TARN_TEST_UNSET");
  struct Case {
    const char* name;
    std::string bytes;
    const char* words;
  };
  const Case cases[] = {
      {"lf", "/Om\n/SD\n", "/Om /SD"},
      {"cr lf", "/Om\r\n/SD\r\n", "/Om /SD"},
      {"ctrl-z at the end", "/Om\n/SD\n\x1a", "/Om /SD"},
      {"no final line end", "/Om /SD", "/Om /SD"},
      {"semicolon comment", "/Om ;c\n", "/Om"},
      {"number sign comment", "/Om #c\n", "/Om"},
      {"double slash comment", "/Om //c\n", "/Om"},
      {"semicolon inside a word", "/DX;b\n", "/DX"},
      {"quoted run", "/DX=x\"y z\"w", "/DX=xy zw"},
      {"escaped quote", "/DX=\"\\\"1\\\"\"", "/DX=\"1\""},
      {"variable before a folder", "/I%TARN_TEST_BASE%/inc", "/I/opt/j5/inc"},
      {"two in a row", "/I%TARN_TEST_BASE%%TARN_TEST_SUB%", "/I/opt/j5inc"},
      {"percent percent", "/DP=%%1", "/DP=%1"},
      {"percent digit", "/DP=%1", "/DP=%1"},
      {"unknown name", "/DP%TARN_TEST_UNSET%Q", "/DPQ"},
      {"line ends in a quote", "/Om\n/SD \"x\n/Ot", "/Om /SD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write("r.rsp", c.bytes);
    EXPECT_EQ(tarn("/T M610 @r.rsp a.c"), 0) << output_;
    const std::string expected = std::string("Yelta TARN /T M610 ") + c.words + " /Fi<p>/~$a.c a.c\n";
    EXPECT_EQ(log().substr(0, log().find('\n') + 1), expected);
  }
}

// The current folder comes before PATH; a name with a folder part is looked up only there.
TEST_F(ResponseFile, IsLookedUpHereThenAlongPath) {
  write("a.c", "");
  write("r.rsp", "/Om a.c");
  write(root_ + "/bin/r.rsp", "/Ot a.c");
  write(root_ + "/bin/p.rsp", "/Ot a.c");
  EXPECT_EQ(tarn("/T M610 @r.rsp"), 0);
  EXPECT_NE(log().find("/Om /Fi"), std::string::npos);
  EXPECT_EQ(tarn("/T M610 @p.rsp"), 0);
  EXPECT_NE(log().find("/Ot /Fi"), std::string::npos);
  EXPECT_EQ(tarn("/T M610 @./p.rsp"), 3);
  EXPECT_EQ(lastLine(), "Fatal error : F0035 : Response file not found './p.rsp'");
}

}  // namespace

}  // namespace tarn_test

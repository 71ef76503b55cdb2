#include "DriverFixture.h"

namespace tarn_test {

namespace {

using PassRun = DriverRun;

// The statuses the passes return (FAKE_STATUS), the driver's status, the passes that ran
// and what the work folder holds afterwards: outputs only, never a private folder.
TEST_F(PassRun, KeepsTheLargestStatusAndOnlyTheOutputs) {
  struct Case {
    const char* statuses;
    const char* command;
    int status;
    const char* passes;  // first letters of the passes run, per source
    const char* files;
  };
  const Case cases[] = {
      {"", "/T M610 a.c b.c", 0, "YY YY", "a.asm a.c b.asm b.c"},
      {"Yelta:a.c=2", "/T M610 a.c b.c", 2, "Y YY", "a.c b.asm b.c"},
      {"Yelta:a.c=1", "/T M610 a.c b.c", 1, "YY YY", "a.asm a.c b.asm b.c"},
      {"Yelta:a.c=3", "/T M610 a.c b.c", 3, "Y", "a.c b.c"},
      // A status no pass gives (a sanitizer's report) is a failure, never warnings.
      {"Yelta:a.c=70", "/T M610 a.c b.c", 3, "Y", "a.c b.c"},
      {"Yorva:a.c=70", "/T M610 a.c", 3, "YY", "a.c b.c"},
      {"Yorva:a.c=2", "/T M610 a.c b.c", 2, "YY YY", "a.c b.asm b.c"},
      {"", "/T M610 /LP a.c b.c", 0, "Y Y", "a.c b.c"},
      {"", "/T M610 /#1 a.c", 0, "YY", "a.asm a.c b.c ~$a.c"},
      {"", "/T M610 /Faout a.c b.c", 0, "YY YY", "a.c b.asm b.c out.asm"},
      {"", "/T M610 /Fasub/ a.c b.c", 0, "YY YY", "a.c b.c sub/ sub/a.asm sub/b.asm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.statuses) + " " + c.command);
    for (const auto& e : fs::directory_iterator(root_ + "/work")) fs::remove_all(e.path());
    write("a.c", "");
    write("b.c", "");
    if (std::string(c.command).find("sub/") != std::string::npos) fs::create_directories("sub");
    ::setenv("FAKE_STATUS", c.statuses, 1);
    EXPECT_EQ(tarn(c.command), c.status) << output_;
    std::string passes;
    std::istringstream lines(log());
    for (std::string line; std::getline(lines, line);)
      passes += line.rfind("Yelta", 0) == 0 ? (passes.empty() ? "Y" : " Y") : "Y";
    EXPECT_EQ(passes, c.passes);
    EXPECT_EQ(workFiles(), c.files);
  }
}

// A failed compile leaves no assembly file, not even the one of an earlier run; but a
// file the second pass did not write (an include file of that name) stays.
TEST_F(PassRun, AFailedCompileRemovesTheOldAssemblyFile) {
  write("a.c", "");
  write("a.asm", ";; Compile Options : No command line options\nold\n");
  ::setenv("FAKE_STATUS", "Yelta:a.c=2", 1);
  EXPECT_EQ(tarn("/T M610 a.c"), 2);
  EXPECT_FALSE(fs::exists("a.asm"));
  write("a.asm", "#define INCLUDED 1\n");
  EXPECT_EQ(tarn("/T M610 a.c"), 2);
  EXPECT_TRUE(fs::exists("a.asm"));
}

// Another run's intermediate file in the folder is not touched.
TEST_F(PassRun, LeavesAnotherRunsIntermediateFileAlone) {
  write("a.c", "");
  write("~$a.c", "another run");
  EXPECT_EQ(tarn("/T M610 a.c"), 0);
  std::ifstream in("~$a.c");
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "another run");
}

// The header once, then what each source's first pass appended; the old listing stays
// until the run is over.
TEST_F(PassRun, WritesTheCalltreeListingOnce) {
  write("a.c", "");
  write("b.c", "");
  write("x.ct", "old");
  EXPECT_EQ(tarn("/T M610 /CT x.ct a.c b.c"), 0) << output_;
  std::ifstream in("x.ct");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "TARN C Compiler, Ver.3.41, Calltree Listing\n\ncalltree of a.c\ncalltree of b.c\n");
  EXPECT_EQ(workFiles(), "a.asm a.c b.asm b.c x.ct");
}

TEST_F(PassRun, AMissingPassIsReported) {
  write("a.c", "");
  fs::remove(root_ + "/bin/Yorva");
  EXPECT_EQ(tarn("/T M610 a.c"), 3);
  EXPECT_EQ(lastLine(), "Fatal error : F0041 : YORVA is not in the path");
  fs::remove(root_ + "/bin/Yelta");
  EXPECT_EQ(tarn("/T M610 a.c"), 3);
  EXPECT_EQ(lastLine(), "Fatal error : F0040 : YELTA is not in the path");
  EXPECT_EQ(workFiles(), "a.c");
}

// The pass interrupts the driver as Ctrl-C would, then dies of it: the driver ends with 3
// and leaves neither its private folder nor the listing's temporary.
TEST_F(PassRun, AnInterruptionLeavesNothingBehind) {
  write("a.c", "");
  ::setenv("FAKE_STATUS", "Yelta:a.c=int", 1);
  EXPECT_EQ(tarn("/T M610 /CT x.ct a.c"), 3);
  EXPECT_EQ(workFiles(), "a.c");
}

}  // namespace

}  // namespace tarn_test

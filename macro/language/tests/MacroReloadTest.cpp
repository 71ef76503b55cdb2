// Each load starts from nothing: objects loaded one after another in one process, an object
// reused after MacroEnd, and a load after a failed one give the items and steps of a first
// load.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "TableMacro.h"

namespace {

class MacroReloadTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/macro-reload-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_folder = pattern;
    write("main.mcr", ":Top\nIF R0 == 1 THEN INCLUDE sub.mcr\nD R0\nGOTO Top\n");
    write("sub.mcr", ":Top\nECHO \"in\" $TIME\nLOD prog.abs /N\n");
    write("other.mcr", ":Loop\nC R1 = 2\nGOTO Loop\nSEEBIT [0 1] [2 3]\n");
    write("bad.mcr", "DPC\n:Twice\n:Twice\n");
  }
  void TearDown() override { std::filesystem::remove_all(m_folder); }

  void write(const char* name, const char* text) { std::ofstream(path(name)) << text; }
  std::string path(const char* name) const { return m_folder + "/" + name; }

  // The paths in the dump differ from folder to folder; the names inside the scripts are
  // relative, so the run works in the folder.
  std::string run(CTableMacro& macro, const char* name) {
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(m_folder);
    macro.SetClock([] { return std::time_t{3600}; });
    std::string out = DumpRun(macro, name, 12);
    std::filesystem::current_path(previous);
    return out;
  }

  std::string m_folder;
};

TEST_F(MacroReloadTest, EveryLoadGivesWhatAFirstLoadGives) {
  std::string mainFirst, otherFirst;
  {
    CTableMacro macro;
    mainFirst = run(macro, "main.mcr");
  }
  {
    CTableMacro macro;
    otherFirst = run(macro, "other.mcr");
  }
  ASSERT_NE(mainFirst.find("file sub.mcr"), std::string::npos) << mainFirst;
  ASSERT_NE(otherFirst.find("item 4 1302"), std::string::npos) << otherFirst;

  CTableMacro reused;
  EXPECT_EQ(run(reused, "other.mcr"), otherFirst);
  EXPECT_EQ(run(reused, "main.mcr"), mainFirst);
  std::string failed = run(reused, "bad.mcr");
  EXPECT_NE(failed.find("error 5 bad.mcr 3 [:Twice]"), std::string::npos) << failed;
  EXPECT_EQ(run(reused, "main.mcr"), mainFirst);

  CTableMacro afterFailure;
  run(afterFailure, "bad.mcr");
  CTableMacro next;
  EXPECT_EQ(run(next, "other.mcr"), otherFirst);
  EXPECT_EQ(run(afterFailure, "other.mcr"), otherFirst);
}

}  // namespace

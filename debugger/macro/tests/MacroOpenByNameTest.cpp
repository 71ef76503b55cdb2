// A macro script opened by name (a recent file, the framework's open): it runs, its path
// is remembered when the run started, and a second one while a script runs is refused.
#include <gtest/gtest.h>

#include "MacroBench.h"
#include "shell/RecentFiles.h"

namespace {

struct OpenBench : MacroBench {
  OpenBench() { app->m_pRecentFileList = std::make_unique<CMyRecent>(); }
  std::string firstRecent() const { return (*app->m_pRecentFileList)[0].str(); }
};

}  // namespace

TEST(MacroOpenByName, AScriptRunsAndIsRememberedWhenItsRunStarted) {
  struct Case {
    const char* name;
    const char* script;
    const char* log;
    bool remembered;
  } cases[] = {
      {"run.mcr", "ECHO \"ran\"\n", "\n> ran", true},
      {"RUN.MCR", "ECHO \"ran\"\n", "\n> ran", true},
      {"bad.mcr", "NO SUCH COMMAND\n", "\nLine 1 : Invalid syntax", false},
      // A file of another kind runs nothing and still goes on the list.
      {"run.txt", "ECHO \"ran\"\n", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenBench b;
    const std::string path = b.script(c.name, c.script);
    EXPECT_TRUE(b.app->OpenDocumentFile(path.c_str()));
    EXPECT_EQ(b.log(), c.log);
    EXPECT_EQ(b.firstRecent(), c.remembered ? path : "");
  }
}

TEST(MacroOpenByName, AScriptOpenedWhileOneRunsIsRefusedAndLoadsNothing) {
  OpenBench b;
  const std::string other = b.script("other.mcr", "ECHO \"other\"\n");
  b.frame.m_macroBodies = {{202, [&](CMainFrame&, MacroInfo&) { b.app->OpenDocumentFile(other.c_str()); }}};
  EXPECT_EQ(b.run("DPC\nECHO \"after\"\n"), 1);
  ASSERT_EQ(b.ui.Boxes().size(), 1u);
  EXPECT_EQ(b.ui.Boxes()[0].text, "Cannot accept while other jobs are running.");
  EXPECT_EQ(b.log(), "\n> DPC\n> after");
  EXPECT_EQ(b.firstRecent(), "");
}

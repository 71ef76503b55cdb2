// SAVELOG: where the log goes, replacing or appending, and what it says when it cannot.
#include <gtest/gtest.h>

#include <filesystem>

#include "MacroBench.h"
#include "shell/NqBaseApp.h"

namespace {

// The loaded program's path for one test.
struct LoadedProgram {
  CString kept = g_strProgramPath;
  explicit LoadedProgram(const std::string& path) { g_strProgramPath = path; }
  ~LoadedProgram() { g_strProgramPath = kept; }
};

}  // namespace

TEST(MacroSaveLog, WritesTheLogToTheNamedFileOrSaysItCannot) {
  struct Case {
    const char* name;
    const char* program;  // below the bench's folder; "" for none
    const char* script;
    const char* file;     // below the bench's folder; null when none is written
    const char* content;
    const char* log;
  } cases[] = {
      {"beside the program, then appended", "bin/call.abs",
       "SAVELOG %LOADFILE%\nECHO \"more\"\nSAVELOG %LOADFILE% /AP\n", "bin/call.log",
       "\r\n> SAVELOG %LOADFILE%"
       "\r\n> SAVELOG %LOADFILE%\r\n> more\r\n> SAVELOG %LOADFILE% /AP",
       "\n> SAVELOG %LOADFILE%\n> more\n> SAVELOG %LOADFILE% /AP"},
      {"the token in lower case is a name", "bin/call.abs", "SAVELOG %loadfile%\n", "%loadfile%",
       "\r\n> SAVELOG %loadfile%", "\n> SAVELOG %loadfile%"},
      {"replaced", "", "SAVELOG old.txt\n", "old.txt", "\r\n> SAVELOG old.txt", "\n> SAVELOG old.txt"},
      {"below the folder", "", "SAVELOG bin\\saved.txt\n", "bin/saved.txt", "\r\n> SAVELOG bin\\saved.txt",
       "\n> SAVELOG bin\\saved.txt"},
      {"unwritable", "", "SAVELOG none/x.log\n", nullptr, "",
       "\n> SAVELOG none/x.log\nCannot write specified file"},
      {"no program loaded", "", "SAVELOG %LOADFILE%\n", nullptr, "",
       "\n> SAVELOG %LOADFILE%\nCannot write specified file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MacroBench b;
    std::filesystem::create_directory(b.path("bin"));
    std::ofstream(b.path("old.txt")) << "an older text that is longer than the log";
    LoadedProgram program(*c.program ? b.path(c.program) : "");
    EXPECT_EQ(b.run(c.script), 1);
    EXPECT_EQ(b.log(), c.log);
    if (c.file) EXPECT_EQ(b.read(c.file), c.content);
    // Nothing else is written: no ".log" for a program that is not there.
    std::size_t files = 0;
    for (const auto& folder : {b.dir, b.dir / "bin"})
      for (const auto& entry : std::filesystem::directory_iterator(folder))
        files += entry.is_regular_file() && entry.path().filename() != "test.mcr" &&
                 entry.path().filename() != "old.txt" && entry.path().filename() != "vexo.ini";
    EXPECT_EQ(files, c.file && std::string(c.file) != "old.txt" ? 1u : 0u);
    EXPECT_FALSE(std::filesystem::exists(".log"));
  }
}

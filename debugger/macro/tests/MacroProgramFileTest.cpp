// LOD: where a script's file names lead, the option word it loads with, and /B.
#include <gtest/gtest.h>

#include "MacroBench.h"
#include "macrorun/MacroFileNames.h"
#include "macrorun/MacroProgramFileCommands.h"
#include "target/BreakCollections.h"
#include "target/ExecutionCommand.h"

namespace {

constexpr int kNS = 700, kN = 701, kB = 702, kR = 705, kNT = 709;

CArray<MacroParam> lodLine(std::initializer_list<int> options) {
  CArray<MacroParam> params;
  params.Add(MacroParam{315, "prog", 0});
  for (int kind : options) params.Add(MacroParam{kind, nullptr, 0});
  return params;
}

}  // namespace

TEST(MacroFileNames, RelativeNamesGoBelowTheScriptsFolder) {
  struct Case {
    const char* folder;
    const char* name;
    const char* path;
  } cases[] = {
      {"/home/me/scripts/", "prog.abs", "/home/me/scripts/prog.abs"},
      {"/home/me/scripts/", "sub\\prog.abs", "/home/me/scripts/sub/prog.abs"},
      {"/home/me/scripts/", "sub/deeper\\prog.abs", "/home/me/scripts/sub/deeper/prog.abs"},
      {"/home/me/scripts/", "/abs/prog.abs", "/abs/prog.abs"},
      {"/home/me/scripts/", "C:\\w\\prog.abs", "C:\\w\\prog.abs"},
      {"/home/me/scripts/", "\\\\server\\prog.abs", "\\\\server\\prog.abs"},
      {"/home/me/scripts/", "C:prog.abs", "/home/me/scripts/C:prog.abs"},
      {"", "sub\\prog.abs", "sub/prog.abs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MacroFilePath(c.folder, c.name).str(), c.path);
  }
}

TEST(MacroLoadProgram, TheOptionWordComesFromTheExtensionTheOptionsAndTheLastLoadOptions) {
  struct Case {
    const char* path;
    std::initializer_list<int> options;
    WORD loadOptions;
    DWORD flags;
  } cases[] = {
      {"/s/prog.abs", {}, 0, 0x000F},
      {"/s/PROG.ABS", {}, 0, 0x000F},
      {"/s/prog", {}, 0, 0x000F},
      {"/s/v1.2/prog", {}, 0, 0x000F},  // a dot in a folder is no extension
      {"/s/prog.hex", {}, 0, 0x000B},
      {"/s/prog.s", {}, 0, 0x000B},
      {"/s/prog.", {}, 0, 0x000B},
      {"/s/prog", {kNS, kN}, 0, 0x0000},
      {"/s/prog.abs", {kNS}, 0, 0x0001},
      {"/s/prog.hex", {kN}, 0, 0x000A},
      {"/s/prog.abs", {kR, kNT}, 0, 0x006F},
      {"/s/prog.abs", {kB}, 0, 0x000F},
      // Trace, fill and coverage are taken over; the rest of the last options are the line's.
      {"/s/prog", {kNS, kN}, 0xFFFF, 0x0780},
      {"/s/prog.abs", {}, 0x0070, 0x000F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(MacroLoadFlags(c.path, lodLine(c.options), c.loadOptions), c.flags);
  }
}

// /B empties the breakpoint list before the load, whether the load then works or not.
TEST(MacroLoadProgram, OptionBRemovesTheBreakpointsEvenWhenTheLoadFails) {
  struct Case {
    const char* line;
    int breakpointsLeft;
  } cases[] = {
      {"LOD missing.abs /B", 0},
      {"LOD missing.abs", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    MacroBench b;
    CPermBrkPointCollection breakpoints;
    CPermBrkPointCollection* const kept = g_pPermBrkPoints;
    g_pPermBrkPoints = &breakpoints;
    for (WORD offset : {0x100, 0x200}) {
      CPermBrkPointNode node;
      node.m_Address = CCodeAddress(offset);
      breakpoints.SetAt(node);
    }
    EXPECT_EQ(b.run(std::string(c.line) + "\n"), 1);
    EXPECT_EQ(breakpoints.GetCount(), c.breakpointsLeft);
    EXPECT_EQ(b.log(), "\n> " + std::string(c.line) + "\nFile not found");
    g_pPermBrkPoints = kept;
  }
}

// A name that reaches an existing file loads it: the frame's load says nothing (this
// bench has no target to write to); a name that does not says "File not found".
TEST(MacroLoadProgram, ScriptFolderNamesReachTheirFiles) {
  struct Case {
    const char* line;
    bool found;
  } cases[] = {
      {"LOD sub\\prog.abs", true},
      {"LOD sub\\prog", true},
      {"LOD prog.abs", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    MacroBench b;
    std::filesystem::create_directory(b.path("sub"));
    std::ofstream(b.path("sub/prog.abs")) << "";
    EXPECT_EQ(b.run(std::string(c.line) + "\n"), 1);
    EXPECT_EQ(b.log(), "\n> " + std::string(c.line) + (c.found ? "" : "\nFile not found"));
  }
}

// What the File menu's program and RAM data commands decide without a target: the option
// word of a program opened by name, the RAM data preview, the names a file without an
// extension goes on the list under, and the check of a resumed session's program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../src/FileCommandSteps.h"
#include "AppFixture.h"
#include "frame/FileCommandDialogs.h"
#include "frame/MainFrame.h"
#include "platform/afx/CFile.h"
#include "resources/VexoResourceSet.h"
#include "shell/VexoProfile.h"

namespace {

TEST(FileCommands, OptionWordOfAProgramOpenedByName) {
  struct Case {
    const char* extension;
    WORD last;
    BOOL trace;
    WORD expected;
  } cases[] = {
      {".abs", 0x0000, 0, 0x000F},
      {".hex", 0x0000, 0, 0x000B},
      {".S", 0x0000, 0, 0x000B},
      {".ABS", 0x05B0, 0, 0x05BF},  // breakpoints, reset, 00H, flash content, coverage copied
      {".hex", 0x0200, 0, 0x000B},  // trace only with trace memory
      {".hex", 0x0200, 1, 0x020B},
      {".abs", 0x004F, 1, 0x000F},  // the content bits and 0x40 come from the kind alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.extension) + " after " + std::to_string(c.last));
    EXPECT_EQ(ByNameLoadOptions(c.extension, c.last, c.trace), c.expected);
  }
}

TEST(FileCommands, RamDataPreviewIsTheFirstLineCut) {
  AppFixture f;
  std::ofstream(f.dir / "crlf.ram") << ";bench values\r\nS00600004844521B\r\n";
  std::ofstream(f.dir / "long.ram") << ";" << std::string(150, 'x') << "\n";
  std::ofstream(f.dir / "empty.ram");
  struct Case {
    std::string path;
    std::string preview;
  } cases[] = {
      {f.path("crlf.ram"), ";bench values"},
      {f.path("long.ram"), ";" + std::string(99, 'x')},
      {f.path("empty.ram"), ""},
      {f.path("missing.ram"), ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(CLoadDataFileDialog::Preview(c.path).str(), c.preview);
  }
}

TEST(FileCommands, NamesWithoutAnExtensionAreCompleted) {
  struct Case {
    const char* path;
    const char* completed;
  } cases[] = {
      {"/w/prog", "/w/prog.hex"}, {"/w/prog.", "/w/prog.hex"}, {"/w/prog.s", "/w/prog.s"}, {"/w.d/prog", "/w.d/prog.hex"}};
  for (const Case& c : cases) EXPECT_EQ(WithExtensionIfNone(c.path, "hex").str(), c.completed) << c.path;
}

TEST(FileCommands, ResumedProgramIsCheckedAgainstTheRecordedOne) {
  AppFixture f;
  CVexoResourceSet resources{StringLanguage::English};
  AfxSetResourceSet(&resources);
  const std::string program = f.path("prog.abs");
  std::ofstream(program) << "program";
  CFileStatus status;
  ASSERT_TRUE(CFile::GetStatus(program.c_str(), status));
  const int seconds = static_cast<int>(static_cast<uint32_t>(status.m_mtime / 1000000000LL));
  struct Case {
    const char* name;
    std::string recordedPath;
    int recordedTime;
    const char* message;  // null: none
  } cases[] = {
      {"the same file at the same time", program, seconds, nullptr},
      {"the same file under other capitals", f.path("PROG.ABS"), seconds, nullptr},
      {"the file is newer", program, seconds - 5,
       "The program file has changed.\r\nIt's debug information may not match emulator's code."},
      {"the file went back in time", program, seconds + 5,
       "The program file has changed.\r\nIt's debug information may not match emulator's code."},
      {"another file", f.path("other.abs"), seconds,
       "The program file is different than emulation had started.\r\nIt's debug information may not match emulator's "
       "code."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSetting(*f.app, TextSetting::AbsFileName, c.recordedPath.c_str());
    WriteSetting(*f.app, IntSetting::AbsTimeStump, c.recordedTime);
    const std::size_t boxes = f.ui.Boxes().size();
    f.app->CheckProgramFileUnchanged(program.c_str());
    if (!c.message) {
      EXPECT_EQ(f.ui.Boxes().size(), boxes);
      continue;
    }
    ASSERT_EQ(f.ui.Boxes().size(), boxes + 1);
    EXPECT_EQ(f.ui.Boxes().back().text, c.message);
  }
  AfxSetResourceSet(nullptr);
}

}  // namespace

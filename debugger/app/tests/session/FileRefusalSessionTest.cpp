// Every command that reads a user's file refuses what is no file, with its own message,
// and loads nothing: a folder, /dev/zero, a fifo, /dev/stdin and a file above the input
// bound, under the name each command expects. A reader that opened or read a fifo or
// standard input blocking would wait here for ever.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "FakeIceMemory.h"
#include "OnChipSession.h"
#include "RefusedInputs.h"
#include "log/LogView.h"

namespace fs = std::filesystem;

namespace {

struct FileCommand {
  const char* name;
  const char* extension;
  const char* line;  // the script line, %s the file's name below the script's folder
  const char* log;   // after the line's echo; %s the file's full path
  const char* noFileLog = nullptr;  // for what is no regular file, when it differs
};

// Each script runs with ECHO OFF, so the log holds only what the command wrote.
const FileCommand kCommands[] = {
    {"PJLOD", ".pnq", "PJLOD %s", "\nError opening project file.\n%s"},
    // LOD looks for a file before it reads one.
    {"LOD", ".abs", "LOD %s", "\nError opening file", "\nFile not found"},
    {"DLOD", ".ram", "DLOD %s", "\nError opening file"},
    {"VER", ".hex", "VER %s", "\nError opening file"},
    {"LOAD_ICD", ".icd", "LOAD_ICD %s", "\nError opening file"},
};

std::string filled(const char* pattern, const std::string& value) {
  std::string text = pattern;
  const std::size_t at = text.find("%s");
  return at == std::string::npos ? text : text.replace(at, 2, value);
}

}  // namespace

TEST(FileRefusalSession, EveryFileCommandRefusesWhatIsNoFile) {
  OnChipSession s(8);
  ASSERT_TRUE(s.app->InitInstance()) << testing::PrintToString(s.boxTexts());
  CMainFrame& frame = *s.app->GetMainFrame();
  const fs::path scripts = s.folder.folder / "refusal";
  fs::create_directories(scripts);
  FakeMemoryModel& memory = s.ice.model<FakeMemoryModel>();
  // The texts of the boxes shown since `from` boxes had been.
  auto boxesSince = [&](std::size_t from) {
    std::vector<std::string> texts = s.boxTexts();
    texts.erase(texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(std::min(from, texts.size())));
    return texts;
  };
  for (const FileCommand& command : kCommands) {
    RefusedInputs inputs(scripts, command.extension);
    for (const RefusedInputs::Input& input : inputs.all()) {
      SCOPED_TRACE(std::string(command.name) + " on " + input.kind);
      memory.writes.clear();
      std::ofstream(scripts / "t.mcr") << "CLRLOG\nECHO OFF\n"
                                       << filled(command.line, fs::path(input.path).filename().string()) << "\n";
      EXPECT_EQ(frame.RunMacro((scripts / "t.mcr").c_str()), 1);
      const char* log = !input.regular && command.noFileLog ? command.noFileLog : command.log;
      EXPECT_EQ(FirstLogView()->GetText(), "\n> " + filled(log, input.path));
      EXPECT_EQ(frame.m_nMacroRunEnd, MacroRunEnd::CommandFailed);
      EXPECT_TRUE(memory.writes.empty()) << "nothing reached the emulator";
      EXPECT_TRUE(g_strProgramPath.IsEmpty());
      EXPECT_TRUE(s.app->m_strCurrentProjectFile.IsEmpty());
      EXPECT_FALSE(s.app->m_bBusy);
    }
    fs::remove_all(scripts);
    fs::create_directories(scripts);
  }
  // An INCLUDE names its file when the script is read: the script runs nothing.
  {
    RefusedInputs inputs(scripts, ".mcr");
    for (const RefusedInputs::Input& input : inputs.all()) {
      SCOPED_TRACE(std::string("INCLUDE of ") + input.kind);
      const std::size_t boxes = s.f.ui.Boxes().size();
      std::ofstream(scripts / "t.mcr") << "INCLUDE " << fs::path(input.path).filename().string() << "\n";
      EXPECT_EQ(frame.RunMacro((scripts / "t.mcr").c_str()), -1);
      EXPECT_EQ(boxesSince(boxes), std::vector<std::string>{"Error opening script file"});
      EXPECT_EQ(frame.m_nMacroRunEnd, MacroRunEnd::NotStarted);
    }
  }
  fs::remove_all(scripts);
  fs::create_directories(scripts);
  // The watch file of File > Open.
  {
    RefusedInputs inputs(scripts, ".wi");
    for (const RefusedInputs::Input& input : inputs.all()) {
      SCOPED_TRACE(std::string("the watch file ") + input.kind);
      const std::size_t boxes = s.f.ui.Boxes().size();
      EXPECT_EQ(CMainFrame::s_loadWatchItemFile(CString(input.path)), -1);
      EXPECT_EQ(boxesSince(boxes), std::vector<std::string>{"Error opening file"});
    }
  }
  fs::remove_all(scripts);
}

// Clean (what it deletes, its report, a set that is missing), the tool check before a
// build, the rebuild offer after the options changed, when a build that asked to debug
// may start the debugger, and how it is started.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "ostra/ProjectPaths.h"
#include "ostra/build/BuildCommands.h"
#include "ostra/build/BuildMessages.h"
#include "platform/RegistryStore.h"
#include "platform/ui/ScriptedUiService.h"

namespace {

namespace fs = std::filesystem;
using namespace ostra;
using namespace ostra::build;

// Keeps ids and texts in step: texts[i] belongs to shown[i]. It agrees to every question, so a
// test sees only what was reported.
struct RecordingHost : ProjectHost {
  std::vector<int> shown;
  std::vector<std::string> texts;
  void ShowMessage(int id, const std::string& text, MessageIcon) override {
    shown.push_back(id);
    texts.push_back(text);
  }
  bool AskOkCancel(int, const std::string&) override { return true; }
  bool StartProgram(const std::vector<std::string>&) override { return true; }
};

// A project in a temporary folder that was never read from a file. The members depend on the order
// they are declared in: store and settings need temp, and project holds on to settings and host.
struct CommandsFixture {
  TempFolder temp;
  std::string folder = temp.path.string() + "/";
  platform::RegistryStore store{temp.file("registry.ini")};
  OstraSettings settings{store, temp.file("ide")};
  RecordingHost host;
  OstraProject project{settings, host};

  CommandsFixture() { project.m_strProjectPath = folder + "p.pid"; }
  // Creates the folders on the way as well, so names such as "obj/a.obj" work. Only the file's
  // existence matters, not its content.
  std::string file(const std::string& name) {
    fs::create_directories(fs::path(folder + name).parent_path());
    std::ofstream(folder + name) << "x";
    return folder + name;
  }
  // Adds the file under its relative name, which is therefore the key for the lookup. The set is
  // then written into the record directly, so a test can name a set that does not exist.
  void source(const std::string& name, const std::string& set = "_default") {
    file(name);
    ASSERT_TRUE(project.m_files.AddProjectFile(kSourceFile, folder + name, name, false));
    srcFileStatusInfo* record = nullptr;
    project.m_files.m_mapSrcFiles.Lookup(CString(PathKey(name)), record);
    record->m_strSetName = set;
  }
};

TEST(Clean, DeletesWhatTheBuildWroteAndReportsEachFile) {
  CommandsFixture f;
  projectCcQezOption& o = *f.project.m_ccQezSets.Find("_default");
  o.intermediatePath = "obj";
  o.printPath = "list";
  // The blanks around the name are there on purpose: the expected out/p.abs and out/p.map show
  // that they are dropped.
  f.project.m_targetSets.Find("_default")->outputPath = " out ";
  f.source("a.c");
  f.source("b.asm");
  // The order counts, because the expected report is built from this list: seven files of the
  // project, then seven of the C source a.c, then three of the assembly source b.asm, 17 in all.
  const std::vector<std::string> written = {
      "p.hex", "p.s", "p.sym", "p.xnv", "p.snv", "out/p.abs", "out/p.map", "obj/a.obj", "list/a.ler", "list/a.cal",
      "a.pro", "obj/a.asm", "a.ext", "list/a.prn", "obj/b.obj", "b.ext", "list/b.prn"};
  for (const std::string& name : written) f.file(name);
  f.file("p.pid");
  f.file("obj/keep.obj");  // not a project's output

  std::string output;
  EXPECT_EQ(Clean(f.project, [&](const std::string& text) { output += text; }, true), int(written.size()));
  std::string expected = "Clear object files...\r\n";
  for (const std::string& name : written) expected += f.folder + name + "\r\n";
  expected += "Removed 17 files.\r\n";
  EXPECT_EQ(output, expected);
  EXPECT_TRUE(fs::exists(f.folder + "obj/keep.obj"));
  EXPECT_TRUE(fs::exists(f.folder + "a.c"));
  EXPECT_TRUE(f.host.shown.empty());

  output.clear();
  // Files that are already gone are neither listed nor counted, so cleaning twice does no harm and
  // reports 0.
  EXPECT_EQ(Clean(f.project, [&](const std::string& text) { output += text; }, true), 0);
  EXPECT_EQ(output, "Clear object files...\r\nRemoved 0 files.\r\n");
}

// a.asm names a set that does not exist, so its outputs cannot be located and a.obj stays. The
// message is shown, b.asm is still cleaned, and the result counts that one file. Without the
// report the callback receives nothing, but the message still reaches the host.
TEST(Clean, GoesOnPastAMissingSetAndQuietWithoutReport) {
  CommandsFixture f;
  f.source("a.asm", "gone");
  f.source("b.asm");
  f.file("a.obj");
  f.file("b.obj");
  std::string output;
  EXPECT_EQ(Clean(f.project, [&](const std::string& text) { output += text; }, false), 1);
  EXPECT_EQ(output, "");
  EXPECT_TRUE(fs::exists(f.folder + "a.obj"));
  EXPECT_FALSE(fs::exists(f.folder + "b.obj"));
  EXPECT_EQ(f.host.shown, std::vector<int>{IDS_CCQEZ_OPTIONS_MISSING});
}

TEST(BuildCommands, RebuildOfferAfterOptionsChanged) {
  struct Case {
    const char* name;
    bool changed;
    int answer;  // 0: nothing may be asked
    bool builds, cleaned, stillChanged;
  };
  const Case cases[] = {
      {"options as built: no question", false, 0, true, false, false},
      {"Yes cleans first", true, IDYES, true, true, false},
      {"No builds as things are", true, IDNO, true, false, false},
      {"Cancel starts nothing and asks again next time", true, IDCANCEL, false, false, true},
  };
  for (const Case& c : cases) {
    CommandsFixture f;
    f.source("a.asm");
    f.file("a.obj");
    f.project.m_bOptionsChanged = c.changed;
    // Has to exist before OfferRebuild runs, since it answers the question box and records it.
    CScriptedUiService ui;
    if (c.answer) ui.QueueAnswer(c.answer);
    EXPECT_EQ(OfferRebuild(f.project), c.builds) << c.name;
    // Whether a.obj survived shows whether the clean ran.
    EXPECT_EQ(fs::exists(f.folder + "a.obj"), !c.cleaned) << c.name;
    EXPECT_EQ(f.project.m_bOptionsChanged, c.stillChanged) << c.name;
    ASSERT_EQ(ui.Boxes().size(), c.answer ? 1u : 0u) << c.name;
    if (c.answer) {
      EXPECT_EQ(ui.Boxes()[0].text, "Project options modified. Rebuild target?");
      EXPECT_EQ(ui.Boxes()[0].type, MB_YESNOCANCEL | MB_ICONQUESTION);
    }
    EXPECT_TRUE(f.host.shown.empty()) << c.name;
  }
}

// The programs are looked for one after another and the first one missing is returned with its
// full path; an empty string means nothing is missing. Plain files that hold only "x" pass, so the
// check is for existence.
TEST(BuildCommands, ToolCheckNamesTheFirstMissingProgram) {
  CommandsFixture f;
  ToolFolders folders;
  folders.compilerFolder = f.folder + "cc";
  folders.toolFolder = f.folder + "bin";
  EXPECT_EQ(MissingBuildTool(f.project, folders), f.folder + "cc/Tarn");
  f.file("cc/Tarn");
  EXPECT_EQ(MissingBuildTool(f.project, folders), f.folder + "bin/Kasmo");
  f.file("bin/Kasmo");
  f.file("bin/Trel");
  // Wyst is still missing here, but it is needed only once the target asks for a HEX file.
  EXPECT_EQ(MissingBuildTool(f.project, folders), "");
  f.project.m_targetSets.Find("_default")->createHex = 1;
  EXPECT_EQ(MissingBuildTool(f.project, folders), f.folder + "bin/Wyst");
}

TEST(BuildCommands, DebugOnlyAfterACleanBuild) {
  struct Case {
    const char* name;
    bool cancelled, stopMark, linkWarning;
    int errors;
    bool allowed;
  };
  const Case cases[] = {
      {"clean build", false, false, false, 0, true},
      {"cancelled", true, false, false, 0, false},
      {"stopped by a tool step", false, true, false, 0, false},
      {"link warnings under stop-by-warning", false, false, true, 0, false},
      {"errors counted", false, false, false, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandsFixture f;
    // No build is started on this engine. The marks and totals are set by hand, so each case
    // isolates one reason for refusing.
    BuildEngine engine(f.settings, StepContext{f.folder, {}, {}});
    if (c.stopMark) engine.SetStopMark();
    if (c.linkWarning) engine.MarkLinkWarningStop();
    // The verdict's failed flag stays false, so in the last case the error count alone forbids
    // debugging.
    engine.AddTotals({c.errors, 0, false});
    EXPECT_EQ(DebugAllowedAfterBuild(engine, c.cancelled), c.allowed);
    // The marks are read once: the next build starts from clear marks.
    EXPECT_FALSE(engine.TakeStopMark());
  }
}

TEST(BuildCommands, StartsTheDebuggerByArgumentVector) {
  CommandsFixture f;
  // A project name that a shell would split and run.
  f.project.m_strProjectPath = f.folder + "p;touch x.pid";
  // A path of blanks counts as no output folder, so the absolute file is expected beside the
  // project file.
  f.project.m_targetSets.Find("_default")->outputPath = "   ";
  std::vector<std::string> args;
  std::string working;
  // Records the call and starts no process.
  auto start = [&](const std::vector<std::string>& a, const std::string& w) {
    args = a;
    working = w;
    return true;
  };
  // The absolute file does not exist yet. The title loses only ".pid", so the name looked for is
  // "p;touch x.abs".
  EXPECT_FALSE(StartDebugger(f.project, "/opt/Vexo", start));
  EXPECT_EQ(f.host.shown, std::vector<int>{IDS_DEBUG_FILE_NOT_FOUND});
  EXPECT_NE(f.host.texts[0].find("p;touch x.abs"), std::string::npos);
  f.file("p;touch x.abs");
  EXPECT_TRUE(StartDebugger(f.project, "/opt/Vexo", start));
  // The path arrives as one argument, with its semicolon and blank untouched and no quotes added.
  // The working folder is the project's.
  EXPECT_EQ(args, (std::vector<std::string>{"/opt/Vexo", f.folder + "p;touch x.abs"}));
  EXPECT_EQ(working, f.folder);
  // The file exists now, so a starter that returns false leads to the other message.
  EXPECT_FALSE(StartDebugger(f.project, "/opt/Vexo", [](const std::vector<std::string>&, const std::string&) { return false; }));
  EXPECT_EQ(f.host.shown.back(), IDS_DEBUGGER_START_FAILED);
}

}  // namespace

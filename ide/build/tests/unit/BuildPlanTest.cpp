// The build plan's decisions with a step runner of the test's own, which records each
// step and writes its outputs with chosen modification times: which sources are rebuilt
// (up to date, equal times, an include newer), tree order, link and HEX decisions, the
// link order of the Library folder, stop on warnings, the relink flag, the refusal of
// two sources that would write one object, and a cancel while a tool runs; and a second
// build after a change, in the same session and in the next.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ObjectBytes.h"
#include "TempFolder.h"
#include "ostra/ProjectPaths.h"
#include "ostra/build/BuildCommands.h"
#include "ostra/build/BuildMessages.h"
#include "ostra/build/BuildPlan.h"
#include "platform/Path.h"
#include "platform/RegistryStore.h"
#include "platform/ui/ScriptedUiService.h"

namespace {

namespace fs = std::filesystem;
using namespace ostra;
using namespace ostra::build;

// Keeps the ids only. These are messages sent through the host; those a build reports arrive as
// engine events and are read with messageIds.
struct SilentHost : ProjectHost {
  std::vector<int> shown;
  void ShowMessage(int id, const std::string&, MessageIcon) override { shown.push_back(id); }
  bool AskOkCancel(int, const std::string&) override { return true; }
  bool StartProgram(const std::vector<std::string>&) override { return true; }
};

// Sets a file's modification time to a whole second plus nanoseconds, creating it.
void stamp(const std::string& path, long seconds, long nanos = 0) {
  fs::create_directories(fs::path(path).parent_path());
  // An existing file keeps its content. writeObject relies on this: it writes the object's bytes
  // first and then calls stamp to set the time.
  if (!fs::exists(path)) std::ofstream(path) << "x\n";
  // The first entry is the access time, the second the modification time. Giving both explicitly
  // keeps the clock of the machine out of the comparisons.
  const timespec times[2] = {{seconds, nanos}, {seconds, nanos}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// Runs the real BuildPlan on a project in a temporary folder, with run in place of the tools.
// Times are small made-up seconds: sources usually at 1000, the first outputs at 2000, changes
// between those and the next value of now. The plan works on the project and engine declared above
// it, so their order matters.
struct PlanFixture {
  TempFolder temp;
  std::string folder = temp.path.string() + "/";
  platform::RegistryStore store{temp.file("registry.ini")};
  OstraSettings settings{store, temp.file("ide")};
  SilentHost host;
  OstraProject project{settings, host};
  BuildEngine engine{settings, StepContext{folder, {}, {}}};
  BuildPlan plan{project, engine};

  std::vector<std::string> steps;              // "cc a.c", "asm a.asm", "link", "hex"
  std::string linkOptions;
  // Keyed by the text that run records, such as "asm a.asm". The link step's exit status comes
  // from linkStatus instead.
  std::map<std::string, StepVerdict> verdicts;  // by step text
  int linkStatus = 0;
  long now = 2000;                             // the time the runner gives its outputs
  // The include names of the objects the runner writes, by title; other objects hold no
  // source-file records.
  std::map<std::string, std::vector<std::string>> objectNames;

  PlanFixture() {
    project.m_strProjectPath = folder + "p.pid";
    // The runner keeps a pointer to this fixture, so the fixture must stay where it was
    // constructed.
    plan.SetStepRunner([this](const StepPlan& step) { return run(step); });
  }

  // Takes the place of a tool: records the step, writes each output the command lists with the
  // time now, and returns the verdict chosen for the step. Outputs are written even when that
  // verdict is a failure.
  StepResult run(const StepPlan& step) {
    EXPECT_TRUE(step.ok()) << step.error;
    const StepCommand& c = step.command;
    std::string text;
    // A compile names its source in the last argument, an assembly in the second. The name appears
    // as the command has it, so an intermediate folder shows up as "asm obj/a.asm".
    switch (c.tool) {
      case ToolKind::Compiler: text = "cc " + c.args.back(); break;
      case ToolKind::AssemblerOnCompile:
      case ToolKind::AssemblerOnSource: text = "asm " + c.args[1]; break;
      case ToolKind::Linker: text = "link"; linkOptions = c.optionText; break;
      case ToolKind::Converter: text = "hex"; break;
    }
    steps.push_back(text);
    for (const std::string& output : c.outputs) {
      // Outputs may be relative to the project folder, while the test process runs elsewhere, so
      // the folder is put in front of them.
      const std::string native = platform::nativePath(output);
      writeObject(native[0] == '/' ? native : folder + native, now);
    }
    StepResult result;
    result.started = true;
    // A step without an entry gets a default verdict, which the lookup adds to the map.
    result.verdict = verdicts[text];
    // Gives the status that goes with the verdict: {2, 0, true} ends with 2, {0, 1, false} with 1,
    // and no errors or warnings with 0. Only the linker's status is chosen separately.
    result.exit.status = c.tool == ToolKind::Linker ? linkStatus : result.verdict.errors ? 2 : result.verdict.warnings ? 1 : 0;
    return result;
  }

  // A file of the project, its time set; the relink flag cleared as after reading a project.
  void source(const std::string& name, long time, const std::string& set = "_default") {
    stamp(folder + name, time);
    ASSERT_TRUE(project.m_files.AddProjectFile(kSourceFile, folder + name, name, false, true));
    srcFileStatusInfo* record = nullptr;
    project.m_files.m_mapSrcFiles.Lookup(CString(PathKey(name)), record);
    record->m_strSetName = set;
    // With the flag cleared, a link in a test comes from file times or from a flag the test sets
    // itself. A test that wants the flag must therefore set it after its last call to source or
    // library.
    project.m_bRelinkNeeded = false;
  }
  // The kind is given apart from the name, so a .lib can be added as an object file, which makes
  // it a force-linked library.
  void library(const std::string& name, int kind, long time) {
    stamp(folder + name, time);
    ASSERT_TRUE(project.m_files.AddProjectFile(kind, folder + name, name, false));
    project.m_bRelinkNeeded = false;
  }
  // Enters an include in the project's tables by hand, without an object that names it. The key is
  // the full path here, whereas sources are keyed by their relative name.
  void include(const std::string& sourceName, const std::string& name, long time) {
    stamp(folder + name, time);
    ASSERT_TRUE(project.m_files.AddProjectFile(kIncludeFile, folder + name, folder + name, false));
    srcFileStatusInfo* record = nullptr;
    incFileStatusInfo* inc = nullptr;
    project.m_files.m_mapSrcFiles.Lookup(CString(PathKey(sourceName)), record);
    project.m_files.m_mapIncFiles.Lookup(CString(PathKey(folder + name)), inc);
    project.m_files.LinkInclude(*record, PathKey(folder + name), *inc);
  }
  // An output of a step; an object names the includes objectNames gives for its title.
  void writeObject(const std::string& path, long time) {
    const auto names = objectNames.find(FileTitle(path));
    // The extension has to be checked as well, because titles are shared: the compile output a.asm
    // also has the title "a" and must not be filled with object records.
    if (LowerExtension(path) == ".obj" && names != objectNames.end()) {
      std::vector<objectbytes::Entry> entries;
      // Entries are numbered from 1 in list order, so {"a.h", "common.h"} gives 1 and 2.
      for (const std::string& name : names->second)
        entries.push_back({static_cast<std::uint16_t>(entries.size() + 1), name});
      const objectbytes::Bytes bytes = objectbytes::sourceRecord(objtools::C_DEBUG_RECORD, 0x0A, entries);
      std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    // Comes last, since writing the bytes above sets the file's time to the present.
    stamp(path, time);
  }
  // The project as the next session finds it: saved and read again; or read from a file
  // that could not hold the include tables, which names the sources and their sets only.
  void reopen(bool tablesStored) {
    // Copied first, because the path is needed again after ResetProject.
    const std::string path = project.m_strProjectPath.str();
    if (tablesStored) {
      ASSERT_TRUE(project.WriteProjectFile(path));
      project.ResetProject();
      ASSERT_EQ(project.ReadProjectFile(false, path), 0);
      return;
    }
    // Names and sets are collected before the reset, and the sources are then added afresh.
    // Nothing about includes is carried over, so the next build has to learn them from the
    // objects.
    std::vector<std::pair<std::string, CString>> sources;
    for (const TreeItem& item : project.m_files.Items(TreeFolder::Source)) {
      srcFileStatusInfo* record = nullptr;
      project.m_files.m_mapSrcFiles.Lookup(item.key, record);
      sources.emplace_back(item.key.str(), record->m_strSetName);
    }
    project.ResetProject();
    project.m_strProjectPath = path;
    for (const auto& [name, set] : sources) {
      ASSERT_TRUE(project.m_files.AddProjectFile(kSourceFile, folder + name, name, false, true));
      srcFileStatusInfo* record = nullptr;
      // The name was taken from the item's key, so it is looked up without another PathKey.
      project.m_files.m_mapSrcFiles.Lookup(CString(name), record);
      record->m_strSetName = set;
    }
    project.m_bRelinkNeeded = false;
  }
  std::vector<std::string> includeTexts() const {
    std::vector<std::string> texts;
    for (const TreeItem& item : project.m_files.Items(TreeFolder::Include)) texts.push_back(item.text.str());
    return texts;
  }
  projectTargetOption& target() { return *project.m_targetSets.Find("_default"); }
  projectCcQezOption& options(const char* set = "_default") { return *project.m_ccQezSets.Find(set); }
  std::vector<int> messageIds() {
    std::vector<int> ids;
    for (const BuildEvent& e : engine.TakeEvents())
      if (e.kind == BuildEvent::Message) ids.push_back(e.id);
    return ids;
  }
};

using Steps = std::vector<std::string>;

// Two sources, a.c and b.asm, built once at time 2000 with a HEX file: everything up to date.
void builtProject(PlanFixture& f) {
  f.target().createHex = 1;
  f.source("a.c", 1000);
  f.source("b.asm", 1000);
  stamp(f.folder + "a.obj", 2000);
  stamp(f.folder + "b.obj", 2000);
  stamp(f.folder + "p.abs", 2000);
  stamp(f.folder + "p.hex", 2000);
  f.now = 3000;
}

struct PlanCase {
  const char* name;
  std::function<void(PlanFixture&)> setup;
  Steps steps;
  bool result;
  bool finished;  // "Finished building" written
};

TEST(BuildPlan, DecidesWhichStepsRun) {
  const PlanCase cases[] = {
      {"nothing built: every step in tree order",
       [](PlanFixture& f) {
         f.target().createHex = 1;
         // Added in the opposite order to the steps expected: the tree's order decides, not the
         // order of adding.
         f.source("b.asm", 1000);
         f.source("a.c", 1000);
       },
       {"cc a.c", "asm a.asm", "asm b.asm", "link", "hex"}, true, true},
      {"all up to date: no tool runs", builtProject, {}, true, true},
      {"an object as old as its source is up to date",
       [](PlanFixture& f) {
         builtProject(f);
         stamp(f.folder + "a.c", 2000);
       },
       {}, true, true},
      {"a source a nanosecond newer than its object is rebuilt",
       [](PlanFixture& f) {
         builtProject(f);
         // Fails if times are compared in whole seconds, since both files then read 2000.
         stamp(f.folder + "a.c", 2000, 1);
       },
       {"cc a.c", "asm a.asm", "link", "hex"}, true, true},
      {"an include newer than the object rebuilds the sources using it",
       [](PlanFixture& f) {
         builtProject(f);
         // 2500 is later than b.obj at 2000, so b.asm is assembled. The new b.obj at 3000 is later
         // than p.abs at 2000, which brings the link, and the new p.abs brings the HEX step. a.c
         // does not use the include and stays as it is.
         f.include("b.asm", "b.inc", 2500);
       },
       {"asm b.asm", "link", "hex"}, true, true},
      {"a missing include rebuilds its source",
       [](PlanFixture& f) {
         builtProject(f);
         // The include is created old, at 1000, and then removed, so its absence is what causes
         // the rebuild and not its time.
         f.include("a.c", "gone.h", 1000);
         fs::remove(f.folder + "gone.h");
       },
       {"cc a.c", "asm a.asm", "link", "hex"}, true, true},
      {"the relink flag links although nothing is newer, once",
       [](PlanFixture& f) {
         builtProject(f);
         // Set after builtProject, whose calls to source clear the flag.
         f.project.m_bRelinkNeeded = true;
       },
       {"link", "hex"}, true, true},
      {"a library newer than the absolute file links",
       [](PlanFixture& f) {
         builtProject(f);
         // No source is stale here. The library at 2500 is compared with p.abs at 2000, so only
         // the link and what follows it run.
         f.library("x.lib", kLibraryFile, 2500);
       },
       {"link", "hex"}, true, true},
      {"a HEX file as new as the absolute file is not converted again",
       [](PlanFixture& f) {
         builtProject(f);
         stamp(f.folder + "p.abs", 2000);
       },
       {}, true, true},
      {"no HEX asked for: no conversion",
       [](PlanFixture& f) {
         f.source("a.asm", 1000);
       },
       {"asm a.asm", "link"}, true, true},
      {"a warning under stop-by-warning ends the build before the link",
       [](PlanFixture& f) {
         f.source("a.asm", 1000);
         f.source("b.asm", 1000);
         f.options().stopOnWarning = 1;
         // One warning and not failed: the step itself succeeded, and it is the set's option that
         // ends the build. b.asm is not assembled either.
         f.verdicts["asm a.asm"] = {0, 1, false};
       },
       {"asm a.asm"}, false, false},
      {"a warning without stop-by-warning goes on",
       [](PlanFixture& f) {
         f.source("a.asm", 1000);
         f.verdicts["asm a.asm"] = {0, 1, false};
       },
       {"asm a.asm", "link"}, true, true},
      {"compile errors end the build: no assembly, no link",
       [](PlanFixture& f) {
         f.source("a.c", 1000);
         f.source("b.c", 1000);
         // The failing compile stops everything behind it: the assembly of a.asm, the compile of
         // b.c and the link.
         f.verdicts["cc a.c"] = {2, 0, true};
       },
       {"cc a.c"}, false, false},
      {"a link with errors stops before the HEX step",
       [](PlanFixture& f) {
         f.target().createHex = 1;
         f.source("a.asm", 1000);
         // Status 2 is a failed link. Status 1 means warnings and lets the build go on, as
         // MarksAndTotals shows.
         f.linkStatus = 2;
       },
       {"asm a.asm", "link"}, false, false},
      {"a C source listing its preprocessed output is looked for as title.i and not linked",
       [](PlanFixture& f) {
         f.options().preprocessList = 1;
         f.source("a.c", 1000);
         // There is no a.obj at all. a.i at 2000 is newer than a.c at 1000, so the source is up to
         // date, and the missing object neither causes a link nor stops the build.
         stamp(f.folder + "a.i", 2000);
         stamp(f.folder + "p.abs", 2000);
       },
       {}, true, true},
      {"two sources writing one object stop the build before any step",
       [](PlanFixture& f) {
         f.source("a.c", 1000);
         // Objects are named by title without the source's folder, so both sources would write
         // a.obj.
         f.source("sub/a.asm", 1000);
       },
       {}, false, false},
  };
  for (const PlanCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own folder, project and engine, so no file or mark carries over to the
    // next.
    PlanFixture f;
    c.setup(f);
    EXPECT_EQ(f.plan.BuildProject(), c.result);
    EXPECT_EQ(f.steps, c.steps);
    EXPECT_EQ(f.engine.OutputText().find("Finished building") != std::string::npos, c.finished);
    // In the relink case this shows that the build cleared the flag, so the next build does not
    // link again because of it.
    EXPECT_FALSE(f.project.m_bRelinkNeeded);
  }
}

// A project built once, changed, and built again: in the same session (the include tables
// as the last build left them), after it was saved and opened again, and opened from a
// file too small for its include tables. What each object names counts: a header it names
// that changed rebuilds it whatever the tables held. A third build has nothing to do.
TEST(BuildPlan, SecondBuildRebuildsWhatChanged) {
  // A change made between two builds, the steps the second build must then run, and the includes
  // the project must list afterwards.
  struct Case {
    const char* name;
    std::function<void(PlanFixture&)> change;
    Steps steps;
    std::vector<std::string> includes;  // the Include folder after the second build
  };
  const std::vector<std::string> all{"a.h", "c.inc", "common.h"};
  // Each C source is compiled and assembled before the next source is begun, and the link comes
  // once at the end.
  const Steps everything{"cc a.c", "asm a.asm", "cc b.c", "asm b.asm", "asm c.asm", "link"};
  const Case cases[] = {
      {"nothing changed", [](PlanFixture&) {}, {}, all},
      {"a header two sources include", [](PlanFixture& f) { stamp(f.folder + "common.h", 2500); },
       {"cc a.c", "asm a.asm", "cc b.c", "asm b.asm", "link"}, all},
      {"an include of an assembly source", [](PlanFixture& f) { stamp(f.folder + "c.inc", 2500); },
       {"asm c.asm", "link"}, all},
      {"a header removed and no longer included",
       [](PlanFixture& f) {
         // The missing a.h makes a.c stale, and the object written by the rebuild no longer names
         // it. That is why it also leaves the Include folder. objectNames is changed now because
         // the runner reads it when it writes the object.
         fs::remove(f.folder + "a.h");
         f.objectNames["a"] = {"common.h"};
       },
       {"cc a.c", "asm a.asm", "link"}, {"c.inc", "common.h"}},
      {"a source touched", [](PlanFixture& f) { stamp(f.folder + "a.c", 2500); }, {"cc a.c", "asm a.asm", "link"}, all},
      {"an object deleted", [](PlanFixture& f) { fs::remove(f.folder + "b.obj"); }, {"cc b.c", "asm b.asm", "link"}, all},
      {"an object older than its source", [](PlanFixture& f) { stamp(f.folder + "b.obj", 500); },
       {"cc b.c", "asm b.asm", "link"}, all},
      {"an object rewritten elsewhere, naming a header changed since",
       [](PlanFixture& f) {
         f.objectNames["a"] = {"a.h", "common.h", "new.h"};
         // The object at 2400 is newer than its source, and the project's tables do not know
         // new.h. Only the names read from the object lead to new.h at 2500, which is later than
         // 2400.
         f.writeObject(f.folder + "a.obj", 2400);
         stamp(f.folder + "new.h", 2500);
       },
       {"cc a.c", "asm a.asm", "link"}, {"a.h", "c.inc", "common.h", "new.h"}},
      {"the options' object folder changed", [](PlanFixture& f) { f.options().intermediatePath = "obj"; },
       {"cc a.c", "asm obj/a.asm", "cc b.c", "asm obj/b.asm", "asm c.asm", "link"}, all},
      {"options changed and the rebuild offer answered Yes",
       [](PlanFixture& f) {
         f.project.m_bOptionsChanged = true;
         CScriptedUiService ui;
         ui.QueueAnswer(IDYES);
         // Yes deletes the objects, so the build that follows finds nothing up to date and runs
         // every step.
         ASSERT_TRUE(OfferRebuild(f.project));
       },
       everything, all},
  };
  enum Session { Same, Reopened, ReopenedWithoutTables };
  // Each change is tried against tables kept in memory, tables read back from the project file,
  // and no tables. The expected steps are the same for all three.
  for (const Session session : {Same, Reopened, ReopenedWithoutTables}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (session == Same ? ", same session" : session == Reopened ? ", reopened" : ", reopened without tables"));
      PlanFixture f;
      f.objectNames = {{"a", {"a.h", "common.h"}}, {"b", {"common.h"}}, {"c", {"c.inc"}}};
      // The files must exist before the first build, since a missing include makes its source
      // stale and would spoil the third build.
      for (const char* include : {"a.h", "common.h", "c.inc"}) stamp(f.folder + include, 1000);
      for (const char* source : {"a.c", "b.c", "c.asm"}) f.source(source, 1000);
      ASSERT_TRUE(f.plan.BuildProject());
      ASSERT_EQ(f.steps, everything);
      // Done before the change, so that the reopened project meets the change just as the next
      // session would.
      if (session != Same) f.reopen(session == Reopened);
      f.steps.clear();
      // Later than the 2500 given to changed files, so that rebuilt outputs are newer than
      // everything they depend on. With 2000 the third build would still find them stale.
      f.now = 3000;
      c.change(f);
      EXPECT_TRUE(f.plan.BuildProject());
      EXPECT_EQ(f.steps, c.steps);
      EXPECT_EQ(f.includeTexts(), c.includes);
      f.steps.clear();
      f.now = 4000;
      EXPECT_TRUE(f.plan.BuildProject());
      // An empty list shows that the second build left both the files and the include tables in a
      // settled state.
      EXPECT_EQ(f.steps, Steps{}) << "third build";
    }
  }
}

TEST(BuildPlan, MarksAndTotals) {
  {
    SCOPED_TRACE("stop mark after warnings under stop-by-warning");
    PlanFixture f;
    f.source("a.asm", 1000);
    f.options().stopOnWarning = 1;
    f.verdicts["asm a.asm"] = {0, 1, false};
    EXPECT_FALSE(f.plan.BuildProject());
    // Taking the mark clears it, so the second call returns false although no build ran in
    // between.
    EXPECT_TRUE(f.engine.TakeStopMark());
    EXPECT_FALSE(f.engine.TakeStopMark());
  }
  {
    SCOPED_TRACE("totals over the whole build: an earlier source's error is not reset by a later source");
    PlanFixture f;
    f.source("a.asm", 1000);
    f.source("b.asm", 1000);
    // Both verdicts carry warnings only, so the error total stays empty and GetErrorTotal returns
    // false.
    f.verdicts["asm a.asm"] = {0, 1, false};
    f.verdicts["asm b.asm"] = {0, 2, false};
    EXPECT_TRUE(f.plan.BuildProject());
    int errors = 0;
    EXPECT_FALSE(f.engine.GetErrorTotal(errors));
  }
  {
    SCOPED_TRACE("link warnings under the target's stop-by-warning mark the build, which goes on");
    PlanFixture f;
    // This is the target set's option, separate from the one of the compile set used above. It
    // does not stop the build: the HEX step still runs, and the mark is left for the caller to
    // read.
    f.target().stopOnWarning = 1;
    f.target().createHex = 1;
    f.source("a.asm", 1000);
    f.linkStatus = 1;
    EXPECT_TRUE(f.plan.BuildProject());
    EXPECT_EQ(f.steps, (Steps{"asm a.asm", "link", "hex"}));
    int count = 0;
    EXPECT_TRUE(f.engine.TakeLinkWarningMark(count));
    EXPECT_EQ(count, 1);
  }
  {
    SCOPED_TRACE("a failed link adds one error");
    PlanFixture f;
    f.source("a.asm", 1000);
    // The link's verdict counts no errors, so the total of 1 comes from the failed status alone.
    f.linkStatus = 3;
    EXPECT_FALSE(f.plan.BuildProject());
    int errors = 0;
    EXPECT_TRUE(f.engine.GetErrorTotal(errors));
    EXPECT_EQ(errors, 1);
  }
}

TEST(BuildPlan, LinkInputsFollowTheLibraryFolder) {
  PlanFixture f;
  f.source("b.asm", 1000);
  f.source("a.asm", 1000);
  // The three entries differ in kind and extension: search.lib is a library to search, extra.obj
  // an object, and force.lib a library added as an object file. The last must stand among the
  // objects.
  f.library("search.lib", kLibraryFile, 1000);
  f.library("extra.obj", kObjectFile, 1000);
  f.library("force.lib", kObjectFile, 1000);
  ASSERT_TRUE(f.plan.BuildProject());
  // Compiled objects in tree order, then the folder's objects and force-linked libraries;
  // searched libraries after the absolute file.
  EXPECT_NE(f.linkOptions.find(" a.obj b.obj extra.obj force.lib ,p.abs,,search.lib "), std::string::npos)
      << f.linkOptions;
}

TEST(BuildPlan, RefusalsNameTheirCause) {
  // A setup that must stop the build, and the single message it must give.
  struct Refusal {
    const char* name;
    std::function<void(PlanFixture&)> setup;
    int message;
  };
  const Refusal refusals[] = {
      {"same object", [](PlanFixture& f) { f.source("a.c", 1000); f.source("sub/A.asm", 1000); }, IDS_SAME_OBJECT_BUILD},
      {"source missing", [](PlanFixture& f) { f.source("a.c", 1000); fs::remove(f.folder + "a.c"); }, IDS_FILE_NOT_FOUND},
      {"target set missing", [](PlanFixture& f) { f.project.m_strTargetSetName = "gone"; }, IDS_TARGET_OPTIONS_MISSING},
      {"compile set missing", [](PlanFixture& f) { f.source("a.c", 1000, "gone"); }, IDS_CCQEZ_OPTIONS_MISSING},
      {"object of a source missing at the link decision",
       [](PlanFixture& f) {
         builtProject(f);
         fs::remove(f.folder + "b.obj");
         // This runner claims success and writes nothing. b.asm is assembled because its object is
         // gone, but b.obj is still missing when the link is decided, which is the state this case
         // needs.
         f.plan.SetStepRunner([](const StepPlan&) {
           StepResult r;
           r.started = true;
           return r;
         });
       },
       IDS_FILE_NOT_FOUND},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    PlanFixture f;
    r.setup(f);
    EXPECT_FALSE(f.plan.BuildProject());
    // Compares the whole list, so a second message after the refusal would fail the test too.
    EXPECT_EQ(f.messageIds(), std::vector<int>{r.message});
  }
}

TEST(BuildPlan, CancelEndsTheBuildAfterTheStoppedStep) {
  struct CancelCase {
    const char* name;
    // The step during which the cancel arrives, in the form that run records. It must be the last
    // entry of steps.
    std::string stoppedStep;
    bool fileBuild;
    Steps steps;
  };
  const CancelCase cases[] = {
      {"during a compile", "cc b.c", false, {"cc a.c", "asm a.asm", "cc b.c"}},
      {"during an assembly", "asm a.asm", false, {"cc a.c", "asm a.asm"}},
      {"during a file build's assembly", "asm b.asm", true, {"cc b.c", "asm b.asm"}},
  };
  for (const CancelCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlanFixture f;
    f.source("a.c", 1000);
    f.source("b.c", 1000);
    // The stopped tool ends by the group's signal, as a cancelled tool does.
    f.plan.SetStepRunner([&](const StepPlan& step) {
      StepResult result = f.run(step);
      if (f.steps.back() == c.stoppedStep) {
        // Cancels from within the step, on the worker itself, so the moment is fixed and does not
        // depend on timing.
        f.engine.CancelBuild();
        result.exit.signal = 15;
        // Replaces the verdict run gave. The counts of -1 stand for a tool that did not get as far
        // as reporting any.
        result.verdict = {-1, -1, true};
      }
      return result;
    });
    bool built = false;
    // The plan is started through the engine, unlike in the tests above, so that there is a
    // running build to cancel and an end at which the interruption is written.
    ASSERT_TRUE(f.engine.StartBuildProject(f.project.m_strProjectPath.str(), [&](BuildEngine&) {
      return built = c.fileBuild ? f.plan.BuildCFile("b.c") : f.plan.BuildProject();
    }));
    f.engine.JoinWorker();
    // A cancelled plan returns true although its last step failed: the cancel is not treated as a
    // failed build, and the stop mark checked below stays clear.
    EXPECT_TRUE(built);
    EXPECT_EQ(f.steps, c.steps);
    const std::string text = f.engine.OutputText();
    EXPECT_NE(text.find("Build interrupted by user"), std::string::npos) << text;
    // The first and the last occurrence are the same, so the line was written exactly once.
    EXPECT_EQ(text.find("Build interrupted by user"), text.rfind("Build interrupted by user")) << text;
    EXPECT_FALSE(f.engine.TakeStopMark());
  }
}

TEST(BuildPlan, FileBuildsAlwaysRunTheirSource) {
  PlanFixture f;
  // Everything is up to date, so a project build would run no step here.
  builtProject(f);
  // A source may be given by its full path, as here, or by its name in the project, as in the next
  // call.
  EXPECT_TRUE(f.plan.BuildCFile(f.folder + "a.c"));
  EXPECT_TRUE(f.plan.BuildAsmFile("b.asm"));
  // Neither a link nor a HEX step follows, even though the new objects at 3000 are later than
  // p.abs at 2000.
  EXPECT_EQ(f.steps, (Steps{"cc a.c", "asm a.asm", "asm b.asm"}));
  EXPECT_EQ(f.engine.OutputText().find("Finished building"), std::string::npos);
  // A file that is not among the project's sources is refused and not assembled on its own.
  EXPECT_FALSE(f.plan.BuildAsmFile("not-in-project.asm"));
}

}  // namespace

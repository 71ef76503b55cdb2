// The build plan's decisions with a step runner of the test's own, which records each
// step and writes its outputs with chosen modification times: which sources are rebuilt
// (up to date, equal times, an include newer), tree order, link and HEX decisions, the
// link order of the Library folder, stop on warnings, the relink flag, the refusal of
// two sources that would write one object, and a cancel while a tool runs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "ostra/ProjectPaths.h"
#include "ostra/build/BuildMessages.h"
#include "ostra/build/BuildPlan.h"
#include "platform/Path.h"
#include "platform/RegistryStore.h"

namespace {

namespace fs = std::filesystem;
using namespace ostra;
using namespace ostra::build;

struct SilentHost : ProjectHost {
  std::vector<int> shown;
  void ShowMessage(int id, const std::string&, MessageIcon) override { shown.push_back(id); }
  bool AskOkCancel(int, const std::string&) override { return true; }
  bool StartProgram(const std::vector<std::string>&) override { return true; }
};

// Sets a file's modification time to a whole second plus nanoseconds, creating it.
void stamp(const std::string& path, long seconds, long nanos = 0) {
  fs::create_directories(fs::path(path).parent_path());
  if (!fs::exists(path)) std::ofstream(path) << "x\n";
  const timespec times[2] = {{seconds, nanos}, {seconds, nanos}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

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
  std::map<std::string, StepVerdict> verdicts;  // by step text
  int linkStatus = 0;
  long now = 2000;                             // the time the runner gives its outputs

  PlanFixture() {
    project.m_strProjectPath = folder + "p.pid";
    plan.SetStepRunner([this](const StepPlan& step) { return run(step); });
  }

  StepResult run(const StepPlan& step) {
    EXPECT_TRUE(step.ok()) << step.error;
    const StepCommand& c = step.command;
    std::string text;
    switch (c.tool) {
      case ToolKind::Compiler: text = "cc " + c.args.back(); break;
      case ToolKind::AssemblerOnCompile:
      case ToolKind::AssemblerOnSource: text = "asm " + c.args[1]; break;
      case ToolKind::Linker: text = "link"; linkOptions = c.optionText; break;
      case ToolKind::Converter: text = "hex"; break;
    }
    steps.push_back(text);
    for (const std::string& output : c.outputs) {
      const std::string native = platform::nativePath(output);
      stamp(native[0] == '/' ? native : folder + native, now);
    }
    StepResult result;
    result.started = true;
    result.verdict = verdicts[text];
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
    project.m_bRelinkNeeded = false;
  }
  void library(const std::string& name, int kind, long time) {
    stamp(folder + name, time);
    ASSERT_TRUE(project.m_files.AddProjectFile(kind, folder + name, name, false));
    project.m_bRelinkNeeded = false;
  }
  void include(const std::string& sourceName, const std::string& name, long time) {
    stamp(folder + name, time);
    ASSERT_TRUE(project.m_files.AddProjectFile(kIncludeFile, folder + name, folder + name, false));
    srcFileStatusInfo* record = nullptr;
    incFileStatusInfo* inc = nullptr;
    project.m_files.m_mapSrcFiles.Lookup(CString(PathKey(sourceName)), record);
    project.m_files.m_mapIncFiles.Lookup(CString(PathKey(folder + name)), inc);
    project.m_files.LinkInclude(*record, PathKey(folder + name), *inc);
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
         stamp(f.folder + "a.c", 2000, 1);
       },
       {"cc a.c", "asm a.asm", "link", "hex"}, true, true},
      {"an include newer than the object rebuilds the sources using it",
       [](PlanFixture& f) {
         builtProject(f);
         f.include("b.asm", "b.inc", 2500);
       },
       {"asm b.asm", "link", "hex"}, true, true},
      {"a missing include rebuilds its source",
       [](PlanFixture& f) {
         builtProject(f);
         f.include("a.c", "gone.h", 1000);
         fs::remove(f.folder + "gone.h");
       },
       {"cc a.c", "asm a.asm", "link", "hex"}, true, true},
      {"the relink flag links although nothing is newer, once",
       [](PlanFixture& f) {
         builtProject(f);
         f.project.m_bRelinkNeeded = true;
       },
       {"link", "hex"}, true, true},
      {"a library newer than the absolute file links",
       [](PlanFixture& f) {
         builtProject(f);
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
         f.verdicts["cc a.c"] = {2, 0, true};
       },
       {"cc a.c"}, false, false},
      {"a link with errors stops before the HEX step",
       [](PlanFixture& f) {
         f.target().createHex = 1;
         f.source("a.asm", 1000);
         f.linkStatus = 2;
       },
       {"asm a.asm", "link"}, false, false},
      {"a C source listing its preprocessed output is looked for as title.i and not linked",
       [](PlanFixture& f) {
         f.options().preprocessList = 1;
         f.source("a.c", 1000);
         stamp(f.folder + "a.i", 2000);
         stamp(f.folder + "p.abs", 2000);
       },
       {}, true, true},
      {"two sources writing one object stop the build before any step",
       [](PlanFixture& f) {
         f.source("a.c", 1000);
         f.source("sub/a.asm", 1000);
       },
       {}, false, false},
  };
  for (const PlanCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlanFixture f;
    c.setup(f);
    EXPECT_EQ(f.plan.BuildProject(), c.result);
    EXPECT_EQ(f.steps, c.steps);
    EXPECT_EQ(f.engine.OutputText().find("Finished building") != std::string::npos, c.finished);
    EXPECT_FALSE(f.project.m_bRelinkNeeded);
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
    EXPECT_TRUE(f.engine.TakeStopMark());
    EXPECT_FALSE(f.engine.TakeStopMark());
  }
  {
    SCOPED_TRACE("totals over the whole build: an earlier source's error is not reset by a later source");
    PlanFixture f;
    f.source("a.asm", 1000);
    f.source("b.asm", 1000);
    f.verdicts["asm a.asm"] = {0, 1, false};
    f.verdicts["asm b.asm"] = {0, 2, false};
    EXPECT_TRUE(f.plan.BuildProject());
    int errors = 0;
    EXPECT_FALSE(f.engine.GetErrorTotal(errors));
  }
  {
    SCOPED_TRACE("link warnings under the target's stop-by-warning mark the build, which goes on");
    PlanFixture f;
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
    EXPECT_EQ(f.messageIds(), std::vector<int>{r.message});
  }
}

TEST(BuildPlan, CancelEndsTheBuildAfterTheStoppedStep) {
  struct CancelCase {
    const char* name;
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
        f.engine.CancelBuild();
        result.exit.signal = 15;
        result.verdict = {-1, -1, true};
      }
      return result;
    });
    bool built = false;
    ASSERT_TRUE(f.engine.StartBuildProject(f.project.m_strProjectPath.str(), [&](BuildEngine&) {
      return built = c.fileBuild ? f.plan.BuildCFile("b.c") : f.plan.BuildProject();
    }));
    f.engine.JoinWorker();
    EXPECT_TRUE(built);
    EXPECT_EQ(f.steps, c.steps);
    const std::string text = f.engine.OutputText();
    EXPECT_NE(text.find("Build interrupted by user"), std::string::npos) << text;
    EXPECT_EQ(text.find("Build interrupted by user"), text.rfind("Build interrupted by user")) << text;
    EXPECT_FALSE(f.engine.TakeStopMark());
  }
}

TEST(BuildPlan, FileBuildsAlwaysRunTheirSource) {
  PlanFixture f;
  builtProject(f);
  EXPECT_TRUE(f.plan.BuildCFile(f.folder + "a.c"));
  EXPECT_TRUE(f.plan.BuildAsmFile("b.asm"));
  EXPECT_EQ(f.steps, (Steps{"cc a.c", "asm a.asm", "asm b.asm"}));
  EXPECT_EQ(f.engine.OutputText().find("Finished building"), std::string::npos);
  EXPECT_FALSE(f.plan.BuildAsmFile("not-in-project.asm"));
}

}  // namespace

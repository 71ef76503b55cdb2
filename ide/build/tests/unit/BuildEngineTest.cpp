// The build engine with small stand-in tools (shell scripts in a tool folder of the test's
// own) and, for cancel, the real compiler driver on a large generated source: one
// "Ostra Build End" per build, no second build while one runs, a missing tool, a response
// file that cannot be written, the response file kept or deleted, the logs, and a cancel
// that stops the whole step and removes its outputs.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include "TempFolder.h"
#include "ostra/build/BuildEngine.h"
#include "ostra/build/BuildMessages.h"
#include "platform/ManualWaitClock.h"
#include "platform/RegistryStore.h"

namespace {

namespace fs = std::filesystem;
using namespace ostra;
using namespace ostra::build;

struct EngineFixture {
  TempFolder temp;
  std::string project = temp.file("p") + "/";
  std::string tools = temp.file("bin");
  platform::RegistryStore store{temp.file("registry.ini")};
  OstraSettings settings{store, temp.file("ide")};

  EngineFixture() {
    fs::create_directories(project);
    fs::create_directories(tools);
  }
  // A stand-in tool: a shell script under the tool's name.
  void tool(const std::string& name, const std::string& script) {
    const std::string path = tools + "/" + name;
    std::ofstream(path) << "#!/bin/sh\n" << script << "\n";
    ::chmod(path.c_str(), 0755);
  }
  StepContext context(const std::string& compilerFolder = {}) const {
    ToolFolders folders;
    folders.compilerFolder = compilerFolder.empty() ? tools : compilerFolder;
    folders.toolFolder = tools;
    folders.dclFolder = J5_SOURCE_DIR "/tests/chips";
    return {project, folders, {"PATH=/usr/bin:/bin"}};
  }
  StepPlan assemble(const projectCcQezOption& o = {}) const {
    std::ofstream(project + "a.asm") << "\n";
    return MakeAssembleStep(context(), o, "_default", project + "a.asm", true);
  }
};

struct BuildRecord {
  std::string text;
  std::vector<BuildEvent> messages;
  int ends = 0;
};

BuildRecord drain(BuildEngine& engine) {
  engine.JoinWorker();
  BuildRecord r;
  for (BuildEvent& e : engine.TakeEvents()) {
    if (e.kind == BuildEvent::Text) r.text += e.text;
    else if (e.kind == BuildEvent::Message) r.messages.push_back(e);
    else ++r.ends;
  }
  return r;
}

BuildEngine::Plan onePlan(const StepPlan& step, StepResult& result) {
  return [&step, &result](BuildEngine& e) {
    result = e.RunStep(step);
    e.StopIfCancelled();
    return result.started && !result.verdict.failed;
  };
}

TEST(BuildEngineTest, OneBuildAtATimeAndOneEndForEach) {
  EngineFixture f;
  BuildEngine engine(f.settings, f.context());
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  ASSERT_TRUE(engine.StartBuildProject("", [released](BuildEngine&) {
    released.wait();
    return true;
  }));
  EXPECT_TRUE(engine.IsBuilding());
  EXPECT_FALSE(engine.StartBuildProject("", [](BuildEngine&) { return true; }));
  release.set_value();
  EXPECT_EQ(drain(engine).ends, 1);
  EXPECT_FALSE(engine.IsBuilding());
  // A plan that fails by a fault of its own still ends its build once.
  ASSERT_TRUE(engine.StartBuildProject("", [](BuildEngine&) -> bool { throw std::runtime_error("plan fault"); }));
  const BuildRecord r = drain(engine);
  EXPECT_EQ(r.ends, 1);
  EXPECT_NE(r.text.find("plan fault"), std::string::npos);
}

TEST(BuildEngineTest, StepsThatCannotRunSayWhy) {
  EngineFixture f;
  f.tool("Kasmo", "exit 0");
  struct Case {
    const char* name;
    std::function<StepPlan(EngineFixture&)> step;
    std::string text;  // in the output
    int message;       // shown, or 0
  } cases[] = {
      {"a missing tool",
       [](EngineFixture& f) {
         StepPlan plan = f.assemble();
         plan.command.args[0] = f.tools + "/Missing";
         return plan;
       },
       "/Missing : The tool cannot be started (No such file or directory)", 0},
      {"a tool that is no program",
       [](EngineFixture& f) {
         std::ofstream(f.tools + "/Plain") << "text\n";
         StepPlan plan = f.assemble();
         plan.command.args[0] = f.tools + "/Plain";
         return plan;
       },
       "/Plain : The tool cannot be started (Permission denied)", 0},
      {"a response file that cannot be written",
       [](EngineFixture& f) {
         fs::create_directories(f.project + "_default.~as");
         return f.assemble();
       },
       "", IDS_TEMP_FILE_FAILED},
      {"a folder that would split the options",
       [](EngineFixture& f) {
         projectCcQezOption o;
         o.includePath = "inc;my inc";
         return f.assemble(o);
       },
       "includePath : \"my inc\" cannot be passed to the tool", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngineFixture g;
    g.tool("Kasmo", "echo ran");
    BuildEngine engine(g.settings, g.context());
    const StepPlan step = c.step(g);
    StepResult result;
    ASSERT_TRUE(engine.StartBuildProject("", onePlan(step, result)));
    const BuildRecord r = drain(engine);
    EXPECT_FALSE(result.started);
    EXPECT_EQ(r.ends, 1);
    EXPECT_EQ(r.text.find("ran"), std::string::npos);
    if (!c.text.empty()) EXPECT_NE(r.text.find(c.text), std::string::npos) << r.text;
    if (c.message) {
      ASSERT_EQ(r.messages.size(), 1u);
      EXPECT_EQ(r.messages[0].id, c.message);
      EXPECT_EQ(r.messages[0].text, "Failed to open temporary file");
    }
  }
}

// The tool sees its options in the file its "@" word names; afterwards the file carries
// the set's name, or is gone when the setting says so. No temporary stays either way.
TEST(BuildEngineTest, TheResponseFileIsKeptUnderTheSetsNameOrDeleted) {
  for (int deleteSetting : {0, 1}) {
    SCOPED_TRACE(deleteSetting);
    EngineFixture f;
    f.settings.WriteProfileInt("Settings", "Response File Delete", deleteSetting);
    f.tool("Kasmo", "cat \"${2#@}\"; echo \"  Errors   : 0\"; echo \"  Warnings : 2\"; exit 1");
    BuildEngine engine(f.settings, f.context());
    const StepPlan step = f.assemble();
    StepResult result;
    ASSERT_TRUE(engine.StartBuildProject("", onePlan(step, result)));
    const BuildRecord r = drain(engine);
    ASSERT_TRUE(result.started);
    EXPECT_EQ(result.verdict.warnings, 2);
    EXPECT_FALSE(result.verdict.failed);
    // Heading, option line, then the tool's output: the response file's line.
    const std::string options = step.command.optionText;
    EXPECT_EQ(r.text.substr(0, r.text.find("  Errors")),
              "a.asm Assembling...\r\n" + options + "\r\n\r\n" + options + "\r\n");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(f.project)) left.push_back(entry.path().filename());
    std::sort(left.begin(), left.end());
    if (deleteSetting) EXPECT_EQ(left, (std::vector<std::string>{"a.asm"}));
    else EXPECT_EQ(left, (std::vector<std::string>{"_default.~as", "a.asm"}));
  }
}

TEST(BuildEngineTest, LogsOfTheWholeBuildAndOfTheSource) {
  EngineFixture f;
  f.tool("Kasmo", "echo assembled");
  f.settings.WriteProfileInt("Settings", "Buile Log", 1);
  const std::string pid = f.project + "demo.pid";
  BuildEngine engine(f.settings, f.context());
  const StepPlan step = f.assemble();
  StepResult result;
  ASSERT_TRUE(engine.StartBuildAsmFile(pid, f.project + "a.asm", [&](BuildEngine& e) {
    e.SetSourceLog(true, "");
    e.BeginSourceLog();
    e.AppendText("before the source\r\n");
    result = e.RunStep(step);
    return true;
  }));
  const BuildRecord r = drain(engine);
  EXPECT_EQ(r.ends, 1);
  EXPECT_EQ(f.temp.read("p/demo.log"), r.text);
  EXPECT_EQ(f.temp.read("p/a.log"), r.text);

  // A log path whose folder is missing: the line that says so, and the build goes on.
  f.settings.WriteProfileString("Settings", "Buile Log Path", "nowhere/build.log");
  ASSERT_TRUE(engine.StartBuildProject(pid, onePlan(step, result)));
  const BuildRecord failed = drain(engine);
  EXPECT_EQ(failed.ends, 1);
  EXPECT_NE(failed.text.find("nowhere/build.log : Failed to save build log\r\n"), std::string::npos) << failed.text;
}

// A large generated source keeps the real compiler driver busy; cancel stops it and its
// pass, leaves no process working in the project folder, removes the step's output and
// ends the build once, interrupted.
TEST(BuildEngineTest, CancelStopsTheCompileAndRemovesItsOutput) {
  EngineFixture f;
  {
    std::ofstream big(f.project + "big.c");
    // Valid code, so that the driver's first pass works on it for a minute.
    for (int i = 0; i < 20000; ++i) big << "int f" << i << "(int a) { return a * " << i << " + 1; }\n";
  }
  std::ofstream(f.project + "big.asm") << "; an old output\n";
  platform::ManualWaitClock clock;
  BuildEngine engine(f.settings, f.context(J5_BIN_DIR), clock, 500);
  projectCcQezOption o;
  o.mcuName = "M610";
  const StepPlan step = MakeCompileStep(engine.context(), o, "_default", f.project + "big.c");
  ASSERT_TRUE(step.ok());
  StepResult result;
  ASSERT_TRUE(engine.StartBuildProject("", onePlan(step, result)));
  // A driver that cannot start ends the build at once; the wait must not outlast it.
  while (engine.IsBuilding() && engine.OutputText().find("big.c\n") == std::string::npos) std::this_thread::yield();
  ASSERT_NE(engine.OutputText().find("big.c\n"), std::string::npos) << engine.OutputText();
  engine.CancelBuild();
  const BuildRecord r = drain(engine);
  EXPECT_EQ(r.ends, 1);
  EXPECT_TRUE(result.started);
  EXPECT_TRUE(result.verdict.failed);
  EXPECT_EQ(r.text.find("Error(s)"), std::string::npos) << "the compile ran to its end";
  EXPECT_NE(r.text.find("Build interrupted by user\r\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(f.project + "big.asm"));
  // SIGKILL reached the whole group; its members end as the system gets to them.
  const fs::path folder = fs::canonical(f.project);
  auto working = [&] {
    for (const auto& entry : fs::directory_iterator("/proc")) {
      std::error_code error;
      if (fs::read_symlink(entry.path() / "cwd", error) == folder) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        if (line.size() > line.rfind(')') + 2 && line[line.rfind(')') + 2] != 'Z') return true;
      }
    }
    return false;
  };
  while (working()) std::this_thread::yield();
}

}  // namespace

// Test driver of whole builds: builds a project as the Build command does, with the
// output window's text on standard output and each message as one line.
//   ostra-build <file.pid> [--rebuild | --file <source> | --clean] [--debug]
// Exit status: 0 a clean build, 1 errors (or a failed build), 2 a build that did not
// start (another program building the project among the reasons), 130 a build
// interrupted by SIGINT or SIGTERM.
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "ostra/OstraProject.h"
#include "ostra/ProjectPaths.h"
#include "ostra/build/BuildCommands.h"
#include "ostra/build/BuildEngine.h"
#include "ostra/build/BuildMessages.h"
#include "ostra/build/BuildPlan.h"
#include "ostra/build/ProjectBuildLock.h"
#include "platform/Path.h"

namespace {

using namespace ostra;
using namespace ostra::build;

std::string withoutCarriageReturns(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != '\r') out += c;
  return out;
}

void printMessage(int id, const std::string& text) {
  std::string line = withoutCarriageReturns(text);
  for (char& c : line)
    if (c == '\n') c = ' ';
  std::printf("message %d: %s\n", id, line.c_str());
}

class ConsoleHost : public ProjectHost {
 public:
  void ShowMessage(int id, const std::string& text, MessageIcon) override { printMessage(id, text); }
  bool AskOkCancel(int, const std::string&) override { return false; }
  bool StartProgram(const std::vector<std::string>&) override { return false; }
};

int usage() {
  std::fprintf(stderr, "usage: ostra-build <file.pid> [--rebuild | --file <source> | --clean] [--debug]\n");
  return 2;
}

void printText(const std::string& text) { std::fputs(withoutCarriageReturns(text).c_str(), stdout); }

// Waits for SIGINT or SIGTERM and cancels the build; SIGUSR1 ends the wait once the
// build is over. The signals are blocked in every other thread.
class InterruptWatch {
 public:
  explicit InterruptWatch(BuildEngine& engine) {
    sigemptyset(&m_set);
    sigaddset(&m_set, SIGINT);
    sigaddset(&m_set, SIGTERM);
    sigaddset(&m_set, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &m_set, nullptr);
    m_thread = std::thread([this, &engine] {
      int signal = 0;
      while (sigwait(&m_set, &signal) == 0 && signal != SIGUSR1) {
        m_interrupted = true;
        engine.CancelBuild();
      }
    });
  }
  ~InterruptWatch() {
    pthread_kill(m_thread.native_handle(), SIGUSR1);
    m_thread.join();
  }
  bool interrupted() const { return m_interrupted; }

 private:
  sigset_t m_set;
  std::thread m_thread;
  std::atomic<bool> m_interrupted{false};
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> words(argv + 1, argv + argc);
  if (words.empty()) return usage();
  bool rebuild = false, clean = false, debug = false;
  std::string file;
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (words[i] == "--rebuild") rebuild = true;
    else if (words[i] == "--clean") clean = true;
    else if (words[i] == "--debug") debug = true;
    else if (words[i] == "--file" && i + 1 < words.size()) file = words[++i];
    else return usage();
  }

  ConsoleHost host;
  OstraSettings settings(platform::RegistryStore::currentUser(), platform::programFolder());
  OstraProject project(settings, host);
  if (project.ReadProjectFile(false, words[0]) != 0) return 2;
  // Clean and the build write the project's files: one program at a time. Without a
  // run-time folder for the lock the build goes on unguarded.
  ProjectBuildLock lock;
  if (lock.Take(project.m_strProjectPath.str()) == ProjectBuildLock::Outcome::HeldElsewhere) {
    printMessage(IDS_PROJECT_BUILDING, BuildMessageText(IDS_PROJECT_BUILDING, project.m_strProjectPath.str()));
    return 2;
  }
  if (clean) {
    Clean(project, printText, true);
    return 0;
  }
  StepContext context{project.GetProjectFolder(), ReadToolFolders(settings), InheritedEnvironment()};
  const std::string missing = MissingBuildTool(project, context.folders);
  if (!missing.empty()) {
    printMessage(IDS_TOOL_NOT_FOUND, BuildMessageText(IDS_TOOL_NOT_FOUND, missing));
    return 2;
  }
  std::string debugger;
  if (debug) {
    debugger = FindDebugger(settings);
    if (debugger.empty()) {
      printMessage(IDS_TOOL_NOT_FOUND, BuildMessageText(IDS_TOOL_NOT_FOUND, "Vexo"));
      return 2;
    }
  }
  if (rebuild) Clean(project, printText, false);

  BuildEngine engine(settings, context);
  InterruptWatch watch(engine);
  BuildPlan plan(project, engine);
  bool built = false;
  const std::string projectPath = project.m_strProjectPath.str();
  bool started = false;
  if (file.empty()) {
    started = engine.StartBuildProject(projectPath, [&](BuildEngine&) { return built = plan.BuildProject(); });
  } else if (PathKey(file).ends_with(".c")) {
    started = engine.StartBuildCFile(projectPath, file, [&](BuildEngine&) { return built = plan.BuildCFile(file); });
  } else {
    started = engine.StartBuildAsmFile(projectPath, file, [&](BuildEngine&) { return built = plan.BuildAsmFile(file); });
  }
  if (!started) return 2;
  engine.JoinWorker();
  for (const BuildEvent& event : engine.TakeEvents()) {
    if (event.kind == BuildEvent::Text) printText(event.text);
    else if (event.kind == BuildEvent::Message) printMessage(event.id, event.text);
  }
  const bool cancelled = engine.CancelRequested();
  int errors = 0;
  const bool errorsCounted = engine.GetErrorTotal(errors);
  if (debug && DebugAllowedAfterBuild(engine, cancelled))
    StartDebugger(project, debugger, [](const std::vector<std::string>& args, const std::string& folder) {
      // Said before the start, so that a test can tell a start that was asked for.
      std::printf("debugger: %s %s\n", args[0].c_str(), args[1].c_str());
      std::fflush(stdout);
      return StartDetachedProgram(args, folder);
    });
  // A build that scanned dependencies changed the project; the window program saves it
  // when the user does, the test driver at once so that the next run sees the includes.
  if (project.m_bProjectModified) project.SaveProject(projectPath);
  std::fflush(stdout);
  if (cancelled || watch.interrupted()) return 130;
  return built && !errorsCounted ? 0 : 1;
}

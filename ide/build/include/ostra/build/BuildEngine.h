// The build engine of Ostra without its window: a build runs a plan on one worker thread;
// each step of the plan runs one tool (ChildProcess, whose reader thread passes the
// tool's output on as it comes), counts its messages and keeps the totals. The window
// thread starts and cancels builds and drains the output queue: text for the output
// window, messages to show, and exactly one "Ostra Build End" for every build that started.
//
// States: idle -> building (a Start... operation, window thread) -> idle (the worker, just
// before it queues the end). Cancel only asks: the running tool's group is stopped and the
// plan sees CancelRequested() after the step.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ostra/OptionSets.h"
#include "ostra/ToolSettings.h"
#include "ostra/build/StepCounter.h"
#include "ostra/build/ToolSteps.h"
#include "platform/ChildProcess.h"
#include "platform/WaitClock.h"

namespace ostra::build {

inline constexpr const char* kBuildEndMessage = "Ostra Build End";

struct BuildEvent {
  enum Kind { Text, Message, BuildEnd };
  Kind kind = Text;
  std::string text;  // the output text, the message's text, or kBuildEndMessage
  int id = 0;        // a message's number
};

struct StepResult {
  bool started = false;  // the tool ran and ended (whatever its status)
  StepVerdict verdict;
  platform::ProcessExit exit;
};

class BuildEngine {
 public:
  using Plan = std::function<bool(BuildEngine&)>;

  BuildEngine(OstraSettings settings, StepContext context, platform::WaitClock& clock = platform::SteadyClock(),
              std::int64_t graceMs = platform::ChildProcess::kDefaultGraceMs);
  ~BuildEngine();
  BuildEngine(const BuildEngine&) = delete;
  BuildEngine& operator=(const BuildEngine&) = delete;

  // Window thread. False when a build runs (nothing changes) or the worker cannot start.
  // projectPath names the whole-build log; a file build also writes the source's log.
  bool StartBuildProject(const std::string& projectPath, Plan plan);
  bool StartBuildCFile(const std::string& projectPath, const std::string& source, Plan plan);
  bool StartBuildAsmFile(const std::string& projectPath, const std::string& source, Plan plan);
  void CancelBuild();
  bool IsBuilding() const { return m_bBuilding; }
  // The error total; true when it is not 0.
  bool GetErrorTotal(int& count) const;
  // The link steps that ended with warnings under stop-by-warning, cleared; true when not 0.
  bool TakeLinkWarningMark(int& count);
  // Everything queued since the last call, in order.
  std::vector<BuildEvent> TakeEvents();
  // Waits for the worker of the last build to end (a test or the program's exit).
  void JoinWorker();

  // Worker thread, for the plan.
  // Shows the heading and options, writes the response file, runs the tool to its end and
  // counts; false (started) when the step was refused or its tool could not run.
  StepResult RunStep(const StepPlan& plan);
  void AppendText(const std::string& text);
  bool CancelRequested() const { return m_bCancel; }
  // When a cancel was asked for: "Build interrupted by user" goes out and true comes back;
  // the plan then runs no further step.
  bool StopIfCancelled();
  // The per-source log: emptied before each source, written from the set's log settings.
  void BeginSourceLog();
  void WriteFileLog(const projectCcQezOption& options);
  // The log settings that the file build's own log uses.
  void SetSourceLog(bool enabled, const std::string& logPath);
  void AddTotals(const StepVerdict& verdict) {
    m_nErrorTotal += verdict.errors;
    m_nWarningTotal += verdict.warnings;
  }
  void MarkLinkWarningStop() { ++m_nLinkWarnStop; }
  // A tool step stopped the build (errors, or warnings under stop-by-warning); only the
  // build's end reads the mark, and clears it.
  void SetStopMark() { m_bStopMark = true; }
  bool TakeStopMark() { return m_bStopMark.exchange(false); }
  // A message for the window thread to show.
  void QueueMessage(int id, const std::string& text) { queue({BuildEvent::Message, text, id}); }
  // The source the per-source log is named after.
  void SetInputFile(const std::string& path) { m_strInputFile = path; }
  const StepContext& context() const { return m_context; }
  const std::string& inputFile() const { return m_strInputFile; }
  std::string OutputText() const;

 private:
  bool startBuild(const std::string& projectPath, const std::string& source, Plan plan);
  void runWorker(Plan plan, bool fileBuild);
  void queue(BuildEvent event);
  // Writes the whole output as a log when enabled; false with the name when that failed.
  bool saveBuildLog(bool enabled, const std::string& setting, const std::string& base, std::string& name);
  void reportLogFailure(bool saved, const std::string& name, const char* ending);
  void removeOutputs(const StepCommand& command);

  OstraSettings m_settings;
  StepContext m_context;
  platform::WaitClock& m_clock;
  std::int64_t m_graceMs;

  std::atomic<bool> m_bBuilding{false};
  std::atomic<bool> m_bCancel{false};
  std::thread m_worker;

  mutable std::mutex m_mutex;  // the queue, the output text, the per-source text, the running tool
  std::vector<BuildEvent> m_events;
  std::string m_strOutput;
  std::string m_strFileLog;
  bool m_bSourceTool = false;  // the running step is a compile or an assembly
  platform::ChildProcess* m_pRunning = nullptr;

  std::string m_strProjectPath;
  std::string m_strInputFile;
  bool m_bSourceLogEnabled = false;
  std::string m_strSourceLogPath;
  std::atomic<int> m_nErrorTotal{0};
  std::atomic<int> m_nWarningTotal{0};
  std::atomic<int> m_nLinkWarnStop{0};
  std::atomic<bool> m_bStopMark{false};
};

}  // namespace ostra::build

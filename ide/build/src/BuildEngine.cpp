/*
 * Runs one build at a time on a worker thread and each of its tool steps as a child process. A
 * start call resets the build's state and hands the plan to the worker; the plan calls RunStep for
 * each tool, and the worker then saves the logs and queues the end event. Text from the steps goes
 * through AppendText into the whole output, the current source's log and the event queue, which
 * the owner empties with TakeEvents. One mutex guards those texts, the queue and the pointer to
 * the running child, so that cancelling and reading work from another thread.
 */
#include "ostra/build/BuildEngine.h"

#include <unistd.h>

#include <cstring>
#include <exception>

#include "ostra/ProjectPaths.h"
#include "ostra/build/BuildMessages.h"
#include "platform/Path.h"
#include "platform/ReplacingFile.h"

namespace ostra::build {

namespace {

// Decides whether a step's text also goes into the source's own log; linking and converting belong
// to no single source.
bool isSourceTool(ToolKind tool) { return tool != ToolKind::Linker && tool != ToolKind::Converter; }

bool writeWhole(const std::string& path, const std::string& text) {
  platform::ReplacingFile file;
  if (!file.open(path)) return false;
  std::fwrite(text.data(), 1, text.size(), file.stream());
  return file.commit();
}

}  // namespace

BuildEngine::BuildEngine(OstraSettings settings, StepContext context, platform::WaitClock& clock,
                         std::int64_t graceMs)
    : m_settings(std::move(settings)), m_context(std::move(context)), m_clock(clock), m_graceMs(graceMs) {}

// Cancelling first keeps the join from waiting for a tool's full run. The join itself is needed
// because destroying a joinable std::thread ends the program.
BuildEngine::~BuildEngine() {
  CancelBuild();
  JoinWorker();
}

bool BuildEngine::StartBuildProject(const std::string& projectPath, Plan plan) {
  // The empty source is what marks a project build; startBuild derives fileBuild from it, so the
  // two file builds must pass a name.
  return startBuild(projectPath, {}, std::move(plan));
}
bool BuildEngine::StartBuildCFile(const std::string& projectPath, const std::string& source, Plan plan) {
  return startBuild(projectPath, source, std::move(plan));
}
bool BuildEngine::StartBuildAsmFile(const std::string& projectPath, const std::string& source, Plan plan) {
  return startBuild(projectPath, source, std::move(plan));
}

// False when a build is already running or the thread cannot be created.
bool BuildEngine::startBuild(const std::string& projectPath, const std::string& source, Plan plan) {
  // Testing and claiming the flag in one exchange means that two callers at once cannot both start
  // a build.
  if (m_bBuilding.exchange(true)) return false;
  // The last build's worker has queued its end and is about to return.
  JoinWorker();
  // The join has to come before this: the fields are reset without regard to an old worker, and
  // assigning to m_worker while it is still joinable would end the program. Events not yet
  // collected are kept, so the last build's end still arrives ahead of the new build's text.
  m_bCancel = false;
  m_nErrorTotal = m_nWarningTotal = m_nLinkWarnStop = 0;
  m_bSourceLogEnabled = false;
  m_strSourceLogPath.clear();
  m_strProjectPath = projectPath;
  m_strInputFile = source;
  {
    std::lock_guard<std::mutex> hold(m_mutex);
    m_strOutput.clear();
    m_strFileLog.clear();
  }
  try {
    m_worker = std::thread([this, plan = std::move(plan), fileBuild = !source.empty()] { runWorker(plan, fileBuild); });
  } catch (const std::exception&) {
    // Without this, every later start would be refused as if a build were running.
    m_bBuilding = false;
    return false;
  }
  return true;
}

void BuildEngine::runWorker(Plan plan, bool fileBuild) {
  // An exception that left the thread's function would end the whole program.
  try {
    plan(*this);
  } catch (const std::exception& e) {
    // A fault of the plan still ends the build as every build ends.
    AppendText(std::string(e.what()) + "\r\n");
  }
  std::string name;
  // The source's log is saved before the project's, so a failure reported here still gets into the
  // project's log. A failure of the project's log can only reach the output window.
  if (fileBuild) reportLogFailure(saveBuildLog(m_bSourceLogEnabled, m_strSourceLogPath, m_strInputFile, name), name, "\r\n");
  const bool wholeLog = m_settings.GetProfileInt(profile::kSettings, profile::kBuildLog, 0) != 0;
  const std::string setting = m_settings.GetProfileString(profile::kSettings, profile::kBuildLogPath);
  reportLogFailure(saveBuildLog(wholeLog && !m_strProjectPath.empty(), setting, m_strProjectPath, name), name, "\r\n");
  // Cleared before the end event is queued, so that whoever handles that event can start the next
  // build at once.
  m_bBuilding = false;
  queue({BuildEvent::BuildEnd, kBuildEndMessage, 0});
}

// Only asks for the stop and does not wait for it. Holding the mutex keeps m_pRunning valid during
// the call, since RunStep clears the pointer under the same mutex before its child is destroyed.
void BuildEngine::CancelBuild() {
  std::lock_guard<std::mutex> hold(m_mutex);
  if (!m_bBuilding) return;
  m_bCancel = true;
  if (m_pRunning) m_pRunning->cancel();
}

bool BuildEngine::GetErrorTotal(int& count) const {
  count = m_nErrorTotal;
  return count != 0;
}

bool BuildEngine::TakeLinkWarningMark(int& count) {
  // Reading also clears the mark, so a second call returns false until another link sets it.
  count = m_nLinkWarnStop.exchange(0);
  return count != 0;
}

std::vector<BuildEvent> BuildEngine::TakeEvents() {
  std::lock_guard<std::mutex> hold(m_mutex);
  return std::exchange(m_events, {});
}

void BuildEngine::JoinWorker() {
  // A thread cannot join itself, so a call from the worker does nothing.
  if (m_worker.joinable() && m_worker.get_id() != std::this_thread::get_id()) m_worker.join();
}

void BuildEngine::queue(BuildEvent event) {
  std::lock_guard<std::mutex> hold(m_mutex);
  m_events.push_back(std::move(event));
}

void BuildEngine::AppendText(const std::string& text) {
  std::lock_guard<std::mutex> hold(m_mutex);
  m_strOutput += text;
  if (m_bSourceTool) m_strFileLog += text;
  // Consecutive text grows the last event instead of adding one for each block: a heading, its
  // options and three output blocks arrive as one Text event if none is collected in between. A
  // Message event breaks the run, which keeps the order.
  if (!m_events.empty() && m_events.back().kind == BuildEvent::Text) m_events.back().text += text;
  else m_events.push_back({BuildEvent::Text, text, 0});
}

std::string BuildEngine::OutputText() const {
  std::lock_guard<std::mutex> hold(m_mutex);
  return m_strOutput;
}

// Writes the interruption text on each call after a cancel, so a plan should end at the first
// true.
bool BuildEngine::StopIfCancelled() {
  if (!m_bCancel) return false;
  AppendText(BuildMessageText(IDS_BUILD_INTERRUPTED) + "\r\n");
  return true;
}

void BuildEngine::BeginSourceLog() {
  std::lock_guard<std::mutex> hold(m_mutex);
  m_strFileLog.clear();
}

// Takes no lock: it is meant for the plan on the worker thread, where runWorker reads both values
// after the plan returns.
void BuildEngine::SetSourceLog(bool enabled, const std::string& logPath) {
  m_bSourceLogEnabled = enabled;
  m_strSourceLogPath = logPath;
}

void BuildEngine::WriteFileLog(const projectCcQezOption& options) {
  if (!options.saveBuildLog) return;
  const std::optional<std::string> path =
      GetBuildLogPath(options.buildLogPath.str(), m_strInputFile, m_context.projectFolder);
  std::string text;
  {
    std::lock_guard<std::mutex> hold(m_mutex);
    // Copied so that the file is written without the mutex; writing under it would hold up output
    // and cancelling.
    text = m_strFileLog;
  }
  const bool saved = path && writeWhole(*path, text);
  reportLogFailure(saved, path ? *path : options.buildLogPath.str(), "\r\n\r\n");
}

// A log that is switched off counts as saved, so nothing is reported. Otherwise name receives the
// full path, or the setting as typed when no path can be made from it, for the failure message.
bool BuildEngine::saveBuildLog(bool enabled, const std::string& setting, const std::string& base, std::string& name) {
  if (!enabled) return true;
  const std::optional<std::string> path = GetBuildLogPath(setting, base, m_context.projectFolder);
  name = path ? *path : setting;
  return path && writeWhole(*path, OutputText());
}

void BuildEngine::reportLogFailure(bool saved, const std::string& name, const char* ending) {
  if (!saved) AppendText(BuildMessageText(IDS_BUILD_LOG_FAILED, name) + ending);
}

// Blocks until the tool has ended. A plan with an error, or a response file that cannot be
// written, returns the untouched result and starts no tool.
StepResult BuildEngine::RunStep(const StepPlan& plan) {
  StepResult result;
  if (!plan.ok()) {
    AppendText(plan.error + "\r\n");
    return result;
  }
  const StepCommand& c = plan.command;
  {
    std::lock_guard<std::mutex> hold(m_mutex);
    // Set before the heading is written, so that the source's log holds the heading and options as
    // well as the tool's output.
    m_bSourceTool = isSourceTool(c.tool);
  }
  AppendText(c.heading);
  AppendText(c.optionText + "\r\n\r\n");
  std::vector<std::string> args = c.args;
  platform::ReplacingFile response;
  if (!c.responseName.empty()) {
    // Written under a name of its own, so that two builds of one set never read each
    // other's options; it takes the set's name only after the step.
    const bool written = response.open(platform::joinPath(c.folder, c.responseName)) &&
                         std::fputs((c.optionText + "\r\n").c_str(), response.stream()) >= 0 &&
                         std::fflush(response.stream()) == 0;
    if (!written) {
      response.discard();
      queue({BuildEvent::Message, BuildMessageText(IDS_TEMP_FILE_FAILED), IDS_TEMP_FILE_FAILED});
      // Locked only after queue has returned, because queue takes the same non-recursive mutex.
      std::lock_guard<std::mutex> hold(m_mutex);
      m_bSourceTool = false;
      return result;
    }
    // The name is relative to c.folder, the child's working folder. A step with a response name
    // must also give a valid responseArg, since its default of -1 is no index.
    args[static_cast<std::size_t>(c.responseArg)] = "@./" + platform::fileNameOf(response.tempPath());
  }

  platform::ChildProcess child(m_clock, m_graceMs);
  StepCounter counter(c.tool);
  {
    std::lock_guard<std::mutex> hold(m_mutex);
    // Published before the start, so that a cancel from here on finds the child.
    m_pRunning = &child;
  }
  const platform::ChildStart started = child.start({args, c.folder, c.environment}, [&](std::string_view block) {
    counter.Feed(block);
    AppendText(std::string(block));
  });
  // A cancel that came before the start found no tool to stop.
  if (m_bCancel) child.cancel();
  if (started.started) result.exit = child.wait();
  {
    std::lock_guard<std::mutex> hold(m_mutex);
    m_pRunning = nullptr;
  }
  if (!started.started) AppendText(BuildMessageText(IDS_TOOL_NOT_STARTED, args[0], std::strerror(started.error)) + "\r\n");
  else result.verdict = counter.Finish(result.exit);
  result.started = started.started;
  {
    std::lock_guard<std::mutex> hold(m_mutex);
    // Cleared only after the message about a tool that did not start, so that the source's log has
    // it too.
    m_bSourceTool = false;
  }
  if (response.isOpen()) {
    // By default the file is kept under the set's name, where the user can read the options; a
    // setting other than 0 deletes it.
    if (m_settings.GetProfileInt(profile::kSettings, profile::kResponseFileDelete, 0) != 0) response.discard();
    else response.commit();
  }
  // Outputs of a stopped tool must never look up to date.
  if (m_bCancel) removeOutputs(c);
  return result;
}

// Relative names are taken from the step's folder. The result of unlink is ignored, as a stopped
// tool may not have written every output.
void BuildEngine::removeOutputs(const StepCommand& command) {
  for (const std::string& text : command.outputs) {
    const std::string output = platform::nativePath(text);
    ::unlink((output.empty() || output[0] != '/' ? platform::joinPath(command.folder, output) : output).c_str());
  }
}

}  // namespace ostra::build

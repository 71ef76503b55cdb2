// A program run as a step of a longer job that its owner watches and may stop: it gets
// an argument vector (never a shell), its own process group, an environment block and a
// working folder of the caller's choosing, and one pipe for its standard output and
// error, which a reader thread passes on as it arrives. Cancel asks the whole group to
// end (SIGTERM) and kills it (SIGKILL) once the grace period has passed on the owner's
// clock; no wait of the owner is longer than the grace period after a cancel.
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/Process.h"
#include "platform/WaitClock.h"

namespace platform {

struct ChildSpec {
  std::vector<std::string> args;         // args[0] is the program's path
  std::string folder;                    // the working folder; empty: the caller's
  std::vector<std::string> environment;  // the whole block, "NAME=value" entries
};

// How a start failed, as errno gives it (ENOENT, EACCES ...); 0 when it started.
struct ChildStart {
  bool started = false;
  int error = 0;
};

class ChildProcess {
 public:
  using OutputSink = std::function<void(std::string_view)>;
  static constexpr std::int64_t kDefaultGraceMs = 500;

  explicit ChildProcess(WaitClock& clock = SteadyClock(), std::int64_t graceMs = kDefaultGraceMs)
      : m_clock(clock), m_graceMs(graceMs) {}
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts the program; every block of its output goes to sink on the reader thread, in
  // the order written. One start per object.
  ChildStart start(const ChildSpec& request, OutputSink sink);
  // Waits for the program's end, stopping it as Cancel asks, then for the reader to have
  // passed on all of the output that the group wrote. Whatever of the group is left when
  // the program ends is killed, so a step leaves no process behind.
  ProcessExit wait();
  // Any thread: the group is asked to end now and killed after the grace period.
  void cancel();
  pid_t pid() const { return m_pid; }

 private:
  struct Shared;
  void reapWhenEnded();
  void stopGroup(int signal) const;

  WaitClock& m_clock;
  std::int64_t m_graceMs;
  pid_t m_pid = -1;
  std::shared_ptr<Shared> m_shared;
  std::thread m_reaper;
  std::thread m_reader;
};

}  // namespace platform

// Three threads meet in Shared: the reaper sees the program end (without reaping it, so
// that its group id cannot be taken by another process before the rest of the group is
// killed), the reader moves the pipe's blocks to the sink, and the owner's wait() acts on
// both and on cancel(). The owner alone reaps the program.
#include "platform/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

// How long the owner waits for the reader once the group is gone: only a process that
// left the group can still hold the pipe open.
constexpr std::int64_t kReaderLimitMs = 1000;
// A wait with nothing to time out; the clock is asked again after it.
constexpr std::int64_t kLongWaitMs = 3600 * 1000;

std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> result;
  for (std::string& s : strings) result.push_back(s.data());
  result.push_back(nullptr);
  return result;
}

}  // namespace

struct ChildProcess::Shared {
  std::mutex mutex;
  std::condition_variable changed;
  bool ended = false;       // the program has ended (not yet reaped)
  bool reaped = false;      // its pid is no longer ours
  bool readerDone = false;  // the pipe reached its end
  bool cancelled = false;
  bool killed = false;
  std::int64_t termAtMs = 0;
  // The sink has its own lock so that it may call cancel().
  std::mutex sinkMutex;
  OutputSink sink;  // emptied when the owner lets a stuck reader go
  int readFd = -1;
};

ChildStart ChildProcess::start(const ChildSpec& request, OutputSink sink) {
  if (request.args.empty() || m_shared) return {false, EINVAL};
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return {false, errno};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!request.folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, request.folder.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setpgroup(&attributes, 0);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  std::vector<std::string> argStrings = request.args, envStrings = request.environment;
  std::vector<char*> argv = pointers(argStrings), envp = pointers(envStrings);
  const int error = ::posix_spawn(&m_pid, request.args[0].c_str(), &actions, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (error != 0) {
    ::close(fds[0]);
    m_pid = -1;
    return {false, error};
  }
  m_shared = std::make_shared<Shared>();
  m_shared->sink = std::move(sink);
  m_shared->readFd = fds[0];
  m_reaper = std::thread([this] { reapWhenEnded(); });
  m_reader = std::thread([shared = m_shared] {
    char block[4095];
    for (;;) {
      const ssize_t got = ::read(shared->readFd, block, sizeof block);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      std::lock_guard<std::mutex> hold(shared->sinkMutex);
      if (shared->sink) shared->sink(std::string_view(block, static_cast<std::size_t>(got)));
    }
    ::close(shared->readFd);
    std::lock_guard<std::mutex> hold(shared->mutex);
    shared->readerDone = true;
    shared->changed.notify_all();
  });
  return {true, 0};
}

void ChildProcess::reapWhenEnded() {
  siginfo_t info{};
  while (::waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
  }
  std::lock_guard<std::mutex> hold(m_shared->mutex);
  m_shared->ended = true;
  m_shared->changed.notify_all();
}

void ChildProcess::stopGroup(int signal) const { ::kill(-m_pid, signal); }

void ChildProcess::cancel() {
  if (!m_shared) return;
  std::lock_guard<std::mutex> hold(m_shared->mutex);
  if (m_shared->reaped || m_shared->cancelled) return;
  m_shared->cancelled = true;
  m_shared->termAtMs = m_clock.NowMs();
  stopGroup(SIGTERM);
  m_shared->changed.notify_all();
}

ProcessExit ChildProcess::wait() {
  if (!m_shared || !m_reaper.joinable()) return {};
  Shared& s = *m_shared;
  std::unique_lock<std::mutex> hold(s.mutex);
  bool cancelSeen = false;
  while (!s.ended) {
    if (s.cancelled && !s.killed && m_clock.NowMs() >= s.termAtMs + m_graceMs) {
      stopGroup(SIGKILL);
      s.killed = true;
    }
    cancelSeen = s.cancelled;
    const std::int64_t deadline =
        s.cancelled && !s.killed ? s.termAtMs + m_graceMs : m_clock.NowMs() + kLongWaitMs;
    m_clock.WaitUntil(s.changed, hold, deadline, [&] { return s.ended || s.cancelled != cancelSeen; });
  }
  // The program is a zombie and still holds the group id: the rest of the group goes now.
  stopGroup(SIGKILL);
  int status = 0;
  while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
  }
  s.reaped = true;
  hold.unlock();
  m_reaper.join();
  hold.lock();
  m_clock.WaitUntil(s.changed, hold, m_clock.NowMs() + kReaderLimitMs, [&] { return s.readerDone; });
  const bool readerDone = s.readerDone;
  hold.unlock();
  if (readerDone) {
    m_reader.join();
  } else {
    std::lock_guard<std::mutex> sinkHold(s.sinkMutex);
    s.sink = nullptr;
    m_reader.detach();
  }
  return exitFromWaitStatus(status);
}

ChildProcess::~ChildProcess() {
  if (m_reaper.joinable()) {
    cancel();
    wait();
  }
}

}  // namespace platform

#include "platform/ChildProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

#include "platform/Interrupt.h"

extern char** environ;

namespace platform {

namespace {

extern "C" void onChildEnded(int) {}

// Blocks the interruptions and SIGCHLD for the span of one run, so that none of them can
// slip between the look at the flag and the wait: sigsuspend opens them atomically.
class SignalsHeld {
 public:
  SignalsHeld() {
    struct sigaction wake {};
    wake.sa_handler = onChildEnded;
    sigemptyset(&wake.sa_mask);
    // Without a handler SIGCHLD would be dropped and never end the suspension.
    sigaction(SIGCHLD, &wake, &m_oldChild);
    sigset_t held;
    sigemptyset(&held);
    for (int s : {SIGINT, SIGTERM, SIGCHLD}) sigaddset(&held, s);
    pthread_sigmask(SIG_BLOCK, &held, &m_before);
    m_open = m_before;
    for (int s : {SIGINT, SIGTERM, SIGCHLD}) sigdelset(&m_open, s);
  }
  ~SignalsHeld() {
    pthread_sigmask(SIG_SETMASK, &m_before, nullptr);
    sigaction(SIGCHLD, &m_oldChild, nullptr);
  }
  const sigset_t& before() const { return m_before; }
  void waitForOne() const { sigsuspend(&m_open); }

 private:
  struct sigaction m_oldChild {};
  sigset_t m_before;
  sigset_t m_open;
};

ChildExit decode(int status) {
  ChildExit e;
  e.started = true;
  if (WIFEXITED(status)) {
    e.status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    e.signal = WTERMSIG(status);
    e.status = 128 + e.signal;
  }
  return e;
}

ChildExit waitFor(pid_t pid, const SignalsHeld& held) {
  bool passedOn = false;
  for (;;) {
    int status = 0;
    pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) return decode(status);
    if (done < 0 && errno != EINTR) return ChildExit{true, -1, 0};
    if (interruptRequested() && !passedOn) {
      ::kill(pid, SIGTERM);
      passedOn = true;
    }
    held.waitForOne();
  }
}

}  // namespace

ChildExit runProgram(const std::string& path, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  SignalsHeld held;
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // The child starts with the signal mask the caller had, not the one held here.
  posix_spawnattr_setsigmask(&attributes, &held.before());
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  pid_t pid = 0;
  int failed = posix_spawn(&pid, path.c_str(), nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (failed != 0) return ChildExit{};
  return waitFor(pid, held);
}

}  // namespace platform

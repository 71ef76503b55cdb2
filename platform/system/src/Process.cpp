/*
 * Runs programs either to their end or detached from the caller. A run is spawned with file
 * actions for folder, input and output, then waited for, and its wait status is turned into a
 * ProcessExit. When interruptions are to be passed on, signals are held from before the spawn
 * until the wait is over, and a blocking waitpid gives way to polling between suspensions. A
 * detached start forks twice and learns through a pipe whether exec succeeded.
 */
#include "platform/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/Interrupt.h"

extern char** environ;

namespace platform {

namespace {

// The caller's environment with the added entries replacing those of the same name.
std::vector<std::string> environmentWith(const std::vector<std::string>& added) {
  std::vector<std::string> result;
  for (char** entry = environ; entry && *entry; ++entry) {
    const char* equals = std::strchr(*entry, '=');
    const std::size_t length = equals ? static_cast<std::size_t>(equals - *entry) : std::strlen(*entry);
    bool replaced = false;
    // The whole name must match: for "PATH=/bin" the length is 4, so "PATH=/x" replaces it but
    // "PATHS=/x" does not, having 'S' at index 4.
    for (const std::string& a : added)
      if (a.size() > length && a.compare(0, length, *entry, length) == 0 && a[length] == '=') replaced = true;
    if (!replaced) result.emplace_back(*entry);
  }
  result.insert(result.end(), added.begin(), added.end());
  return result;
}

// The result points into the strings, which must outlive it and stay unchanged; the closing null
// is the end mark that exec and posix_spawn need.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> result;
  for (std::string& s : strings) result.push_back(s.data());
  result.push_back(nullptr);
  return result;
}

extern "C" void onChildEnded(int) {}

// With passInterrupts: blocks the interruptions and SIGCHLD for the span of one run, so
// that none of them can slip between the look at the flag and the wait (sigsuspend opens
// them atomically). The child starts with the mask the caller had.
class SignalsHeld {
 public:
  explicit SignalsHeld(bool active) : m_active(active) {
    // Read even when inactive, because runProgram hands before() to the child in both cases.
    pthread_sigmask(SIG_SETMASK, nullptr, &m_before);
    if (!m_active) return;
    struct sigaction wake {};
    wake.sa_handler = onChildEnded;
    sigemptyset(&wake.sa_mask);
    // Without a handler SIGCHLD would be dropped and never end the suspension.
    sigaction(SIGCHLD, &wake, &m_oldChild);
    sigset_t held;
    sigemptyset(&held);
    for (int s : {SIGINT, SIGTERM, SIGCHLD}) sigaddset(&held, s);
    pthread_sigmask(SIG_BLOCK, &held, nullptr);
    // The three signals are opened even if the caller had them blocked; otherwise sigsuspend would
    // sleep through them.
    m_open = m_before;
    for (int s : {SIGINT, SIGTERM, SIGCHLD}) sigdelset(&m_open, s);
  }
  ~SignalsHeld() {
    if (!m_active) return;
    // The mask goes back first, while the empty handler is still in place, so a pending SIGCHLD
    // that the mask admits does not reach the caller's old handler.
    pthread_sigmask(SIG_SETMASK, &m_before, nullptr);
    sigaction(SIGCHLD, &m_oldChild, nullptr);
  }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;
  const sigset_t& before() const { return m_before; }
  void waitForOne() const { sigsuspend(&m_open); }

 private:
  bool m_active;
  struct sigaction m_oldChild {};
  sigset_t m_before;
  sigset_t m_open;
};

// SIGTERM is sent once; a program that ignores it is simply waited for until it ends.
ProcessExit waitPassingInterrupts(pid_t pid, const SignalsHeld& held) {
  bool passedOn = false;
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) return exitFromWaitStatus(status);
    // With no such child left to wait for, no further SIGCHLD would end the suspension, so the
    // loop must stop here.
    if (done < 0 && errno != EINTR) return ProcessExit{true, -1, 0};
    if (interruptRequested() && !passedOn) {
      ::kill(pid, SIGTERM);
      passedOn = true;
    }
    held.waitForOne();
  }
}

ProcessExit waitFor(pid_t pid) {
  int status = 0;
  pid_t done;
  while ((done = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
  }
  return done == pid ? exitFromWaitStatus(status) : ProcessExit{true, -1, 0};
}

}  // namespace

// Exit code 3 gives status 3; death by SIGKILL gives signal 9 and leaves status at its default.
ProcessExit exitFromWaitStatus(int status) {
  ProcessExit e;
  e.started = true;
  if (WIFEXITED(status)) e.status = WEXITSTATUS(status);
  else if (WIFSIGNALED(status)) e.signal = WTERMSIG(status);
  return e;
}

ProcessExit runProgram(const std::vector<std::string>& args, const ProcessOptions& options) {
  if (args.empty()) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!options.folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.folder.c_str());
  if (!options.inheritInput) posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (!options.outputFile.empty()) {
    // File actions run in the order they were added, so a relative output path is resolved inside
    // options.folder. Descriptor 2 is then a duplicate of 1 and shares its file offset, so the two
    // streams do not overwrite each other.
    posix_spawn_file_actions_addopen(&actions, 1, options.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  }
  std::vector<std::string> argStrings = args, envStrings = environmentWith(options.environment);
  std::vector<char*> argv = pointers(argStrings), envp = pointers(envStrings);
  const std::string& program = options.program.empty() ? args[0] : options.program;

  // Must come before the spawn: a child that ends at once then leaves its SIGCHLD pending for the
  // wait.
  SignalsHeld held(options.passInterrupts);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setsigmask(&attributes, &held.before());
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  pid_t child = 0;
  const bool spawned = ::posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), envp.data()) == 0;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (!spawned) return {};
  return options.passInterrupts ? waitPassingInterrupts(child, held) : waitFor(child);
}

namespace {

// In the program's process, before its image: what may run between fork and exec. A
// failure goes back to the caller as errno's value on the pipe.
[[noreturn]] void execInFolder(char* const* argv, const char* folder, int report) {
  ::setsid();
  if (*folder && ::chdir(folder) != 0) {
    const int e = errno;
    (void)!::write(report, &e, sizeof e);
    ::_exit(127);
  }
  const int input = ::open("/dev/null", O_RDONLY);
  // If descriptor 0 was closed, open itself returns 0 and there is nothing to move or close.
  if (input >= 0 && input != 0) {
    ::dup2(input, 0);
    ::close(input);
  }
  ::execv(argv[0], argv);
  // Reached only when execv failed, as a successful one does not return.
  const int e = errno;
  (void)!::write(report, &e, sizeof e);
  ::_exit(127);
}

}  // namespace

// The helper process exits right after the second fork, so the program is no child of the caller
// and leaves it no zombie to reap. The call returns once the outcome of exec is known.
bool startDetached(const std::vector<std::string>& args, const std::string& folder, int* error) {
  int ignored = 0;
  int& failure = error ? *error : ignored;
  failure = ENOENT;
  if (args.empty()) return false;
  std::vector<std::string> argStrings = args;
  // Built before the fork, since a child forked from a program with several threads may not
  // allocate memory.
  std::vector<char*> argv = pointers(argStrings);
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return failure = errno, false;
  const pid_t helper = ::fork();
  if (helper == 0) {
    ::close(report[0]);
    const pid_t program = ::fork();
    if (program == 0) execInFolder(argv.data(), folder.c_str(), report[1]);
    if (program < 0) {
      const int e = errno;
      (void)!::write(report[1], &e, sizeof e);
    }
    ::_exit(0);
  }
  ::close(report[1]);
  failure = helper < 0 ? errno : 0;
  if (helper > 0) {
    waitFor(helper);
    // The pipe closes unread when exec succeeded; otherwise it carries errno.
    int e = 0;
    ssize_t n;
    // Blocks until each write end is closed: the caller's and the helper's by now, the program's
    // by O_CLOEXEC at exec or by its exit.
    while ((n = ::read(report[0], &e, sizeof e)) < 0 && errno == EINTR) {
    }
    if (n == static_cast<ssize_t>(sizeof e)) failure = e;
  }
  ::close(report[0]);
  return failure == 0;
}

// Exit code 3 returns 3; a program that did not start or was killed by a signal returns -1.
int runProcess(const std::vector<std::string>& args, const ProcessOptions& options) {
  const ProcessExit e = runProgram(args, options);
  return e.started && e.signal == 0 ? e.status : -1;
}

}  // namespace platform

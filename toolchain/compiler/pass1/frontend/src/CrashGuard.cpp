/*
 * Keeps a table of output paths and, on SIGFPE, SIGSEGV or SIGBUS, prints an error line, unlinks
 * the paths marked ready and exits with status 3.
 */
#include "CrashGuard.h"

#include <limits.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

namespace yelta {

namespace {

struct Slot {
  volatile std::sig_atomic_t ready;
  char path[PATH_MAX];
};
Slot g_slots[kCrashSlots];

const char kInternalErrorLine[] = "Fatal Error : F1002 : Internal compiler error\n";

extern "C" void onCrash(int) {
  ssize_t ignored = ::write(STDOUT_FILENO, kInternalErrorLine, sizeof kInternalErrorLine - 1);
  (void)ignored;
  for (Slot& s : g_slots)
    if (s.ready) ::unlink(s.path);
  ::_exit(3);
}

}  // namespace

void install_crash_handlers() {
  struct sigaction action {};
  action.sa_handler = onCrash;
  sigemptyset(&action.sa_mask);
  sigaction(SIGFPE, &action, nullptr);
  sigaction(SIGSEGV, &action, nullptr);
  sigaction(SIGBUS, &action, nullptr);
}

void guard_file(int slot, std::string_view path) {
  Slot& s = g_slots[slot];
  // Cleared before the copy and set after it, so the handler skips a half-written path. An empty
  // or overlong path stays unguarded.
  s.ready = 0;
  if (path.empty() || path.size() >= sizeof s.path) return;
  std::memcpy(s.path, path.data(), path.size());
  s.path[path.size()] = '\0';
  s.ready = 1;
}

void unguard_file(int slot) { g_slots[slot].ready = 0; }

}  // namespace yelta

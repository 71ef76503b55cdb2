#include "compiler/CrashGuard.h"

#include <limits.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

namespace compiler {

namespace {

struct Slot {
  volatile std::sig_atomic_t ready;
  char path[PATH_MAX];
};
Slot g_slots[kCrashSlots];

struct TrapLine {
  volatile std::sig_atomic_t ready;
  char before[PATH_MAX + 64];
  char after[128];
  const volatile std::uint32_t* line;
};
TrapLine g_trap;

const char kInternalErrorLine[] = "Fatal Error : F1002 : Internal compiler error\n";

void writeText(const char* text) {
  ssize_t ignored = ::write(STDOUT_FILENO, text, std::strlen(text));
  (void)ignored;
}

void writeNumber(std::uint32_t n) {
  char digits[11];
  int at = sizeof digits;
  digits[--at] = '\0';
  do {
    digits[--at] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n);
  writeText(digits + at);
}

[[noreturn]] void removeOutputsAndExit() {
  for (Slot& s : g_slots)
    if (s.ready) ::unlink(s.path);
  ::_exit(3);
}

extern "C" void onTrap(int) {
  if (g_trap.ready) {
    writeText(g_trap.before);
    if (g_trap.line) writeNumber(*g_trap.line);
    writeText(g_trap.after);
  } else {
    writeText(kInternalErrorLine);
  }
  removeOutputsAndExit();
}

extern "C" void onCrash(int) {
  writeText(kInternalErrorLine);
  removeOutputsAndExit();
}

void copyText(char* to, std::size_t room, std::string_view text) {
  std::size_t n = text.size() < room - 1 ? text.size() : room - 1;
  std::memcpy(to, text.data(), n);
  to[n] = '\0';
}

}  // namespace

void install_crash_handlers() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = onTrap;
  sigaction(SIGFPE, &action, nullptr);
  action.sa_handler = onCrash;
  sigaction(SIGSEGV, &action, nullptr);
  sigaction(SIGBUS, &action, nullptr);
}

void guard_file(int slot, std::string_view path) {
  Slot& s = g_slots[slot];
  s.ready = 0;
  if (path.empty() || path.size() >= sizeof s.path) return;
  std::memcpy(s.path, path.data(), path.size());
  s.path[path.size()] = '\0';
  s.ready = 1;
}

void unguard_file(int slot) { g_slots[slot].ready = 0; }

void set_trap_line(std::string_view before, const volatile std::uint32_t* line, std::string_view after) {
  g_trap.ready = 0;
  copyText(g_trap.before, sizeof g_trap.before, before);
  copyText(g_trap.after, sizeof g_trap.after, after);
  g_trap.line = line;
  g_trap.ready = 1;
}

void clear_trap_line() { g_trap.ready = 0; }

}  // namespace compiler

// In the sanitizer build a sanitizer's report ends the pass with a status of its own,
// never 1 or 2: the driver would take 1 for warnings and go on with the second pass.
extern "C" const char* __asan_default_options() { return "exitcode=70"; }
extern "C" const char* __ubsan_default_options() { return "exitcode=70"; }

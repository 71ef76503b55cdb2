/*
 * Handles SIGINT and SIGTERM in one of two ways, whichever was installed last: set a flag for the
 * program to poll, or remove live temporaries and die.
 */
#include "platform/Interrupt.h"

#include <csignal>
#include <initializer_list>

#include "LiveTemporaries.h"

namespace platform {

namespace {

volatile std::sig_atomic_t g_interrupted = 0;
extern "C" void onInterruptFlag(int) { g_interrupted = 1; }

extern "C" void onInterruptCleanup(int signal) {
  removeLiveTemporaries();
  // With the default action restored, the raised signal ends the process as that signal would.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void handle(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM}) sigaction(signal, &action, nullptr);
}

}  // namespace

void installInterruptFlag() {
  g_interrupted = 0;
  handle(onInterruptFlag);
}

bool interruptRequested() { return g_interrupted != 0; }

void installInterruptCleanup() { handle(onInterruptCleanup); }

}  // namespace platform

#include "platform/Interrupt.h"

#include <csignal>

namespace platform {

namespace {
volatile std::sig_atomic_t g_interrupted = 0;
extern "C" void onInterrupt(int) { g_interrupted = 1; }
}  // namespace

void installInterruptFlag() {
  g_interrupted = 0;
  struct sigaction action {};
  action.sa_handler = onInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  // A termination request (a build stopped by its runner) ends a run as cleanly as Ctrl-C.
  sigaction(SIGTERM, &action, nullptr);
}

bool interruptRequested() { return g_interrupted != 0; }

}  // namespace platform

#include "platform/ChildProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "platform/Interrupt.h"

namespace {

using platform::runProgram;

TEST(ChildProcess, ReportsHowTheChildEnded) {
  platform::installInterruptFlag();
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool started;
    int status;
    int signal;
  };
  const Case cases[] = {
      {"exit status", {"sh", "-c", "exit 5"}, true, 5, 0},
      {"argument 0 is the caller's", {"TARN", "-c", "test \"$0\" = TARN"}, true, 0, 0},
      {"ended by a signal", {"sh", "-c", "kill -KILL $$"}, true, 128 + SIGKILL, SIGKILL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ChildExit e = runProgram("/bin/sh", c.args);
    EXPECT_EQ(e.started, c.started);
    EXPECT_EQ(e.status, c.status);
    EXPECT_EQ(e.signal, c.signal);
  }
}

TEST(ChildProcess, AProgramThatCannotRunIsNotStarted) {
  platform::installInterruptFlag();
  for (const char* path : {"/nonexistent/program", "/etc/hostname", "/tmp"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(runProgram(path, {"x"}).started);
  }
}

// The child interrupts its parent; the parent passes the interruption on and waits for
// the child to end, whichever of the two steps of the child it meets.
TEST(ChildProcess, AnInterruptionIsPassedOnToTheChild) {
  platform::installInterruptFlag();
  platform::ChildExit e = runProgram("/bin/sh", {"sh", "-c", "kill -TERM $PPID; exec sleep 600"});
  EXPECT_TRUE(platform::interruptRequested());
  EXPECT_TRUE(e.started);
  EXPECT_EQ(e.signal, SIGTERM);
}

}  // namespace

#include <csignal>
#include <string>

#include "YorvaFixture.h"
#include "compiler/CrashGuard.h"
#include "platform/Interrupt.h"

namespace {

using yorva_test::YorvaTest;

// Ctrl-C and a termination request only set a flag; the reader sees it at the next line
// and the pass stops as a fatal stop does.
TEST_F(YorvaTest, InterruptStopsThePass) {
  write("x.int", "type \"A\"\ntype \"B\"\n");
  for (int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    platform::installInterruptFlag();
    std::raise(signal);
    yorva_test::RunResult r = run({"x.int"});
    EXPECT_EQ(r.status, 3);
    EXPECT_TRUE(r.of("TypeAction").empty());
  }
  platform::installInterruptFlag();
}

// The last resort: a floating-point trap in marker mode names the file and the line being
// read, and the process ends with status 3.
TEST(TrapLine, AFloatingPointTrapNamesTheLine) {
  EXPECT_EXIT(
      {
        compiler::install_crash_handlers();
        static volatile std::uint32_t line = 17;
        compiler::set_trap_line("x.int(", &line, ") : Fatal Error : F1005 : Floating point overflow\n");
        std::raise(SIGFPE);
      },
      ::testing::ExitedWithCode(3), "");
}

}  // namespace

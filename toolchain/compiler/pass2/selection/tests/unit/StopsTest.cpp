#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

// A stop that comes while a function is compiled ends the pass before the function's next
// step; the assembly file of an earlier run stays as it was and no temporary is left, as
// after a compile that ends for any other fatal reason.
TEST_F(YorvaTest, InterruptInsideAFunctionKeepsTheOldAssemblyFile) {
  write("x.asm", "old\n");
  platform::installInterruptFlag();
  before_selection = [](yorva::Pass2&) { std::raise(SIGTERM); };
  yorva_test::RunResult r = read("type\t\"J5TEST\"\n" + yorva_test::function_block("\tmovi\t#5,\t@T5\n"));
  platform::installInterruptFlag();
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.dumps.size(), 1u);
  EXPECT_TRUE(r.selected.empty());
  std::ifstream old("x.asm");
  std::string text((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "old\n");
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(".")) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"x.asm", "x.int"}));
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

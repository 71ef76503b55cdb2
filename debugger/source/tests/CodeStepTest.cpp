// The source window's Step in and Step over behind the scripted emulator: a table of
// scripted step sequences walks the line-stepping rules.
#include <gtest/gtest.h>

#include "CodeTargetBench.h"

namespace {

struct StepCase {
  const char* name;
  bool over;
  DWORD start;
  std::vector<FakeRun> script;
  std::vector<std::string> starts;  // the step commands the emulator heard
  DWORD end;
  std::function<void(StepBench&)> arrange = nullptr;
  std::function<void(StepBench&)> check = nullptr;
};

const std::vector<std::string> kIn1 = {"stpin"}, kOver1 = {"stpover"};

const StepCase kStepCases[] = {
    {"one instruction to the next line", false, 0x206, {stopAt(0x208)}, kIn1, 0x208},
    {"a jump back to the start of the line's code ends the step", false, 0x202, {stopAt(0x204), stopAt(0x200)},
     {"stpin", "stpin"}, 0x200},
    {"from the first range into the second, stepping goes on", true, 0x21C,
     {stopAt(0x21E), stopAt(0x230), stopAt(0x236), stopAt(0x238)}, {"stpover", "stpover", "stpover", "stpover"},
     0x238},
    {"from the second range back to the first, the step ends", true, 0x236, {stopAt(0x210)}, kOver1, 0x210},
    {"Step in on a call ends at the called function's first line", false, 0x204, {stopAt(0x300)}, kIn1, 0x300},
    {"Step over runs the call whole and goes on in the line", true, 0x204, {stopAt(0x206, 50), stopAt(0x208)},
     {"stpover", "stpover"}, 0x208},
    {"a breakpoint inside a stepped-over call ends the step there", true, 0x204, {stopAt(0x308, 20)}, kOver1,
     0x308},
    {"Force break during a call that never returns", true, 0x204, {stopAt(0x206, 1 << 30)}, kOver1, 0x206,
     [](StepBench& b) {
       b.ui.onPump = [&b](int pumps) {
         if (pumps == 5) b.frame.OnRunForceBreak();
       };
     },
     [](StepBench& b) { EXPECT_EQ(b.app().m_bForceBreakDone, 0) << "the step took the forced stop"; }},
    {"no source line: exactly one instruction step, shown in the disassembly window", false, 0x700,
     {stopAt(0x702), stopAt(0x704)}, kIn1, 0x702, nullptr,
     [](StepBench& b) {
       ASSERT_EQ(g_nDasmWindows, 1);
       CDasmView* dasm = b.firstDasm();
       EXPECT_EQ(dasm->LineAddress(dasm->CursorLine()).GetLinear(), 0x702u);
     }},
    {"a step into data memory: the region cannot be shown", true, 0x7FE, {stopAt(0x900)}, kOver1, 0x900, nullptr,
     [](StepBench& b) {
       EXPECT_EQ(b.boxTexts(), std::vector<std::string>{b.text(IDS_CANNOT_EMULATE_REGION)});
     }},
    {"a failed poll ends the step like a break", false, 0x202, {stopAt(0x204, 3)}, kIn1, 0x202,
     [](StepBench& b) { b.ice.fail(kFakeStpBrkchk, FakeFault::of(FakeFault::NoReply), 100); }},
};

}  // namespace

TEST(SourceLineStep, StepsByTheScript) {
  for (const StepCase& c : kStepCases) {
    SCOPED_TRACE(c.name);
    StepBench b(2);
    b.setPc(c.start);
    b.script(c.script);
    if (c.arrange) c.arrange(b);
    c.over ? b.view->OnStepOver() : b.view->OnStepIn();
    EXPECT_EQ(b.run().starts, c.starts);
    EXPECT_EQ(b.pc(), c.end);
    EXPECT_FALSE(b.app().m_bStepping);
    EXPECT_FALSE(b.app().m_bBusy);
    EXPECT_FALSE(b.view->m_bSourceStep);
    EXPECT_TRUE(b.view->GetDocument()->CanCloseFrame(nullptr));
    if (c.check) c.check(b);
  }
}

// While the step runs, the window and its document refuse to close, Close active window
// is disabled and does nothing, and the run commands are refused.
TEST(SourceLineStep, TheSteppingWindowStaysOpen) {
  StepBench b(2);
  b.setPc(0x204);
  b.script({stopAt(0x206, 10), stopAt(0x208)});
  bool tried = false;
  b.ui.onPump = [&](int) {
    if (tried) return;
    tried = true;
    EXPECT_TRUE(b.view->m_bSourceStep);
    EXPECT_FALSE(b.view->GetDocument()->CanCloseFrame(nullptr));
    CCmdUI ui;
    ui.m_nID = 32818;
    ui.DoUpdate(b.view, TRUE);
    EXPECT_FALSE(ui.m_bEnabled);
    b.view->OnWindowCloseActive();
    b.view->OnStepIn();  // a second step is refused
    b.view->GetParentFrame()->SendMessage(WM_CLOSE);
  };
  b.view->OnStepOver();
  EXPECT_TRUE(tried);
  EXPECT_EQ(g_nSourceWindows, 1);
  EXPECT_EQ(b.run().starts, (std::vector<std::string>{"stpover", "stpover"}));
  EXPECT_EQ(b.pc(), 0x208u);
}

// Kind 5: a program counter that cannot be read before the first step, or a step that
// did not start, ends the command at once; the state is cleared.
TEST(SourceLineStep, TheOnChipEmulatorEndsEarly) {
  struct Case {
    const char* name;
    uint16_t failing;
  };
  const Case cases[] = {{"the program counter is not read", kFakePcRd}, {"the step does not start", kFakeStpin}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StepBench b(5);
    b.setPc(0x202);
    b.script({stopAt(0x204)});
    b.ice.fail(c.failing, FakeFault::statusWord(0x6001), 100);
    b.view->OnStepIn();
    EXPECT_EQ(b.ice.count(kFakeStpBrkchk), 0) << "no step was waited for";
    EXPECT_FALSE(b.app().m_bStepping);
    EXPECT_FALSE(b.view->m_bSourceStep);
    EXPECT_TRUE(b.view->GetDocument()->CanCloseFrame(nullptr));
  }
}

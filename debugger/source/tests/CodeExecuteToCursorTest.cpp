// Execute to cursor from the code windows behind the scripted emulator: the temporary
// breakpoint of debug mode 0, the frame's run to an address in the reduced modes, and
// the refusal of an address where no code runs.
#include <gtest/gtest.h>

#include "CodeTargetBench.h"
#include "resources/VexoStrings.h"

namespace {

std::vector<DWORD> runToAddresses() {
  std::vector<DWORD> out;
  const CTmpBrkPointCollection* list = CExecutionCommand::GetTmpBrkPointCollection();
  for (POSITION pos = list->GetHeadPosition(); pos;) out.push_back(list->GetNext(pos).m_Address.GetLinear());
  return out;
}

}  // namespace

// The first run stops and its break empties the collection; the second leaves only its
// own address there.
TEST(ExecuteToCursor, FromTwoLinesOneAfterTheOther) {
  StepBench b(2);
  b.setPc(0x200);
  b.script({stopAt(0x208), stopAt(0x300)});
  b.view->ScrollToLine(4, FALSE, TRUE);
  b.view->OnExecuteToCursor();
  EXPECT_EQ(runToAddresses(), std::vector<DWORD>{0x208});
  EXPECT_TRUE(b.app().m_bRunning);
  EXPECT_TRUE(b.view->m_bActivateOnUpdate);
  b.frame.CheckBreakWhileRunning();
  EXPECT_FALSE(b.app().m_bRunning);
  EXPECT_TRUE(runToAddresses().empty());
  b.view->ScrollToLine(8, FALSE, TRUE);
  b.view->OnExecuteToCursor();
  EXPECT_EQ(runToAddresses(), std::vector<DWORD>{0x300});
  EXPECT_EQ(b.run().starts, (std::vector<std::string>{"go", "go"}));
}

// The reduced modes run to the address through the frame and leave the collection alone.
TEST(ExecuteToCursor, ADebugModeOtherThanZeroUsesTheFramesRunToAnAddress) {
  StepBench b(2);
  b.app().m_nDebugMode = 1;
  b.setPc(0x200);
  b.view->ScrollToLine(4, FALSE, TRUE);
  b.view->OnExecuteToCursor();
  EXPECT_TRUE(runToAddresses().empty());
  EXPECT_TRUE(b.app().m_bRunning);
  ASSERT_EQ(b.run().starts.size(), 1u);
  EXPECT_NE(b.run().starts[0], "go");
}

// The disassembly window's cursor on a data line: 8005, nothing runs and the collection
// stays as it was; the enable rule follows the run state only.
TEST(ExecuteToCursor, NotWhereNoCodeRuns) {
  StepBench b(2);
  b.setPc(0x200);
  b.app().OnViewDisassembly();
  CDasmView* dasm = b.firstDasm();
  ASSERT_NE(dasm, nullptr);
  dasm->JumpToAddress(CCodeAddress(0x900), TRUE);
  dasm = b.firstDasm();
  ASSERT_EQ(dasm->LineAddress(dasm->CursorLine()).GetLinear(), 0x900u);
  dasm->OnExecuteToCursor();
  EXPECT_EQ(b.boxTexts(), std::vector<std::string>{b.text(IDS_BREAK_REGION_REFUSED)});
  EXPECT_TRUE(runToAddresses().empty());
  EXPECT_TRUE(b.run().starts.empty());
  EXPECT_FALSE(b.app().m_bRunning);
  dasm->JumpToAddress(CCodeAddress(0x208), TRUE);
  b.firstDasm()->OnExecuteToCursor();
  EXPECT_EQ(runToAddresses(), std::vector<DWORD>{0x208});
  EXPECT_EQ(b.run().starts, std::vector<std::string>{"go"});
}

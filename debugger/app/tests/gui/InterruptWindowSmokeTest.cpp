// The simulator's interrupt window on the screen with a chip of forty interrupt sources
// and count.c, whose interrupt function counts: a button's click makes the program take
// the interrupt at the next Execute, the 40th button as the first; "Interrupt Setting"
// with Auto and Repeat makes it count while it runs.
#include <gtest/gtest.h>

#include <string>

#include "SimulatorOnScreen.h"
#include "WhenShown.h"
#include "interrupt/InterruptSettingDialog.h"
#include "interrupt/InterruptView.h"
#include "platform/ui/ControlTesting.h"
#include "target/BreakCollections.h"
#include "target/CodeMemoryAccess.h"
#include "target/DataMemoryAccess.h"
#include "target/ExecutionCommand.h"

namespace {

constexpr UINT kViewInterrupt = 33082, kExecute = 32802;

// A breakpoint at the address; runs end there by themselves.
void breakAt(DWORD address) {
  CExecutionCommand::GetPermBrkPoint()->SetAt(CPermBrkPointNode(CCodeAddress(address), nullptr, 2, 1, 1));
}

// Execute until the program stops at a breakpoint: the program counter there.
DWORD runToBreak(SimulatorOnScreen& s) {
  if (!s.frame().RunCommand(kExecute)) return 0;
  if (!RunUntil([&] { return !s.app->m_bRunning; }, 60000) || !RunUntilIdle(&s.frame())) return 0;
  CPcAddress pc;
  s.app->m_pRegisterCmd->GetPC(pc);
  return pc.GetLinear();
}

int countOf(SimulatorOnScreen& s, DWORD address) {
  s.app->m_pDataMem->InvalidateCache();
  const CByteCell low = s.app->m_pDataMem->ReadByteAt(CDataAddress(address));
  const CByteCell high = s.app->m_pDataMem->ReadByteAt(CDataAddress(address + 1));
  return low.m_nValue | high.m_nValue << 8;
}

void clickButton(CInterruptDialogView& view, std::size_t visible) {
  const RECT& cell = view.Buttons().at(visible).cell;
  view.OnLButtonUp(0, CPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
}

}  // namespace

TEST(InterruptWindowSmoke, ButtonsRaiseTheirSourcesAndAutoRepeatCountsWhileRunning) {
  // A device definition of 40 interrupt sources and count.c in place of M610's and call.c.
  SimulatorOnScreen s(false, [](const std::filesystem::path& folder) {
    const auto replace = std::filesystem::copy_options::overwrite_existing;
    std::filesystem::copy_file(J5_SOURCE_DIR "/tests/chips/M610I40.dcl", folder / "M610.DCL", replace);
    std::filesystem::copy_file(VEXO_COUNT_PROGRAM, folder / "call.abs", replace);
  });
  ASSERT_TRUE(s.ready);
  ASSERT_EQ(s.app->m_nInterruptFactors, 40);
  // A readable picture: the test's service has no system button colours.
  s.app->SetColorInterruptNormalBack(0xE0E0E0);
  s.app->SetColorInterruptNormalChar(0x000000);
  s.app->SetColorInterruptAutoChar(0x000000);
  ChooseNativeMenuItem(s.frame(), kViewInterrupt);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  auto* view = dynamic_cast<CInterruptDialogView*>(SimulatorOnScreen::FirstViewOf(g_pInterruptTemplate));
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->Buttons().size(), 40u);
  const DWORD count = s.AddressOf("_count"), main = s.AddressOf("_main");
  // The interrupt function, a local symbol: the address its vector 0AH holds.
  CMemWord vector;
  s.app->m_pCodeMem->Seek(CCodeAddress(0x0A)).ReadWord(vector);
  const DWORD counter = vector.m_wValue;
  ASSERT_TRUE(vector.IsOk()) << vector.m_wStatus;
  ASSERT_NE(count, 0u);
  ASSERT_NE(counter, 0u);
  // Into main first (the start-up code clears the count); each interrupt taken then stops
  // at the interrupt function's breakpoint, before it counts.
  breakAt(main);
  breakAt(counter);
  ASSERT_EQ(runToBreak(s), main);
  EXPECT_EQ(countOf(s, count), 0);
  clickButton(*view, 0);
  EXPECT_EQ(runToBreak(s), counter) << "the first source's interrupt at the next Execute";
  EXPECT_EQ(countOf(s, count), 0);
  clickButton(*view, 39);
  EXPECT_EQ(runToBreak(s), counter) << "the 40th source works as the first";
  EXPECT_EQ(countOf(s, count), 1);

  // Auto, repeat every 2000 cycles on the first source.
  WhenShown setting{"Interrupt Setting", [](CDialog& d) {
                      ClickNativeCheck(*d.GetDlgItem(CInterruptSettingDialog::IDC_AUTO));
                      ClickNativeCheck(*d.GetDlgItem(CInterruptSettingDialog::IDC_REPEAT));
                      TypeIntoNative(*d.GetDlgItem(CInterruptSettingDialog::IDC_FROM), "2000");
                      ClickNativeButton(*d.GetDlgItem(IDOK));
                    }};
  setting.arm();
  view->m_LastMenuPoint = POINT{1, 1};
  view->OnInterruptSetting();
  ASSERT_TRUE(setting.acted);
  EXPECT_EQ(s.app->m_InterruptSettings[0].enabled, 1u);
  EXPECT_EQ(s.app->m_InterruptSettings[0].randomEnabled, 1u);
  EXPECT_EQ(s.app->m_InterruptSettings[0].smallestInterval, 2000u);
  // Each run goes on until the simulator raises the interrupt again.
  for (int run = 2; run <= 4; ++run) {
    SCOPED_TRACE(run);
    EXPECT_EQ(runToBreak(s), counter);
    EXPECT_EQ(countOf(s, count), run);
  }
  RunUntilIdle(&s.frame());
  EXPECT_FALSE(SaveScreenshot(s.frame(), "InterruptWindow").empty());
}

// Vexo on the scripted emulator of kind 8 under the test display: its frame, the Tool
// menu items its target information grants, and a later start's request to come forward
// restoring the minimised window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "FakeIceMemory.h"
#include "FakeIceRun.h"
#include "OnChipOnScreen.h"
#include "log/LogView.h"
#include "target/ExecutionCommand.h"

TEST(VexoOnChipSmoke, TheKind8FrameStandsUpWithTheToolItemsItsTargetGrants) {
  OnChipOnScreen vexo;
  ASSERT_TRUE(vexo.app->InitInstance());
  ASSERT_TRUE(RunUntilIdle(&vexo.frame()));
  EXPECT_EQ(vexo.app->m_nFrameResourceId, 331);
  EXPECT_EQ(ReadNativeTitle(vexo.frame()), "VEXO");
  OpenNativeMenu(vexo.frame(), 4);
  const std::vector<NativeMenu> menus = ReadNativeMenuBar(vexo.frame());
  ASSERT_GT(menus.size(), 4u);
  std::vector<std::string> granted;
  for (const NativeMenuItem& item : menus[4].items)
    if (item.id == 32980 || item.id == 32982 || item.id == 32996) granted.push_back(item.label);
  EXPECT_EQ(granted, (std::vector<std::string>{"Release &FUSE", "&Adjust EEPROM write time..."}));
  EXPECT_FALSE(SaveScreenshot(vexo.frame(), "VexoOnChipFrame331").empty());

  // A later start's request, as the listener hands it over, restores the minimised window.
  vexo.frame().ShowWindow(SW_SHOWMINIMIZED);
  ASSERT_TRUE(RunUntilIdle(&vexo.frame()));
  vexo.app->RaiseMainWindow();
  ASSERT_TRUE(RunUntilIdle(&vexo.frame()));
  WINDOWPLACEMENT placement;
  ASSERT_TRUE(vexo.frame().GetWindowPlacement(&placement));
  EXPECT_NE(placement.showCmd, static_cast<UINT>(SW_SHOWMINIMIZED));
}

TEST(VexoOnChipSmoke, ClosingWhileTheEmulatorRunsKeepsTheRunAndTheWindowsPlace) {
  OnChipOnScreen vexo;
  ASSERT_TRUE(vexo.app->InitInstance());
  ASSERT_TRUE(RunUntilIdle(&vexo.frame()));
  vexo.app->m_bRunning = 1;  // as Execute leaves it
  vexo.f.ui.QueueAnswer(IDOK);  // "Terminate Vexo debugger?"
  vexo.frame().SendMessage(WM_CLOSE);
  RunUntilIdle();
  std::ifstream in(programFolder() / "vexo.ini");
  const std::string profile((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(profile.find("exitOnEmulation=1"), std::string::npos) << profile;
  EXPECT_NE(profile.find("exitNode2EraseFlag=0"), std::string::npos) << profile;
  EXPECT_NE(profile.find("[ViewPosition]"), std::string::npos) << profile;
}

// A run through the menus with a software breakpoint that the target layer set: the
// breakpoint is patched into the flash for the run, the run stops there, the status pane
// clears, the log has its break line and the code is back as it was.
TEST(VexoOnChipSmoke, ExecuteStopsAtAFlashBreakpointAndPutsTheCodeBack) {
  OnChipOnScreen vexo;
  vexo.ice.model<FakeFlashModel>().blockSize = 0x2000;  // the chip's blocks, as the emulator erases them
  ASSERT_TRUE(vexo.app->InitInstance());
  ASSERT_TRUE(RunUntilIdle(&vexo.frame()));
  vexo.app->m_bLogEmulationTime = 1;  // as the Others page sets it
  vexo.app->m_pExecCmd->SetBreakConditionBit(BREAK_POINTS_ENABLED, 1).SendBreakConditions();
  constexpr DWORD at = 0x0124;
  const BYTE none[5] = {};
  CExecutionCommand::GetPermBrkPoint()->SetAt(CPermBrkPointNode(CCodeAddress(at), none, 2, 1, 0));
  FakeRun run;
  run.runningPolls = 3;
  run.stop.pc = at;
  run.stop.breakAddress = at;
  vexo.ice.model<FakeRunModel>().script.push_back(run);
  ChooseNativeMenuItem(vexo.frame(), 32802);
  ASSERT_TRUE(RunUntil([&] { return vexo.app->m_bRunning != 0; }));
  auto& code = vexo.ice.model<FakeMemoryModel>().bytes[0x3001];
  EXPECT_EQ(code[at], 0xFF);
  EXPECT_EQ(code[at + 1], 0xFE);
  ASSERT_TRUE(RunUntil([&] { return !vexo.app->m_bRunning && ReadNativeStatusBar(vexo.frame()).at(1).empty(); }));
  ASSERT_TRUE(RunUntilIdle(&vexo.frame()));
  EXPECT_NE(code[at], 0xFF) << "the code word is back";
  EXPECT_TRUE(vexo.ice.model<FakeFlashModel>().overwrites.empty());
  ASSERT_NE(g_pLogFrame, nullptr);
  EXPECT_NE(ReadNativeChildText(*g_pLogFrame).find("Emulation break : "), std::string::npos);
  EXPECT_FALSE(SaveScreenshot(vexo.frame(), "VexoOnChipBreakAtFlashBreakpoint").empty());
}

// The Operation settings' Mapping and Simulation pages in a session on the simulator with
// call.c, its target information allowing map changes and counting executed code: a code
// range set to N/A reaches the simulator, disables the breakpoint in it and stops a run
// that comes there; the coverage range and frequency of the Simulation page count what
// the run executed, and the simulator's status window shows that count and the run's time
// at the page's frequency.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "AnsweredMappingPage.h"
#include "CallSession.h"
#include "platform/Text.h"
#include "settings/PropertySimDialog.h"
#include "status/StatusViews.h"
#include "target/CycleCounterCommand.h"
#include "target/TargetResources.h"

namespace {

namespace fs = std::filesystem;

void replaceInTrg(const fs::path& folder, const std::string& from, const std::string& to) {
  std::ifstream in(folder / "M610.TRG");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  ASSERT_NE(text.find(from), std::string::npos) << from;
  text.replace(text.find(from), from.size(), to);
  std::ofstream(folder / "M610.TRG") << text;
}

void allowMapChangesAndCoverage(const fs::path& folder) {
  replaceInTrg(folder, "ATTRIBUTE1=SC", "ATTRIBUTE1=SC,NA");
  replaceInTrg(folder, "[SIMFUNC]\nTRACE=DISABLE\nIEBIT=DISABLE", "[SIMFUNC]\nTRACE=DISABLE\nIEBIT=ENABLE\nMAPCHANGE=ENABLE");
}

}  // namespace

TEST(SettingsSession, AMapChangedToNaStopsTheRunThereAndTheCoverageCountsTheRun) {
  CallSession s(VEXO_CALL_PROGRAM, "M610", allowMapChangesAndCoverage);
  ASSERT_TRUE(s.app->m_bHasMapChange);
  ASSERT_TRUE(s.app->m_bHasExecutedMemory);
  const DWORD main = s.mapped("_main"), weigh = s.mapped("_weigh");
  const BYTE saved[4] = {};
  CExecutionCommand::GetPermBrkPoint()->AddTail(CPermBrkPointNode(CCodeAddress(weigh), saved, 2, 1, 0));
  s.runTo(main);
  ASSERT_TRUE(s.frame().RunCommand(32791));  // View > Status
  CStatusFormView* status = FirstStatusView();
  ASSERT_NE(status, nullptr);

  CPropertySheet sheet("Operation settings");
  CAnsweredMappingPage mapping;
  CPropertySimDialog simulation;
  sheet.AddPage(&mapping);
  sheet.AddPage(&simulation);
  ASSERT_TRUE(sheet.Create());
  ASSERT_GT(mapping.m_lstRangeAreas.GetItemCount(), 0);
  mapping.m_lstRangeAreas.OnUserSelect(0, FALSE);
  mapping.answers = {MapArea{weigh, weigh + 1, 0x1}};
  mapping.OnChange();
  ASSERT_TRUE(sheet.SetActivePage(1));
  simulation.GetDlgItem(1225)->SetWindowText("_main");
  simulation.GetDlgItem(1226)->SetWindowText("_main+0FFH");
  simulation.GetDlgItem(1339)->SetWindowText("1000000");
  ASSERT_TRUE(sheet.PressButton(PSBTN_OK));
  sheet.DestroyWindow();

  // The simulator holds the map; the breakpoint in the range no longer counts.
  CCodeMemMapCollection held;
  held.ReadFromTarget();
  bool naHeld = false;
  for (POSITION pos = held.GetHeadPosition(); pos;) {
    const CODERANGE& range = held.GetNext(pos);
    naHeld = naHeld || (range.start.GetLinear() == weigh && range.end.GetLinear() == weigh + 1 && range.attribute == 0x1);
  }
  EXPECT_TRUE(naHeld);
  EXPECT_EQ(CExecutionCommand::GetPermBrkPoint()->GetTail().m_bEnable, 0);
  EXPECT_EQ(s.app->m_dwSimFrequency, 1000000u);
  EXPECT_EQ(s.app->m_nCoverageStart, main);
  EXPECT_EQ(s.app->m_nCoverageEnd, main + 0xFF);
  EXPECT_EQ(s.app->m_nCoverageCount, 0u) << "main has not run yet";
  const std::string range = platform::format(" (%XH - %XH)", static_cast<unsigned>(main), static_cast<unsigned>(main + 0xFF));
  EXPECT_EQ(status->LineText(StatusLine::Frequency).str(), "1000000 Hz");
  EXPECT_EQ(status->LineText(StatusLine::Coverage).str(), "0.00%" + range);

  // A run into the N/A range stops before its first word, with a break on N/A ROM access.
  s.app->m_pExecCmd->SetBreakConditionBit(BREAK_ON_ROM_NA_ACCESS, 1);
  s.command(32802);
  EXPECT_EQ(s.pc(), weigh);
  s.app->UpdateCoverageCount(TRUE);
  EXPECT_GT(s.app->m_nCoverageCount, 0u);
  const CoverageCounts counted = CountCoverage(*s.app, main, main + 0xFF);
  EXPECT_GT(counted.executed, 0u);
  EXPECT_EQ(status->LineText(StatusLine::Coverage).str(), CoverageText(counted, main, main + 0xFF).str());
  CCycleCount cycles;
  CycleCounterRead(*s.app->m_pCycleCounterCmd, &cycles);
  EXPECT_EQ(status->LineText(StatusLine::Time).str(), StatusTimeText(cycles.m_dwCount / 1e6).str());
}

// The register and SFR windows under the test display, on the simulator with call.c:
// View > Register shows the cells, a step shows new values by itself, a double click on
// R0 opens "Change register" whose 0ABH the window then shows; View > SFR lists the
// chip's registers with their named bits, type-ahead and Find select, and a double click
// on a named bit writes that bit.
#include "SimulatorOnScreen.h"

#include <sstream>

#include "memory/RegisterChangeDialog.h"
#include "memory/RegisterForms.h"
#include "memory/RegisterViews.h"
#include "memory/SfrDialogs.h"
#include "memory/SfrViews.h"
#include "platform/ui/ControlTesting.h"
#include "platform/ui/Dc.h"
#include "platform/ui/ViewTesting.h"
#include "target/RegisterCommand.h"
#include "target/SfrMemoryAccess.h"

namespace {

std::string cellText(CRegisterFormView& view, int id) {
  CListBoxReg* cell = view.Cell(id);
  if (!cell) return "(none)";
  const std::vector<std::string> rows = ReadNativeControl(*cell);
  return rows.empty() ? "" : rows.front();
}

std::vector<std::string> cellTexts(CRegisterFormView& view) {
  std::vector<std::string> texts;
  for (int id = 0; id < REGID_COUNT; ++id)
    if (view.Cell(id)) texts.push_back(cellText(view, id));
  return texts;
}

// What the change dialog showed, and what the test typed into it.
struct ShownDialog {
  bool shown = false;
  std::string title, name, range, present;
};
ShownDialog g_shown;
const char* g_typed = "";

// Both change dialogs: a name, a range and the value's combo box.
template <class Dialog>
INT_PTR typeInto(Dialog& dialog) {
  CallSoon([&dialog] {
    if (!RunUntil([&] { return IsNativeDialogShown(dialog); })) return;
    g_shown.shown = true;
    g_shown.title = ReadNativeDialogTitle(dialog);
    g_shown.name = ReadNativeControl(*dialog.GetDlgItem(Dialog::IDC_NAME)).front();
    g_shown.range = ReadNativeControl(*dialog.GetDlgItem(Dialog::IDC_RANGE)).front();
    g_shown.present = ReadNativeControlState(dialog.m_comboValue).text;
    dialog.m_comboValue.SetWindowText(g_typed);
    ClickNativeButton(*dialog.GetDlgItem(IDOK));
  });
  return dialog.DoModal();
}

}  // namespace

TEST(VexoRegisterSmoke, TheGridAStepAndAChangeOfR0) {
  SimulatorOnScreen s;
  ASSERT_TRUE(s.ready);
  ChooseNativeMenuItem(s.frame(), 32792);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  ASSERT_EQ(g_nRegisterWindows, 1);
  auto* view = dynamic_cast<CRegisterFormView*>(SimulatorOnScreen::FirstViewOf(g_pRegisterTemplate));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->FormId(), 298);
  EXPECT_EQ(view->GetParentFrame()->GetWindowText().str(), "Register");
  for (int id : {int{REGID_PSW}, int{REGID_SP}, REGID_R0 + 0, REGID_R0 + 15}) EXPECT_FALSE(cellText(*view, id).empty()) << id;
  EXPECT_EQ(cellText(*view, REGID_SP).size(), 4u);

  // Steps through the target's own command: the window follows without being asked.
  const std::vector<std::string> before = cellTexts(*view);
  bool changed = false;
  for (int i = 0; i < 30 && !changed; ++i) {
    ASSERT_TRUE(s.frame().RunCommand(32807));
    ASSERT_TRUE(RunUntil([&] { return !s.app->m_bStepping; }, 30000));
    ASSERT_TRUE(RunUntilIdle(&s.frame()));
    changed = cellTexts(*view) != before;
  }
  EXPECT_TRUE(changed);
  ULONGLONG sp = 0;
  ASSERT_TRUE(s.app->m_pRegisterCmd->GetById(REGID_SP, &sp).IsOk());
  EXPECT_EQ(cellText(*view, REGID_SP), RegisterCellText(REGID_SP, sp).str());

  // A double click on R0's cell: "Change register" with R0's value; 0ABH is written.
  ULONGLONG r0 = 0;
  ASSERT_TRUE(s.app->m_pRegisterCmd->GetById(REGID_R0, &r0).IsOk());
  CRegisterChangeDialog expected(REGID_R0, s.app->m_pRegisterCmd, static_cast<DWORD>(r0), 0);
  const RegisterWindowDialogs registerDialogs = GetRegisterWindowDialogs();
  GetRegisterWindowDialogs().runChange = &typeInto<CRegisterChangeDialog>;
  g_shown = {};
  g_typed = "0ABH";
  view->OnControlCode(RegisterValueControl(REGID_R0), LBN_DBLCLK);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  GetRegisterWindowDialogs() = registerDialogs;
  EXPECT_TRUE(g_shown.shown);
  EXPECT_EQ(g_shown.title, "Change register");
  EXPECT_EQ(g_shown.name, "R0");
  EXPECT_EQ(g_shown.range, "(0H-0FFH)");
  EXPECT_EQ(g_shown.present, expected.PresentText().str());
  EXPECT_EQ(cellText(*view, REGID_R0), "AB");
  ASSERT_TRUE(s.app->m_pRegisterCmd->GetById(REGID_R0, &r0).IsOk());
  EXPECT_EQ(r0, 0xABu);
  EXPECT_EQ(s.app->m_History[1].GetHead().str(), "0ABH");
  EXPECT_FALSE(SaveScreenshot(s.frame(), "VexoRegisterWindow").empty());

  // Record 0x11: 46 bytes of body, the mask last before the check byte.
  std::ostringstream out;
  ASSERT_EQ(view->WriteProjectRecord(out), 1);
  const std::string record = out.str();
  ASSERT_EQ(record.size(), 3u + 46u);
  EXPECT_EQ(record.substr(0, 3), std::string("\x11\x2E\x00", 3));
  EXPECT_EQ(BYTE(record[3 + 44]), 7);
  BYTE sum = 0;
  for (std::size_t i = 3; i < record.size(); ++i) sum = static_cast<BYTE>(sum + BYTE(record[i]));
  EXPECT_EQ(sum, 0);

  // "Display Control-registers" off: the window is made again with form 296 where it was.
  WINDOWPLACEMENT was;
  ASSERT_TRUE(view->GetParentFrame()->GetWindowPlacement(&was));
  view->OnCmdMsg(CRegisterFormView::ID_DISPLAY_CONTROL, CN_COMMAND, nullptr);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  auto* rebuilt = dynamic_cast<CRegisterFormView*>(SimulatorOnScreen::FirstViewOf(g_pRegisterTemplate));
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_EQ(rebuilt->FormId(), 299);
  WINDOWPLACEMENT now;
  ASSERT_TRUE(rebuilt->GetParentFrame()->GetWindowPlacement(&now));
  EXPECT_EQ(now.rcNormalPosition.left, was.rcNormalPosition.left);
  EXPECT_EQ(now.rcNormalPosition.top, was.rcNormalPosition.top);
  EXPECT_EQ(cellText(*rebuilt, REGID_R0), "AB");
  g_RegDialogForm = {7, 298};
}

TEST(VexoSfrSmoke, TheChipsRegistersTypeAheadFindAndABitWrite) {
  SimulatorOnScreen s;
  ASSERT_TRUE(s.ready);
  ChooseNativeMenuItem(s.frame(), 32793);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  ASSERT_EQ(g_nSfrWindows, 1);
  auto* view = dynamic_cast<CSfrView*>(SimulatorOnScreen::FirstViewOf(g_pSfrTemplate));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetParentFrame()->GetWindowText().str(), "SFR");
  ASSERT_EQ(view->Rows().Count(), 5);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));  // the heading's pane is enabled at the idle update
  EXPECT_EQ(ReadNativeChildHeading(*dynamic_cast<CMDIChildWnd*>(view->GetParentFrame())),
            std::vector<std::string>{" SFR Name      bit7     bit6     bit5     bit4     bit3     bit2     bit1     bit0"});
  CRecordingDC dc;
  view->OnDraw(&dc);
  const int rh = view->m_nRowHeight, lh = view->m_nLineHeight;
  // M610's SFRs: DSR, PSWSF, P0 with its named bits 1 and 0, P1, TMR0.
  EXPECT_NE(dc.Record().TextAtRow(0).find("DSR"), std::string::npos);
  const std::string p0 = dc.Record().TextAtRow(2 * rh);
  EXPECT_NE(p0.find("P0 "), std::string::npos) << p0;
  EXPECT_NE(p0.find("P0_1     P0_0"), std::string::npos) << p0;
  EXPECT_EQ(dc.Record().TextAtRow(2 * rh + lh).find("--"), std::string::npos) << "P0's value was read";

  view->OnKeyDown('T', 1, 0);
  view->OnKeyDown('M', 1, 0);
  EXPECT_EQ(view->m_nCursorRow, 4) << "TMR0";
  view->FindSfr("P0_1");
  EXPECT_EQ(view->m_nCursorRow, 2) << "the register that holds P0_1";

  // A double click on P0_0's column sets bit 0 of P0 and leaves the others.
  CByteCell before;
  ASSERT_TRUE(s.app->m_pSfrMem->Seek(CDataAddress(0xF020)).IsOk());
  s.app->m_pSfrMem->ReadByte(before);
  const SfrWindowDialogs sfrDialogs = GetSfrWindowDialogs();
  GetSfrWindowDialogs().runChange = &typeInto<CSfrChangeDialog>;
  g_shown = {};
  g_typed = (before.m_nValue & 1) ? "0" : "1";
  const int bit0 = (kSfrBitColumn + 7 * kSfrBitWidth) * view->m_nCharWidth + 2;
  view->OnLButtonDblClk(0, CPoint(bit0, 2 * rh - view->m_nVPos + 2));
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  GetSfrWindowDialogs() = sfrDialogs;
  EXPECT_TRUE(g_shown.shown);
  EXPECT_EQ(g_shown.title, "Change SFR");
  EXPECT_EQ(g_shown.name, "P0_0");
  EXPECT_EQ(g_shown.range, "(0-1)");
  CByteCell after;
  ASSERT_TRUE(s.app->m_pSfrMem->Seek(CDataAddress(0xF020)).IsOk());
  s.app->m_pSfrMem->ReadByte(after);
  EXPECT_EQ(after.m_nValue, before.m_nValue ^ 1);
  EXPECT_FALSE(SaveScreenshot(s.frame(), "VexoSfrWindow").empty());
}

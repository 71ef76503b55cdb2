// The control kit under the toolkit: a dialog holding every kind of control stands up
// from its template, the members reach the widgets and what the user does comes back,
// and the resizing dialog moves its anchored controls.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ui/ControlKitDialog.h"
#include "platform/ui/ControlTesting.h"
#include "platform/ui/ScriptedUiService.h"
#include "platform/ui/ToolkitTesting.h"
#include "platform/ui/WxBackend.h"

using namespace controlkit;

namespace {

// The kit's dialog on the screen, with the toolkit and what the dialog needs.
struct KitOnScreen {
  CToolkitSession toolkit;
  CScriptedUiService ui;
  CWinApp app{"Smoke"};
  CKitResources resources;
  CControlKitDialog dialog;
  // Made and shown, the loop settled.
  bool show() {
    if (!toolkit.IsReady() || !dialog.Create(kDialogId)) return false;
    dialog.ShowWindow(SW_SHOWNORMAL);
    return RunUntil([&] { return IsNativeDialogShown(dialog); }) && RunUntilIdle();
  }
};

}  // namespace

TEST(ControlKitSmoke, EveryControlKindStandsUpAndTalksToItsDialog) {
  KitOnScreen kit;
  ASSERT_TRUE(kit.show());
  CControlKitDialog& dialog = kit.dialog;
  CScriptedUiService& ui = kit.ui;
  auto state = [&](UINT id) { return ReadNativeControlState(*dialog.GetDlgItem(static_cast<int>(id))); };
  using Rows = std::vector<std::string>;

  // The members and the lists are on the widgets.
  EXPECT_EQ(state(kName).text, "main");
  EXPECT_EQ(state(kCode).checked, 0);
  EXPECT_EQ(state(kData).checked, 1);
  EXPECT_EQ(state(kVerify).checked, 1);
  EXPECT_EQ(state(kHistory).text, "0x200");
  EXPECT_EQ(state(kHistory).rows, (Rows{"0x200", "main", "0x1000"}));
  EXPECT_EQ(state(kWidth).selection, 1);
  EXPECT_EQ(state(kReadOnly).text, "fixed");
  EXPECT_FALSE(state(kReadOnly).editable);
  EXPECT_EQ(state(kCount).text, "12");
  EXPECT_EQ(state(kSpin).value, 5);
  EXPECT_EQ(state(kUnits).rows, (Rows{"adc", "Port", "timer"}));
  EXPECT_EQ(state(kSymbols).rows, (Rows{"main | 0200", "start | 0100", "loop | 0300"}));
  EXPECT_EQ(state(kTabs).rows, (Rows{"Watch 1", "Watch 2", "Watch 3"}));
  EXPECT_EQ(state(kTabs).selection, 0);
  EXPECT_EQ(state(kProgress).value, 40);

  // What the user does reaches the objects.
  TypeIntoNative(*dialog.GetDlgItem(kName), "loop");
  ClickNativeCheck(*dialog.GetDlgItem(kCode));
  ClickNativeCheck(*dialog.GetDlgItem(kVerify));
  TypeIntoNative(dialog.m_history, "start+2");
  ChooseNativeEntry(*dialog.GetDlgItem(kWidth), 2);
  TypeIntoNative(*dialog.GetDlgItem(kCount), "42");
  TypeIntoNative(*dialog.GetDlgItem(kCount), "4x");  // refused: the field keeps 42
  ChooseNativeEntry(dialog.m_units, 2);
  ChooseNativeEntry(dialog.m_symbols, 1);
  EXPECT_EQ(state(kData).checked, 0);
  EXPECT_EQ(state(kCount).text, "42");
  EXPECT_EQ(dialog.m_units.GetCurSel(), 2);
  EXPECT_EQ(dialog.m_symbols.GetItemState(1, LVIS_SELECTED), LVIS_SELECTED);

  // A heading click sorts, a double click is reported.
  ClickNativeColumn(dialog.m_symbols, 1);
  EXPECT_EQ(state(kSymbols).rows, (Rows{"start | 0100", "main | 0200", "loop | 0300"}));
  EXPECT_EQ(state(kSymbols).selection, 0) << "the selected row moved with the sort";
  DoubleClickNativeRow(dialog.m_symbols, 2);
  // The spin arrow steps by what the handler says; a locked tab strip stays.
  dialog.m_nSpinStep = 3;
  PressNativeSpin(dialog.m_spin, true);
  ASSERT_TRUE(RunUntil([&] { return dialog.m_spin.GetPos32() == 8; }));
  ChooseNativeTab(dialog.m_tabs, 2);
  ASSERT_TRUE(RunUntil([&] { return dialog.m_tabs.GetCurSel() == 2; }));
  dialog.m_bLockTabs = TRUE;
  ChooseNativeTab(dialog.m_tabs, 1);
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(state(kSpin).value, 8);
  EXPECT_EQ(state(kTabs).selection, 2);
  EXPECT_EQ(dialog.m_events, (Rows{"name loop", "sorted 1", "open loop", "tab 102"}));

  // Dragged larger, the anchored controls follow; smaller, it stops at its opening size.
  const NativeSize opening = NativeDialogSize(dialog);
  const RECT ok = state(IDOK).rect, list = state(kSymbols).rect, units = state(kUnits).rect;
  NativeSize larger = ResizeNativeDialog(dialog, opening.width + 120, opening.height + 80);
  EXPECT_EQ(larger.width, opening.width + 120);
  ASSERT_TRUE(RunUntil([&] { return state(IDOK).rect.left == ok.left + 120; }));
  EXPECT_EQ(state(IDOK).rect.top, ok.top + 80);
  EXPECT_EQ(state(kSymbols).rect.right, list.right + 120);
  EXPECT_EQ(state(kSymbols).rect.bottom, list.bottom + 80);
  EXPECT_EQ(state(kUnits).rect.left, units.left);
  EXPECT_EQ(state(kUnits).rect.bottom, units.bottom + 80);
  std::string shot = SaveScreenshot(dialog, "ControlKitSmoke");
  EXPECT_TRUE(std::filesystem::exists(shot)) << shot;
  NativeSize smaller = ResizeNativeDialog(dialog, opening.width - 100, opening.height - 50);
  EXPECT_EQ(smaller.width, opening.width);
  EXPECT_EQ(smaller.height, opening.height);
  ASSERT_TRUE(RunUntil([&] { return state(IDOK).rect.left == ok.left; }));

  // The file dialog answers through the service; its cancel changes nothing.
  ui.QueueFileAnswer("");
  ClickNativeButton(*dialog.GetDlgItem(kBrowse));
  ASSERT_TRUE(RunUntil([&] { return ui.Events().size() == 1; }));
  ui.QueueFileAnswer("/proj/Prog");
  ClickNativeButton(*dialog.GetDlgItem(kBrowse));
  ASSERT_TRUE(RunUntil([&] { return state(kFile).text == "/proj/Prog.abs"; }));

  // Disabled and hidden controls show it.
  dialog.GetDlgItem(kVerify)->EnableWindow(FALSE);
  dialog.m_units.ShowWindow(SW_HIDE);
  EXPECT_FALSE(state(kVerify).enabled);
  EXPECT_FALSE(state(kUnits).shown);

  // A refused field keeps the dialog open and takes the focus back.
  FocusNative(*dialog.GetDlgItem(kCount));
  TypeIntoNative(*dialog.GetDlgItem(kName), "");
  ClickNativeButton(*dialog.GetDlgItem(IDOK));
  ASSERT_TRUE(RunUntil([&] { return ui.Boxes().size() == 1; }));
  EXPECT_TRUE(IsNativeDialogShown(dialog));
  EXPECT_EQ(dialog.GetFocus(), dialog.GetDlgItem(kName));
  TypeIntoNative(*dialog.GetDlgItem(kName), "loop");
  ClickNativeButton(*dialog.GetDlgItem(IDOK));
  ASSERT_TRUE(RunUntil([&] { return !IsNativeDialogShown(dialog); }));
  EXPECT_EQ(dialog.m_strName, "loop");
  EXPECT_EQ(dialog.m_nKind, 0);
  EXPECT_EQ(dialog.m_bVerify, BST_UNCHECKED);
  EXPECT_EQ(dialog.m_strHistory, "start+2");
  EXPECT_EQ(dialog.m_nWidth, 2);
  EXPECT_EQ(dialog.m_strCount, "42");
  dialog.DestroyWindow();
}

// The toolkit started again in the same process (each smoke test starts it) draws a
// report list's headings as the first start did.
TEST(ControlKitSmoke, ListHeadingsDrawInEveryToolkitSessionOfTheProcess) {
  for (int session = 1; session <= 2; ++session) {
    SCOPED_TRACE(session);
    KitOnScreen kit;
    ASSERT_TRUE(kit.show());
    // The picture paints every window now, the list's headings with them.
    EXPECT_FALSE(SaveScreenshot(kit.dialog, "ControlKitSmokeSession" + std::to_string(session)).empty());
    EXPECT_EQ(ReadNativeControlState(*kit.dialog.GetDlgItem(kSymbols)).rows.size(), 3u);
    kit.dialog.DestroyWindow();
  }
}

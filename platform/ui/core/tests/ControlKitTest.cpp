// The control kit dialog without a display: members go into the plain controls and come
// back through data exchange, a refused field keeps the dialog open with the focus on
// it, and the controls' notifications reach the dialog's handlers.
#include <gtest/gtest.h>

#include "platform/ui/ControlKitDialog.h"
#include "platform/ui/ScriptedUiService.h"

using namespace controlkit;

namespace {

// A missing id and a control of another class both give a null cast, so both end in the exception.
// GoogleTest reports it as a failure of the running test, with the id in the message, where a
// plain pointer would be dereferenced as null.
template <class Control>
Control& item(CDialog& dialog, UINT id) {
  auto* control = dynamic_cast<Control*>(dialog.GetDlgItem(static_cast<int>(id)));
  if (!control) throw std::logic_error("no control " + std::to_string(id));
  return *control;
}

// The member order matters: resources and service are built before the dialog and destroyed after
// it. A failed assertion in SetUp skips the test body, so the tests can take a created and shown
// dialog for granted.
struct KitFixture : ::testing::Test {
  CKitResources resources;
  CScriptedUiService ui;
  CControlKitDialog dialog;
  void SetUp() override {
    ASSERT_TRUE(dialog.Create(kDialogId));
    dialog.ShowWindow(SW_SHOWNORMAL);
  }
};

}  // namespace

TEST_F(KitFixture, MembersReachTheControlsAndTheUsersValuesComeBack) {
  EXPECT_EQ(item<CEdit>(dialog, kName).GetWindowText(), "main");
  EXPECT_EQ(item<CButton>(dialog, kCode).GetCheck(), BST_UNCHECKED);
  // The checked one of the two radio buttons mirrors m_nKind: kCode stands for 0 and kData for 1.
  // The member starts at 1, so kData is checked here.
  EXPECT_EQ(item<CButton>(dialog, kData).GetCheck(), BST_CHECKED);
  EXPECT_EQ(item<CButton>(dialog, kVerify).GetCheck(), BST_CHECKED);
  EXPECT_EQ(dialog.m_history.GetCurSel(), 0) << "the member's entry is selected";
  EXPECT_EQ(dialog.m_history.GetWindowText(), "0x200");
  EXPECT_EQ(item<CComboBox>(dialog, kWidth).GetWindowText(), "16 bit");
  EXPECT_EQ(item<CEdit>(dialog, kReadOnly).GetWindowText(), "fixed");
  EXPECT_EQ(item<CEdit>(dialog, kCount).GetWindowText(), "12");

  // What the user does to the controls.
  EXPECT_TRUE(item<CEdit>(dialog, kName).OnUserText("loop"));
  item<CButton>(dialog, kCode).OnUserClicked();
  item<CButton>(dialog, kVerify).OnUserClicked();
  // Free text in the history box comes back as text in m_strHistory, while the width box below
  // comes back as the zero-based index of the chosen entry.
  EXPECT_TRUE(dialog.m_history.OnUserText("start+2"));
  item<CComboBox>(dialog, kWidth).OnUserSelect(2);
  EXPECT_TRUE(item<CEdit>(dialog, kCount).OnUserText("42"));
  EXPECT_EQ(item<CButton>(dialog, kData).GetCheck(), BST_UNCHECKED) << "one radio button of a group is checked";

  // OK runs the exchange from controls to members, so the members are compared after this click
  // and not before it.
  dialog.OnControlClicked(IDOK);
  EXPECT_FALSE(dialog.IsWindowVisible());
  EXPECT_EQ(dialog.m_strName, "loop");
  EXPECT_EQ(dialog.m_nKind, 0);
  EXPECT_EQ(dialog.m_bVerify, BST_UNCHECKED);
  EXPECT_EQ(dialog.m_strHistory, "start+2");
  EXPECT_EQ(dialog.m_nWidth, 2);
  EXPECT_EQ(dialog.m_strCount, "42");
  // The name edit is the one action of this test that leaves an event; radio buttons, check box
  // and combo boxes leave none, and neither does the first filling of the controls.
  EXPECT_EQ(dialog.m_events, std::vector<std::string>{"name loop"});
}

TEST_F(KitFixture, ARefusedFieldKeepsTheDialogOpenWithTheFocusOnIt) {
  // The focus is first put on another field, so finding it on kName later proves that the refusal
  // moved it.
  dialog.GotoDlgCtrl(dialog.GetDlgItem(kCount));
  EXPECT_EQ(dialog.GetFocus(), dialog.GetDlgItem(kCount));
  EXPECT_TRUE(item<CEdit>(dialog, kName).OnUserText(""));
  // This click would turn m_nKind from 1 to 0 if the exchange got that far. That it stays 1 shows
  // the name is exchanged before the kind.
  item<CButton>(dialog, kCode).OnUserClicked();
  dialog.OnControlClicked(IDOK);
  EXPECT_TRUE(dialog.IsWindowVisible());
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "Enter a name.");
  EXPECT_EQ(dialog.GetFocus(), dialog.GetDlgItem(kName));
  EXPECT_EQ(dialog.m_nKind, 1) << "the exchange stopped at the refused field";
  // Mended, the same OK goes through.
  item<CEdit>(dialog, kName).OnUserText("start");
  dialog.OnControlClicked(IDOK);
  EXPECT_FALSE(dialog.IsWindowVisible());
  // The click on kCode was kept by the control during the refusal, so the second OK delivers it
  // without another click.
  EXPECT_EQ(dialog.m_nKind, 0);
}

TEST_F(KitFixture, NotificationsReachTheDialogsHandlers) {
  auto names = [&] {
    std::vector<std::string> rows;
    for (int i = 0; i < dialog.m_symbols.GetItemCount(); ++i) rows.push_back(dialog.m_symbols.GetItemText(i, 0).str());
    return rows;
  };
  dialog.m_symbols.OnUserColumnClick(1);
  EXPECT_EQ(names(), (std::vector<std::string>{"start", "main", "loop"})) << "by address";
  dialog.m_symbols.OnUserColumnClick(0);
  EXPECT_EQ(names(), (std::vector<std::string>{"loop", "main", "start"})) << "by name";
  // Row 2 is "start" under the sort by name just made, which is why the event reads "open start".
  // After the sort by address the same row would be "loop".
  dialog.m_symbols.OnUserDoubleClick(2);

  struct Step {
    int stepOfHandler;
    int arrow;
    int position;
  } steps[] = {{1, +1, 6}, {3, +1, 9}, {3, +1, 10}, {2, -1, 8}};
  // Each row goes on from the position the last one left: 6 + 3 = 9, then 9 + 3 = 12 is held at
  // 10, then 10 - 2 = 8.
  for (const Step& s : steps) {
    dialog.m_nSpinStep = s.stepOfHandler;
    dialog.m_spin.OnUserStep(s.arrow);
    EXPECT_EQ(dialog.m_spin.GetPos32(), s.position) << "step " << s.stepOfHandler << " arrow " << s.arrow;
  }

  dialog.m_tabs.OnUserSelect(2);
  dialog.m_bLockTabs = TRUE;
  dialog.m_tabs.OnUserSelect(1);
  EXPECT_EQ(dialog.m_tabs.GetCurSel(), 2) << "the handler refused the change";
  // The refused change to tab 1 adds no event, so a single tab entry stands at the end; the spin
  // steps add none either.
  EXPECT_EQ(dialog.m_events, (std::vector<std::string>{"sorted 1", "sorted 0", "open start", "tab 102"}));
}

TEST_F(KitFixture, DisabledAndHiddenControlsKeepTheirState) {
  CWnd* verify = dialog.GetDlgItem(kVerify);
  EXPECT_TRUE(verify->IsWindowEnabled());
  verify->EnableWindow(FALSE);
  dialog.GetDlgItem(kUnits)->ShowWindow(SW_HIDE);
  EXPECT_FALSE(verify->IsWindowEnabled());
  EXPECT_FALSE(dialog.GetDlgItem(kUnits)->IsWindowVisible());
  EXPECT_TRUE(dialog.DestroyWindow());
  EXPECT_EQ(dialog.GetDlgItem(kVerify), nullptr);
  EXPECT_FALSE(dialog.m_history.IsWindow()) << "a bound member outlives the window as a plain object";
  // The entries belong to the member object and not to the window, so they can still be read after
  // DestroyWindow.
  EXPECT_EQ(dialog.m_history.GetCount(), 3);
}

TEST_F(KitFixture, BrowseTakesTheChosenFileAndACancelChangesNothing) {
  dialog.SetDlgItemText(kFile, "old.abs");
  ui.QueueFileAnswer("");
  dialog.OnControlClicked(kBrowse);
  EXPECT_EQ(dialog.GetDlgItemText(kFile), "old.abs");
  ui.QueueFileAnswer("/proj/Prog");
  // The first browse called the dialog's handler directly; this one goes through the button, and
  // both must end in the same handler. The chosen name has no extension, and ".abs" is added to
  // it.
  static_cast<CButton*>(dialog.GetDlgItem(kBrowse))->OnUserClicked();
  EXPECT_EQ(dialog.GetDlgItemText(kFile), "/proj/Prog.abs");
  EXPECT_EQ(ui.Events(), (std::vector<std::string>{"file Load program", "file Load program"}));
}

// Dialogs, their controls and window timers without a window back end: the dialog's
// logic runs on plain control objects, a modal dialog is answered by the scripted
// service, and timers fire as the service's clock is moved.
#include <gtest/gtest.h>

#include "platform/ui/CWinApp.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/ScriptedUiService.h"

namespace {

const DialogControlDef kNameControls[] = {
    {IDC_STATIC, ControlKind::Static, "Name", 0, 0},
    {1001, ControlKind::Static, "x.xx", 0, 0},
    {1002, ControlKind::List, "", LVS_REPORT, 1},
    {1003, ControlKind::Progress, "", 0, 2},
    {IDOK, ControlKind::Button, "OK", BS_DEFPUSHBUTTON, 3},
    {IDCANCEL, ControlKind::Button, "Cancel", 0, 3},
};
// The 6 is the number of rows in kNameControls and has to be changed along with the table.
const DialogDef kNameDialog = {300, "Name box", kNameControls, 6};

// Registers itself for as long as it lives, so a test declares it before creating a dialog. The
// destructor sets null and not the former set, so two of these must not overlap.
class CTestResources : public CResourceSet {
 public:
  CTestResources() { AfxSetResourceSet(this); }
  ~CTestResources() override { AfxSetResourceSet(nullptr); }
  const MenuDef* FindMenu(UINT) const override { return nullptr; }
  const AcceleratorDef* FindAccelerators(UINT) const override { return nullptr; }
  const ToolBarDef* FindToolBar(UINT) const override { return nullptr; }
  // 300 is the one template known here; ids such as 301 and 999 get null, which the tests use for
  // dialogs that can't be made.
  const DialogDef* FindDialog(UINT id) const override { return id == kNameDialog.id ? &kNameDialog : nullptr; }
  const char* FindString(UINT) const override { return nullptr; }
};

// Binds the list, exchanges the text of 1001 and refuses OK while the text is empty.
class CNameDialog : public CDialog {
 public:
  CNameDialog() : CDialog(300) {}
  BOOL OnInitDialog() override {
    // The base class comes first because, as in MFC, it runs the exchange that binds m_list to
    // control 1002; columns and rows then go into the bound control.
    CDialog::OnInitDialog();
    m_list.InsertColumn(0, "DLL", LVCFMT_LEFT, m_list.GetStringWidth("DLL") + 140);
    m_list.InsertColumn(1, "Version", LVCFMT_LEFT, 50);
    int row = m_list.InsertItem(m_list.GetItemCount(), "A.DLL");
    m_list.SetItemText(row, 1, "1.00");
    ++m_nInits;
    return TRUE;
  }
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Control(pDX, 1002, m_list);
    DDX_Text(pDX, 1001, m_strName);
  }
  void OnOK() override {
    // The controls are read before the refusal is decided, so m_strName takes the typed text even
    // when OK is refused. The decision itself rests on m_bRefuse, which the test sets.
    UpdateData(TRUE);
    if (m_bRefuse) return;
    CDialog::OnOK();
  }
  void OnTimer(UINT_PTR id) override { m_ticks.push_back(static_cast<int>(id)); }

  CListCtrl m_list;
  CString m_strName = "Vexo";
  BOOL m_bRefuse = FALSE;
  int m_nInits = 0;
  // Timer ids in the order they fired, so a test can check both how many ticks came and which
  // timer came first.
  std::vector<int> m_ticks;
};

}  // namespace

TEST(Dialog, AModelessDialogRunsItsInitialisationOnPlainControls) {
  CTestResources resources;
  CScriptedUiService ui;
  CNameDialog dialog;
  ASSERT_TRUE(dialog.Create(300));
  EXPECT_TRUE(dialog.IsWindow());
  EXPECT_EQ(dialog.GetWindowText(), "Name box");
  EXPECT_EQ(dialog.m_nInits, 1);
  // The member took the template's control; the exchange wrote the member's text.
  EXPECT_EQ(dialog.GetDlgItem(1002), &dialog.m_list);
  EXPECT_EQ(dialog.GetDlgItemText(1001), "Vexo");
  // Labels share the id IDC_STATIC, and the dialog doesn't hand them out by it, though the label
  // is in the template.
  EXPECT_EQ(dialog.GetDlgItem(IDC_STATIC), nullptr);
  ASSERT_EQ(dialog.m_list.GetItemCount(), 1);
  EXPECT_EQ(dialog.m_list.GetItemText(0, 0), "A.DLL");
  EXPECT_EQ(dialog.m_list.GetItemText(0, 1), "1.00");
  // Three characters of 7 pixels and the 140 added in OnInitDialog: 21 + 140 = 161.
  EXPECT_EQ(dialog.m_list.GetColumnWidth(0), 7 * 3 + 140);
  EXPECT_TRUE(dialog.DestroyWindow());
  EXPECT_FALSE(dialog.IsWindow());
  EXPECT_FALSE(dialog.m_list.IsWindow());

  CNameDialog unknown;
  EXPECT_FALSE(unknown.Create(301));
}

TEST(Dialog, AModalDialogIsAnsweredByTheServiceAndItsHandlerDecides) {
  struct Case {
    const char* name;
    int answer;
    BOOL refuse;
    INT_PTR result;
    const char* nameAfter;
  } cases[] = {
      {"OK takes the controls into the members", IDOK, FALSE, IDOK, "typed"},
      {"Cancel leaves the members", IDCANCEL, FALSE, IDCANCEL, "Vexo"},
      {"an OK the dialog refuses ends as cancelled", IDOK, TRUE, IDCANCEL, "typed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTestResources resources;
    CScriptedUiService ui;
    // The answer has to be queued before DoModal, as nobody is there to press a button once the
    // dialog runs.
    ui.QueueDialogAnswer(c.answer);
    struct CTyping : CNameDialog {
      BOOL OnInitDialog() override {
        CNameDialog::OnInitDialog();
        // Only the control changes here; m_strName stays "Vexo" until UpdateData(TRUE) runs.
        // Cancel never gets to that call, so the member keeps its old value.
        SetDlgItemText(1001, "typed");  // what the user typed
        return TRUE;
      }
    } dialog;
    dialog.m_bRefuse = c.refuse;
    // When OnOK returns without calling the base class the dialog is not ended by it, and the
    // modal run gives IDCANCEL although the answer was IDOK.
    EXPECT_EQ(dialog.DoModal(), c.result);
    EXPECT_EQ(dialog.m_strName, c.nameAfter);
    EXPECT_FALSE(dialog.IsWindow());
    EXPECT_EQ(ui.Events(), std::vector<std::string>{"dialog 300 Name box"});
  }
  CTestResources resources;
  CDialog missing(999);
  // A template that can't be found gives -1, which is neither IDOK nor IDCANCEL, so a caller can
  // tell it from a cancelled dialog.
  EXPECT_EQ(missing.DoModal(), -1);
}

TEST(Dialog, ListAndProgressControlsKeepTheirRowsAndRange) {
  CListCtrl list;
  // Columns and rows differ: a column index past the end is refused, while a row index past the
  // end appends.
  EXPECT_EQ(list.InsertColumn(1, "late"), -1);
  EXPECT_EQ(list.InsertColumn(0, "B"), 0);
  // Inserting at 0 moves "B" to column 1, so the list has the columns 0 and 1 and a text for
  // column 2 is refused below.
  EXPECT_EQ(list.InsertColumn(0, "A"), 0);
  EXPECT_EQ(list.Columns()[1].heading, "B");
  EXPECT_EQ(list.InsertItem(5, "second"), 0);  // past the end appends
  EXPECT_EQ(list.InsertItem(0, "first"), 0);
  EXPECT_TRUE(list.SetItemText(1, 1, "b"));
  EXPECT_FALSE(list.SetItemText(1, 2, "no such column"));
  EXPECT_FALSE(list.SetItemText(2, 0, "no such row"));
  EXPECT_EQ(list.GetItemText(1, 0), "second");
  EXPECT_EQ(list.GetItemText(1, 1), "b");
  EXPECT_EQ(list.GetItemText(7, 0), "");
  EXPECT_TRUE(list.SetItemData(0, 42));
  EXPECT_EQ(list.GetItemData(0), 42u);
  EXPECT_TRUE(list.DeleteItem(0));
  EXPECT_EQ(list.GetItemText(0, 0), "second");
  EXPECT_TRUE(list.DeleteAllItems());
  EXPECT_EQ(list.GetItemCount(), 0);

  CProgressCtrl bar;
  // SetPos returns the position before the call, here 0, and not the clamped 100.
  EXPECT_EQ(bar.SetPos(150), 0);
  EXPECT_EQ(bar.GetPos(), 100);  // clamped into the default range 0..100
  // A new range pulls the present position in at once: 100 becomes 20 without a call to SetPos.
  bar.SetRange(10, 20);
  EXPECT_EQ(bar.GetPos(), 20);
  EXPECT_EQ(bar.SetPos(5), 20);
  EXPECT_EQ(bar.GetPos(), 10);
}

TEST(WindowTimers, TimersFireByTheServiceClockInOrderUntilKilled) {
  CTestResources resources;
  CScriptedUiService ui;
  CNameDialog dialog;
  CNameDialog notMade;
  // A dialog that was never created has no window to own a timer, and 0 reports the failure.
  EXPECT_EQ(notMade.SetTimer(1, 100), 0u);
  ASSERT_TRUE(dialog.Create(300));
  EXPECT_EQ(dialog.SetTimer(1, 100), 1u);
  EXPECT_EQ(dialog.SetTimer(2, 250), 2u);
  EXPECT_EQ(AfxRunDueTimers(), 0);
  ui.WaitMs(99);
  EXPECT_EQ(AfxRunDueTimers(), 0);
  ui.WaitMs(151);  // 250 ms: timer 1 at 100 and 200, timer 2 at 250
  // Ticks missed between two calls are made up for and sorted by due time across the timers, and
  // the return value counts all of them.
  EXPECT_EQ(AfxRunDueTimers(), 3);
  EXPECT_EQ(dialog.m_ticks, (std::vector<int>{1, 1, 2}));
  dialog.m_ticks.clear();
  // The 5 ms asked for are raised to 10, so the 30 ms below give three ticks. Had the old 100 ms
  // timer stayed, none would have come.
  EXPECT_EQ(dialog.SetTimer(1, 5), 1u);  // the same id again replaces it; 10 ms at least
  EXPECT_TRUE(dialog.KillTimer(2));
  EXPECT_FALSE(dialog.KillTimer(2));
  ui.WaitMs(30);
  EXPECT_EQ(AfxRunDueTimers(), 3);
  EXPECT_EQ(dialog.m_ticks, (std::vector<int>{1, 1, 1}));
  // A window that goes takes its timers with it.
  dialog.DestroyWindow();
  ui.WaitMs(1000);
  EXPECT_EQ(AfxRunDueTimers(), 0);
}

// A wait on the interface sleeps until the next timer is due, or is the toolkit's.
TEST(WindowTimers, AWaitEndsWhenTheNextTimerIsDue) {
  CTestResources resources;
  CScriptedUiService ui;
  CNameDialog dialog;
  ASSERT_TRUE(dialog.Create(300));
  EXPECT_EQ(AfxMsUntilNextTimer(), -1);
  dialog.SetTimer(1, 100);
  dialog.SetTimer(2, 30);
  // The nearest timer counts: 30 ms for timer 2 against 100 for timer 1.
  EXPECT_EQ(AfxMsUntilNextTimer(), 30);
  AfxWaitForEvent(AfxMsUntilNextTimer());
  EXPECT_EQ(ui.NowMs(), 30u);
  EXPECT_EQ(AfxMsUntilNextTimer(), 0) << "due now";
  EXPECT_EQ(AfxRunDueTimers(), 1);
  // Timer 2 fired at 30 and is next due at 60, while timer 1 still has 70 ms to go.
  EXPECT_EQ(AfxMsUntilNextTimer(), 30);
  std::vector<int> waits;
  // From here the function replaces the wait on the service's clock. It holds a reference to the
  // local vector, so it must be taken out again before the test ends.
  AfxSetEventWait([&](int ms) { waits.push_back(ms); });
  AfxWaitForEvent(25);
  AfxWaitForEvent(0);
  AfxSetEventWait(nullptr);
  // The wait of 0 ms is not passed on, so the vector holds the 25 alone.
  EXPECT_EQ(waits, (std::vector<int>{25}));
  EXPECT_EQ(ui.NowMs(), 30u) << "the toolkit's wait, not the clock's";
  dialog.DestroyWindow();
  EXPECT_EQ(AfxMsUntilNextTimer(), -1);
}

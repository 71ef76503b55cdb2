// Property sheets, the colour button and the font chooser without a window back end: the
// sheet's rules for showing, leaving, applying and cancelling pages run on plain page
// objects, and the choosers are answered by the scripted service.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/ColorChooserButton.h"
#include "platform/ui/FontDialog.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/ScriptedUiService.h"

namespace {

// The name page's controls. Edit 1001 is the one that DoDataExchange ties to m_strName.
const DialogControlDef kNameControls[] = {
    {IDC_STATIC, ControlKind::Static, "Name", 0, 0},
    {1001, ControlKind::Edit, "", 0, 0},
};
// Edit 1002 and spin 1003 are joined as buddies in the data exchange test, which also fills the
// list box 1005.
const DialogControlDef kCountControls[] = {
    {1002, ControlKind::Edit, "", 0, 0},
    {1003, ControlKind::Spin, "", 0, 0},
    {1004, ControlKind::Button, "Color", BS_OWNERDRAW, 1},
    {1005, ControlKind::ListBox, "", 0, 2},
};
const DialogControlDef kFooterControls[] = {
    {1010, ControlKind::Button, "Add", 0, 0},
};
// The last number in each template is the length of its control array, so adding a control means
// raising it too.
const DialogDef kNamePage = {400, "Name", kNameControls, 2};
const DialogDef kCountPage = {401, "Count", kCountControls, 4};
const DialogDef kFooter = {402, "", kFooterControls, 1};

// Installs itself as the resource set while it lives. Pages find their templates here by id, and
// 9013 gives the sheet its caption "Settings". An unknown id gives null.
class CSheetResources : public CResourceSet {
 public:
  CSheetResources() { AfxSetResourceSet(this); }
  ~CSheetResources() override { AfxSetResourceSet(nullptr); }
  const MenuDef* FindMenu(UINT) const override { return nullptr; }
  const AcceleratorDef* FindAccelerators(UINT) const override { return nullptr; }
  const ToolBarDef* FindToolBar(UINT) const override { return nullptr; }
  const DialogDef* FindDialog(UINT id) const override {
    for (const DialogDef* def : {&kNamePage, &kCountPage, &kFooter})
      if (def->id == id) return def;
    return nullptr;
  }
  const char* FindString(UINT id) const override { return id == 9013 ? "Settings" : nullptr; }
};

// A page that writes what the sheet asks of it into a shared trail and can refuse.
class CTrailPage : public CPropertyPage {
 public:
  // Keeps a reference to the trail and no copy, so two pages write into one list and the order
  // between them can be checked. The vector must outlive the page.
  CTrailPage(UINT id, std::vector<std::string>& trail) : CPropertyPage(id), m_trail(trail) {}
  BOOL OnInitDialog() override {
    note("init");
    return CPropertyPage::OnInitDialog();
  }
  BOOL OnSetActive() override {
    note("set");
    return CPropertyPage::OnSetActive();
  }
  BOOL OnKillActive() override {
    note("kill");
    // A refusal skips the base class, so the page's members keep their old values. The call is
    // noted first, which leaves a trace of refused attempts too.
    return !m_bRefuseKill && CPropertyPage::OnKillActive();
  }
  BOOL OnApply() override {
    note("apply");
    if (m_bRefuseApply) {
      // Names the control at fault before refusing, so that the focus is already right when the
      // sheet brings this page up.
      GotoDlgCtrl(GetDlgItem(m_nFocusId));
      return FALSE;
    }
    return CPropertyPage::OnApply();
  }
  BOOL OnQueryCancel() override {
    note("query");
    return !m_bRefuseCancel;
  }
  void OnReset() override { note("reset"); }
  void DoDataExchange(CDataExchange* pDX) override {
    // Both pages share this class, but control 1001 exists only in the name template. Without the
    // test the count page would exchange data with a control it doesn't have.
    if (GetTemplateId() == kNamePage.id) DDX_Text(pDX, 1001, m_strName);
  }

  CString m_strName;
  BOOL m_bRefuseKill = FALSE, m_bRefuseApply = FALSE, m_bRefuseCancel = FALSE;
  // Must be a control on the page's own template; a test that lets the count page refuse sets it
  // to 1002.
  int m_nFocusId = 1001;

 private:
  // The caption comes from the page's template, which gives entries such as "Name init" and "Count
  // kill".
  void note(const char* what) { m_trail.push_back(std::string(GetCaption().GetString()) + " " + what); }
  std::vector<std::string>& m_trail;
};

// A sheet with a template of its own below the tabs. The footer is set in the constructor, before
// the sheet's window can be made, and button 1010 reports to the sheet's message map and not to a
// page.
class CFooterSheet : public CPropertySheet {
 public:
  CFooterSheet() : CPropertySheet(9013) { SetFooterTemplate(kFooter.id); }
  void OnAdd() { ++m_nAdds; }
  int m_nAdds = 0;
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CFooterSheet, CPropertySheet)
  ON_BN_CLICKED(1010, OnAdd)
END_MESSAGE_MAP()

struct SheetFixture {
  // The order of these members matters. The service and the resources come first and are destroyed
  // last, the trail exists before the pages that refer to it, and the sheet goes before the pages
  // it points to.
  CScriptedUiService ui;
  CSheetResources resources;
  std::vector<std::string> trail;
  CTrailPage name{kNamePage.id, trail};
  CTrailPage count{kCountPage.id, trail};
  CFooterSheet sheet;
  SheetFixture() {
    sheet.AddPage(&name);
    sheet.AddPage(&count);
  }
  // Returns the entries so far and leaves the trail empty, so the next check sees only the calls
  // made after this one.
  std::vector<std::string> takeTrail() { return std::exchange(trail, {}); }
};

using Trail = std::vector<std::string>;

}  // namespace

TEST(PropertySheet, PagesAreMadeWhenFirstShownAndLeftOnlyWhenTheyAgree) {
  SheetFixture f;
  ASSERT_TRUE(f.sheet.Create());
  EXPECT_EQ(f.sheet.GetWindowText(), "Settings");
  EXPECT_EQ(f.takeTrail(), (Trail{"Name init", "Name set"}));
  // Adding a page doesn't make its window; the second page gets one when it is first shown.
  EXPECT_FALSE(f.count.IsWindow());

  f.name.GetDlgItem(1001)->SetWindowText("typed");
  ASSERT_TRUE(f.sheet.SetActivePage(1));
  EXPECT_EQ(f.name.m_strName, "typed");  // leaving took the controls in
  // The old page has to agree before the new one is touched, so its "kill" comes first.
  EXPECT_EQ(f.takeTrail(), (Trail{"Name kill", "Count init", "Count set"}));

  f.count.m_bRefuseKill = TRUE;
  EXPECT_FALSE(f.sheet.SetActivePage(0));
  EXPECT_EQ(f.sheet.GetActiveIndex(), 1);
  f.count.m_bRefuseKill = FALSE;
  // Throws away the "Count kill" that the refused attempt left behind.
  f.takeTrail();

  // Shown again, a page puts its members into its controls.
  f.name.m_strName = "changed meanwhile";
  f.sheet.OnUserSelectPage(0);
  EXPECT_EQ(f.name.GetDlgItem(1001)->GetWindowText(), "changed meanwhile");
  // There is no second "Name init": the page's window was kept while another page was shown.
  EXPECT_EQ(f.takeTrail(), (Trail{"Count kill", "Name set"}));
  f.sheet.DestroyWindow();
  EXPECT_FALSE(f.name.IsWindow());
  EXPECT_FALSE(f.count.IsWindow());
}

TEST(PropertySheet, ApplyAsksTheShownPageAndAppliesOnlyPagesThatHaveWindows) {
  SheetFixture f;
  ASSERT_TRUE(f.sheet.Create());
  f.takeTrail();
  EXPECT_FALSE(f.sheet.IsApplyEnabled());
  EXPECT_FALSE(f.sheet.PressButton(PSBTN_APPLYNOW));  // a disabled button does nothing
  // Apply starts disabled and is enabled by a page that reports a change.
  f.name.SetModified();
  EXPECT_TRUE(f.sheet.IsApplyEnabled());
  ASSERT_TRUE(f.sheet.PressButton(PSBTN_APPLYNOW));
  // The shown page is first asked to let go, which takes its controls in, then applied, then made
  // active again because the sheet stays open. The count page was never shown and is left out.
  EXPECT_EQ(f.takeTrail(), (Trail{"Name kill", "Name apply", "Name set"}));
  EXPECT_FALSE(f.sheet.IsApplyEnabled());
  EXPECT_FALSE(f.name.IsModified());
  EXPECT_FALSE(f.sheet.IsEnded());

  f.sheet.SetActivePage(1);
  f.takeTrail();
  ASSERT_TRUE(f.sheet.PressButton(PSBTN_OK));
  // The name page is applied although it is neither shown nor modified any more: having a window
  // is what counts. No "set" follows, because OK ends the sheet.
  EXPECT_EQ(f.takeTrail(), (Trail{"Count kill", "Name apply", "Count apply"}));
  // Ending only marks the sheet; its windows remain until DestroyWindow.
  EXPECT_TRUE(f.sheet.IsEnded());
  f.sheet.DestroyWindow();
}

TEST(PropertySheet, APageThatRefusesItsApplyIsShownWithItsFocusAndTheSheetStays) {
  SheetFixture f;
  ASSERT_TRUE(f.sheet.Create());
  // Going to the second page and back gives both pages a window. Otherwise OK would pass over the
  // count page and its refusal would not be seen.
  f.sheet.SetActivePage(1);
  f.sheet.SetActivePage(0);
  f.count.m_bRefuseApply = TRUE;
  f.count.m_nFocusId = 1002;
  f.takeTrail();
  EXPECT_FALSE(f.sheet.PressButton(PSBTN_OK));
  // The name page has already applied by the time the count page refuses, and the switch to the
  // refusing page adds no "Count set".
  EXPECT_EQ(f.takeTrail(), (Trail{"Name kill", "Name apply", "Count apply"}));
  EXPECT_FALSE(f.sheet.IsEnded());
  EXPECT_EQ(f.sheet.GetActiveIndex(), 1);
  EXPECT_EQ(f.count.GetFocus(), f.count.GetDlgItem(1002));

  f.name.m_bRefuseCancel = TRUE;  // asked only while it is the page shown
  f.count.m_bRefuseCancel = TRUE;
  EXPECT_FALSE(f.sheet.PressButton(PSBTN_CANCEL));
  f.count.m_bRefuseCancel = FALSE;
  f.takeTrail();
  ASSERT_TRUE(f.sheet.PressButton(PSBTN_CANCEL));
  // One page is asked, the one shown, but both are reset since both have windows. The name page
  // still has its refusal set, which has no effect here.
  EXPECT_EQ(f.takeTrail(), (Trail{"Count query", "Name reset", "Count reset"}));
  f.sheet.DestroyWindow();
}

TEST(PropertySheet, ModalWithoutAWindowTakesTheServicesButtonAndEndsTheWindows) {
  // The queued button is pressed as soon as the first page is up, so the second page is missing
  // from both trails. OK runs kill and apply, Cancel runs query and reset.
  struct Case {
    int answer;
    INT_PTR result;
    Trail trail;
  } cases[] = {
      {IDOK, IDOK, {"Name init", "Name set", "Name kill", "Name apply"}},
      {IDCANCEL, IDCANCEL, {"Name init", "Name set", "Name query", "Name reset"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    SheetFixture f;
    f.ui.QueueDialogAnswer(c.answer);
    EXPECT_EQ(f.sheet.DoModal(), c.result);
    EXPECT_EQ(f.trail, c.trail);
    // Unlike a sheet opened with Create, a modal one removes its windows itself before DoModal
    // returns.
    EXPECT_FALSE(f.sheet.IsWindow());
    EXPECT_FALSE(f.name.IsWindow());
    EXPECT_EQ(f.ui.Events().back(), "dialog 9013 Settings");
  }
}

TEST(PropertySheet, ControlsBelowTheTabsReportToTheSheetAndPagesMayGoFirst) {
  CScriptedUiService ui;
  CSheetResources resources;
  std::vector<std::string> trail;
  CFooterSheet sheet;
  {
    // Declared in an inner block so that it is destroyed while the sheet still lives.
    CTrailPage page(kNamePage.id, trail);
    sheet.AddPage(&page);
    ASSERT_TRUE(sheet.Create());
    auto* add = dynamic_cast<CButton*>(sheet.GetDlgItem(1010));
    ASSERT_TRUE(add);
    add->OnUserClicked();
    EXPECT_EQ(sheet.m_nAdds, 1);
    sheet.DestroyWindow();
  }
  // The page object is gone: the sheet forgets it rather than calling it.
  EXPECT_EQ(sheet.GetPage(0), nullptr);
  // With its only page gone the sheet has nothing to show, and Create fails.
  EXPECT_FALSE(sheet.Create());
}

TEST(ColorChooserButton, AChoiceSetsTheColourAndTellsTheOwnerEvenWhenTheColourStays) {
  CScriptedUiService ui;
  CColorChooserButton button;
  // Records the codes the button sends to its owner, in order of arrival. The other callbacks are
  // there because the interface needs them.
  struct Owner : CControlOwner {
    std::vector<UINT> codes;
    BOOL OnControlCode(UINT, UINT code) override {
      codes.push_back(code);
      return TRUE;
    }
    BOOL OnControlNotify(UINT, NMHDR*, LRESULT*) override { return FALSE; }
    void OnControlFocus(CControl*) override {}
    void OnRadioChecked(CControl*) override {}
  } owner;
  button.SetOwner(&owner, 1004);
  button.SetColor(RGB(1, 2, 3));
  // The second row picks the colour already set and still expects CPN_SELCHANGE. An empty optional
  // is a cancelled chooser: the colour stays and only the closing is reported.
  struct Case {
    std::optional<COLORREF> answer;
    COLORREF color;
    std::vector<UINT> codes;
  } cases[] = {
      {RGB(10, 20, 30), RGB(10, 20, 30), {CPN_SELCHANGE, CPN_CLOSEUP}},
      {RGB(10, 20, 30), RGB(10, 20, 30), {CPN_SELCHANGE, CPN_CLOSEUP}},
      {std::nullopt, RGB(10, 20, 30), {CPN_CLOSEUP}},
  };
  for (const Case& c : cases) {
    owner.codes.clear();
    ui.QueueColorAnswer(c.answer);
    button.OnUserClicked();
    EXPECT_EQ(button.GetColor(), c.color);
    EXPECT_EQ(owner.codes, c.codes);
  }
  // A COLORREF keeps red in its lowest byte, so RGB(10, 20, 30) prints in hex as blue 1E, green
  // 14, red 0A.
  EXPECT_EQ(ui.Events().back(), "color 1E140A");
}

TEST(FontDialog, ChoicesBecomeLogFontsAtNinetySixPixelsAnInch) {
  CScriptedUiService ui;
  LOGFONT start;
  // A negative height is the character height in pixels. In tenths of a point, 13 pixels are 13 *
  // 720 / 96 = 97.5, which rounds to 98.
  start.lfHeight = -13;
  start.lfWidth = 7;
  start.lfCharSet = 1;
  start.lfPitchAndFamily = 1;
  std::strcpy(start.lfFaceName, "Courier New");
  EXPECT_EQ(PointSize10OfLogFont(start), 98);
  // Sizes go back to pixels by rounding: 90 gives 12 exactly, 100 gives 13.33 and so 13, 95 gives
  // 12.67 and so 13 as well. Truncation would turn the last one into 12.
  struct Case {
    FontChoice choice;
    LONG height;
  } cases[] = {
      {{"Mono", 90, 400, FALSE}, -12},
      {{"Mono", 100, 700, TRUE}, -13},
      {{"Mono", 95, 400, FALSE}, -13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice.pointSize10);
    ui.QueueFontAnswer(c.choice);
    CFontDialog dialog(&start, CF_SCREENFONTS | CF_FIXEDPITCHONLY);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    LOGFONT chosen;
    dialog.GetCurrentFont(&chosen);
    EXPECT_EQ(dialog.GetSize(), c.choice.pointSize10);
    EXPECT_EQ(chosen.lfHeight, c.height);
    // The width of 7 belonged to the starting font and must not stretch the new one; 0 lets the
    // font choose. The character set, in contrast, is carried over.
    EXPECT_EQ(chosen.lfWidth, 0);
    EXPECT_EQ(chosen.lfWeight, c.choice.weight);
    EXPECT_EQ(chosen.lfItalic, c.choice.italic);
    EXPECT_EQ(chosen.lfCharSet, 1);
    EXPECT_STREQ(chosen.lfFaceName, "Mono");
  }
  // The service is shown the starting font, not the choice. 4001 is the two flags in hex, 0x4000
  // for fixed pitch and 0x1 for screen fonts.
  EXPECT_EQ(ui.Events().back(), "font Courier New 98 4001");
  ui.QueueFontAnswer(std::nullopt);
  CFontDialog cancelled(&start);
  EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
  LOGFONT kept;
  cancelled.GetCurrentFont(&kept);
  EXPECT_EQ(kept.lfHeight, -13);
}

TEST(DataExchange, ListRowsNumbersAndTheSpinButtonsBuddy) {
  SheetFixture f;
  ASSERT_TRUE(f.sheet.Create());
  f.sheet.SetActivePage(1);
  CControlSet& controls = f.count.Controls();
  auto* list = dynamic_cast<CListBox*>(f.count.GetDlgItem(1005));
  for (const char* row : {"Source", "Disassembly", "SFR"}) list->AddString(row);
  // Runs a given exchange on the page's controls without the page's own DoDataExchange. FALSE
  // writes variables to controls, TRUE reads them back, and the result tells whether the reading
  // was accepted.
  auto exchange = [&](BOOL save, const std::function<void(CDataExchange*)>& body) {
    return controls.Exchange(&f.count, body, save);
  };
  CString text = "dis";
  // The match ignores case: "dis" finds "Disassembly". Reading back then gives the full text of
  // the row.
  exchange(FALSE, [&](CDataExchange* dx) { DDX_LBString(dx, 1005, text); });
  EXPECT_EQ(list->GetCurSel(), 1);  // the first row that begins with the text
  exchange(TRUE, [&](CDataExchange* dx) { DDX_LBString(dx, 1005, text); });
  EXPECT_EQ(text, "Disassembly");
  list->SetCurSel(-1);
  // With no row selected the variable is emptied and doesn't keep its old text.
  exchange(TRUE, [&](CDataExchange* dx) { DDX_LBString(dx, 1005, text); });
  EXPECT_EQ(text, "");

  auto* spin = dynamic_cast<CSpinButtonCtrl*>(f.count.GetDlgItem(1003));
  CWnd* buddy = f.count.GetDlgItem(1002);
  spin->SetRange(1, 10);
  spin->SetBuddy(buddy);
  spin->SetPos(8);
  EXPECT_EQ(buddy->GetWindowText(), "8");
  spin->OnUserStep(1);
  EXPECT_EQ(buddy->GetWindowText(), "9");
  buddy->SetWindowText("3");
  EXPECT_EQ(spin->GetPos(), 3);  // typed in the buddy
  buddy->SetWindowText("12");
  // The 3 read from the buddy before isn't remembered. What comes back is 9, the position that the
  // step had set.
  EXPECT_EQ(spin->GetPos(), 9);  // outside the range: the last position

  // A leading blank is accepted. Text that is no number gets the integer message alone; the range
  // check adds no second box.
  struct Case {
    const char* typed;
    bool accepted;
    const char* message;
  } cases[] = {
      {" 7", true, nullptr},
      {"12", false, "Please enter an integer between 1 and 10."},
      {"0", false, "Please enter an integer between 1 and 10."},
      {"seven", false, "Please enter an integer."},
      {"", false, "Please enter an integer."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    buddy->SetWindowText(c.typed);
    // The log of boxes grows from row to row, so the count is taken before the exchange and
    // compared with it afterwards.
    size_t boxes = f.ui.Boxes().size();
    int value = 0;
    BOOL ok = exchange(TRUE, [&](CDataExchange* dx) {
      DDX_Text(dx, 1002, value);
      DDV_MinMaxInt(dx, value, 1, 10);
    });
    EXPECT_EQ(ok != 0, c.accepted);
    if (c.accepted) EXPECT_EQ(value, 7);
    if (!c.accepted) {
      ASSERT_EQ(f.ui.Boxes().size(), boxes + 1);
      EXPECT_EQ(f.ui.Boxes().back().text, c.message);
      // After a refused value the focus is on the field to be corrected.
      EXPECT_EQ(f.count.GetFocus(), buddy);
    }
  }
  f.sheet.DestroyWindow();
}

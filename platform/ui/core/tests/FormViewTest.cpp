// Form and list views without a window: the template's controls are made at the first
// update, members go in and come back, and the controls' notifications reach the view's
// message map (an unhandled button command goes on to the document).
#include <gtest/gtest.h>

#include "platform/ui/ControlKitDialog.h"
#include "platform/ui/FormView.h"
#include "platform/ui/ScriptedUiService.h"

using namespace controlkit;

namespace {

// Counts the OK commands that reach the document. The form has no map entry for IDOK, so a count
// here means the command was passed on.
class CKitDocument : public CDocument {
 public:
  int oks = 0;
  void OnOkCommand() { ++oks; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CKitDocument, CDocument)
  ON_COMMAND(IDOK, OnOkCommand)
END_MESSAGE_MAP()

class CKitForm : public CFormView {
 public:
  CKitForm() : CFormView(kDialogId) {}
  CString m_strName = "form";
  int m_bVerify = BST_UNCHECKED;
  std::vector<std::string> heard;
  // Serves both directions: the first update fills the controls from the members, and
  // UpdateData(TRUE) reads them back.
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, kName, m_strName);
    DDX_Check(pDX, kVerify, m_bVerify);
  }
  void OnVerify() { heard.push_back("verify"); }
  // Reads the control and not m_strName, which keeps the old text until the next UpdateData(TRUE).
  void OnNameChange() { heard.push_back("name " + GetDlgItemText(kName).str()); }
  // A result of 1 vetoes the change of tab; with 0 the selection would go ahead.
  void OnTabChanging(NMHDR*, LRESULT* result) {
    heard.push_back("tab changing");
    *result = 1;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CKitForm, CFormView)
  ON_BN_CLICKED(kVerify, OnVerify)
  ON_EN_CHANGE(kName, OnNameChange)
  ON_NOTIFY(TCN_SELCHANGING, kTabs, OnTabChanging)
END_MESSAGE_MAP()

class CSymbolView : public CListView {
 public:
  CSymbolView() : CListView(LVS_REPORT | LVS_SINGLESEL) {}
  std::vector<int> clicked;
  // The cast holds because a column click arrives with an NMLISTVIEW, whose first member is the
  // NMHDR passed here.
  void OnColumnClick(NMHDR* hdr, LRESULT*) { clicked.push_back(reinterpret_cast<NMLISTVIEW*>(hdr)->iSubItem); }
  DECLARE_MESSAGE_MAP()
};

// A list sends its notifications to its parent. The reflected entry lets the view that owns the
// list handle them itself.
BEGIN_MESSAGE_MAP(CSymbolView, CListView)
  ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
END_MESSAGE_MAP()

}  // namespace

TEST(FormView, TheTemplatesControlsTalkToTheViewAndItsDocument) {
  CKitResources resources;
  CScriptedUiService ui;
  CKitDocument doc;
  CKitForm form;
  // Ties the view to the document, which is the route the unhandled OK command takes further down.
  doc.AddView(&form);
  EXPECT_EQ(form.GetDlgItem(kName), nullptr) << "no controls before the first update";
  form.OnInitialUpdate();
  ASSERT_NE(form.GetDlgItem(kName), nullptr);
  EXPECT_EQ(form.GetDlgItemText(kName), "form");
  static_cast<CEdit*>(form.GetDlgItem(kName))->OnUserText("typed");
  static_cast<CButton*>(form.GetDlgItem(kVerify))->OnUserClicked();
  auto* tabs = static_cast<CTabCtrl*>(form.GetDlgItem(kTabs));
  tabs->InsertItem(0, "a");
  tabs->InsertItem(1, "b");
  tabs->SetCurSel(0);
  // The handler refuses, so tab 0 stays selected although the user picked tab 1.
  tabs->OnUserSelect(1);
  EXPECT_EQ(tabs->GetCurSel(), 0);
  static_cast<CButton*>(form.GetDlgItem(IDOK))->OnUserClicked();
  EXPECT_EQ(doc.oks, 1) << "the view has no handler of its own";
  EXPECT_TRUE(form.UpdateData(TRUE));
  EXPECT_EQ(form.m_strName, "typed");
  EXPECT_EQ(form.m_bVerify, BST_CHECKED);
  // The exact list also shows what isn't reported: filling the edit with "form" at the first
  // update and calling SetCurSel from code leave no entries.
  EXPECT_EQ(form.heard, (std::vector<std::string>{"name typed", "verify", "tab changing"}));
  // Both objects are locals, so the link between them is undone before either is destroyed.
  doc.RemoveView(&form);
}

TEST(FormView, AListViewHearsItsListsNotifications) {
  CScriptedUiService ui;
  CSymbolView view;
  // The list is used only after this call, as the form's controls are in the test above.
  view.OnInitialUpdate();
  CListCtrl& list = view.GetListCtrl();
  // The list is a child of the view under the first pane's id, so a lookup by id and GetListCtrl
  // must give the same object.
  EXPECT_EQ(view.GetDlgItem(AFX_IDW_PANE_FIRST), &list);
  EXPECT_EQ(list.GetStyle() & LVS_SINGLESEL, LVS_SINGLESEL);
  list.InsertColumn(0, "Name");
  list.InsertColumn(1, "Address");
  list.OnUserColumnClick(1);
  // Columns 0 and 1 exist, so a click on 3 must be dropped before it reaches the handler.
  list.OnUserColumnClick(3);  // no such column
  EXPECT_EQ(view.clicked, std::vector<int>{1});
}

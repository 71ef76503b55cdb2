// Form and list views under the toolkit: each stands up in its child frame with the
// widgets of its template, and the user's actions on them reach the view and its
// document.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ui/CWinApp.h"
#include "platform/ui/ControlKitDialog.h"
#include "platform/ui/ControlTesting.h"
#include "platform/ui/FormView.h"
#include "platform/ui/ScriptedUiService.h"
#include "platform/ui/ToolkitTesting.h"
#include "platform/ui/WxBackend.h"

using namespace controlkit;

namespace {

constexpr UINT kFrameId = 500;
const MenuItemDef kFileItems[] = {{ID_APP_EXIT, "E&xit", nullptr, 0}};
const MenuItemDef kBar[] = {{0, "&File", kFileItems, 1}};
const MenuDef kMenu = {kFrameId, kBar, 1};

class CFormResources : public CKitResources {
 public:
  const MenuDef* FindMenu(UINT id) const override { return id == kFrameId ? &kMenu : nullptr; }
  const char* FindString(UINT id) const override { return id == kFrameId ? "Forms" : nullptr; }
};

class CFormDoc : public CDocument {
  DECLARE_DYNCREATE(CFormDoc)
 public:
  int oks = 0;
  void OnOkCommand() { ++oks; }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CFormDoc, CDocument)
BEGIN_MESSAGE_MAP(CFormDoc, CDocument)
  ON_COMMAND(IDOK, OnOkCommand)
END_MESSAGE_MAP()

class CKitFormView : public CFormView {
  DECLARE_DYNCREATE(CKitFormView)
 public:
  CKitFormView() : CFormView(kDialogId) {}
  CString m_strName = "form";
  std::vector<std::string> heard;
  void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, kName, m_strName); }
  void OnVerify() { heard.push_back("verify"); }
  void OnNameChange() { heard.push_back("name " + GetDlgItemText(kName).str()); }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CKitFormView, CFormView)
BEGIN_MESSAGE_MAP(CKitFormView, CFormView)
  ON_BN_CLICKED(kVerify, OnVerify)
  ON_EN_CHANGE(kName, OnNameChange)
END_MESSAGE_MAP()

class CSymbolListView : public CListView {
  DECLARE_DYNCREATE(CSymbolListView)
 public:
  std::vector<int> clicked;
  void OnInitialUpdate() override {
    CListView::OnInitialUpdate();
    GetListCtrl().InsertColumn(0, "Name", LVCFMT_LEFT, 120);
    GetListCtrl().InsertColumn(1, "Address", LVCFMT_RIGHT, 80);
    GetListCtrl().SetItemText(GetListCtrl().InsertItem(0, "main"), 1, "0200");
  }
  void OnColumnClick(NMHDR* hdr, LRESULT*) { clicked.push_back(reinterpret_cast<NMLISTVIEW*>(hdr)->iSubItem); }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CSymbolListView, CListView)
BEGIN_MESSAGE_MAP(CSymbolListView, CListView)
  ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
END_MESSAGE_MAP()

CMDIChildWnd* openChild(CMultiDocTemplate& docTemplate) {
  CDocument* doc = docTemplate.CreateNewDocument();
  auto* child = static_cast<CMDIChildWnd*>(docTemplate.CreateNewFrame(doc));
  if (!child || !child->LoadFrame(0)) return nullptr;
  docTemplate.InitialUpdateFrame(child, doc);
  return child;
}

}  // namespace

TEST(FormViewSmoke, AFormAndAListViewStandUpInTheirChildFrames) {
  CToolkitSession toolkit;
  ASSERT_TRUE(toolkit.IsReady());
  CScriptedUiService ui;
  CWinApp app("Forms");
  CFormResources resources;
  CMDIFrameWnd frame;
  ASSERT_TRUE(frame.LoadFrame(kFrameId));
  app.m_pMainWnd = &frame;
  frame.ShowWindow(SW_SHOWNORMAL);
  CMultiDocTemplate forms(kFrameId, RUNTIME_CLASS(CFormDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CKitFormView));
  CMultiDocTemplate lists(kFrameId, RUNTIME_CLASS(CFormDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CSymbolListView));
  CMDIChildWnd* formChild = openChild(forms);
  ASSERT_NE(formChild, nullptr);
  CMDIChildWnd* listChild = openChild(lists);
  ASSERT_NE(listChild, nullptr);
  ASSERT_TRUE(RunUntilIdle(&frame));

  auto* form = static_cast<CKitFormView*>(formChild->GetActiveView());
  auto* doc = static_cast<CFormDoc*>(form->GetDocument());
  EXPECT_EQ(ReadNativeControlState(*form->GetDlgItem(kName)).text, "form");
  EXPECT_TRUE(ReadNativeControlState(*form->GetDlgItem(kName)).shown);
  TypeIntoNative(*form->GetDlgItem(kName), "typed");
  ClickNativeCheck(*form->GetDlgItem(kVerify));
  ClickNativeButton(*form->GetDlgItem(IDOK));
  ASSERT_TRUE(RunUntil([&] { return doc->oks == 1; }));
  EXPECT_TRUE(form->UpdateData(TRUE));
  EXPECT_EQ(form->m_strName, "typed");
  EXPECT_EQ(form->heard, (std::vector<std::string>{"name typed", "verify"}));

  auto* symbols = static_cast<CSymbolListView*>(listChild->GetActiveView());
  EXPECT_EQ(ReadNativeControlState(symbols->GetListCtrl()).rows, std::vector<std::string>{"main | 0200"});
  ClickNativeColumn(symbols->GetListCtrl(), 1);
  EXPECT_EQ(symbols->clicked, std::vector<int>{1});
  std::string shot = SaveScreenshot(frame, "FormViewSmoke");
  EXPECT_TRUE(std::filesystem::exists(shot)) << shot;
  frame.DestroyWindow();
  app.m_pMainWnd = nullptr;
}

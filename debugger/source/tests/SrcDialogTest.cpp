// The source window's dialogs without a display: the line dialog's checks, the property
// dialog's greyed choices, and "Switch display files" with its lists, its defaults, its
// windows that cascade and the place it reopens at.
#include <gtest/gtest.h>

#include "SourceWindowFixture.h"
#include "platform/ui/Resources.h"
#include "resources/VexoResourceSet.h"
#include "frame/MainFrame.h"
#include "source/SrcJumpDialog.h"
#include "source/SrcModuleSelectDialog.h"
#include "source/SrcPropertyDialog.h"
#include "target/AnlyExpVexo.h"

namespace {

struct DialogFixture : SourceWindowFixture {
  CVexoResourceSet resources{StringLanguage::English};
  CAnlyExpVexo evaluator{&app().m_DbgInfo};
  DialogFixture() {
    AfxSetResourceSet(&resources);
    g_pAnlyExp = &evaluator;
  }
  ~DialogFixture() {
    g_pAnlyExp = nullptr;
    AfxSetResourceSet(nullptr);
  }
};

}  // namespace

TEST(SrcJumpDialog, TakesAnyNumberTheEvaluatorGivesAndKeepsItsHistory) {
  DialogFixture d;
  CSrcJumpDialog dialog;
  EXPECT_FALSE(dialog.AcceptText("", 0));
  EXPECT_EQ(d.f.ui.Boxes().back().text, "This item not optional");
  EXPECT_FALSE(dialog.AcceptText("nosuchsymbol+", 0));
  EXPECT_EQ(d.f.ui.Boxes().size(), 2u) << "the evaluator's own message";
  EXPECT_TRUE(d.app().m_History[2].IsEmpty());
  ASSERT_TRUE(dialog.AcceptText("1B5BH", 0));
  EXPECT_EQ(dialog.m_nLine, 7003) << "beyond any file: the window checks it";
  ASSERT_TRUE(dialog.AcceptText("3", 0));
  ASSERT_TRUE(dialog.AcceptText("1B5BH", 0));
  EXPECT_EQ(d.app().m_History[2].GetCount(), 2);
  EXPECT_EQ(d.app().m_History[2].GetHead(), "1B5BH");
  // The history fills the list, newest first, the text left empty.
  ASSERT_TRUE(dialog.Create(CSrcJumpDialog::IDD));
  ASSERT_EQ(dialog.m_comboLine.GetCount(), 2);
  CString first;
  dialog.m_comboLine.GetLBText(0, first);
  EXPECT_EQ(first, "1B5BH");
  EXPECT_EQ(dialog.m_comboLine.GetLimitText(), 300);
  dialog.DestroyWindow();
}

TEST(SrcPropertyDialog, GreysWhatTheModeAndTheTraceRuleOut) {
  DialogFixture d;
  d.app().m_nDebugMode = 1;
  CSrcPropertyDialog dialog;
  dialog.m_bShowAttribute = 1;
  dialog.m_nTabWidthIndex = 0;
  dialog.m_nPcTraceMode = 2;
  dialog.m_strFilePath = "/src/main.c";
  ASSERT_TRUE(dialog.Create(CSrcPropertyDialog::IDD));
  EXPECT_FALSE(dialog.GetDlgItem(CSrcPropertyDialog::IDC_ATTRIBUTE)->IsWindowEnabled());
  EXPECT_FALSE(dialog.GetDlgItem(CSrcPropertyDialog::IDC_NO_TRACE_ON_BREAK)->IsWindowEnabled());
  EXPECT_EQ(dialog.GetDlgItemText(CSrcPropertyDialog::IDC_PATH), "/src/main.c");
  // Choosing "Alway&s" enables the forced-break choice again.
  auto* always = static_cast<CButton*>(dialog.GetDlgItem(CSrcPropertyDialog::IDC_ALWAYS));
  always->OnUserClicked();
  EXPECT_EQ(dialog.m_nPcTraceMode, 1);
  EXPECT_TRUE(dialog.GetDlgItem(CSrcPropertyDialog::IDC_NO_TRACE_ON_BREAK)->IsWindowEnabled());
  EXPECT_EQ(dialog.m_bShowAttribute, 1) << "greyed, the value stays";
  dialog.DestroyWindow();
}

TEST(SrcModuleSelectDialog, ListsSortedUnitsAndFilesAndChoosesTheDefault) {
  DialogFixture d;
  d.write("util.c", "u\n");
  d.write("main.c", "m\n");
  d.write("start.asm", "s\n");
  d.load({{"prog", {{"util.c", 1}, {"main.c", 1}, {"start.asm", 1}}, {}},
          {"lib", {{"a.asm", 1}, {"b.asm", 1}}, {}},
          {"bare", {}, {}}});
  // The dialog deletes itself with its window.
  CSrcModuleSelectDialog& dialog = *new CSrcModuleSelectDialog(nullptr);
  ASSERT_TRUE(dialog.Create(CSrcModuleSelectDialog::IDD));
  ASSERT_EQ(dialog.m_listUnit.GetCount(), 2) << "a unit without files is not listed";
  EXPECT_EQ(dialog.m_listUnit.GetCurSel(), -1);
  EXPECT_FALSE(dialog.GetDlgItem(IDOK)->IsWindowEnabled());
  EXPECT_EQ(dialog.m_listFile.GetCount(), 0);
  struct Pick {
    const char* unit;
    std::vector<std::string> listed;
    const char* chosen;
  };
  for (const Pick& pick : {Pick{"prog", {"main.c", "start.asm", "util.c"}, "util.c"},
                           Pick{"lib", {"a.asm", "b.asm"}, "b.asm"}}) {
    SCOPED_TRACE(pick.unit);
    dialog.m_listUnit.SetCurSel(dialog.m_listUnit.FindStringExact(-1, pick.unit));
    dialog.OnUnitChanged();
    std::vector<std::string> listed;
    for (int i = 0; i < dialog.m_listFile.GetCount(); ++i) {
      CString text;
      dialog.m_listFile.GetText(i, text);
      listed.push_back(text.str());
    }
    EXPECT_EQ(listed, pick.listed);
    CString chosen;
    dialog.m_listFile.GetText(dialog.m_listFile.GetCurSel(), chosen);
    EXPECT_EQ(chosen, pick.chosen);
    EXPECT_TRUE(dialog.GetDlgItem(IDOK)->IsWindowEnabled());
  }
  dialog.DestroyWindow();
}

TEST(SrcModuleSelectDialog, NewWindowsCascadeWithinTheClientArea) {
  const RECT client{0, 0, 800, 600};
  WINDOWPLACEMENT wp;
  wp.rcNormalPosition = {0, 0, 600, 510};
  std::vector<RECT> seen;
  for (int i = 0; i < 4; ++i) {
    CascadeSourcePlacement(wp, client);
    seen.push_back(wp.rcNormalPosition);
  }
  EXPECT_EQ(seen[0].left, 30);
  EXPECT_EQ(seen[0].top, 30);
  EXPECT_EQ(seen[2].left, 90);
  EXPECT_EQ(seen[2].top, 90);
  // The fourth would reach below 600: it starts again at the top, keeping its height.
  EXPECT_EQ(seen[3].top, 0);
  EXPECT_EQ(seen[3].bottom, 510);
  EXPECT_EQ(seen[3].left, 120);
}

TEST(SrcModuleSelectDialog, OkShowsTheFileInTheOpeningWindowOrANewOne) {
  DialogFixture d;
  d.numbered("main.c", 20);
  d.numbered("util.c", 40);
  d.load({{"prog", {{"main.c", 20}, {"util.c", 40}}, {}}});
  CSourceView* view = d.open();
  ASSERT_TRUE(view);
  EXPECT_EQ(view->GetDocument()->GetFileName(), "main.c");
  d.app().m_WinPlacements.source.AddTail(CNqBaseApp::sourceWinPlacement{});
  CSrcModuleSelectDialog& dialog = *new CSrcModuleSelectDialog(view->GetDocument());
  ASSERT_TRUE(dialog.Create(CSrcModuleSelectDialog::IDD));
  dialog.m_listUnit.SetCurSel(0);
  dialog.OnUnitChanged();
  dialog.m_listFile.SetCurSel(dialog.m_listFile.FindStringExact(-1, "util.c"));
  dialog.OnFileChanged();
  dialog.OnOK();
  EXPECT_EQ(view->GetDocument()->GetFileName(), "util.c");
  EXPECT_EQ(view->GetDocument()->GetTotalLines(), 40);
  EXPECT_TRUE(d.app().m_WinPlacements.source.IsEmpty());
  EXPECT_TRUE(dialog.IsWindow()) << "OK leaves the dialog open";

  static_cast<CButton*>(dialog.GetDlgItem(CSrcModuleSelectDialog::IDC_NEW_WINDOW))->OnUserClicked();
  dialog.m_listFile.SetCurSel(dialog.m_listFile.FindStringExact(-1, "main.c"));
  dialog.OnOK();
  EXPECT_EQ(g_nSourceWindows, 2);
  EXPECT_EQ(view->GetDocument()->GetFileName(), "util.c");
  EXPECT_EQ(CSrcModuleSelectDialog::s_bOpenNewWindow, 1);
  dialog.OnCancel();
  CSrcModuleSelectDialog::s_bOpenNewWindow = 0;
}

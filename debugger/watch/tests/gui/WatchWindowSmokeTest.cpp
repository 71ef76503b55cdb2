// The watch window under the test display on the simulator: call.c stopped at main,
// View > Watch from the real menu, `result` added through the add-watch dialog and read
// again after the call that sets it, Copy and Move to tab from the real context menu,
// the tab saved and loaded as a watch item file, the window closed on Watch 3 and opened
// again; then structs.c loaded and a structure expanded by a click on its button.
#include <filesystem>

#include "SimulatorOnScreen.h"
#include "platform/ui/Dc.h"
#include "platform/ui/ViewTesting.h"
#include "quarn/QuarnJ5.h"
#include "watch/WatchMainView.h"
#include "watch/WatchTreeListView.h"
#include "watch/WatchWindowAccess.h"

namespace {

std::vector<std::string> Labels(CWatchMainView& view) {
  std::vector<std::string> names;
  if (CWatchTreeListView* tab = view.ActiveTreeView())
    for (const auto& row : tab->Tree().Rows().Roots()) names.push_back(row->texts[0].str());
  return names;
}

// The centre of the row's line in the main view's client area.
CPoint RowPoint(CWatchTreeListView& tab, int visibleIndex, int x) {
  const CNewTreeListCtrl& tree = tab.Tree();
  return CPoint(x, tree.m_rcTree.top + visibleIndex * tree.RowHeight() + tree.RowHeight() / 2);
}

// Clicks the button of the add-watch dialog once it is shown: until then the check comes
// back at the next turn of the loop, so that it never waits beneath the dialog's own loop.
void AnswerAddDialog(const char* button) {
  CallSoon([button] {
    if (!ReadNativeBox("Watch item").shown) return AnswerAddDialog(button);
    RunUntilIdle(nullptr, 10000);
    ClickNativeBoxButton("Watch item", button);
  });
}

// structs.c, built with the chain, loaded with its debugging information.
bool LoadStructs(SimulatorOnScreen& s) {
  std::filesystem::copy_file(VEXO_STRUCTS_PROGRAM, s.folder.folder / "structs.abs");
  const DWORD options = LOAD_CONTENT | LOAD_SYMBOLS | LOAD_DEBUG_INFO | LOAD_CLEAR_SYMBOLS | LOAD_CLEAR_BREAKPOINTS |
                        LOAD_RESET | LOAD_CLEAR_TRACE;
  s.frame().LoadProgramFile((s.folder.folder / "structs.abs").string(), options, CCodeAddress(DclLimits.codeStart),
                            CCodeAddress(g_dwCodeEnd), FALSE);
  return s.frame().m_nLoadResult == 1 && RunUntilIdle(&s.frame());
}

}  // namespace

TEST(WatchWindowSmoke, TabsItemsCommandsFilesAndAStructure) {
  SimulatorOnScreen s;
  ASSERT_TRUE(s.ready);
  ASSERT_TRUE(s.RunToFunction("main"));

  ChooseNativeMenuItem(s.frame(), 32796);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  ASSERT_EQ(g_nWatchWindows, 1);
  CWatchMainView* view = FindWatchMainView();
  ASSERT_NE(view, nullptr);
  std::vector<std::string> tabs;
  for (const auto& tab : view->GetTabCtrl().Tabs()) tabs.push_back(tab.text.str());
  EXPECT_EQ(tabs, (std::vector<std::string>{"Watch 1", "Watch 2", "Watch 3", "Watch 4"}));

  // Tool > Add watch item opens the dialog with no text; another window's text fills it.
  AnswerAddDialog("Cancel");
  ChooseNativeMenuItem(s.frame(), 32827);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  EXPECT_TRUE(Labels(*view).empty());
  AnswerAddDialog("OK");
  CMainFrame::s_addWatchItem("result", EXP_MODE_C);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  ASSERT_EQ(Labels(*view), std::vector<std::string>{"result"});

  // The call sets result; the break's refresh shows it.
  ASSERT_TRUE(s.RunToFunction("square"));
  CWatchTreeListView* tab = view->ActiveTreeView();
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->Tree().Rows().Roots()[0]->texts[WATCH_COL_VALUE], "0x20");
  EXPECT_EQ(tab->Tree().Rows().Roots()[0]->texts[WATCH_COL_TYPE], "int");

  // Copy to tab 3, then move to tab 2, from the real context menu on the row.
  std::vector<NativeMenuItem> offered;
  UINT answer = 32938;
  AnswerPopupMenus([&](const std::vector<NativeMenuItem>& items) {
    offered = items;
    return answer;
  });
  ClickInView(*view, RowPoint(*tab, 0, 30), true);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  ASSERT_FALSE(offered.empty());
  EXPECT_EQ(offered.front().label.substr(0, 12), "Add &item...");
  EXPECT_EQ(g_WatchTabRecords[2].m_Items.GetCount(), 1);
  answer = 32942;
  ClickInView(*view, RowPoint(*tab, 0, 30), true);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  AnswerPopupMenus(nullptr);
  EXPECT_TRUE(Labels(*view).empty());
  EXPECT_EQ(g_WatchTabRecords[1].m_Items.GetCount(), 1);

  // Watch 2 holds it now: save it, clear the tab and load it back. The break brought the
  // source window to the front; the watch window is activated as a click on it does.
  dynamic_cast<CMDIChildWnd*>(view->GetParentFrame())->MDIActivate();
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  ClickInView(*view, CPoint(80 + 40, view->GetDisplayRect().bottom + 10));
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  ASSERT_EQ(g_nActiveWatchTab, 1);
  tab = view->ActiveTreeView();
  ASSERT_EQ(Labels(*view), std::vector<std::string>{"result"});
  const std::string list = (s.folder.folder / "kept").string();
  s.f.ui.QueueFileAnswer(list);
  view->OnCmdMsg(CWatchTreeListView::ID_SAVE_LIST, CN_COMMAND, nullptr);
  ASSERT_TRUE(std::filesystem::exists(list + ".wi"));
  view->ClearActiveTab();
  EXPECT_TRUE(Labels(*view).empty());
  s.f.ui.QueueFileAnswer(list + ".wi");
  view->OnCmdMsg(CWatchTreeListView::ID_LOAD_LIST, CN_COMMAND, nullptr);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  ASSERT_EQ(Labels(*view), std::vector<std::string>{"result"});
  EXPECT_EQ(view->ActiveTreeView()->Tree().Rows().Roots()[0]->texts[WATCH_COL_VALUE], "0x20");
  EXPECT_EQ(view->GetParentFrame()->GetWindowText(), "Watch : kept.wi");
  // The file heads the recent-file list, which opens it into the active tab too.
  view->ClearActiveTab();
  s.app->OnOpenRecentFile(ID_FILE_MRU_FILE1);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  EXPECT_EQ(Labels(*view), std::vector<std::string>{"result"});

  // Closed on Watch 3 and opened again: Watch 3 with the copy.
  ClickInView(*view, CPoint(2 * 80 + 40, view->GetDisplayRect().bottom + 10));
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  ASSERT_EQ(g_nActiveWatchTab, 2);
  ChooseNativeMenuItem(s.frame(), 32796);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  EXPECT_EQ(g_nWatchWindows, 0);
  ChooseNativeMenuItem(s.frame(), 32796);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  view = FindWatchMainView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetTabCtrl().GetCurSel(), 2);
  EXPECT_EQ(Labels(*view), std::vector<std::string>{"result"});

  // structs.c: p1 expands into its members by a click on its button.
  ASSERT_TRUE(LoadStructs(s));
  view->ClearActiveTab();
  AnswerAddDialog("OK");
  CMainFrame::s_addWatchItem("p1", EXP_MODE_C);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  tab = view->ActiveTreeView();
  ASSERT_EQ(Labels(*view), std::vector<std::string>{"p1"});
  CWatchRow* p1 = tab->Tree().Rows().Roots()[0].get();
  ASSERT_EQ(p1->children.size(), 2u);
  ClickInView(*view, RowPoint(*tab, 0, CNewTreeListCtrl::kIndent / 2));
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  EXPECT_TRUE(p1->expanded);
  EXPECT_EQ(tab->Tree().VisibleRows().size(), 3u);
  EXPECT_EQ(p1->children[0]->texts[0], "a");
  EXPECT_EQ(p1->children[1]->texts[0], "b");

  CRecordingDC dc;
  view->OnDraw(&dc);
  const std::vector<std::string> drawn = dc.Record().Texts();
  for (const char* text : {"Watch 1", "Watch 4", "Expression", "Address", "p1", "a", "b"})
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), text), drawn.end()) << text;
  EXPECT_FALSE(SaveScreenshot(s.frame(), "VexoWatchWindow").empty());
}

// A structure row expanded when the project is saved: the project keeps the item alone
// (its members are rows of the window, not items), and Open project brings the item back
// as one row, not expanded.
TEST(WatchWindowSmoke, AnExpandedRowComesBackFromTheProjectAsItsItemAlone) {
  SimulatorOnScreen s;
  ASSERT_TRUE(s.ready);
  ASSERT_TRUE(LoadStructs(s));
  ChooseNativeMenuItem(s.frame(), 32796);  // View > Watch
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  CWatchMainView* view = FindWatchMainView();
  ASSERT_NE(view, nullptr);
  AnswerAddDialog("OK");
  CMainFrame::s_addWatchItem("p1", EXP_MODE_C);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  CWatchTreeListView* tab = view->ActiveTreeView();
  ASSERT_NE(tab, nullptr);
  ClickInView(*view, RowPoint(*tab, 0, CNewTreeListCtrl::kIndent / 2));
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  ASSERT_TRUE(tab->Tree().Rows().Roots()[0]->expanded);
  ASSERT_EQ(tab->Tree().VisibleRows().size(), 3u);

  const std::string project = (s.folder.folder / "expanded.pnq").string();
  s.folder.names.push_back("expanded.pnq");
  s.f.ui.QueueFileAnswer(project);
  ChooseNativeMenuItem(s.frame(), 32771);  // File > Save project as
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  ASSERT_TRUE(std::filesystem::exists(project));
  s.f.ui.QueueAnswer(IDNO);  // "Save current settings to project file?"
  s.f.ui.QueueFileAnswer(project);
  ChooseNativeMenuItem(s.frame(), 32770);  // File > Open project
  ASSERT_TRUE(RunUntilIdle(&s.frame()));

  view = FindWatchMainView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(g_WatchTabRecords[0].m_Items.GetCount(), 1);
  tab = view->ActiveTreeView();
  ASSERT_NE(tab, nullptr);
  ASSERT_EQ(Labels(*view), std::vector<std::string>{"p1"});
  const CWatchRow& p1 = *tab->Tree().Rows().Roots()[0];
  EXPECT_FALSE(p1.expanded);
  EXPECT_EQ(p1.children.size(), 2u) << "its members, to be expanded again";
  EXPECT_EQ(tab->Tree().VisibleRows().size(), 1u);
  EXPECT_FALSE(SaveScreenshot(s.frame(), "VexoWatchProjectCollapsed").empty());
}

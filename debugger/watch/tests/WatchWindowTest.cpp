// The watch window without a display: its main view on a watch document, the tab
// changes and the records they leave, the keys and the context menu of a C watch tab,
// the refresh walk and the list commands, over scripted evaluator results.
#include <gtest/gtest.h>

#include <filesystem>

#include "AppFixture.h"
#include "ScriptedWatchSources.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Resources.h"
#include "resources/VexoResourceSet.h"
#include "watch/WatchDoc.h"
#include "watch/WatchMainView.h"
#include "watch/WatchTreeListView.h"

namespace {

// The last menu the view showed: its items' texts with " (grey)" for greyed ones.
std::vector<std::string> g_menu;
CPoint g_menuAt;
// What recordMenu returns to the view as the outcome of the menu; the Window constructor sets it
// back to 0.
UINT g_menuAnswer = 0;

// Flattens the menu depth first: a submenu's items are listed at the place where the submenu
// stands, and the submenu itself adds no entry.
void recordItems(const CMenu& menu, std::vector<std::string>& out) {
  for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
    if (CMenu* sub = menu.GetSubMenu(i)) {
      recordItems(*sub, out);
      continue;
    }
    const UINT id = menu.GetMenuItemID(i);
    // Separators have id 0 and are left out, so the recorded size counts commands.
    if (id == 0) continue;
    const bool grey = menu.GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED;
    // An entry is the command id in decimal, with a mark if it is disabled, as in "32934 grey".
    out.push_back(std::to_string(id) + (grey ? " grey" : ""));
  }
}

// Stands in for the popup through s_trackMenu. It clears the list first, so g_menu holds the
// latest menu alone, and a test that finds it empty knows that no menu was shown.
UINT recordMenu(const CMenu& menu, CPoint at) {
  g_menu.clear();
  recordItems(menu, g_menu);
  g_menuAt = at;
  return g_menuAnswer;
}

// Takes the result by value, so the members are added to a copy that the caller then stores.
watchResult WithMembers(watchResult r, std::initializer_list<const char*> members) {
  for (const char* m : members) r.members.AddTail(m);
  return r;
}

// One watch window with its document, evaluator and application state. The statics of the view
// class point into this object, so they are set before the view opens and cleared after it has
// closed. Two windows alive at once would share those statics, which is why each test or case
// makes its own.
struct Window {
  AppFixture f;
  CVexoResourceSet resources{StringLanguage::English};
  ScriptedWatchSources sources;
  CWatchDoc doc;
  std::unique_ptr<CWatchMainView> view;

  Window() {
    AfxSetResourceSet(&resources);
    CWatchTreeListView::s_pSources = &sources;
    CWatchTreeListView::s_trackMenu = &recordMenu;
    g_menu.clear();
    g_menuAnswer = 0;
    // These five names all evaluate to 32, shown as 0x20 in the default radix.
    for (const char* name : {"a", "b", "c", "d", "result"}) sources.results[name] = Result(6, 22, 1, "int", 32, 0xE000);
    open();
  }
  ~Window() {
    // The view has to go first, while the evaluator and the resource set it may use are still
    // installed.
    close();
    CWatchTreeListView::s_pSources = nullptr;
    CWatchTreeListView::s_trackMenu = nullptr;
    AfxSetResourceSet(nullptr);
  }
  void open() {
    view = std::make_unique<CWatchMainView>();
    // The view joins the document before its initial update, so that it can reach the document
    // there and receive later UpdateAllViews calls.
    doc.AddView(view.get());
    view->OnInitialUpdate();
  }
  void close() {
    // Tests may close the window themselves; the destructor's call then finds no view and does
    // nothing.
    if (!view) return;
    // OnDestroy runs before the object is deleted, as it would for a real window. Tests read the
    // tab records after this to see what closing left in them.
    static_cast<CWnd*>(view.get())->OnDestroy();
    view.reset();
  }
  // Looked up at each call, so after a tab change the helpers below act on the newly active tab.
  // It needs an open view.
  CWatchTreeListView& tab() { return *view->ActiveTreeView(); }
  CNewTreeListCtrl& tree() { return tab().Tree(); }
  void add(std::initializer_list<const char*> names) {
    for (const char* name : names) tab().AddWatchItemCopy(CWatchItemNode(name, nullptr, 1, 0, 1, 0, 0, 4));
  }
  // Lists the top-level rows by their first column; member rows are not included.
  std::vector<std::string> rows() {
    std::vector<std::string> names;
    for (const auto& row : tree().Rows().Roots()) names.push_back(row->texts[0].str());
    return names;
  }
  // Reads a tab's stored items, which is how tests look into a tab that is not on screen. The cast
  // is there for GetNext, and the record is not changed.
  static std::vector<std::string> listOf(const WatchTabRecord& record) {
    std::vector<std::string> names;
    for (POSITION pos = record.m_Items.GetHeadPosition(); pos;)
      names.push_back(const_cast<WatchTabRecord&>(record).m_Items.GetNext(pos).m_strExpression.str());
    return names;
  }
  // Matches top-level rows by their first column. With duplicate names each match is selected in
  // turn, so the last one stays selected; an unknown name leaves the selection as it was.
  void select(const char* name) {
    for (const auto& row : tree().Rows().Roots())
      if (row->texts[0] == name) tree().SelectItem(row.get());
  }
  void running(BOOL on) { f.app->m_bRunning = on; }
};

// Holds Shift down for a scope and releases it on every way out, including the early return of a
// failed ASSERT, so the key state cannot leak into later tests.
struct ShiftHeld {
  ShiftHeld() { AfxKeyWentDown(VK_SHIFT); }
  ~ShiftHeld() { AfxKeyWentUp(VK_SHIFT); }
};

}  // namespace

TEST(WatchMainView, OpensWithFourTabsOnWatch1AndSavesNothingFirst) {
  Window w;
  const auto& tabs = w.view->GetTabCtrl().Tabs();
  ASSERT_EQ(tabs.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(tabs[i].text, "Watch " + std::to_string(i + 1));
    EXPECT_EQ(tabs[i].data, static_cast<LPARAM>(122 + i));
  }
  EXPECT_EQ(g_nActiveWatchTab, 0);
  EXPECT_EQ(g_pActiveWatchView, w.view->GetPage());
  // Opening a window must not mark any record as saved; a record is filled when its tab is left or
  // the window closes.
  for (int i = 0; i < WATCH_TAB_COUNT; ++i) EXPECT_FALSE(g_WatchTabRecords[i].m_bSaved) << i;
  EXPECT_TRUE(w.view->GetTabCtrl().GetStyle() & TCS_BOTTOM);
  EXPECT_STREQ(w.view->TabFont().lfFaceName, "Courier New");
  EXPECT_EQ(w.doc.GetTitle(), "Watch");
  w.doc.SetFileTitle("list.wi");
  EXPECT_EQ(w.doc.GetTitle(), "Watch : list.wi");
}

// With the target running, kinds 4, 7 and 8 let the user change tabs, while 2, 3 and 5 refuse.
// Both the active index and the tab control's selection are checked, so a refused change cannot
// leave the control on a tab that is not the active one.
TEST(WatchMainView, TabChangesWhileTheTargetRunsByKind) {
  struct Case {
    int kind;
    bool changes;
  } cases[] = {{2, false}, {3, false}, {4, true}, {5, false}, {7, true}, {8, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Window w;
    w.f.app->m_nIceType = c.kind;
    w.running(TRUE);
    w.view->OnUserSelectTab(2);
    EXPECT_EQ(g_nActiveWatchTab, c.changes ? 2 : 0);
    EXPECT_EQ(w.view->GetTabCtrl().GetCurSel(), c.changes ? 2 : 0);
  }
}

TEST(WatchMainView, APageLeftAndChosenAgainKeepsItsItemsAndWidths) {
  Window w;
  w.add({"a", "b"});
  w.tree().SetColumnWidth(1, 140);
  // Leaving tab 0 is what writes its items and column widths into record 0.
  w.view->OnUserSelectTab(1);
  EXPECT_TRUE(w.rows().empty());
  EXPECT_TRUE(g_WatchTabRecords[0].m_bSaved);
  EXPECT_EQ(Window::listOf(g_WatchTabRecords[0]), (std::vector<std::string>{"a", "b"}));
  w.add({"c"});
  w.view->OnUserSelectTab(0);
  EXPECT_EQ(w.rows(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(w.tree().GetColumnWidth(1), 140);
  EXPECT_EQ(w.tree().Rows().Roots()[0]->texts[WATCH_COL_VALUE], "0x20") << "built afresh";
  // Choosing the current tab again keeps the rows it has now.
  w.add({"d"});
  // Record 0 still dates from the earlier change and lacks "d". Restoring from it here would drop
  // that row, so choosing the current tab has to succeed without a reload.
  ASSERT_TRUE(w.view->SelectPage(0));
  EXPECT_EQ(w.rows(), (std::vector<std::string>{"a", "b", "d"}));
  // Indexes 0 to 3 exist; 4 is refused and the active tab stays where it was.
  EXPECT_FALSE(w.view->SelectPage(4)) << "no real-time tab";
  EXPECT_EQ(g_nActiveWatchTab, 0);
}

TEST(WatchMainView, ASavedRecordIsRestoredAndTheActiveTabKeptAcrossClosing) {
  Window w;
  // The record is filled by hand while another tab is active, so the rows and width seen after the
  // change can have come from nowhere else.
  g_WatchTabRecords[3].m_bSaved = 1;
  g_WatchTabRecords[3].m_anColumnWidth[4] = 33;
  g_WatchTabRecords[3].m_Items.AddTail(CWatchItemNode("c", nullptr, 1, 0, 1, 0, 0, 4));
  w.view->OnUserSelectTab(3);
  EXPECT_EQ(w.rows(), (std::vector<std::string>{"c"}));
  EXPECT_EQ(w.tree().GetColumnWidth(4), 33);

  w.view->OnUserSelectTab(2);
  w.add({"a", "b"});
  // No tab change comes before closing, so closing itself has to store the active tab's rows.
  w.close();
  EXPECT_EQ(g_nActiveWatchTab, 2);
  EXPECT_EQ(g_pActiveWatchView, nullptr);
  EXPECT_EQ(Window::listOf(g_WatchTabRecords[2]), (std::vector<std::string>{"a", "b"}));
  w.open();
  EXPECT_EQ(w.view->GetTabCtrl().GetCurSel(), 2);
  EXPECT_EQ(w.rows(), (std::vector<std::string>{"a", "b"}));

  // A remembered tab that this window does not have gives Watch 1.
  w.close();
  // With four tabs the highest valid index is 3, so 4 has to fall back to 0 when the window opens.
  g_nActiveWatchTab = 4;
  w.open();
  EXPECT_EQ(g_nActiveWatchTab, 0);
}

TEST(WatchMainView, KeysWhileRunningAndTheMenuKeys) {
  Window w;
  w.add({"a", "b"});
  w.select("b");
  w.running(TRUE);
  w.sources.results["new"] = Result(6, 22, 1, "int", 1, 0xE004);
  // "b" is selected, so Delete would have a row to remove if the running state did not block it.
  for (UINT key : {UINT(VK_INSERT), UINT(VK_DELETE)}) w.view->OnKeyDown(key, 1, 0);
  w.view->OnContextMenu(nullptr, CPoint(-1, -1));
  w.view->OnSysKeyDown(VK_F10, 1, 0);
  EXPECT_EQ(w.rows(), (std::vector<std::string>{"a", "b"})) << "Insert and Delete do nothing";
  EXPECT_TRUE(g_menu.empty()) << "no menu while running";
  {
    ShiftHeld shift;
    // The selected "b" moves above "a". Moving a row is allowed while running, unlike adding or
    // deleting one.
    w.view->OnKeyDown(VK_UP, 1, 0);
    EXPECT_EQ(w.rows(), (std::vector<std::string>{"b", "a"})) << "Shift+Up still moves";
    w.view->OnSysKeyDown(VK_F10, 1, 0);
    EXPECT_TRUE(g_menu.empty());
  }
  // The same key as before now brings up the menu, which shows that the running state alone held
  // it back.
  w.running(FALSE);
  {
    ShiftHeld shift;
    w.view->OnSysKeyDown(VK_F10, 1, 0);
  }
  ASSERT_FALSE(g_menu.empty()) << "Shift+F10 shows the tab's menu";
  EXPECT_EQ(g_menu.front(), "32929");
  EXPECT_EQ(g_menu.size(), 17u) << "menu 119 with its two submenus";
  // Emptied so that the next check can be met only by the menu key and not by what Shift+F10 left
  // behind.
  g_menu.clear();
  w.view->OnContextMenu(nullptr, CPoint(-1, -1));
  EXPECT_FALSE(g_menu.empty()) << "the menu key";
  // Deletes "b", which is still the selected row after its move.
  w.view->OnKeyDown(VK_DELETE, 1, 0);
  EXPECT_EQ(w.rows(), (std::vector<std::string>{"a"}));
  w.f.ui.QueueDialogAnswer(IDOK);
  w.view->OnKeyDown(VK_INSERT, 1, 0);
  EXPECT_EQ(w.f.ui.Boxes().back().text, "This item not optional") << "Insert opens the dialog with no text";
}

TEST(WatchTreeListView, RefreshWalk) {
  Window w;
  CWatchTreeListView& v = w.tab();
  w.add({"a"});
  // A fresh view ignores its first notification (the initial update's).
  CWatchTreeListView fresh;
  fresh.InsertItemRow("a", std::make_unique<CWatchItemNode>("a", nullptr, 1, 0, 1, 0, 0, 4), nullptr);
  // Counted after the insert, so that evaluations made while building the row are not taken for
  // part of the refresh.
  const int before = w.sources.evaluations;
  fresh.OnUpdate(nullptr, 0, nullptr);
  EXPECT_EQ(w.sources.evaluations, before) << "the first update changes nothing";
  fresh.OnUpdate(nullptr, 0, nullptr);
  EXPECT_GT(w.sources.evaluations, before);

  // "s" does not evaluate, then is a structure: it gets its members on that refresh.
  w.add({"s"});
  // The pointer is used across the refreshes below, which update a root row in place instead of
  // replacing it.
  CWatchRow* s = w.tree().Rows().Roots()[1].get();
  EXPECT_EQ(s->texts[WATCH_COL_VALUE], "Cannot evaluate expression");
  w.sources.results["s"] = WithMembers(Result(8, 26, 1, "pos", 0, 0xE010), {"p", "n"});
  // Keys follow the way child expressions are composed: a member puts its parent in parentheses,
  // and a pointer's target adds a star, so p under s becomes "(s).p" and then "*(s).p".
  w.sources.results["(s).p"] = Result(7, 22, 1, "int *", 0xE200, 0xE010);
  w.sources.results["*(s).p"] = Result(6, 22, 1, "int", 5, 0xE200);
  w.sources.results["(s).n"] = Result(6, 22, 1, "int", 7, 0xE012);
  w.sources.results["a"] = Result(6, 22, 1, "int", 33, 0xE000);
  // The tab used up its ignored notification when the window opened, so this first call already
  // refreshes: "a" goes from 0x20 to 0x21 and "s" gains its members.
  w.doc.UpdateAllViews(nullptr);
  EXPECT_EQ(w.tree().Rows().Roots()[0]->texts[WATCH_COL_VALUE], "0x21");
  ASSERT_EQ(s->children.size(), 2u);
  // This walk also passes through the new member rows. p stands before n, so if the blank Memory
  // text of p's target were carried along, it would show up in n.
  w.doc.UpdateAllViews(nullptr);
  CWatchRow* p = s->children[0].get();
  CWatchRow* n = s->children[1].get();
  EXPECT_EQ(n->texts[WATCH_COL_VALUE], "0x7");
  EXPECT_EQ(n->texts[WATCH_COL_MEMORY], "RAM") << "a member after a pointer keeps its Memory text";
  ASSERT_FALSE(p->children.empty());
  EXPECT_EQ(p->children[0]->texts[WATCH_COL_MEMORY], "") << "what a pointer reaches has none";

  // It stops evaluating: its members go; then it comes back with them.
  w.sources.results.erase("s");
  // The row itself stays and shows the error text; its members are dropped, so p and n must not be
  // used after this.
  w.doc.UpdateAllViews(nullptr);
  EXPECT_TRUE(s->children.empty());
  EXPECT_EQ(s->texts[WATCH_COL_VALUE], "Cannot evaluate expression");
  (void)v;
}

// The limit is checked before the dialog opens. With 253 rows one more fits and makes 254; with
// 254 the call returns null and shows the message. No dialog answer is queued for the second case,
// so opening one would fail the test.
TEST(WatchTreeListView, AddAtTheRowLimit) {
  struct Case {
    int rows;
    bool opens;
  } cases[] = {{253, true}, {254, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    Window w;
    for (int i = 0; i < c.rows; ++i) w.add({"a"});
    if (c.opens) w.f.ui.QueueDialogAnswer(IDOK);
    CWatchItemNode* item = w.tab().AddItemWithDialog("result", EXP_MODE_C);
    EXPECT_EQ(item != nullptr, c.opens);
    EXPECT_EQ(w.tree().Rows().CountRoots(), c.opens ? c.rows + 1 : c.rows);
    if (c.opens) {
      EXPECT_EQ(w.rows().back(), "result");
    } else {
      EXPECT_EQ(w.f.ui.Boxes().back().text, "Too many watch item.");
    }
  }
}

TEST(WatchTreeListView, ContextMenuEnablingBySelection) {
  // Commands that need a top-level row selected. They are grey for a member row as well as for an
  // empty tree.
  const std::vector<UINT> rowCommands = {32931, 32946, 32934, 32935, 33046, 32936, 32937, 32938, 32939,
                                         32941, 32942, 32943, 32944};
  // The grey list holds what is disabled for the selection: 32934 on the first row and 32935 on
  // the last. A single row is both, so both are grey.
  struct Case {
    const char* name;
    std::vector<const char*> rows;
    const char* selected;  // null: none; "child": the member of the first row
    std::vector<UINT> grey;
  } cases[] = {
      {"an empty tree", {}, nullptr, {}},
      {"the first row", {"a", "b", "c"}, "a", {32934}},
      {"the last row", {"a", "b", "c"}, "c", {32935}},
      {"a middle row", {"a", "b", "c"}, "b", {}},
      {"a single row", {"a"}, "a", {32934, 32935}},
      {"a member row", {"s"}, "child", rowCommands},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Window w;
    w.sources.results["s"] = WithMembers(Result(8, 26, 1, "pos", 0, 0xE010), {"x"});
    w.sources.results["(s).x"] = Result(6, 22, 1, "int", 3, 0xE010);
    for (const char* name : k.rows) w.add({name});
    if (k.selected && std::string(k.selected) == "child")
      w.tree().SelectItem(w.tree().Rows().Roots()[0]->children[0].get());
    else if (k.selected)
      w.select(k.selected);
    std::vector<UINT> grey = k.grey;
    if (k.rows.empty()) {
      grey = rowCommands;
      // An empty tree also disables two commands that stay enabled when a member row is selected.
      grey.insert(grey.end(), {32930, 32933});
    }
    w.tab().OnPageContextMenu(CPoint(-1, -1));
    ASSERT_FALSE(g_menu.empty());
    // stoul stops at the space, so "32934 grey" gives 32934. Both lists are sorted because the
    // menu's order is not the order of the expected ids.
    std::vector<UINT> shown;
    for (const std::string& item : g_menu)
      if (item.find("grey") != std::string::npos) shown.push_back(static_cast<UINT>(std::stoul(item)));
    std::sort(shown.begin(), shown.end());
    std::sort(grey.begin(), grey.end());
    EXPECT_EQ(shown, grey);
  }
}

// The main view's handler shows the menu for the point (-1, -1), but the tab's own handler must
// not: it takes the point literally, and that lies outside the view.
TEST(WatchTreeListView, AKeyboardContextMessageAloneShowsNothing) {
  Window w;
  w.tab().OnContextMenu(nullptr, CPoint(-1, -1));
  EXPECT_TRUE(g_menu.empty()) << "a point outside the view";
  w.tab().OnPageSize(300, 200);
  w.tab().OnSize(0, 320, 240);
  EXPECT_EQ(w.tab().Frame().Width(), 320) << "the tree-list frame fills the view";
  EXPECT_EQ(w.tab().Frame().Height(), 240);
}

TEST(WatchTreeListView, CopyMoveUpDownAndDelete) {
  Window w;
  w.sources.results["s"] = WithMembers(Result(8, 26, 1, "pos", 0, 0xE010), {"x"});
  w.sources.results["(s).x"] = Result(6, 22, 1, "int", 3, 0xE010);
  w.add({"a", "b", "s"});
  CWatchTreeListView& v = w.tab();
  w.select("b");
  // Copy ids run from 32936 for the first tab, so 32937 goes to record 1 and 32939 to record 3.
  // Move ids run the same way from 32941. A copy to an inactive tab is stored in its record, while
  // a copy to the active one becomes a new last row.
  v.OnCopyToTab(32937);  // tab 2
  v.OnCopyToTab(32936);  // the active tab: a second row
  EXPECT_EQ(w.rows(), (std::vector<std::string>{"a", "b", "s", "b"}));
  EXPECT_EQ(Window::listOf(g_WatchTabRecords[1]), (std::vector<std::string>{"b"}));
  v.OnMoveToTab(32941);  // to the active tab: nothing
  EXPECT_EQ(w.rows().size(), 4u);
  w.select("a");
  // A move adds the item to record 2 and takes the row out of this tab.
  v.OnMoveToTab(32943);
  EXPECT_EQ(w.rows(), (std::vector<std::string>{"b", "s", "b"}));
  EXPECT_EQ(Window::listOf(g_WatchTabRecords[2]), (std::vector<std::string>{"a"}));

  // A member row: copy takes its item, the others do nothing.
  w.tree().SelectItem(w.tree().Rows().Roots()[1]->children[0].get());
  // The copied item carries the member's full expression, so it can stand as a top-level item in
  // another tab.
  v.OnCopyToTab(32939);
  EXPECT_EQ(Window::listOf(g_WatchTabRecords[3]), (std::vector<std::string>{"(s).x"}));
  v.OnMoveToTab(32943);
  v.OnItemUp();
  v.OnDeleteItem();
  EXPECT_EQ(w.rows(), (std::vector<std::string>{"b", "s", "b"}));

  w.select("s");
  v.OnItemUp();
  EXPECT_EQ(w.rows(), (std::vector<std::string>{"s", "b", "b"}));
  // Selection follows the moved row. The row is built again by the move, so it is fetched anew
  // here instead of being kept in a pointer.
  EXPECT_EQ(w.tree().GetSelectedItem()->texts[0], "s");
  EXPECT_EQ(w.tree().GetSelectedItem()->children.size(), 1u) << "built afresh with its members";
  v.OnItemUp();
  EXPECT_EQ(w.rows()[0], "s") << "the first row stays";
  // From index 0 the row goes to 1 and then 2; the third call finds it last and changes nothing.
  v.OnItemDown();
  v.OnItemDown();
  v.OnItemDown();
  EXPECT_EQ(w.rows(), (std::vector<std::string>{"b", "b", "s"}));

  // A full target tab refuses, and the row stays.
  for (int i = 0; i < kMaxWatchRows; ++i) g_WatchTabRecords[1].m_Items.AddTail(CWatchItemNode());
  v.OnMoveToTab(32942);
  v.OnCopyToTab(32937);
  EXPECT_EQ(w.rows().size(), 3u);
  EXPECT_EQ(w.f.ui.Boxes().back().text, "Too many watch item.");
  EXPECT_EQ(g_WatchTabRecords[1].m_Items.GetCount(), kMaxWatchRows + 1);

  // Removes "s", which the refused move left both in place and selected.
  v.OnDeleteItem();
  EXPECT_EQ(w.rows(), (std::vector<std::string>{"b", "b"}));
  w.f.ui.QueueAnswer(IDCANCEL);
  v.OnDeleteAll();
  EXPECT_EQ(w.f.ui.Boxes().back().text, "OK to clear all watch items?");
  EXPECT_EQ(w.rows().size(), 2u) << "Cancel keeps every row";
  w.f.ui.QueueAnswer(IDOK);
  v.OnDeleteAll();
  EXPECT_TRUE(w.rows().empty());
}

// Cancel must leave the item alone. OK replaces the row with a newly evaluated one at the same
// index, not at the end of the list.
TEST(WatchTreeListView, PropertiesCancelAndOk) {
  Window w;
  w.add({"a", "b", "c"});
  w.select("b");
  CWatchTreeListView& v = w.tab();
  w.f.ui.QueueDialogAnswer(IDCANCEL);
  v.OnItemProperties();
  EXPECT_EQ(w.rows(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(w.tree().GetSelectedItem()->item->m_nRadix, 0u);
  w.f.ui.QueueDialogAnswer(IDOK);
  v.OnItemProperties();
  EXPECT_EQ(w.rows(), (std::vector<std::string>{"a", "b", "c"})) << "replaced in the same place";
  EXPECT_EQ(w.tree().Rows().Roots()[1]->texts[WATCH_COL_VALUE], "0x20");
}

TEST(WatchTreeListView, RestoringThreeHundredItems) {
  Window w;
  CList<CWatchItemNode> items;
  for (int i = 0; i < 300; ++i) items.AddTail(CWatchItemNode("a", nullptr, 1, 0, 1, 0, 0, 4));
  const LONG widths[kWatchColumns] = {10, 20, 30, 40, 50};
  // The difference is compared, so boxes from before the restore do not count.
  const size_t boxes = w.f.ui.Boxes().size();
  // Of the 300 items the first 254 fit. The other 46 together cause one message, and the column
  // widths are applied all the same.
  w.tab().RestoreItems(widths, items);
  EXPECT_EQ(w.tree().Rows().CountRoots(), kMaxWatchRows);
  EXPECT_EQ(w.f.ui.Boxes().size(), boxes + 1) << "one message";
  EXPECT_EQ(w.f.ui.Boxes().back().text, "Too many watch item.");
  EXPECT_EQ(w.tree().GetColumnWidth(2), 30);
}

TEST(WatchTreeListView, SaveAndLoadWatchListThroughTheFileDialogs) {
  Window w;
  w.tab().OnSaveWatchList();  // an empty tab asks nothing (an unscripted dialog fails the test)
  w.add({"a", "b"});
  // A name without an extension gets ".wi", and so does one that ends in a dot, without doubling
  // the dot. Another extension is kept as typed. The title shows the file name without its folder.
  struct Case {
    const char* typed;
    const char* file;
  } cases[] = {{"list", "list.wi"}, {"dotted.", "dotted.wi"}, {"other.txt", "other.txt"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    w.f.ui.QueueFileAnswer(w.f.path(c.typed));
    w.tab().OnSaveWatchList();
    EXPECT_TRUE(std::filesystem::exists(w.f.path(c.file)));
    EXPECT_EQ(w.doc.GetTitle(), std::string("Watch : ") + c.file);
  }
  // The tab is emptied first, so the rows seen afterwards must come from the file.
  w.tab().Tree().DeleteAllItems();
  // Loading completes a typed name in the same way as saving, so "dotted." finds dotted.wi.
  w.f.ui.QueueFileAnswer(w.f.path("dotted."));
  w.tab().OnLoadWatchList();
  EXPECT_EQ(w.rows(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(w.doc.GetTitle(), "Watch : dotted.wi");
  // An empty answer stands for a cancelled dialog, which must leave the rows as they are.
  w.f.ui.QueueFileAnswer("");
  w.tab().OnLoadWatchList();
  EXPECT_EQ(w.rows().size(), 2u) << "cancelled";
  // Loading adds to the rows already there: two present and two from list.wi make four.
  EXPECT_EQ(w.view->LoadWatchItemFile(w.f.path("list.wi").c_str()), 1);
  EXPECT_EQ(w.rows().size(), 4u) << "the main view reads into the active tab";
}

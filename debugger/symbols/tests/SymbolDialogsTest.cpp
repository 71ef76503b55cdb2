// The symbol list and its add and change dialogs without a display: what they list and
// enable, the filters and directions they keep, and the checks of OK, over the
// application's store and evaluator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppFixture.h"
#include "ProgramSymbols.h"
#include "platform/ui/Resources.h"
#include "resources/VexoResourceSet.h"
#include "symbols/SymbolEditDialogs.h"
#include "symbols/SymbolListDialog.h"
#include "target/AnlyExpVexo.h"

namespace {

struct DialogFixture {
  AppFixture f;
  CVexoResourceSet resources{StringLanguage::English};
  CAnlyExpVexo evaluator{&f.app->m_DbgInfo};

  DialogFixture() {
    AfxSetResourceSet(&resources);
    g_pAnlyExp = &evaluator;
    SymbolListSettings() = SymbolListMemory();
    SymbolNameHistory().RemoveAll();
    FillProgramSymbols(store());
  }
  ~DialogFixture() {
    g_pAnlyExp = nullptr;
    AfxSetResourceSet(nullptr);
  }
  CAsmDbgInfo& store() { return f.app->m_DbgInfo; }
  CNqBaseApp& app() { return *f.app; }
  std::vector<std::string> boxes() const {
    std::vector<std::string> texts;
    for (const auto& b : f.ui.Boxes()) texts.push_back(b.text);
    return texts;
  }
};

std::vector<std::string> rows(const CSymbolListDialog& d, int column = 0) {
  std::vector<std::string> texts;
  for (int i = 0; i < d.m_list.GetItemCount(); ++i) texts.push_back(d.m_list.GetItemText(i, column).str());
  return texts;
}

void click(CDialog& d, int id) { dynamic_cast<CButton*>(d.GetDlgItem(id))->OnUserClicked(); }
bool enabled(CDialog& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled(); }

bool has(CAsmDbgInfo& store, const char* name) {
  return store.findFirstSymName(name, 0x2F0000 | kAllAttributeBits, "*");
}

using Rows = std::vector<std::string>;

}  // namespace

TEST(SymbolListDialog, OpensOnThePublicsSortedByNameWithTheirButtons) {
  DialogFixture x;
  CSymbolListDialog d;
  ASSERT_TRUE(d.Create(CSymbolListDialog::IDD));
  EXPECT_EQ(rows(d), (Rows{"_flag", "_main", "_weigh"}));
  EXPECT_EQ(rows(d, 1), (Rows{"00:F000H.3", "00:0100H", "01:2345H"}));
  EXPECT_EQ(rows(d, 2), (Rows{"BIT", "CODE", "CODE"}));
  EXPECT_EQ(d.m_comboUnit.Items(), (std::vector<CString>{"*", "main", "util"}));
  for (int id : {CSymbolListDialog::IDC_ADD, CSymbolListDialog::IDC_CLEAR}) EXPECT_TRUE(enabled(d, id)) << id;
  for (int id : {CSymbolListDialog::IDC_DELETE, CSymbolListDialog::IDC_CHANGE, CSymbolListDialog::IDC_JUMP,
                 CSymbolListDialog::IDC_ADD_WATCH, CSymbolListDialog::IDC_MORE, CSymbolListDialog::IDC_APPLY})
    EXPECT_FALSE(enabled(d, id)) << id;
  d.m_list.OnUserSelect(1, FALSE);
  for (int id : {CSymbolListDialog::IDC_DELETE, CSymbolListDialog::IDC_CHANGE, CSymbolListDialog::IDC_JUMP,
                 CSymbolListDialog::IDC_ADD_WATCH})
    EXPECT_TRUE(enabled(d, id)) << id;
  x.app().m_nDebugMode = 1;
  d.m_list.OnUserSelect(0, FALSE);
  d.m_list.OnUserSelect(1, FALSE);
  EXPECT_FALSE(enabled(d, CSymbolListDialog::IDC_JUMP)) << "code of segment 0 in a reduced debug mode";
  x.app().m_nDebugMode = 0;
  x.app().m_bRunning = TRUE;
  d.m_list.OnUserSelect(2, FALSE);
  for (int id : {CSymbolListDialog::IDC_ADD, CSymbolListDialog::IDC_DELETE, CSymbolListDialog::IDC_CHANGE,
                 CSymbolListDialog::IDC_JUMP, CSymbolListDialog::IDC_ADD_WATCH, CSymbolListDialog::IDC_CLEAR})
    EXPECT_FALSE(enabled(d, id)) << "while the target runs " << id;
  d.m_list.OnUserDoubleClick(2);
  EXPECT_TRUE(x.f.ui.Events().empty()) << "a double click does nothing while the target runs";
  x.app().m_bRunning = FALSE;
  d.DestroyWindow();
}

TEST(SymbolListDialog, EachKindListsItsSymbolsAndRefusesWhatItCannotChange) {
  DialogFixture x;
  CSymbolListDialog d;
  ASSERT_TRUE(d.Create(CSymbolListDialog::IDD));
  click(d, CSymbolListDialog::IDC_LOCAL);
  EXPECT_EQ(rows(d), (Rows{"main::count", "main::loop", "util::loop"}));
  d.m_comboUnit.OnUserSelect(2);  // util
  EXPECT_TRUE(enabled(d, CSymbolListDialog::IDC_APPLY));
  click(d, CSymbolListDialog::IDC_APPLY);
  EXPECT_EQ(rows(d), (Rows{"loop"}));
  EXPECT_EQ(rows(d, 1), (Rows{"00:0220H"}));

  click(d, CSymbolListDialog::IDC_SEGMENT);
  EXPECT_EQ(rows(d, 1), (Rows{"00:1000H - 00:10FFH"}));
  EXPECT_FALSE(enabled(d, CSymbolListDialog::IDC_HEXADECIMAL));
  EXPECT_FALSE(enabled(d, CSymbolListDialog::IDC_UNIT));
  d.m_list.OnUserSelect(0, FALSE);
  EXPECT_FALSE(enabled(d, CSymbolListDialog::IDC_CHANGE));
  d.m_list.OnUserDoubleClick(0);
  EXPECT_EQ(x.boxes(), (Rows{"Cannot redefine segment symbol."}));

  click(d, CSymbolListDialog::IDC_RESERVED);
  EXPECT_EQ(rows(d), (Rows{"P0"})) << "the unit does not matter";
  d.m_list.OnUserSelect(0, FALSE);
  for (int id : {CSymbolListDialog::IDC_CHANGE, CSymbolListDialog::IDC_DELETE, CSymbolListDialog::IDC_CLEAR})
    EXPECT_FALSE(enabled(d, id)) << id;
  d.m_list.OnUserDoubleClick(0);
  EXPECT_EQ(x.boxes().back(), "Cannot redefine reserved word symbol.");
  d.DestroyWindow();

  CSymbolListDialog again;
  ASSERT_TRUE(again.Create(CSymbolListDialog::IDD));
  EXPECT_EQ(rows(again), (Rows{"P0"})) << "the applied kind is kept";
  again.DestroyWindow();
}

TEST(SymbolListDialog, SortsByEachColumnBothWaysAndKeepsTheDirections) {
  DialogFixture x;
  {
    CSymbolListDialog d;
    ASSERT_TRUE(d.Create(CSymbolListDialog::IDD));
    d.m_list.OnUserColumnClick(1);
    EXPECT_EQ(rows(d), (Rows{"_main", "_weigh", "_flag"})) << "by value: 100H, 12345H, bit address 78003H";
    d.m_list.OnUserColumnClick(1);
    EXPECT_EQ(rows(d), (Rows{"_flag", "_weigh", "_main"}));
    d.m_list.OnUserColumnClick(0);
    EXPECT_EQ(rows(d), (Rows{"_flag", "_main", "_weigh"})) << "another column starts ascending";
    d.m_list.OnUserColumnClick(0);
    EXPECT_EQ(rows(d), (Rows{"_weigh", "_main", "_flag"}));
    d.DestroyWindow();
  }
  CSymbolListDialog again;
  ASSERT_TRUE(again.Create(CSymbolListDialog::IDD));
  EXPECT_EQ(rows(again), (Rows{"_weigh", "_main", "_flag"})) << "names descending at the next opening";
  again.DestroyWindow();
}

TEST(SymbolListDialog, APatternNarrowsTheListAndJoinsTheHistoryOnce) {
  DialogFixture x;
  CSymbolListDialog d;
  ASSERT_TRUE(d.Create(CSymbolListDialog::IDD));
  for (int i = 0; i < 2; ++i) {
    d.m_comboName.OnUserText("_w*");
    click(d, CSymbolListDialog::IDC_APPLY);
  }
  EXPECT_EQ(rows(d), (Rows{"_weigh"}));
  EXPECT_EQ(SymbolNameHistory().GetCount(), 1);
  EXPECT_EQ(d.m_comboName.GetCount(), 1);
  // The display format is applied with Apply, not at the click.
  click(d, CSymbolListDialog::IDC_DECIMAL);
  EXPECT_EQ(rows(d, 1), (Rows{"01:2345H"}));
  EXPECT_TRUE(enabled(d, CSymbolListDialog::IDC_APPLY));
  click(d, CSymbolListDialog::IDC_APPLY);
  EXPECT_EQ(rows(d, 1), (Rows{"74565"}));
  d.DestroyWindow();
}

TEST(SymbolListDialog, PagesPastAThousandSymbols) {
  DialogFixture x;
  x.store().startDbgInfo();
  for (int i = 0; i < 999; ++i)  // with the program's three publics, 1002
    x.store().setPubSym(symbol(("_s" + std::to_string(1000 + i)).c_str(), SYMATTR_CODE, 0, i));
  x.store().endDbgInfo();
  CSymbolListDialog d;
  ASSERT_TRUE(d.Create(CSymbolListDialog::IDD));
  EXPECT_EQ(d.m_list.GetItemCount(), 1001);
  EXPECT_EQ(x.boxes(), (Rows{"More than 1000 symbols matched conditions.\r\nPush button for more."}));
  EXPECT_TRUE(enabled(d, CSymbolListDialog::IDC_MORE));
  click(d, CSymbolListDialog::IDC_MORE);
  EXPECT_EQ(d.m_list.GetItemCount(), 1);
  EXPECT_FALSE(enabled(d, CSymbolListDialog::IDC_MORE));
  EXPECT_TRUE(enabled(d, CSymbolListDialog::IDC_APPLY));
  EXPECT_EQ(x.boxes().size(), 1u);
  d.DestroyWindow();
}

TEST(SymbolListDialog, DeleteRemovesTheSelectionAndClearEveryMatch) {
  DialogFixture x;
  CSymbolListDialog d;
  ASSERT_TRUE(d.Create(CSymbolListDialog::IDD));
  d.m_list.OnUserSelect(0, FALSE);
  d.m_list.OnUserSelect(2, TRUE);
  click(d, CSymbolListDialog::IDC_DELETE);
  EXPECT_EQ(rows(d), (Rows{"_main"}));
  EXPECT_FALSE(has(x.store(), "_flag"));
  EXPECT_FALSE(has(x.store(), "_weigh"));

  x.f.ui.QueueAnswer(IDCANCEL);
  click(d, CSymbolListDialog::IDC_CLEAR);
  EXPECT_EQ(rows(d), (Rows{"_main"})) << "Cancel clears nothing";
  x.f.ui.QueueAnswer(IDOK);
  click(d, CSymbolListDialog::IDC_CLEAR);
  EXPECT_EQ(x.boxes(), (Rows{"OK to clear all symbols?", "OK to clear all symbols?"}));
  EXPECT_TRUE(rows(d).empty());
  EXPECT_FALSE(has(x.store(), "_main"));
  EXPECT_FALSE(enabled(d, CSymbolListDialog::IDC_CLEAR));
  EXPECT_TRUE(has(x.store(), "loop")) << "locals are another kind";
  d.DestroyWindow();
}

TEST(SymbolAddDialog, AddsAUserSymbolOrKeepsTheDialogWithTheMessage) {
  DialogFixture x;
  struct Case {
    const char* name;
    const char* value;
    const char* message;
    int focus;
  } refusals[] = {
      {"", "1", "This item not optional", CSymbolAddDialog::IDC_NAME},
      {"R5", "1", "Already defined as reserved word", CSymbolAddDialog::IDC_NAME},
      {"probe_at", "", "This item not optional", CSymbolAddDialog::IDC_VALUE},
      {"_main", "1", "Specified symbol already defined", CSymbolAddDialog::IDC_NAME},
  };
  for (const Case& c : refusals) {
    CSymbolAddDialog d;
    ASSERT_TRUE(d.Create(CSymbolAddDialog::IDD));
    d.m_comboName.OnUserText(c.name);
    d.m_comboValue.OnUserText(c.value);
    d.OnOK();
    EXPECT_EQ(x.boxes().back(), c.message) << c.name;
    EXPECT_EQ(d.GetFocus(), d.GetDlgItem(c.focus)) << c.name;
    d.DestroyWindow();
  }
  CSymbolAddDialog d;
  ASSERT_TRUE(d.Create(CSymbolAddDialog::IDD));
  d.m_comboName.OnUserText("probe_at");
  d.m_comboValue.OnUserText("_weigh+2");
  click(d, 1359);  // CODE
  d.OnOK();
  ASSERT_TRUE(x.store().findFirstSymName("probe_at", SYM_CLASS_USER | kAllAttributeBits, "*"));
  EXPECT_EQ(x.store().getSymNameInfo().type, SYMATTR_CODE);
  EXPECT_EQ(ComposedSymbolValue(x.store().getSymNameInfo()), 0x12347u);
  EXPECT_EQ(SymbolNameHistory().GetHead(), "probe_at");
  EXPECT_EQ(x.app().m_History[1].GetHead(), "_weigh+2");
  EXPECT_EQ(x.app().m_History[0].GetHead(), "probe_at");
  d.DestroyWindow();
}

TEST(SymbolChangeDialog, ShowsTheValueAsInputAndChangesItKeepingTheAttribute) {
  DialogFixture x;
  {
    CSymbolChangeDialog d("_weigh", "", SYMKIND_PUBLIC);
    ASSERT_TRUE(d.Create(CSymbolChangeDialog::IDD));
    EXPECT_EQ(d.m_comboValue.GetWindowText(), "01H:2345H");
    EXPECT_FALSE(d.m_comboName.IsWindowEnabled());
    d.m_comboValue.OnUserText("_main+4");
    d.OnOK();
    EXPECT_EQ(d.NewNumber(), 0x104u);
    d.DestroyWindow();
  }
  ASSERT_TRUE(x.store().findFirstSymName("_weigh", SYM_CLASS_PUBLIC | kAllAttributeBits, "*"));
  EXPECT_EQ(ComposedSymbolValue(x.store().getSymNameInfo()), 0x104u);
  EXPECT_EQ(x.store().getSymNameInfo().type, SYMATTR_CODE);
  {
    CSymbolChangeDialog d("_flag", "", SYMKIND_PUBLIC);
    ASSERT_TRUE(d.Create(CSymbolChangeDialog::IDD));
    EXPECT_EQ(d.m_comboValue.GetWindowText(), "0F000H.3");
    d.DestroyWindow();
  }
  {
    CSymbolChangeDialog d("P0", "", SYMKIND_RESERVED);
    ASSERT_TRUE(d.Create(CSymbolChangeDialog::IDD));
    d.m_comboValue.OnUserText("1");
    d.OnOK();
    EXPECT_EQ(x.boxes().back(), "Cannot redefine specified symbol.");
    d.DestroyWindow();
  }
}

// Tool > Symbol list over the simulator's frame with call.c loaded: the program's publics
// listed with their attributes, a name pattern applied, and a symbol added through the
// add-symbol dialog standing in the list afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SimulatorOnScreen.h"
#include "WhenShown.h"
#include "platform/ui/ControlTesting.h"
#include "platform/ui/ToolkitTesting.h"
#include "symbols/SymbolEditDialogs.h"
#include "symbols/SymbolListDialog.h"

namespace {

bool hasRowStarting(const std::vector<std::string>& rows, const std::string& start) {
  return std::any_of(rows.begin(), rows.end(), [&](const std::string& r) { return r.rfind(start, 0) == 0; });
}

// The attribute column of the symbol's row; empty when it is not listed.
std::string attributeOf(const std::vector<std::string>& rows, const std::string& name) {
  for (const std::string& r : rows)
    if (r.rfind(name + " | ", 0) == 0) return r.substr(r.rfind(" | ") + 3);
  return "";
}

}  // namespace

TEST(SymbolListSmoke, ListsThePublicsFiltersByNameAndShowsAnAddedSymbol) {
  SimulatorOnScreen s;
  ASSERT_TRUE(s.ready);
  const std::size_t boxes = s.f.ui.Boxes().size();  // the load's own, about the missing source
  std::vector<std::string> atStart, filtered, afterAdd;
  std::string title, addTitle, shot;
  WhenShown add{"Add symbol", [&](CDialog& d) {
    addTitle = ReadNativeDialogTitle(d);
    TypeIntoNative(*d.GetDlgItem(CSymbolAddDialog::IDC_NAME), "probe");
    TypeIntoNative(*d.GetDlgItem(CSymbolAddDialog::IDC_VALUE), "1234H");
    ClickNativeButton(*d.GetDlgItem(IDOK));
  }};
  WhenShown symbols{"Symbols", [&](CDialog& list) {
    auto& d = dynamic_cast<CSymbolListDialog&>(list);
    title = ReadNativeDialogTitle(d);
    atStart = ReadNativeControl(d.m_list);
    TypeIntoNative(d.m_comboName, "_co*");
    d.OnApply();
    filtered = ReadNativeControl(d.m_list);
    TypeIntoNative(d.m_comboName, "");
    d.OnApply();
    add.arm();  // modal over the list: filled in from its own loop
    d.OnAdd();
    afterAdd = ReadNativeControl(d.m_list);
    RunUntilIdle(nullptr, 10000);
    shot = SaveScreenshot(d, "SymbolList");
    ClickNativeButton(*d.GetDlgItem(IDOK));  // Close
  }};
  symbols.arm();
  ChooseNativeMenuItem(s.frame(), 32823);  // Tool > Symbol list
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  ASSERT_TRUE(symbols.acted);
  EXPECT_EQ(title, "Symbols");
  EXPECT_EQ(attributeOf(atStart, "_count"), "DATA") << atStart.size() << " rows";
  EXPECT_EQ(attributeOf(atStart, "_main"), "CODE");
  ASSERT_FALSE(filtered.empty());
  for (const std::string& row : filtered) EXPECT_EQ(row.rfind("_co", 0), 0u) << row;
  EXPECT_EQ(addTitle, "Add symbol");
  EXPECT_TRUE(hasRowStarting(afterAdd, "probe | ")) << afterAdd.size() << " rows";
  EXPECT_EQ(s.f.ui.Boxes().size(), boxes) << s.f.ui.Boxes().back().text;
  EXPECT_FALSE(shot.empty());
}

// Insert and Delete pressed in the list: the add-symbol dialog, then the selected symbol
// gone; Delete without a selected row deletes nothing.
TEST(SymbolListSmoke, InsertAndDeleteKeysInTheListAddAndDeleteSymbols) {
  SimulatorOnScreen s;
  ASSERT_TRUE(s.ready);
  std::vector<std::string> atStart, afterInsert, afterDelete;
  std::string shot;
  bool added = false;
  CSymbolListDialog* d = nullptr;
  auto rows = [&] { return ReadNativeControl(d->m_list); };
  auto probeRow = [&] {
    const std::vector<std::string> now = rows();
    for (std::size_t i = 0; i < now.size(); ++i)
      if (now[i].rfind("probe | ", 0) == 0) return static_cast<int>(i);
    return -1;
  };
  InTurns steps;
  steps.steps = {
      [&] {
        atStart = rows();
        // Delete with no row selected, then Insert: the add dialog shows only after the
        // Delete key was handled.
        PressKeyInControl(d->m_list, VK_DELETE, 0);
        PressKeyInControl(d->m_list, VK_INSERT, 0);
        return true;
      },
      [&] {
        CDialog* add = FindShownDialog("Add symbol");
        if (!add) return false;
        added = true;
        TypeIntoNative(*add->GetDlgItem(CSymbolAddDialog::IDC_NAME), "probe");
        TypeIntoNative(*add->GetDlgItem(CSymbolAddDialog::IDC_VALUE), "1234H");
        ClickNativeButton(*add->GetDlgItem(IDOK));
        return true;
      },
      [&] {
        if (probeRow() < 0) return false;
        afterInsert = rows();
        shot = SaveScreenshot(*d, "SymbolListAfterInsertKey");
        ChooseNativeEntry(d->m_list, probeRow());
        PressKeyInControl(d->m_list, VK_DELETE, 0);
        return true;
      },
      [&] {
        if (probeRow() >= 0) return false;
        afterDelete = rows();
        ClickNativeButton(*d->GetDlgItem(IDOK));  // Close
        return true;
      },
  };
  WhenShown symbols{"Symbols", [&](CDialog& list) {
    d = &dynamic_cast<CSymbolListDialog&>(list);
    steps.start();
  }};
  symbols.arm();
  ChooseNativeMenuItem(s.frame(), 32823);  // Tool > Symbol list
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  ASSERT_TRUE(symbols.acted);
  ASSERT_TRUE(steps.done());
  ASSERT_FALSE(atStart.empty());
  EXPECT_TRUE(added) << "Insert opened the add-symbol dialog";
  EXPECT_EQ(afterInsert.size(), atStart.size() + 1) << "the Delete key before it deleted nothing";
  EXPECT_EQ(afterDelete, atStart);
  EXPECT_FALSE(shot.empty());
}

// The Macro page's rows and histories, and the compiler sheet's memory groups.
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "options/FieldChecks.h"
#include "options/MacroRows.h"
#include "options/MemoryPageModels.h"
#include "platform/RegistryStore.h"

using namespace ostra;
using namespace ostra::options;

namespace {

using M = CcQezMacroModel;

std::vector<std::string> names(const M& page) {
  std::vector<std::string> out;
  for (const MacroRow& row : page.Rows()) out.push_back(row.name.str());
  return out;
}

// Writing through Text() does not tell the model anything, so NameTyped has to follow once both
// edits are filled.
void type(M& page, const char* name, const char* text) {
  page.Text(M::kName) = name;
  page.Text(M::kText) = text;
  page.NameTyped();
}

}  // namespace

TEST(MacroPage, AddKeepsTheRowsByNameAndAsksBeforeReplacing) {
  M page;
  page.LoadFromSet(projectCcQezOption{});
  int asked = 0;
  // Builds the callback that Add asks before replacing a row. It counts into the shared asked, but
  // copies ok, since that parameter is gone when the callback runs.
  auto answer = [&](bool ok) {
    return [&, ok] {
      ++asked;
      return ok;
    };
  };
  type(page, "beta", "2");
  EXPECT_TRUE(page.Add(answer(true)));
  // Added second but listed first: the rows are kept by name, not in order of entry.
  type(page, "Alpha", "");
  EXPECT_TRUE(page.Add(answer(true)));
  EXPECT_EQ(names(page), (std::vector<std::string>{"Alpha", "beta"}));
  EXPECT_EQ(page.Rows()[0].noText, 1) << "an empty text";
  EXPECT_TRUE(page.Text(M::kName).IsEmpty());
  EXPECT_EQ(asked, 0);

  type(page, "beta", "3");
  EXPECT_FALSE(page.Add(answer(false)));
  EXPECT_EQ(page.Rows()[1].text, "2");
  // The declined Add left the typed name and text in the edits, so the same "beta" and "3" can be
  // added without typing them again.
  EXPECT_TRUE(page.Add(answer(true)));
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(names(page), (std::vector<std::string>{"Alpha", "beta"}));
  EXPECT_EQ(page.Rows()[1].text, "3");
  EXPECT_EQ(page.m_nameHistory.front(), "beta");
  EXPECT_EQ(page.m_nameHistory.size(), 2u) << "an entry of the same name moves to the top";

  projectCcQezOption set;
  page.StoreToSet(set);
  ASSERT_EQ(set.macros.GetCount(), 2);
  EXPECT_EQ(set.macros.GetHead(), (CBuildMacroNode{"Alpha", "", 1}));
}

TEST(MacroPage, EditRenamesTheSelectedRowUnlessAnotherRowHasTheName) {
  M page;
  projectCcQezOption set;
  set.macros.InsertOrReplace({"A", "1", 0});
  set.macros.InsertOrReplace({"B", "2", 0});
  page.LoadFromSet(set);
  bool changed = true;
  // Edit has two results: a refusal to show, and changed. No refusal does not mean that something
  // was edited, as here with no row selected. changed starts as true to prove that Edit resets it.
  EXPECT_FALSE(page.Edit({}, changed));
  EXPECT_FALSE(changed) << "no row selected";

  page.SelectRow(0);
  EXPECT_EQ(page.Text(M::kName), "A");
  page.Text(M::kName) = "B";
  EXPECT_EQ(page.Edit({0}, changed), (FieldRefusal{IDS_MACRO_REGISTERED, {}, {}, M::kName}));
  EXPECT_FALSE(changed);
  EXPECT_EQ(names(page), (std::vector<std::string>{"A", "B"}));

  page.Text(M::kName) = "C";
  page.Text(M::kText) = "";
  EXPECT_FALSE(page.Edit({0}, changed));
  EXPECT_TRUE(changed);
  // Renaming A to C moves the row behind B, so an index taken before the edit now points at
  // another row. The test therefore selects row 1 next.
  EXPECT_EQ(names(page), (std::vector<std::string>{"B", "C"}));
  EXPECT_EQ(page.Rows()[1].noText, 1);
  page.SelectRow(1);
  page.Text(M::kText) = "new";
  EXPECT_FALSE(page.Edit({1}, changed)) << "its own name may stay";
  EXPECT_EQ(page.Rows()[1].text, "new");

  EXPECT_TRUE(page.Delete({0, 1}));
  EXPECT_TRUE(page.Rows().empty());
  for (const auto& [id, on] : page.Enables())
    if (id == M::kDelete) EXPECT_FALSE(on);
}

TEST(MacroPage, TheHistoriesAreReadUpToTheFirstGapAndWrittenAtMostAHundred) {
  TempFolder dir;
  const OstraSettings settings(platform::RegistryStore(dir.file("registry.ini")), dir.path.string());
  settings.WriteProfileString("MacroHistory", "MacroName0", "X");
  settings.WriteProfileString("MacroHistory", "MacroName1", "Y");
  // MacroName2 is missing, so reading stops after "Y" and this entry is not reached.
  settings.WriteProfileString("MacroHistory", "MacroName3", "after the gap");
  M page;
  page.ReadHistory(settings);
  EXPECT_EQ(page.m_nameHistory, (std::vector<CString>{"X", "Y"}));
  EXPECT_TRUE(page.m_textHistory.empty());
  // The entries are "0" to "119"; number 99 is the hundredth and the last one written.
  for (int i = 0; i < 120; ++i) page.m_textHistory.emplace_back(std::to_string(i));
  page.WriteHistory(settings);
  EXPECT_EQ(settings.GetProfileString("MacroHistory", "MacroText99"), "99");
  EXPECT_EQ(settings.GetProfileString("MacroHistory", "MacroText100"), "");
  // Two names are written, at 0 and 1; entries beyond the history's end are not removed.
  EXPECT_EQ(settings.GetProfileString("MacroHistory", "MacroName3"), "after the gap") << "left as it was";
}

TEST(CcQezMemory, AZeroRangeIsAcceptedAndEachGroupKeepsItsOwnList) {
  CcQezMemoryModel page;
  projectCcQezOption set;
  set.nvramRanges.InsertInOrder({0x10000, 0x1FFFF});
  page.LoadFromSet(set);
  // The upper 16 bits are the segment and the lower 16 the offset, so 0x1FFFF shows as segment
  // 01H, offset 0FFFFH.
  EXPECT_EQ(page.Ranges().Rows(2), (std::vector<std::string>{"01H:0000H - 01H:0FFFFH"}));
  const RangeGroup& code0 = kRangeGroups[3];
  page.Text(code0.startEdit) = "0";
  // An empty edit reads as address 0, so this adds the range 0 to 0. This page does not refuse
  // zero.
  page.Text(code0.endEdit) = "";
  RangeGroups::AddResult added = page.Add(3);
  EXPECT_FALSE(added.refusal);
  EXPECT_EQ(added.row, 0);
  EXPECT_FALSE(page.OnEdit(code0.startEdit)) << "typing in the range edits changes nothing";
  page.StoreToSet(set);
  EXPECT_EQ(set.code0Ranges.GetHead(), (CAdrsRangeNode{0, 0}));
  // Group 3 received the new range; the list loaded for group 2 and the empty ROM list must be
  // unaffected.
  EXPECT_EQ(set.nvramRanges.GetCount(), 1);
  EXPECT_TRUE(set.romRanges.IsEmpty());
}

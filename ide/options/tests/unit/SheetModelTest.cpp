// The option sheets' handling of the sets: copies edited apart from the project's sets,
// the shown set switched, added and deleted, and the commit that hands everything back.
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "options/CcQezPageModels.h"
#include "options/FieldChecks.h"
#include "options/MacroRows.h"
#include "options/MemoryPageModels.h"
#include "options/OptionSheetModel.h"
#include "ostra/OstraProject.h"
#include "platform/RegistryStore.h"

using namespace ostra;
using namespace ostra::options;

namespace {

// Turns any message into a test failure and answers questions and program starts with false, so
// nothing waits for a user.
struct SilentHost : ProjectHost {
  void ShowMessage(int, const std::string&, MessageIcon) override { ADD_FAILURE() << "no message expected"; }
  bool AskOkCancel(int, const std::string&) override { return false; }
  bool StartProgram(const std::vector<std::string>&) override { return false; }
};

// The order of the members matters: dir and host are built before project, which uses both, and
// pages points at the four page models declared above it.
struct SheetModelTest : ::testing::Test {
  TempFolder dir;
  SilentHost host;
  OstraProject project{OstraSettings(platform::RegistryStore(dir.file("registry.ini")), dir.path.string()), host};
  CcQezGeneralModel general;
  CcQezOptimizationModel optimization;
  CcQezMemoryModel memory;
  CcQezMacroModel macro;
  std::vector<OptionPageModel<projectCcQezOption>*> pages{&general, &optimization, &memory, &macro};
  // Indexes into pages; they must follow the order of that list.
  static constexpr int kGeneral = 0, kOptimization = 1;

  // Leaves the project with two sets, "_default" at index 0 and "Fast" at index 1. The project and
  // a.c use "Fast"; b.c is not assigned to it, which lets the commit tests tell the two apart.
  SheetModelTest() {
    project.ResetProject();
    projectCcQezOption fast;
    fast.optimizeLevel = 6;
    fast.romRanges.InsertInOrder({0x100, 0x200});
    fast.macros.InsertOrReplace({"FAST", "1", 0});
    project.m_ccQezSets.Add("Fast", fast);
    project.m_files.AddProjectFile(kSourceFile, dir.write("a.c", ""), "a.c", false);
    project.m_files.AddProjectFile(kSourceFile, dir.write("b.c", ""), "b.c", false);
    source("a.c")->m_strSetName = "Fast";
    project.m_strProjectSetName = "Fast";
  }
  srcFileStatusInfo* source(const char* key) {
    srcFileStatusInfo* info = nullptr;
    project.m_files.m_mapSrcFiles.Lookup(key, info);
    return info;
  }
  // Makes a new model over the same page objects, so the values typed into the fixture's pages are
  // the ones the model sees.
  OptionSheetModel<projectCcQezOption> sheet() { return {project.m_ccQezSets, pages}; }
};

}  // namespace

TEST_F(SheetModelTest, ThePreselectedSetIsFoundWithoutRegardToCaseAndOnlyItMayBeDeleted) {
  auto model = sheet();
  model.Preselect("fAST");
  EXPECT_EQ(model.Selected(), 1);
  EXPECT_EQ(optimization.Int(CcQezOptimizationModel::kNone), 6) << "the pages show the set";
  EXPECT_TRUE(model.CanDelete());
  // An unknown name falls back to index 0, the set that cannot be deleted.
  model.Preselect("none such");
  EXPECT_EQ(model.Selected(), 0);
  EXPECT_FALSE(model.CanDelete());

  model.Preselect("Fast");
  model.DeleteSelected();
  EXPECT_EQ(model.Selected(), 0);
  EXPECT_FALSE(model.CanDelete());
  EXPECT_EQ(model.Names(), (std::vector<CString>{"_default"}));
  // DeleteSelected itself leaves the first set alone; it does not rely on the caller asking
  // CanDelete.
  model.DeleteSelected();
  EXPECT_EQ(model.Names().size(), 1u) << "the first set stays";
}

TEST_F(SheetModelTest, SwitchingAwayAndBackShowsTheLastTypedValuesAndARefusedFieldKeepsTheSet) {
  auto model = sheet();
  model.Preselect("Fast");
  // Typed but not stored. SwitchTo has to put it into the sheet's copy of "Fast" before loading
  // the other set, or the 2 would be lost on the way back.
  optimization.Int(CcQezOptimizationModel::kNone) = 2;
  ASSERT_FALSE(model.SwitchTo(0, kOptimization));
  EXPECT_EQ(optimization.Int(CcQezOptimizationModel::kNone), 0);
  ASSERT_FALSE(model.SwitchTo(1, kOptimization));
  EXPECT_EQ(optimization.Int(CcQezOptimizationModel::kNone), 2);

  general.Int(CcQezGeneralModel::kChangeLength) = 1;
  general.Text(CcQezGeneralModel::kLength) = "3x";
  // "3x" is no number, so the switch stops before storing: the selection stays at 1 and the set
  // keeps its "31".
  const LeaveCheck refused = model.SwitchTo(0, kGeneral);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->focusId, CcQezGeneralModel::kLength);
  EXPECT_EQ(model.Selected(), 1);
  EXPECT_EQ(model.Current()->identifierLength, "31") << "nothing refused is stored";
  // The sheet's copy holds level 2 by now, while the project's own set still has 6.
  EXPECT_EQ(project.m_ccQezSets.Find("Fast")->optimizeLevel, 6) << "the project's set is untouched";
}

TEST_F(SheetModelTest, AddCopiesTheShownSetWithItsPendingEditsRangesAndMacros) {
  auto model = sheet();
  model.Preselect("Fast");
  optimization.Int(CcQezOptimizationModel::kNone) = 1;
  EXPECT_TRUE(model.NameTaken("Fast"));
  // Preselect ignores case but NameTaken does not, so "Fast" and "fast" can exist side by side.
  EXPECT_FALSE(model.NameTaken("fast")) << "names compare exactly";
  model.Add("fast");
  EXPECT_EQ(model.Selected(), 2);
  // The new set gets level 1, typed a moment ago, rather than the 6 that "Fast" was loaded with.
  const projectCcQezOption& added = *model.Sets().Find("fast");
  EXPECT_EQ(added.optimizeLevel, 1);
  EXPECT_EQ(added.romRanges.GetCount(), 1);
  EXPECT_EQ(added.macros.GetHead().m_strName, "FAST");
  EXPECT_EQ(memory.Ranges().Rows(0).size(), 1u);
  EXPECT_EQ(project.m_ccQezSets.GetCount(), 2) << "nothing in the project before the commit";
}

TEST_F(SheetModelTest, WithoutACommitTheProjectKeepsItsSetsNamesAndSourcesAsTheyWere) {
  auto model = sheet();
  model.Preselect("Fast");
  optimization.Int(CcQezOptimizationModel::kNone) = 3;
  model.Add("other");
  // Add has made "other" the shown set, so the sheet must go back to index 1 before "Fast" can be
  // deleted.
  model.SwitchTo(1, kOptimization);
  model.DeleteSelected();
  // The sheet is cancelled: its model goes, the project was never written.
  EXPECT_EQ(project.m_ccQezSets.GetCount(), 2);
  EXPECT_EQ(project.m_ccQezSets.Find("Fast")->optimizeLevel, 6);
  EXPECT_EQ(project.m_strProjectSetName, "Fast");
  EXPECT_EQ(source("a.c")->m_strSetName, "Fast");
}

TEST_F(SheetModelTest, TheCommitReplacesTheSetsAndMovesTheUsersOfDeletedOnes) {
  auto model = sheet();
  model.Preselect("Fast");
  model.DeleteSelected();
  // After the deletion the pages show "_default", so this level goes there and is then copied into
  // "fast".
  optimization.Int(CcQezOptimizationModel::kNone) = 1;
  model.Add("fast");
  // The pages are checked and stored before the sets are handed over, so that edits still pending
  // on them are part of the commit.
  ASSERT_FALSE(model.CheckAndStore());
  project.CommitCcQezSets(model.Sets(), model.Deleted());
  EXPECT_EQ(project.m_ccQezSets.GetCount(), 2);
  EXPECT_EQ(project.m_ccQezSets.Find("fast")->optimizeLevel, 1);
  EXPECT_FALSE(project.m_ccQezSets.Find("Fast"));
  // Users of the deleted "Fast" move to "_default", not to "fast", although the names differ only
  // in case.
  EXPECT_EQ(project.m_strProjectSetName, "_default");
  EXPECT_EQ(source("a.c")->m_strSetName, "_default");
  EXPECT_EQ(source("b.c")->m_strSetName, "_default");
}

// The commit must not move users merely because a name is among the deleted ones: "Fast" exists
// again when it runs, so the project and a.c stay with it.
TEST_F(SheetModelTest, ADeletedNameAddedAgainKeepsItsUsers) {
  auto model = sheet();
  model.Preselect("Fast");
  model.DeleteSelected();
  model.Add("Fast");
  project.CommitCcQezSets(model.Sets(), model.Deleted());
  EXPECT_EQ(project.m_strProjectSetName, "Fast");
  EXPECT_EQ(source("a.c")->m_strSetName, "Fast");
}

TEST_F(SheetModelTest, TheCommitNamesTheFirstPageWithARefusedField) {
  auto model = sheet();
  general.Int(CcQezGeneralModel::kChangeLength) = 1;
  // 300 is above the limit of 254. The result names the page by its index in pages, along with the
  // refused field.
  general.Text(CcQezGeneralModel::kLength) = "300";
  const auto refused = model.CheckAndStore();
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->page, kGeneral);
  EXPECT_EQ(refused->field.message, IDS_INTEGER_BETWEEN);
  EXPECT_EQ(model.Current()->changeIdentifierLength, 0) << "nothing stored";
}

TEST(TargetCommit, ADeletedTargetSetOfTheProjectFallsBackToTheDefault) {
  TempFolder dir;
  SilentHost host;
  OstraProject project{OstraSettings(platform::RegistryStore(dir.file("registry.ini")), dir.path.string()), host};
  project.ResetProject();
  project.m_targetSets.Add("Hex", projectTargetOption{});
  project.m_strTargetSetName = "Hex";
  // No pages are needed, since the test only selects, deletes and commits.
  OptionSheetModel<projectTargetOption> model(project.m_targetSets, {});
  model.Preselect("hex");
  model.DeleteSelected();
  // Deleting in the sheet leaves the project's set name alone; the commit is what replaces it.
  EXPECT_EQ(project.m_strTargetSetName, "Hex");
  project.CommitTargetSets(model.Sets(), model.Deleted());
  EXPECT_EQ(project.m_strTargetSetName, "_default");
  EXPECT_EQ(project.m_targetSets.GetCount(), 1);
}

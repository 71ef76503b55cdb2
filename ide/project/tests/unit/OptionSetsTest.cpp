#include <gtest/gtest.h>

#include "ProjectFixture.h"
#include "ostra/OptionSets.h"

namespace {

using ostra::kDefaultSetName;

TEST(OptionSets, SetNamesMustServeAsFileNamesAndCommandWords) {
  for (const char* name : {"", "_default", "Default", "size", "fast-2", "x.y", "..x"})
    EXPECT_TRUE(ostra::IsUsableSetName(name)) << name;
  for (const char* name : {".", "..", "a/b", "a\\b", "c:", "a b", "a;b", "#a", "tab\t", "line\n", "\x7f"})
    EXPECT_FALSE(ostra::IsUsableSetName(name)) << name;
}

TEST(OptionSets, StoreCopiesDeepAndKeepsOrder) {
  ostra::CcQezSetStore store;
  ostra::projectCcQezOption set;
  set.romRanges.InsertInOrder({1, 2});
  store.Add("_default", set);
  store.Add("Default", set);
  store.Add("", set);
  set.romRanges.RemoveAll();
  EXPECT_EQ(store.Find("Default")->romRanges.GetCount(), 1);

  ostra::CcQezSetStore copy = store;
  copy.Find("")->mcuName = "M610";
  EXPECT_EQ(store.Find("")->mcuName, "MJ5");
  EXPECT_EQ(copy.m_listNames.GetCount(), 3);
  EXPECT_EQ(copy.m_listNames.GetTail(), "");

  EXPECT_FALSE(store.Delete("_default"));  // the first set stays
  EXPECT_FALSE(store.Delete("missing"));
  EXPECT_TRUE(store.Delete("Default"));
  EXPECT_EQ(store.GetCount(), 2);
  EXPECT_EQ(store.Find("Default"), nullptr);
}

struct NamedSetsTest : ProjectFixture {};

TEST_F(NamedSetsTest, AResetLeavesOneDefaultSetOfEachKind) {
  project->AddCcQezSet("Size", kDefaultSetName);
  project->m_strProjectSetName = "Size";
  touch("a.c");
  add(ostra::kSourceFile, "a.c");
  project->ResetProject();
  EXPECT_EQ(project->m_ccQezSets.GetCount(), 1);
  EXPECT_EQ(project->m_targetSets.GetCount(), 1);
  EXPECT_NE(project->m_ccQezSets.Find(kDefaultSetName), nullptr);
  EXPECT_NE(project->m_targetSets.Find(kDefaultSetName), nullptr);
  EXPECT_EQ(project->m_strProjectSetName, kDefaultSetName);
  EXPECT_EQ(project->m_strTargetSetName, kDefaultSetName);
  EXPECT_EQ(project->m_files.m_mapSrcFiles.GetCount(), 0);
}

TEST_F(NamedSetsTest, DeletingASetMovesItsUsersToTheProjectsSet) {
  ASSERT_TRUE(project->AddCcQezSet("Size", kDefaultSetName));
  ASSERT_TRUE(project->AddCcQezSet("Fast", kDefaultSetName));
  EXPECT_FALSE(project->AddCcQezSet("Fast", kDefaultSetName));
  EXPECT_FALSE(project->AddCcQezSet("a b", kDefaultSetName));
  touch("a.c");
  touch("b.c");
  project->m_strProjectSetName = "Size";
  add(ostra::kSourceFile, "a.c");  // takes the project's set
  add(ostra::kSourceFile, "b.c");
  project->m_strSelectedFile = "b.c";
  project->ApplySetChoice(1, "Fast");

  ASSERT_TRUE(project->DeleteCcQezSet("Size"));
  ostra::srcFileStatusInfo* a = nullptr;
  ASSERT_TRUE(project->m_files.m_mapSrcFiles.Lookup("a.c", a));
  EXPECT_EQ(project->m_strProjectSetName, kDefaultSetName);
  EXPECT_EQ(a->m_strSetName, kDefaultSetName);
  ASSERT_TRUE(project->DeleteCcQezSet("Fast"));
  ostra::srcFileStatusInfo* b = nullptr;
  ASSERT_TRUE(project->m_files.m_mapSrcFiles.Lookup("b.c", b));
  EXPECT_EQ(b->m_strSetName, kDefaultSetName);
  EXPECT_FALSE(project->DeleteCcQezSet(kDefaultSetName));

  ASSERT_TRUE(project->AddTargetSet("Hex", kDefaultSetName));
  project->ApplySetChoice(2, "Hex");
  ASSERT_TRUE(project->DeleteTargetSet("Hex"));
  EXPECT_EQ(project->m_strTargetSetName, kDefaultSetName);
}

TEST_F(NamedSetsTest, ChoosingTheProjectsSetGivesItToEverySource) {
  project->AddCcQezSet("Size", kDefaultSetName);
  touch("a.c");
  touch("b.asm");
  add(ostra::kSourceFile, "a.c");
  add(ostra::kSourceFile, "b.asm");
  project->ApplySetChoice(3, "Size");
  EXPECT_TRUE(project->m_bProjectModified);
  for (const ostra::TreeItem& item : project->m_files.Items(ostra::TreeFolder::Source))
    EXPECT_EQ(project->m_files.DisplayText(item), item.text.str());
  project->m_strProjectSetName = kDefaultSetName;
  EXPECT_EQ(project->m_files.DisplayText(project->m_files.Items(ostra::TreeFolder::Source)[0]), "a.c (Size)");
}

}  // namespace

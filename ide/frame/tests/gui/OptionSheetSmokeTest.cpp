// Ostra's option sheets on the screen: the compiler and assembler sheet with its eight pages
// takes a new set "fast" made from "_default" with Basic optimisation, OK hands it to the
// project, the tree's Settings submenu gives it to one source, and the build compiles that
// source with the set's switches and the other with the default's; the target sheet shows its three pages and Cancel leaves the project's sets.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "OstraOnScreen.h"
#include "frame/OstraIds.h"
#include "options/CcQezPageModels.h"
#include "options/OptionSheet.h"
#include "platform/ui/BarTesting.h"
#include "platform/ui/ControlTesting.h"
#include "platform/ui/MenuPopup.h"
#include "platform/ui/SheetTesting.h"
#include "platform/ui/ToolkitTesting.h"
#include "platform/ui/ViewTesting.h"

namespace ids = ostra::ids;
using ostra::options::CcQezOptimizationModel;

namespace {

struct OptionSheetOnScreen : OstraOnScreen {
  bool startOnAProject() {
    std::ofstream(dir.path / "main.c") << "void other(void);\nvoid main(void)\n{\n  other();\n}\n";
    std::ofstream(dir.path / "other.c") << "void other(void)\n{\n}\n";
    return start(makeProject("sheets.pid", "main.c other.c"));
  }
  // The option line that the output window shows under the source's "Compiling...".
  static std::string compileLineOf(const std::string& output, const std::string& source) {
    const std::size_t at = output.find(source + " Compiling...");
    if (at == std::string::npos) return {};
    const std::size_t start = output.find('\n', at) + 1;
    return output.substr(start, output.find('\n', start) - start);
  }
  // Clicks the tab and waits for the sheet's loop to show it.
  static void showTab(CPropertySheet& sheet, int index) {
    ChooseNativeSheetTab(sheet, index);
    ASSERT_TRUE(RunUntil([&] { return sheet.GetActiveIndex() == index; }, 60000));
  }
  // The menu command opens the sheet, the action runs on it from inside its loop.
  bool runSheetCommand(UINT command, WhenSheetShown& sheet) {
    sheet.arm();
    ChooseNativeMenuItem(frame(), command);
    return RunUntilIdle(&frame()) && sheet.acted;
  }
  std::vector<CString> targetSetNames() {
    std::vector<CString> names;
    const auto& list = frame().Project().m_targetSets.m_listNames;
    for (POSITION pos = list.GetHeadPosition(); pos;) names.push_back(list.GetNext(pos));
    return names;
  }
};

TEST_F(OptionSheetOnScreen, CompilerSheetAddsASetWithBasicOptimisation) {
  ASSERT_TRUE(startOnAProject());
  NativeSheetState shown;
  std::vector<std::string> setsAfterAdd;
  std::string picture;
  WhenSheetShown sheet{"Compiler and assembler command line options", [&](CPropertySheet& sh) {
                         shown = ReadNativeSheet(sh);
                         auto& frame = dynamic_cast<COptionSheetFrame&>(sh);
                         frame.m_askSetName = [](CString& name) {
                           name = "fast";
                           return true;
                         };
                         ClickNativeButton(*sh.GetDlgItem(COptionSheetFrame::kAddSet));
                         ASSERT_TRUE(RunUntil([&] { return frame.Model().Selected() == 1; }, 60000));
                         setsAfterAdd = ReadNativeControlState(*sh.GetDlgItem(COptionSheetFrame::kSetList)).rows;
                         showTab(sh, 2);
                         CWnd& basic = *sh.GetActivePage()->GetDlgItem(CcQezOptimizationModel::kBasic);
                         ClickNativeCheck(basic);
                         ASSERT_TRUE(RunUntil([&] { return ReadNativeControlState(basic).checked == 1; }, 60000));
                         picture = SaveScreenshot(sh, "OstraCompilerOptions");
                         ClickNativeSheetButton(sh, PSBTN_OK);
                       }};
  ASSERT_TRUE(runSheetCommand(ids::kOptionsCompiler, sheet));
  EXPECT_EQ(shown.tabs.size(), 8u);
  EXPECT_EQ(setsAfterAdd, (std::vector<std::string>{"_default", "fast"}));
  EXPECT_FALSE(picture.empty());
  const auto* fast = frame().Project().m_ccQezSets.Find("fast");
  ASSERT_NE(fast, nullptr);
  EXPECT_EQ(fast->optimizeLevel, 1);
  EXPECT_EQ(frame().Project().m_ccQezSets.Find("_default")->optimizeLevel, 0);
  EXPECT_TRUE(frame().Project().m_bOptionsChanged);

  // The tree's pop-up on main.c offers the new set in its Settings submenu, and the user
  // picks it there.
  CTreeBar& tree = frame().TreeBar();
  HTREEITEM mainItem = tree.FindFileItem(ostra::TreeFolder::Source, "main.c");
  ASSERT_NE(mainItem, nullptr);
  ASSERT_TRUE(tree.Tree().SelectItem(mainItem));
  ASSERT_TRUE(RunUntilIdle(&frame()));
  CMenu popup;
  ASSERT_TRUE(LoadPopupMenu(ids::kMenuTreePopup, 0, &popup));
  tree.PreparePopupMenu(popup);
  std::vector<std::string> offered;
  UINT fastCommand = 0;
  for (int pos = 0; pos < popup.GetMenuItemCount(); ++pos) {
    CMenu* sub = popup.GetSubMenu(pos);
    if (!sub) continue;
    for (int item = 0; item < sub->GetMenuItemCount(); ++item) {
      offered.push_back(sub->GetMenuString(static_cast<UINT>(item), MF_BYPOSITION).str());
      if (offered.back() == "fast") fastCommand = sub->GetMenuItemID(item);
    }
  }
  EXPECT_EQ(offered, (std::vector<std::string>{"_default", "fast"}));
  ASSERT_NE(fastCommand, 0u);
  AnswerPopupMenus([&](const std::vector<NativeMenuItem>&) { return fastCommand; });
  tree.OnTreeRightClick(mainItem, tree.Tree().ClientToScreen(CPoint(2, 2)));
  AnswerPopupMenus(nullptr);
  ASSERT_TRUE(RunUntilIdle(&frame()));
  // The tree is filled again: the item is found anew.
  EXPECT_EQ(tree.Tree().GetItemText(tree.FindFileItem(ostra::TreeFolder::Source, "main.c")).str(), "main.c (fast)");

  ui.QueueAnswer(IDYES);  // "Project options modified. Rebuild target?"
  ChooseNativeMenuItem(frame(), ids::kProjectBuild);
  ASSERT_TRUE(RunUntil([&] { return !frame().IsBuilding() && !frame().OutputBar().HasPendingOutput(); }));
  const std::string output = ReadNativeText(frame().OutputBar().Edit());
  const std::string fastLine = compileLineOf(output, "main.c"), defaultLine = compileLineOf(output, "other.c");
  EXPECT_EQ(fastLine.find(" /Od"), std::string::npos) << output;
  EXPECT_NE(fastLine.find(" /Oa"), std::string::npos) << output;
  EXPECT_NE(defaultLine.find(" /Od"), std::string::npos) << output;
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "Project options modified. Rebuild target?");
}

TEST_F(OptionSheetOnScreen, TargetSheetShowsThreePagesAndCancelKeepsTheSets) {
  ASSERT_TRUE(startOnAProject());
  const std::vector<CString> before = targetSetNames();
  NativeSheetState shown;
  std::string picture;
  WhenSheetShown sheet{"Target options", [&](CPropertySheet& sh) {
                         shown = ReadNativeSheet(sh);
                         showTab(sh, 1);
                         picture = SaveScreenshot(sh, "OstraTargetOptions");
                         ClickNativeSheetButton(sh, PSBTN_CANCEL);
                       }};
  ASSERT_TRUE(runSheetCommand(ids::kOptionsTarget, sheet));
  EXPECT_EQ(shown.tabs.size(), 3u);
  EXPECT_FALSE(picture.empty());
  EXPECT_EQ(targetSetNames(), before);
  EXPECT_FALSE(frame().Project().m_bOptionsChanged);
}

}  // namespace

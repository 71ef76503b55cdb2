// Ostra on the screen: a project made by ostra-pid opened from the command line, built from
// the menu with the real tools while the window keeps turning, and a C source with an
// error whose line the output window's pop-up jumps from.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "OstraOnScreen.h"
#include "editors/OstraDocuments.h"
#include "frame/OstraIds.h"
#include "platform/ui/BarTesting.h"
#include "platform/ui/ToolkitTesting.h"
#include "platform/ui/ViewTesting.h"

namespace fs = std::filesystem;
namespace ids = ostra::ids;

namespace {

struct OstraBuildOnScreen : OstraOnScreen {
  // Builds from the menu; the loop's turns while the build ran.
  int buildFromTheMenu() {
    ChooseNativeMenuItem(frame(), ids::kProjectBuild);
    int turns = 0;
    // The text is awaited as well, because before the build starts the first two conditions can
    // already hold. Each check made while building counts as a turn.
    EXPECT_TRUE(RunUntil([&] {
      if (frame().IsBuilding()) ++turns;
      return !frame().IsBuilding() && !frame().OutputBar().HasPendingOutput() &&
             ReadNativeText(frame().OutputBar().Edit()).find("Finished building") != std::string::npos;
    }));
    return turns;
  }
};

TEST_F(OstraBuildOnScreen, TheBlinkProjectOpensAndBuildsFromTheMenu) {
  // The sources must be in the test's folder before makeProject names them to the tool, which runs
  // there.
  for (const char* source : {"blink.asm", "delay.asm"})
    fs::copy_file(fs::path(J5_SOURCE_DIR) / "examples/blink" / source, dir.path / source);
  ASSERT_TRUE(start(makeProject("examples-blink.pid", "--hex blink.asm delay.asm")));
  EXPECT_TRUE(ui.Boxes().empty());
  // Each level of the tree is indented by two spaces, and the set in use follows the name in
  // brackets.
  EXPECT_EQ(ReadNativeTree(frame().TreeBar().Tree()),
            (std::vector<std::string>{"examples-blink (_default)", "  Source (_default)", "    blink.asm", "    delay.asm",
                                      "  Include", "  Library"}));
  const NativeBarPlace tree = ReadNativeBarPlace(frame().TreeBar());
  const NativeBarPlace output = ReadNativeBarPlace(frame().OutputBar());
  EXPECT_TRUE(tree.shown);
  EXPECT_EQ(tree.side, CBRS_ALIGN_LEFT);
  EXPECT_TRUE(output.shown);
  EXPECT_EQ(output.side, CBRS_ALIGN_BOTTOM);
  // The output bar reaches further right than the tree bar, which stands at the left edge.
  EXPECT_LT(tree.rect.right, output.rect.right);
  EXPECT_FALSE(ReadNativeToolBar(frame()).empty());

  // At least two turns during the build show that the menu command didn't block the window until
  // the tools had finished.
  EXPECT_GE(buildFromTheMenu(), 2);
  const std::string text = ReadNativeText(frame().OutputBar().Edit());
  EXPECT_NE(text.find("blink.asm Assembling..."), std::string::npos) << text;
  EXPECT_NE(text.find("Linking..."), std::string::npos) << text;
  EXPECT_NE(text.find("Generating HEX file..."), std::string::npos) << text;
  EXPECT_TRUE(fs::exists(dir.path / "examples-blink.hex"));
  // A successful build must not have asked or reported anything in a message box.
  EXPECT_TRUE(ui.Boxes().empty());
  ASSERT_TRUE(RunUntilIdle(&frame()));
  EXPECT_FALSE(SaveScreenshot(frame(), "OstraBlinkBuild").empty());
}

TEST_F(OstraBuildOnScreen, AFailingCSourcesErrorLineJumpsFromThePopup) {
  std::ofstream(dir.path / "bad.c") << "int counter;\nvoid main(void)\n{\n  counter = 1\n}\n";
  ASSERT_TRUE(start(makeProject("bad.pid", "bad.c")));
  ChooseNativeMenuItem(frame(), ids::kProjectBuild);
  ASSERT_TRUE(RunUntil([&] { return !frame().IsBuilding() && !frame().OutputBar().HasPendingOutput(); }));
  CMyRichEditCtrl& edit = frame().OutputBar().Edit();
  int errorLine = -1;
  // Takes the first line that parses as a jump; -1 is left when there is none, and the whole
  // output is then printed.
  for (int line = 0; line < edit.GetLineCount() && errorLine < 0; ++line)
    if (ParseJumpLine(edit.GetLine(line))) errorLine = line;
  ASSERT_GE(errorLine, 0) << ReadNativeText(edit);
  // rfind from position 0 can only match at the start, so this tests that the line begins with
  // "bad.c(".
  EXPECT_EQ(edit.GetLine(errorLine).rfind("bad.c(", 0), 0u) << edit.GetLine(errorLine);
  // Equal ends put the caret on the line without selecting anything, which is also why Copy must
  // be grey in the menu below.
  edit.SetSel(edit.LineIndex(errorLine), edit.LineIndex(errorLine));
  long start = 0, end = 0;
  ReadNativeSelection(edit, &start, &end);
  EXPECT_EQ(static_cast<std::size_t>(start), edit.LineIndex(errorLine));

  std::vector<NativeMenuItem> shown;
  // The callback answers in place of a user: it keeps the entries for the checks below and chooses
  // the jump. It must be in place before ShowPopupMenu, and is taken away afterwards so that it
  // doesn't outlive the locals it refers to.
  AnswerPopupMenus([&](const std::vector<NativeMenuItem>& items) {
    shown = items;
    return ids::kOutputJump;
  });
  frame().OutputBar().ShowPopupMenu(edit.ClientToScreen(CPoint(2, 2)));
  AnswerPopupMenus(nullptr);
  // Asserted, not just expected, because the entries are then read by index.
  ASSERT_EQ(shown.size(), 8u);
  EXPECT_EQ(shown[2].id, static_cast<int>(ids::kOutputJump));
  EXPECT_TRUE(shown[2].enabled);
  EXPECT_FALSE(shown[0].enabled);  // Copy, with nothing selected
  ASSERT_TRUE(RunUntilIdle(&frame()));
  // The jump opened the source in its editor.
  EXPECT_EQ(OpenDocuments(ostra::editors::DocKind::C).size(), 1u);
  EXPECT_FALSE(SaveScreenshot(frame(), "OstraErrorLine").empty());
}

}  // namespace

// The source editors on the screen: a C source opened from the project window, coloured by
// the delivered keyword file, typed into, undone to the file's text and redone, saved; and
// a compiler's error line double-clicked in the output window opens its source there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "OstraOnScreen.h"
#include "editors/OstraDocuments.h"
#include "editors/OstraEditView.h"
#include "frame/OstraIds.h"
#include "platform/ui/BarTesting.h"
#include "platform/ui/ToolkitTesting.h"

namespace fs = std::filesystem;
namespace ids = ostra::ids;
using namespace ostra::editors;

namespace {

struct EditorOnScreen : OstraOnScreen {
  EditorOnScreen() { registry().writeValue("Software\\Vorne\\Ostra\\Settings", "Color Construction", "1"); }
  COstraEditView* onlyView(DocKind kind) {
    std::vector<COstraDocument*> docs = OpenDocuments(kind);
    return docs.size() == 1 ? docs.front()->View() : nullptr;
  }
};

TEST_F(EditorOnScreen, ASourceIsColouredEditedUndoneAndSaved) {
  fs::copy_file(fs::path(J5_SOURCE_DIR) / "examples/c/recurse.c", dir.path / "recurse.c");
  const std::string original = dir.read("recurse.c");
  ASSERT_TRUE(start(makeProject("recurse.pid", "recurse.c")));
  CTreeBar& tree = frame().TreeBar();
  tree.Tree().SelectItem(tree.FindFileItem(ostra::TreeFolder::Source, "recurse.c"));
  tree.OnTreeDoubleClick(tree.Tree().GetSelectedItem());
  ASSERT_TRUE(RunUntilIdle(&frame()));
  COstraEditView* view = onlyView(DocKind::C);
  ASSERT_TRUE(view);
  EXPECT_EQ(ReadNativeEditorText(*view), original);
  const std::size_t keyword = original.find("return");
  ASSERT_NE(keyword, std::string::npos);
  EXPECT_EQ(ReadNativeEditorStyle(*view, static_cast<long>(keyword)), static_cast<int>(TextStyle::Keyword));
  const std::size_t comment = original.find("//");
  if (comment != std::string::npos)
    EXPECT_EQ(ReadNativeEditorStyle(*view, static_cast<long>(comment) + 2), static_cast<int>(TextStyle::Comment));
  EXPECT_EQ(ReadNativeEditorStyle(*view, static_cast<long>(original.find("main"))), static_cast<int>(TextStyle::Plain));

  CMDIChildWnd* child = dynamic_cast<CMDIChildWnd*>(view->GetParentFrame());
  ASSERT_TRUE(child);
  EXPECT_EQ(child->GetWindowText().str(), "recurse.c");
  TypeIntoNativeEditor(*view, "int y");
  TypeIntoNativeEditor(*view, "; // note\n");
  ASSERT_TRUE(RunUntilIdle(&frame()));
  EXPECT_EQ(child->GetWindowText().str(), "recurse.c *");
  EXPECT_EQ(ReadNativeEditorStyle(*view, 0), static_cast<int>(TextStyle::Keyword));
  // The control joins the typing into one step: the first undo gives the file's text, the
  // second has nothing left to undo.
  UndoNativeEditor(*view);
  EXPECT_EQ(child->GetWindowText().str(), "recurse.c");
  EXPECT_EQ(view->GetText(), original);
  UndoNativeEditor(*view);
  EXPECT_EQ(view->GetText(), original);
  RedoNativeEditor(*view);
  EXPECT_EQ(child->GetWindowText().str(), "recurse.c *");
  EXPECT_EQ(view->GetText(), "int y; // note\n" + original);
  view->SetFocusToText();
  ASSERT_TRUE(frame().RunCommand(ids::kFileSave));
  EXPECT_EQ(dir.read("recurse.c"), "int y; // note\n" + original);
  EXPECT_EQ(child->GetWindowText().str(), "recurse.c");
  ASSERT_TRUE(RunUntilIdle(&frame()));
  EXPECT_FALSE(SaveScreenshot(frame(), "OstraEditor").empty());
}

TEST_F(EditorOnScreen, ACompilersErrorLineOpensItsSourceAtTheLine) {
  std::ofstream(dir.path / "bad.c") << "int counter;\nvoid main(void)\n{\n  counter = 1\n}\n";
  ASSERT_TRUE(start(makeProject("bad.pid", "bad.c")));
  ChooseNativeMenuItem(frame(), ids::kProjectBuild);
  ASSERT_TRUE(RunUntil([&] { return !frame().IsBuilding() && !frame().OutputBar().HasPendingOutput(); }));
  CMyRichEditCtrl& edit = frame().OutputBar().Edit();
  int errorLine = -1;
  for (int line = 0; line < edit.GetLineCount() && errorLine < 0; ++line)
    if (ParseJumpLine(edit.GetLine(line))) errorLine = line;
  ASSERT_GE(errorLine, 0);
  const int sourceLine = ParseJumpLine(edit.GetLine(errorLine))->line;
  edit.SetSel(edit.LineIndex(errorLine), edit.LineIndex(errorLine));
  frame().OutputBar().OnEditDoubleClick();
  ASSERT_TRUE(RunUntilIdle(&frame()));
  COstraEditView* view = onlyView(DocKind::C);
  ASSERT_TRUE(view);
  EXPECT_EQ(ReadNativeEditorLine(*view), sourceLine);
  EXPECT_EQ(view->GetCaretLine(), sourceLine);
}

}  // namespace

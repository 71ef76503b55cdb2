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

// The base constructor has already pointed XDG_CONFIG_HOME into the test's folder when the setting
// is written here.
struct EditorOnScreen : OstraOnScreen {
  EditorOnScreen() { registry().writeValue("Software\\Vorne\\Ostra\\Settings", "Color Construction", "1"); }
  // Gives null for no document and for more than one, so a test that asserts the view also asserts
  // that exactly one document of the kind is open.
  COstraEditView* onlyView(DocKind kind) {
    std::vector<COstraDocument*> docs = OpenDocuments(kind);
    return docs.size() == 1 ? docs.front()->View() : nullptr;
  }
};

TEST_F(EditorOnScreen, ASourceIsColouredEditedUndoneAndSaved) {
  // The test types into and saves this copy, so the example in the source tree stays as it is.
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
  // Needed before the position is used: npos cast to long would ask for the style of a place
  // outside the text.
  ASSERT_NE(keyword, std::string::npos);
  EXPECT_EQ(ReadNativeEditorStyle(*view, static_cast<long>(keyword)), static_cast<int>(TextStyle::Keyword));
  const std::size_t comment = original.find("//");
  // The example may have no such comment, in which case this check is left out. The offset of 2
  // looks past the slashes, at the comment's own text.
  if (comment != std::string::npos)
    EXPECT_EQ(ReadNativeEditorStyle(*view, static_cast<long>(comment) + 2), static_cast<int>(TextStyle::Comment));
  EXPECT_EQ(ReadNativeEditorStyle(*view, static_cast<long>(original.find("main"))), static_cast<int>(TextStyle::Plain));

  CMDIChildWnd* child = dynamic_cast<CMDIChildWnd*>(view->GetParentFrame());
  ASSERT_TRUE(child);
  // The title shows the modified state: the bare name while the text matches the file, the name
  // with " *" after a change.
  EXPECT_EQ(child->GetWindowText().str(), "recurse.c");
  // Nothing has moved the caret since the file was opened, so the typing lands in front of the
  // first line, as the text after redo confirms.
  TypeIntoNativeEditor(*view, "int y");
  TypeIntoNativeEditor(*view, "; // note\n");
  ASSERT_TRUE(RunUntilIdle(&frame()));
  EXPECT_EQ(child->GetWindowText().str(), "recurse.c *");
  // Position 0 now holds the typed "int", so this checks that new text is coloured too, not just
  // what was loaded.
  EXPECT_EQ(ReadNativeEditorStyle(*view, 0), static_cast<int>(TextStyle::Keyword));
  // The control joins the typing into one step: the first undo gives the file's text, the
  // second has nothing left to undo.
  UndoNativeEditor(*view);
  // Undoing back to the file's text must also take the star away.
  EXPECT_EQ(child->GetWindowText().str(), "recurse.c");
  EXPECT_EQ(view->GetText(), original);
  UndoNativeEditor(*view);
  EXPECT_EQ(view->GetText(), original);
  // This redo also shows that the idle second undo didn't lose the step, and that both typed
  // pieces come back together.
  RedoNativeEditor(*view);
  EXPECT_EQ(child->GetWindowText().str(), "recurse.c *");
  EXPECT_EQ(view->GetText(), "int y; // note\n" + original);
  view->SetFocusToText();
  ASSERT_TRUE(frame().RunCommand(ids::kFileSave));
  // Read from the disk, so it proves the write itself and not just the cleared star.
  EXPECT_EQ(dir.read("recurse.c"), "int y; // note\n" + original);
  EXPECT_EQ(child->GetWindowText().str(), "recurse.c");
  ASSERT_TRUE(RunUntilIdle(&frame()));
  EXPECT_FALSE(SaveScreenshot(frame(), "OstraEditor").empty());
}

TEST_F(EditorOnScreen, ACompilersErrorLineOpensItsSourceAtTheLine) {
  // The missing semicolon after "counter = 1" makes the compiler report an error.
  std::ofstream(dir.path / "bad.c") << "int counter;\nvoid main(void)\n{\n  counter = 1\n}\n";
  ASSERT_TRUE(start(makeProject("bad.pid", "bad.c")));
  ChooseNativeMenuItem(frame(), ids::kProjectBuild);
  // The end of the build isn't enough: the error line may still be waiting to be written to the
  // output window.
  ASSERT_TRUE(RunUntil([&] { return !frame().IsBuilding() && !frame().OutputBar().HasPendingOutput(); }));
  CMyRichEditCtrl& edit = frame().OutputBar().Edit();
  int errorLine = -1;
  // Stops at the first line that parses as a jump; if none does, errorLine stays -1 and the
  // assertion below ends the test.
  for (int line = 0; line < edit.GetLineCount() && errorLine < 0; ++line)
    if (ParseJumpLine(edit.GetLine(line))) errorLine = line;
  ASSERT_GE(errorLine, 0);
  const int sourceLine = ParseJumpLine(edit.GetLine(errorLine))->line;
  // The double-click handler takes no position, so the caret is put on the error line first, with
  // an empty selection.
  edit.SetSel(edit.LineIndex(errorLine), edit.LineIndex(errorLine));
  frame().OutputBar().OnEditDoubleClick();
  ASSERT_TRUE(RunUntilIdle(&frame()));
  COstraEditView* view = onlyView(DocKind::C);
  ASSERT_TRUE(view);
  // Both the native control and the view's own count must agree with the message.
  EXPECT_EQ(ReadNativeEditorLine(*view), sourceLine);
  EXPECT_EQ(view->GetCaretLine(), sourceLine);
}

// Saved with the project and opened again, the editors stand where the user put them, in
// the same stacking order, the one that was active active again.
TEST_F(EditorOnScreen, EditorWindowsComeBackWhereTheyWereWithTheProject) {
  fs::copy_file(fs::path(J5_SOURCE_DIR) / "examples/c/recurse.c", dir.path / "recurse.c");
  std::ofstream(dir.path / "notes.txt") << "to do\n";
  const std::string project = makeProject("recurse.pid", "recurse.c");
  ASSERT_TRUE(start(project));
  // The rectangles overlap and differ in place and height (300 against 310), so swapped windows
  // would show up in the comparison.
  const RECT places[] = {{20, 30, 520, 330}, {260, 90, 760, 400}};
  const char* names[] = {"recurse.c", "notes.txt"};
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(frame().OpenFile(dir.file(names[i]).c_str(), FALSE));
    ASSERT_TRUE(frame().MDIGetActive());
    // The file just opened is the active window, so this moves the right one.
    frame().MDIGetActive()->MoveWindow(places[i]);
  }
  ASSERT_TRUE(frame().OpenFile(dir.file("recurse.c").c_str(), FALSE));  // on top again
  ASSERT_TRUE(RunUntilIdle(&frame()));
  ChooseNativeMenuItem(frame(), ids::kFileSaveProject);
  ASSERT_TRUE(RunUntilIdle(&frame()));
  EXPECT_TRUE(ui.Boxes().empty());

  // The same order as in the fixture's destructor: the window goes first, its remaining events are
  // run, then the application ends. Only then does a second application start on the same project
  // file and settings.
  frame().DestroyWindow();
  ASSERT_TRUE(RunUntilIdle());
  app->ExitInstance();
  app.reset();
  ASSERT_TRUE(start(project));
  const std::vector<CMDIChildWnd*>& children = frame().Children();
  ASSERT_EQ(children.size(), 2u);
  // The list is expected with the topmost window first: recurse.c was brought forward last, so it
  // comes before notes.txt. Two children also show that opening it again made no second window.
  EXPECT_EQ(frame().MDIGetActive(), children[0]);
  EXPECT_EQ(children[0]->GetWindowText().str(), "recurse.c");
  EXPECT_EQ(children[1]->GetWindowText().str(), "notes.txt");
  for (int i = 0; i < 2; ++i) {
    WINDOWPLACEMENT wp;
    ASSERT_TRUE(children[i]->GetWindowPlacement(&wp));
    EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
    const RECT& r = wp.rcNormalPosition;
    // RECT has no comparison of its own; as vectors the four edges are compared together and
    // printed on failure.
    EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}),
              (std::vector<LONG>{places[i].left, places[i].top, places[i].right, places[i].bottom}))
        << names[i];
  }
  EXPECT_EQ(ReadNativeEditorText(*onlyView(DocKind::Text)), "to do\n");
  EXPECT_FALSE(SaveScreenshot(frame(), "OstraEditorWindowsRestored").empty());
}

}  // namespace

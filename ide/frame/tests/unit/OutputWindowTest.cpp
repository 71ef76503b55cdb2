// The output window: which lines jump and where, the names Save messages writes, the log
// after a logged build, and a build's text shown a bounded piece at a time.
#include "OstraFixture.h"
#include "editors/OstraDocuments.h"
#include "editors/OstraEditView.h"
#include "frame/FileNames.h"
#include "frame/OstraIds.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/MenuPopup.h"

namespace ids = ostra::ids;

namespace {

// Checks the parsing of message lines and log names on plain strings, then the output window
// itself in a started program. Builds are replaced by plans that hand fixed text to the engine on
// its worker. The test joins that worker and drains the text into the window by hand, piece by
// piece, which leaves the order and size of the pieces open to checking.
TEST(JumpLine, TheCompilersAndAssemblersMessagesJumpAndNothingElse) {
  struct Case {
    const char* line;
    const char* file;  // null: no jump
    int number;
  };
  const Case cases[] = {
      {"main.c(12) : Error : E4009 : Syntax error : ';'", "main.c", 12},
      {"sub/util.c(7) : Warning : W   3 : unused", "sub/util.c", 7},
      {"delay.asm(140) : Error 34 : undefined symbol", "delay.asm", 140},
      {"main.c(1a) : Error : E4009", nullptr, 0},
      {"main.c() : Error", nullptr, 0},
      {"main.c(12) : Note", nullptr, 0},
      {"(12) : Error", nullptr, 0},
      {"main.c)12( : Error", nullptr, 0},
      {"  Errors   : 0", nullptr, 0},
      {"Error(s)     :  1", nullptr, 0},
      {"main.c(12) : error", nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::optional<JumpTarget> target = ParseJumpLine(c.line);
    ASSERT_EQ(target.has_value(), c.file != nullptr);
    if (!target) continue;
    EXPECT_EQ(target->file, c.file);
    EXPECT_EQ(target->line, c.number);
  }
}

TEST(MessageNames, ANameWithoutAnExtensionBecomesALog) {
  const std::pair<const char*, const char*> cases[] = {
      {"/w/out", "/w/out.log"}, {"/w/out.", "/w/out.log"}, {"/w/out.txt", "/w/out.txt"}, {"/w.d/out", "/w.d/out.log"}};
  // A dot at the very end counts as no extension, and a dot in a folder's name is not mistaken for
  // one: /w.d/out becomes /w.d/out.log.
  for (const auto& [chosen, written] : cases) EXPECT_EQ(NameWithExtension(chosen, "log").str(), written) << chosen;
}

struct OutputWindowTest : OstraFixture {
  OutputWindowTest() {
    setToolFolders();
    EXPECT_TRUE(start());
  }
  COutputBar& output() { return frame().OutputBar(); }
  // A build that says the text and ends, shown whole.
  void runBuild(const std::string& text) {
    // The text is captured by value at both levels, because the plan stays in the frame after this
    // function has returned.
    frame().m_makePlan = [text](int, const std::string&) {
      return [text](ostra::build::BuildEngine& engine) {
        engine.AppendText(text);
        return true;
      };
    };
    ASSERT_TRUE(frame().CompileFile("main.c"));
    output().Engine()->JoinWorker();
    // One call shows a bounded piece and returns true once nothing is left, so a long text takes
    // several calls.
    while (!output().DrainBuild()) {
    }
    frame().SendMessage(ids::WM_OSTRA_BUILD_END);
  }
  void caretOnLine(int line) {
    // An empty selection at the line's first character; lines count from 0.
    const std::size_t at = output().Edit().LineIndex(line);
    output().Edit().SetSel(at, at);
  }
};

TEST_F(OutputWindowTest, ThePopupGreysJumpOnALineThatNamesNoSource) {
  output().AppendText("main.c(3) : Error : E4009 : Syntax error\r\nmain.c(3a) : Error\r\n");
  struct Case {
    int line;
    bool jump;
  };
  for (Case c : {Case{0, true}, Case{1, false}, Case{2, false}}) {
    SCOPED_TRACE(c.line);
    caretOnLine(c.line);
    CMenu menu;
    ASSERT_TRUE(LoadPopupMenu(ids::kMenuOutputPopup, 0, &menu));
    output().PreparePopupMenu(menu);
    EXPECT_EQ((menu.GetMenuState(ids::kOutputJump, MF_BYCOMMAND) & MF_GRAYED) == 0, c.jump);
    // Copy is grey since a bare caret selects nothing, and Dock is checked since the bar starts
    // docked.
    EXPECT_NE(menu.GetMenuState(ids::kOutputCopy, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_NE(menu.GetMenuState(ids::kDock, MF_BYCOMMAND) & MF_CHECKED, 0u);
  }
  // A double click on the line opens the source at its line.
  openProject("app.pid");
  // The message carries only a relative name, so the file must exist in the project's folder for
  // the jump to find it.
  touch("main.c", "one\ntwo\nthree\nfour\n");
  output().AppendText("main.c(3) : Error : E4009 : Syntax error\r\n");
  caretOnLine(0);
  output().OnEditDoubleClick();
  const std::vector<COstraDocument*> docs = OpenDocuments(ostra::editors::DocKind::C);
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(docs[0]->GetPathName().str(), dir.file("main.c"));
  EXPECT_EQ(docs[0]->View()->GetCaretLine(), 3);
}

TEST_F(OutputWindowTest, SaveMessagesAfterALoggedBuildWritesTheLogWithoutAsking) {
  // Set after the program has started and still effective for the next build, which then writes
  // app.log beside the project.
  registry().writeValue("Software\\Vorne\\Ostra\\Settings", "Buile Log", "1");
  openProject("app.pid", {"main.c"});
  runBuild("main.c Compiling...\r\n");
  ASSERT_TRUE(std::filesystem::exists(dir.file("app.log")));
  output().AppendText("after the build\r\n");
  // Save acts on the window with the focus; with the output window focused it saves the messages.
  AfxSetFocusWindow(&output().Edit());
  frame().RunCommand(ids::kFileSave);
  // The whole window text is written again, with the window's CR LF line ends turned into single
  // LFs.
  EXPECT_EQ(dir.read("app.log"), "main.c Compiling...\nafter the build\n");
  EXPECT_TRUE(ui->Boxes().empty());
  EXPECT_EQ(ui->Events(), std::vector<std::string>{});
}

TEST_F(OutputWindowTest, SaveMessagesAsAddsTheLogExtension) {
  output().AppendText("one line\r\n");
  ui->QueueFileAnswer(dir.file("out"));
  ASSERT_TRUE(output().SaveMessagesAs());
  EXPECT_EQ(dir.read("out.log"), "one line\n");
  // The next Save goes to the same file without a dialog.
  output().AppendText("two\r\n");
  ASSERT_TRUE(output().SaveMessages());
  EXPECT_EQ(dir.read("out.log"), "one line\ntwo\n");
}

TEST_F(OutputWindowTest, ALongBuildIsShownAPieceAtATimeInTheToolsOrder) {
  openProject("app.pid", {"main.c"});
  // Ten megabytes of messages, as a build whose tool writes them does.
  std::string text;
  for (int i = 0; text.size() < 10u * 1024 * 1024; ++i) text += "main.c(" + std::to_string(i) + ") : Warning : W   1 : x\r\n";
  // The plan refers to the local text and does not copy it, so text has to outlive the worker,
  // which the join below ensures.
  frame().m_makePlan = [&](int, const std::string&) {
    return [&](ostra::build::BuildEngine& engine) {
      engine.AppendText(text);
      engine.AppendText("Finished building\r\n");
      return true;
    };
  };
  ASSERT_TRUE(frame().CompileFile("main.c"));
  output().Engine()->JoinWorker();
  int turns = 0;
  std::size_t shown = 0;
  while (!output().DrainBuild()) {
    // Compares the growth since the last turn, not the total, with the limit for one turn.
    ASSERT_LE(output().Edit().GetTextLength() - shown, COutputBar::kTextPerTurn);
    shown = output().Edit().GetTextLength();
    ++turns;
  }
  // Ten megabytes are 10485760 bytes, so forty turns mean about 262144 bytes a turn on average at
  // most.
  EXPECT_GE(turns, 40);
  // The text ends with a line break, so the last line is empty and the closing message stands one
  // before it.
  EXPECT_EQ(output().Edit().GetLine(output().Edit().GetLineCount() - 2), "Finished building");
  EXPECT_EQ(output().Edit().GetLine(0), "main.c(0) : Warning : W   1 : x");
}

TEST_F(OutputWindowTest, CtrlAAndCtrlCActOnTheTextAndEscapeIsSwallowed) {
  // On an empty window the key is still consumed, although there is nothing to select.
  EXPECT_TRUE(output().OnEditKeyDown('A', FCONTROL));
  EXPECT_FALSE(output().Edit().HasSelection());
  output().AppendText("copy me");
  // Without Ctrl the letter is not handled here and is left to the caller.
  EXPECT_FALSE(output().OnEditKeyDown('A', 0));
  EXPECT_TRUE(output().OnEditKeyDown('A', FCONTROL));
  EXPECT_TRUE(output().OnEditKeyDown('C', FCONTROL));
  CString copied;
  ASSERT_TRUE(ReadClipboardText(&copied));
  EXPECT_EQ(copied.str(), "copy me");
  EXPECT_TRUE(output().OnEditKeyDown(0x1B, 0));
}

}  // namespace

// The main frame's command table over the states of the environment, closing during a
// build, the Settings submenu's commands and the status bar's line pane.
#include "OstraFixture.h"
#include "frame/OstraIds.h"
#include "platform/ui/Wnd.h"

namespace ids = ostra::ids;

namespace {

// Puts the frame into chosen states and asks each command's update handler what the menu would
// show, without opening a menu. The enumerators also index the columns of the command table, so
// their order and the table's must agree. Builds are held by a promise: a test cancels or releases
// them, then joins the worker and drains its output before it expects the frame to be idle. Other
// tests send commands directly and read the project, the tree and the status bar.
enum State { NoProject, Project, Building, Cancelled };

struct RuleCase {
  UINT id;
  const char* name;
  // Indexed by State. Cancel build, for example, is {false, false, true, true}: it stays enabled
  // after a cancel for as long as the worker still runs.
  bool enabled[4];  // no project, project, building, build cancelled
};

// The project holds one source, so the commands that need files are enabled.
constexpr RuleCase kRules[] = {
    {ids::kFileNew, "New", {true, true, false, false}},
    {ids::kFileOpen, "Open", {true, true, false, false}},
    {ids::kFileSaveAll, "Save all", {false, true, false, false}},
    {ids::kFileSaveProject, "Save project", {false, true, false, false}},
    {ids::kFileCloseProject, "Close project", {false, true, false, false}},
    {ID_APP_EXIT, "Exit", {true, true, false, false}},
    {ids::kViewProject, "Project bar", {true, true, true, true}},
    {ids::kViewOutput, "Output bar", {true, true, true, true}},
    {ids::kProjectAddFile, "Add file", {false, true, false, false}},
    {ids::kProjectBuild, "Build", {false, true, false, false}},
    {ids::kProjectRebuild, "Rebuild", {false, true, false, false}},
    {ids::kProjectCancelBuild, "Cancel build", {false, false, true, true}},
    {ids::kProjectClean, "Clean", {false, true, false, false}},
    {ids::kProjectDebug, "Debug", {false, true, false, false}},
    {ids::kWindowCloseAll, "Close all", {false, false, false, false}},
    {ids::kEditJumpLine, "Jump to line", {false, false, false, false}},
    {ids::kRecentFileFirst, "Recent file", {false, false, false, false}},
    {ids::kRecentProjectFirst, "Recent project", {false, true, false, false}},
    {ID_APP_ABOUT, "About", {true, true, true, true}},
    {ids::kProjectBuildSelected, "Build selected file", {false, true, false, false}},
};

struct FrameRulesTest : OstraFixture {
  FrameRulesTest() {
    setToolFolders();
    EXPECT_TRUE(start());
  }
};

TEST_F(FrameRulesTest, TheCommandTableFollowsProjectAndBuild) {
  HeldBuild held;
  frame().m_makePlan = [&](int, const std::string&) { return held.plan(); };
  // Each pass builds on the one before: the project opened in the second is compiled in the third
  // and cancelled in the fourth. The order cannot be changed.
  for (State state : {NoProject, Project, Building, Cancelled}) {
    if (state == Project) {
      openProject("app.pid", {"main.c"});
      // The tree has the focus on the source, so Build selected file names it.
      frame().ShowProjectBar();
      CTreeBar& tree = frame().TreeBar();
      tree.Tree().SelectItem(tree.FindFileItem(ostra::TreeFolder::Source, "main.c"));
    }
    if (state == Building) ASSERT_TRUE(frame().CompileFile("main.c"));
    // Cancelling only makes a request. The plan still waits for its promise, so this state is a
    // build that is cancelled but not yet over.
    if (state == Cancelled) frame().RunCommand(ids::kProjectCancelBuild);
    for (const RuleCase& c : kRules) {
      SCOPED_TRACE(std::string(c.name) + " in state " + std::to_string(state));
      EXPECT_EQ(enabled(c.id), c.enabled[state]);
    }
  }
  // Released only after the last pass, since the Building and Cancelled columns need a live
  // worker.
  held.end();
  frame().OutputBar().Engine()->JoinWorker();
  EXPECT_TRUE(frame().OutputBar().DrainBuild());
  EXPECT_TRUE(enabled(ids::kProjectBuild));
}

TEST_F(FrameRulesTest, BuildSelectedFileNamesTheSelectedSource) {
  openProject("app.pid", {"main.c", "notes.txt"});
  frame().ShowProjectBar();
  CTreeBar& tree = frame().TreeBar();
  tree.Tree().SelectItem(tree.FindFileItem(ostra::TreeFolder::Source, "main.c"));
  EXPECT_EQ(update(ids::kProjectBuildSelected).m_strText.str(), "main.c b&uilding\tCtrl+F7");
  tree.Tree().SelectItem(tree.FindFileItem(ostra::TreeFolder::Root, "notes.txt"));
  // A file outside the Source folder cannot be compiled: the command is disabled and falls back to
  // the text that names no file.
  const CCmdUI other = update(ids::kProjectBuildSelected);
  EXPECT_FALSE(other.m_bEnabled);
  EXPECT_EQ(other.m_strText.str(), "B&uild selecting file\tCtrl+F7");
}

TEST_F(FrameRulesTest, CloseDuringABuildIsRefusedAndAfterCancelAsks) {
  HeldBuild held;
  frame().m_makePlan = [&](int, const std::string&) { return held.plan(); };
  openProject("app.pid", {"main.c"});
  ASSERT_TRUE(frame().CompileFile("main.c"));
  // No answer is queued, because during a build the close gives a notice and not a question.
  frame().SendMessage(WM_CLOSE);
  ASSERT_EQ(boxTexts().size(), 1u);
  EXPECT_EQ(ui->Boxes()[0].text, "Cannot exit during build. Stop build first.");
  EXPECT_EQ(ui->Boxes()[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
  EXPECT_TRUE(frame().IsWindow());

  // The cancel does not free the frame by itself; the worker has to end and its output has to be
  // drained before Exit reaches its question.
  frame().RunCommand(ids::kProjectCancelBuild);
  held.end();
  frame().OutputBar().Engine()->JoinWorker();
  EXPECT_TRUE(frame().OutputBar().DrainBuild());
  ui->QueueAnswer(IDNO);
  frame().RunCommand(ID_APP_EXIT);
  ASSERT_EQ(ui->Boxes().size(), 2u);
  EXPECT_EQ(ui->Boxes()[1].text, "OK to exit application?");
  // Masking leaves out the other flag bits, such as the default button, so only the buttons and
  // the icon are compared.
  EXPECT_EQ(ui->Boxes()[1].type & (MB_TYPEMASK | MB_ICONMASK), MB_YESNO | MB_ICONQUESTION);
  EXPECT_TRUE(frame().IsWindow());
}

TEST_F(FrameRulesTest, ASetCommandForASourceTheTablesLackChangesNothingButTheTree) {
  openProject("app.pid", {"main.c"});
  ostra::OstraProject& p = project();
  ASSERT_TRUE(p.AddCcQezSet("fast", "_default"));
  // Cleared after the set is added, so that a true value later can come only from the command.
  p.m_bProjectModified = false;
  // Hidden first, so that the tree being visible afterwards shows that the command brought it up.
  frame().ShowControlBar(&frame().TreeBar(), FALSE);
  p.m_nTreeMenuMode = 1;
  // The frame reads the set menu's state from these project fields. With two entries,
  // kSetMenuFirst + 1 is the second one, the set named fast.
  p.m_nSetMenuCount = 2;
  // No source of this name is in the project, so the command has nothing to change.
  p.m_strSelectedFile = "gone.c";
  frame().OnCmdMsg(ids::kSetMenuFirst + 1, CN_COMMAND, nullptr);
  ostra::srcFileStatusInfo* source = nullptr;
  // Gives the table's own record, so the same pointer shows the change made by the second command.
  ASSERT_TRUE(p.m_files.m_mapSrcFiles.Lookup("main.c", source));
  EXPECT_EQ(source->m_strSetName.str(), "_default");
  EXPECT_FALSE(p.m_bProjectModified);
  EXPECT_FALSE(p.m_bOptionsChanged);
  EXPECT_TRUE(frame().TreeBar().IsVisible());

  // The same command for the file itself gives it the set and marks the options changed.
  p.m_strSelectedFile = "main.c";
  frame().OnCmdMsg(ids::kSetMenuFirst + 1, CN_COMMAND, nullptr);
  EXPECT_EQ(source->m_strSetName.str(), "fast");
  EXPECT_TRUE(p.m_bProjectModified);
  EXPECT_TRUE(p.m_bOptionsChanged);
  EXPECT_EQ(frame().TreeBar().Tree().GetItemText(frame().TreeBar().FindFileItem(ostra::TreeFolder::Source, "main.c")).str(),
            "main.c (fast)");
}

TEST_F(FrameRulesTest, TheLinePaneCountsTheOutputWindowsCaretLine) {
  COutputBar& output = frame().OutputBar();
  output.AppendText("one\r\ntwo\r\nthree\r\nfour");
  // Line indexes start at 0, so this puts the caret one character into "three"; the pane counts
  // from 1 and shows 3.
  output.Edit().SetSel(output.Edit().LineIndex(2) + 1, output.Edit().LineIndex(2) + 1);
  AfxSetFocusWindow(&output.Edit());
  EXPECT_EQ(update(ids::kLinePane).m_strText.str(), "3Line");
}

TEST_F(FrameRulesTest, TheTreesSelectionShowsItsOptionSet) {
  openProject("app.pid", {"main.c"});
  frame().ShowProjectBar();
  CTreeBar& tree = frame().TreeBar();
  struct PaneCase {
    const char* name;
    HTREEITEM item;
    const char* pane;
  };
  // The project shows the target's set, the Source folder and its file the compile set, and the
  // Library folder clears the pane.
  const PaneCase cases[] = {
      {"the project", tree.FolderItem(ostra::TreeFolder::Root), "Target option set : _default"},
      {"the Source folder", tree.FolderItem(ostra::TreeFolder::Source), "Compile/Assemble option set : _default"},
      {"a source", tree.FindFileItem(ostra::TreeFolder::Source, "main.c"), "Compile/Assemble option set : _default"},
      {"the Library folder", tree.FolderItem(ostra::TreeFolder::Library), ""},
  };
  for (const PaneCase& c : cases) {
    SCOPED_TRACE(c.name);
    tree.Tree().SelectItem(c.item);
    // The returned state is not used; the update is routed through the frame and the text is then
    // read from the status bar's first pane.
    update(ids::kLinePane);
    EXPECT_EQ(frame().StatusBar().GetPaneText(0).str(), c.pane);
  }
}

}  // namespace

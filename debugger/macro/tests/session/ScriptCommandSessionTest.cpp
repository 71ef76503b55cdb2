// Tool > Script command, PAUSE and the "Data writing..." box in a session on the
// simulator, without a display: the window's controls are driven as their clicks and
// typing reach the dialog, and the typed commands run from a private temporary folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "MacroSession.h"
#include "frame/MainFrame.h"
#include "macrorun/MacroOutputDialogs.h"
#include "macrorun/MacroScriptDialog.h"

namespace {

constexpr int kSimulator = 4;
// The same identifier serves to send the command in open() and to ask for its menu state in
// checkOf().
constexpr UINT kScriptCommand = 33006;

namespace fs = std::filesystem;

// The user's temporary folder, private to the test, and what it holds.
struct PrivateTemp {
  // Must stay declared before env, whose initialiser reads dir. Members are built in declaration
  // order, so swapping them would use a path not yet constructed.
  fs::path dir = fs::path(std::getenv("VEXO_SIM_TEST_FOLDER")) / "tmp";
  ScopedEnv env{"TMPDIR", dir.c_str()};
  PrivateTemp() {
    // Clears what an interrupted earlier run may have left, so names() starts out empty.
    fs::remove_all(dir);
    fs::create_directory(dir);
  }
  ~PrivateTemp() { fs::remove_all(dir); }
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir)) found.push_back(entry.path().filename().string());
    return found;
  }
};

// More than a query: the update it triggers also deletes the object of a dialog that has been
// closed, so a dialog pointer kept from before may be dangling afterwards.
int checkOf(CMainFrame& frame) {
  CCmdUI ui;
  ui.m_nID = kScriptCommand;
  ui.DoUpdate(&frame, TRUE);
  return ui.m_nCheck;
}

// The command toggles the window, so this opens it only while none is open. The frame keeps the
// pointer, and callers must fetch it again after each closing.
CMacroScriptDialog* open(CMainFrame& frame) {
  frame.OnCmdMsg(kScriptCommand, CN_COMMAND, nullptr);
  return frame.m_pScriptDialog;
}

std::vector<std::string> listOf(const CComboBox& combo) {
  std::vector<std::string> items;
  for (const CString& item : combo.Items()) items.push_back(item.str());
  return items;
}

std::string logText() {
  CLogView* view = FirstLogView();
  return view ? view->GetText() : "";
}

void execute(CMacroScriptDialog& dialog, const std::string& text) {
  // A failed assertion in a helper leaves only the helper: OK is then not clicked, but the calling
  // test carries on.
  ASSERT_TRUE(dialog.m_comboCommand.OnUserText(text.c_str()));
  dialog.OnControlClicked(IDOK);
}

}  // namespace

TEST(ScriptCommandSession, ExecuteRunsTheTypedCommandAndKeepsItsHistory) {
  MacroSession s(kSimulator);
  ASSERT_TRUE(s.started);
  PrivateTemp temp;
  CMainFrame& frame = s.frame();

  CMacroScriptDialog* dialog = open(frame);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(frame.m_bScriptDialogOpen);
  EXPECT_EQ(checkOf(frame), 1);

  // An empty field runs nothing and leaves no file.
  const std::string before = logText();
  dialog->OnControlClicked(IDOK);
  EXPECT_EQ(logText(), before);
  EXPECT_TRUE(temp.names().empty());

  // The 501st character is refused; 500 are taken.
  EXPECT_TRUE(dialog->m_comboCommand.OnUserText(CString(std::string(500, 'A'))));
  EXPECT_FALSE(dialog->m_comboCommand.OnUserText(CString(std::string(501, 'A'))));
  dialog->m_comboCommand.SetWindowText("");

  execute(*dialog, "D R0");
  // Searched for rather than compared whole, because the log is not cleared here. The command line
  // itself appears since no ECHO OFF precedes it.
  EXPECT_NE(logText().find("\n> D R0\nR0 : "), std::string::npos) << logText();
  EXPECT_EQ(dialog->m_comboCommand.GetWindowText().str(), "");
  EXPECT_TRUE(temp.names().empty()) << "the script file is removed after the run";
  execute(*dialog, "D R0");
  // The open list gains an entry with each run, repeats included, whereas the stored history keeps
  // a repeated command once.
  EXPECT_EQ(listOf(dialog->m_comboCommand), (std::vector<std::string>{"D R0", "D R0"}));
  EXPECT_EQ(s.app->m_History[10].GetCount(), 1);
  EXPECT_TRUE(temp.names().empty());

  // Close clears the flag; the next update deletes the closed window's object.
  dialog->OnControlClicked(IDCANCEL);
  EXPECT_FALSE(frame.m_bScriptDialogOpen);
  // This call has to come before the null check below, as its update is what resets the pointer
  // after Close.
  EXPECT_EQ(checkOf(frame), 0);
  EXPECT_EQ(frame.m_pScriptDialog, nullptr);

  // Reopened, the list is the history: one entry.
  dialog = open(frame);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(listOf(dialog->m_comboCommand), std::vector<std::string>{"D R0"});
  // The command chosen again closes the window at once.
  frame.OnCmdMsg(kScriptCommand, CN_COMMAND, nullptr);
  // Unlike Close, this path leaves no object waiting for the next update.
  EXPECT_EQ(frame.m_pScriptDialog, nullptr);
  EXPECT_FALSE(frame.m_bScriptDialogOpen);
  EXPECT_EQ(checkOf(frame), 0);
}

TEST(ScriptCommandSession, RefusedCommandStaysInTheFieldAndHelpOpensItsTopic) {
  MacroSession s(kSimulator);
  ASSERT_TRUE(s.started);
  PrivateTemp temp;
  CMacroScriptDialog* dialog = open(s.frame());
  ASSERT_NE(dialog, nullptr);
  // Makes the debugger refuse the command. It is cleared right after the attempt so that the rest
  // of the test and the session's end do not run as busy.
  s.app->m_bBusy = 1;
  execute(*dialog, "D R0");
  s.app->m_bBusy = 0;
  ASSERT_FALSE(s.f.ui.Boxes().empty());
  EXPECT_EQ(s.f.ui.Boxes().back().text, "Cannot accept while other jobs are running.");
  EXPECT_EQ(dialog->m_comboCommand.GetWindowText().str(), "D R0");
  EXPECT_EQ(s.app->m_History[10].GetCount(), 0);
  EXPECT_TRUE(temp.names().empty());

  dialog->OnControlClicked(CMacroScriptDialog::IDC_HELP);
  EXPECT_EQ(s.f.ui.Events().back(), "help ::/html/104_HIDD_EXE_SCRIPT.htm");
}

TEST(ScriptCommandSession, RelativeNamesMeanTheCurrentFolder) {
  MacroSession s(kSimulator);
  ASSERT_TRUE(s.started);
  PrivateTemp temp;
  const fs::path work = fs::path(std::getenv("VEXO_SIM_TEST_FOLDER")) / "work";
  fs::remove_all(work);
  fs::create_directory(work);
  // The current folder belongs to the whole process, so it is put back for the tests that follow.
  const fs::path previous = fs::current_path();
  fs::current_path(work);
  // EXPECT rather than ASSERT, so that a failure still reaches the line restoring the folder. The
  // log file must land in work, although the command's own script is written to the temporary
  // folder.
  EXPECT_EQ(RunTypedMacroCommand(s.frame(), "SAVELOG out.log"), 1);
  fs::current_path(previous);
  EXPECT_TRUE(fs::exists(work / "out.log"));
  EXPECT_TRUE(temp.names().empty());
  fs::remove_all(work);
}

TEST(ScriptCommandSession, PauseHoldsTheScriptUntilItsBoxIsClosed) {
  MacroSession s(kSimulator);
  ASSERT_TRUE(s.started);
  EXPECT_EQ(s.run("ECHO OFF\nC R0 = 5\nPAUSE\nD R0\n"), "\n> \nR0 : 5H") << "the script goes on after the box";
  const std::vector<std::string>& events = s.f.ui.Events();
  // The log alone would look the same if PAUSE did nothing. The recorded event proves that the box
  // was shown.
  EXPECT_NE(std::find(events.begin(), events.end(), "dialog 248 PAUSE"), events.end());
}

TEST(ScriptCommandSession, DataWritingBoxStandsUntilStopOrStopMacro) {
  MacroSession s(kSimulator);
  ASSERT_TRUE(s.started);
  CMainFrame& frame = s.frame();
  struct Case {
    const char* name;
    bool stopMacro;
  } cases[] = {{"Stop", false}, {"Stop macro", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set by hand, as no script is running: the box stands only while a macro counts as running.
    s.app->m_bMacroRunning = 1;
    bool shownAtClick = false;
    // Runs from inside ShowOutputUntilStopped, so the captured locals are still alive. It notes
    // whether the box is up before ending it in one of the two ways.
    s.f.ui.CallAtPump(3, [&] {
      shownAtClick = frame.m_pOutDialog != nullptr;
      if (c.stopMacro)
        s.app->m_bMacroRunning = 0;
      else if (frame.m_pOutDialog)
        frame.m_pOutDialog->OnControlClicked(COutDialog::IDC_STOP);
    });
    int stops = 0;
    const int pumpsBefore = s.f.ui.Pumps();
    ShowOutputUntilStopped(frame, [&] { ++stops; });
    EXPECT_TRUE(shownAtClick);
    // The wait ends with the pump in which the stop came; there is no fourth.
    EXPECT_EQ(s.f.ui.Pumps() - pumpsBefore, 3);
    // The callback runs exactly once, whichever way the box was ended.
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(frame.m_pOutDialog, nullptr);
    // After Stop the flag is still set, since only the other case clears it.
    s.app->m_bMacroRunning = 0;
  }
}

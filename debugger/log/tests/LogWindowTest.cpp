// The log window without a display: the last-line memory, clearing and saving, View > Log
// creating it once and then showing and hiding it, and the application's messages
// reaching it while they are logged.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <regex>

#include "AppFixture.h"
#include "LogWindowReset.h"
#include "log/LogView.h"
#include "resources/VexoResourceSet.h"
#include "resources/VexoStrings.h"

namespace {

// The sink refers to the fixture's application, so f has to be declared first. The log window's
// globals outlive a bench, which is why the destructor resets them.
struct LogBench {
  AppFixture f;
  CMDIFrameWnd frame;
  CLogWindowSink sink{*f.app};
  LogBench() {
    EXPECT_TRUE(frame.LoadFrame(279));
    f.app->m_pMainWnd = &frame;
    g_pLogTemplate = new CMultiDocTemplate(279, RUNTIME_CLASS(CLogDoc), RUNTIME_CLASS(CMDIChildWnd),
                                           RUNTIME_CLASS(CLogView));
    f.app->AddDocTemplate(g_pLogTemplate);
    f.app->SetLogSink(&sink);
  }
  ~LogBench() {
    // The log's frame goes while the application still exists, because the view hands its
    // placement to the application as it is destroyed.
    ForgetLogWindow(frame);
    f.app->m_pMainWnd = nullptr;
  }
  // OnViewLog would hide a log that is already open, so it is called only when none was created.
  CLogView& view() {
    if (!g_bLogWindowCreated) f.app->OnViewLog();
    return *FirstLogView();
  }
};

}  // namespace

// A leading CR or LF starts a new line and that one character is dropped, so CR LF leaves the LF
// in front. The text of 400 characters is cut to 300, and an empty text changes nothing.
TEST(LogWindow, TheLastLineIsTheTextAfterALineBreakOrTheJoinedTextsSinceOne) {
  struct Case {
    std::vector<std::string> appends;
    std::string lastLine;
  } cases[] = {
      {{"\r\n>GO"}, "\n>GO"},
      {{"\rabc", "def"}, "abcdef"},
      {{"\nfirst", "\nsecond"}, "second"},
      {{"\n" + std::string(400, 'x')}, std::string(300, 'x')},
      {{"\nkept", ""}, "kept"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.appends.front().substr(0, 8));
    LogBench b;
    for (const std::string& text : c.appends) b.view().AppendLog(text);
    EXPECT_EQ(b.view().GetLastLine().str(), c.lastLine);
  }
  LogBench b;
  b.view().AppendLog("\n" + std::string(400, 'y'));
  EXPECT_EQ(b.view().GetText(), "\n" + std::string(400, 'y')) << "the window keeps it all";
}

TEST(LogWindow, WordsOfTheLastLineAreNumberedFromOne) {
  LogBench b;
  // White space of differing kind and length separates the words, which are PC, =, 0123H and done;
  // the trailing blank does not make a fifth.
  b.view().AppendLog("\r  PC  = 0123H\tdone ");
  EXPECT_EQ(b.view().GetLastLineWord(1).str(), "PC");
  EXPECT_EQ(b.view().GetLastLineWord(3).str(), "0123H");
  EXPECT_EQ(b.view().GetLastLineWord(4).str(), "done");
  EXPECT_EQ(b.view().GetLastLineWord(5).str(), "");
  b.view().AppendLog("\n" + std::string(200, 'w'));
  EXPECT_EQ(b.view().GetLastLineWord(1).GetLength(), 123);
}

TEST(LogWindow, AppendAtTheCaretLeavesTheModifiedFlag) {
  LogBench b;
  CLogView& v = b.view();
  // The caret append comes first because the flag stays set once AppendLog has run.
  v.AppendLogAtCaret("\r\none");
  EXPECT_FALSE(v.IsModified());
  v.AppendLog("\r\ntwo");
  EXPECT_TRUE(v.IsModified());
  EXPECT_EQ(v.GetText(), "\none\ntwo");
}

// The user may type into the log between macros; what the user typed and where the
// caret was left are the log's, so a macro's output goes in there.
TEST(LogWindow, TheUsersTypingIsKeptAndTheCaretLeftWhereTheTypingEnded) {
  LogBench b;
  CLogView& v = b.view();
  EXPECT_FALSE(v.IsReadOnly());
  v.AppendLog("\r\nline");
  v.SetModified(FALSE);
  // The caret is left at 3, after the LF and "my", which is where the program's ">" then lands.
  v.OnUserEdit("\nmy line", 3);
  EXPECT_TRUE(v.IsModified());
  // Read-only is the state during a macro; it does not stop the program's own insertions.
  v.SetReadOnly(TRUE);
  v.AppendLogAtCaret(">");
  EXPECT_EQ(v.GetText(), "\nmy> line");
  EXPECT_EQ(v.GetLastLine().str(), "\nline>") << "the memory follows what the program wrote";
}

// Without a macro the box is shown once and only OK clears; with one the text goes without a
// question. The last line survives in all three cases.
TEST(LogWindow, ClearAsksOutsideAMacroAndKeepsTheLastLine) {
  struct Case {
    BOOL macro;
    int answer;  // 0: nothing asked
    std::string left;
  } cases[] = {{0, IDOK, ""}, {0, IDCANCEL, "\nline"}, {1, 0, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    LogBench b;
    b.view().AppendLog("\r\nline");
    b.f.app->m_bMacroRunning = c.macro;
    if (c.answer) b.f.ui.QueueAnswer(c.answer);
    b.view().ClearLog();
    EXPECT_EQ(b.view().GetText(), c.left);
    EXPECT_EQ(b.view().GetLastLine().str(), "\nline");
    EXPECT_EQ(b.f.ui.Boxes().size(), c.answer ? 1u : 0u);
    if (c.answer) {
      EXPECT_EQ(b.f.ui.Boxes()[0].text, "Clear log?");
    }
    b.f.app->m_bMacroRunning = 0;
  }
}

TEST(LogWindow, SaveWritesCrLfReplacingOrAppendingAndReportsAFileItCannotWrite) {
  LogBench b;
  b.view().AppendLog("\r\none\ntwo");
  std::string path = b.f.path("out.log");
  b.view().SaveLogTo(path, FALSE);
  EXPECT_EQ(b.f.read("out.log"), "\r\none\r\ntwo");
  EXPECT_FALSE(b.view().IsModified());
  // The append adds the whole log again, not just what is new, so the text appears twice.
  b.view().SaveLogTo(path, TRUE);
  EXPECT_EQ(b.f.read("out.log"), "\r\none\r\ntwo\r\none\r\ntwo");
  b.view().SaveLogTo(b.f.path("missing/out.log"), FALSE);
  ASSERT_EQ(b.f.ui.Boxes().size(), 1u);
  EXPECT_EQ(b.f.ui.Boxes()[0].text, "Cannot write specified file");
}

// SAVELOG /AP on a disk that fills part way (a file size limit, in a child process, fails
// the writes past it as a full disk does): the old log stays as it was, byte for byte.
TEST(LogWindow, AnAppendThatFailsLeavesTheOldLog) {
  LogBench b;
  const std::string path = b.f.path("run.log");
  std::ofstream(path, std::ios::binary) << "\r\nold session";
  b.view().AppendLog(CString(std::string(20000, 'x')));
  // Buffered output is written out before the fork, so the child does not hold a second copy of
  // it.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    // By default SIGXFSZ ends the process at the limit. Ignored, it lets the write fail with an
    // error the code can report.
    std::signal(SIGXFSZ, SIG_IGN);
    // The 13 old bytes fit below 4096 but the 20000 appended ones do not, so the write fails part
    // way.
    struct rlimit limit {4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    b.view().SaveLogTo(path, TRUE);
    // The child reports through its exit status and leaves with _exit, which runs no destructors,
    // so the fixture's files are still there for the parent.
    const auto& boxes = b.f.ui.Boxes();
    ::_exit(boxes.size() == 1 && boxes[0].text == "Cannot write specified file" ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the failure is reported";
  EXPECT_EQ(b.f.read("run.log"), "\r\nold session");
}

TEST(LogWindow, TheContextMenuGreysCutCopyAndDeleteWhileNothingIsSelected) {
  LogBench b;
  CVexoResourceSet resources(StringLanguage::English);
  // BuildContextMenu finds the menu through this global; with none set it would leave the menu
  // empty. It is cleared at the end because resources is local to the test.
  AfxSetResourceSet(&resources);
  CMenu menu;
  b.view().BuildContextMenu(menu);
  // The zeros are separators: they count as items, but their state is not checked.
  const UINT ids[] = {57635, 57634, 57637, 57632, 0, 57642, 0, 32950, 32948};
  ASSERT_EQ(menu.GetMenuItemCount(), 9);
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(menu.GetMenuItemID(i), ids[i]);
    const bool grey = ids[i] == 57635 || ids[i] == 57634 || ids[i] == 57632;
    if (ids[i]) {
      EXPECT_EQ((menu.GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED) != 0, grey);
    }
  }
  EXPECT_EQ(menu.GetMenuString(32948, MF_BYCOMMAND).str(), "&Save log...");
  AfxSetResourceSet(nullptr);
}

// Save log names the file "log" when it has no extension, writes CR LF line ends, and
// names the window after the file; Cancel and a file it cannot write change nothing.
TEST(LogWindow, SaveLogAsksForTheFileAndNamesTheWindowAfterIt) {
  struct Case {
    std::string chosen, written, title;
  } cases[] = {
      {"saved", "saved.log", "Log : saved.log"},
      {"dot.", "dot.log", "Log : dot.log"},
      {"other.txt", "other.txt", "Log : other.txt"},
      {"", "", "Log"},
      {"missing/x.log", "", "Log"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    LogBench b;
    b.view().AppendLog("\r\none\ntwo");
    b.f.ui.QueueFileAnswer(c.chosen.empty() ? "" : b.f.path(c.chosen));
    // Sent as a command, so that the message map entry is tested as well as the method.
    EXPECT_TRUE(b.view().OnCmdMsg(32948, CN_COMMAND, nullptr));
    const std::vector<std::string>& events = b.f.ui.Events();
    EXPECT_NE(std::find(events.begin(), events.end(), "file Save log"), events.end());
    if (!c.written.empty()) {
      EXPECT_EQ(b.f.read(c.written), "\r\none\r\ntwo");
    }
    // An empty written means nothing was saved, by Cancel or by failure, so the log is still
    // modified. The path under "missing" is the one that shows a box.
    EXPECT_EQ(b.view().IsModified(), c.written.empty());
    EXPECT_EQ(g_pLogFrame->GetWindowText().str(), c.title);
    EXPECT_EQ(b.f.ui.Boxes().size(), c.chosen.rfind("missing", 0) == 0 ? 1u : 0u);
  }
}

TEST(LogWindow, ViewLogCreatesTheWindowOnceThenHidesAndShowsIt) {
  LogBench b;
  b.f.app->OnViewLog();
  ASSERT_TRUE(g_bLogWindowCreated);
  ASSERT_NE(g_pLogFrame, nullptr);
  EXPECT_EQ(g_nLogWindows, 1);
  EXPECT_EQ(g_pLogFrame->GetWindowText().str(), "Log");
  CLogView* view = FirstLogView();
  EXPECT_EQ(view->GetTextColor(), kWindowText);
  EXPECT_EQ(view->GetBackColor(), kWindow);
  EXPECT_STREQ(view->GetFont().lfFaceName, b.f.app->GetFontLog().lfFaceName);

  // Close active window while the log is active hides it; View > Log shows it again.
  EXPECT_TRUE(b.frame.RunCommand(32818));
  EXPECT_EQ(g_nLogWindows, 0);
  EXPECT_FALSE(g_pLogFrame->IsWindowVisible());
  b.f.app->OnViewLog();
  EXPECT_EQ(g_nLogWindows, 1);
  EXPECT_TRUE(g_pLogFrame->IsWindowVisible());
  EXPECT_EQ(FirstLogView(), view) << "one log window per run";

  CCmdUI ui;
  b.f.app->OnUpdateViewLog(&ui);
  EXPECT_TRUE(ui.m_bEnabled);
  EXPECT_EQ(ui.m_nCheck, 1);
  b.f.app->m_bBusy = 1;
  b.f.app->OnUpdateViewLog(&ui);
  EXPECT_FALSE(ui.m_bEnabled);
  b.f.app->m_bBusy = 0;
}

TEST(LogWindow, LoggedMessagesOpenTheWindowAndAHiddenOneStillReceivesThem) {
  LogBench b;
  b.f.app->m_bLogErrors = 1;
  b.f.app->ShowMessageId(IDS_CANNOT_WRITE_FILE, MB_ICONSTOP, static_cast<UINT>(-1));
  ASSERT_TRUE(g_bLogWindowCreated);
  EXPECT_EQ(FirstLogView()->GetText(), "\nCannot write specified file");
  EXPECT_EQ(b.f.ui.Boxes().size(), 1u) << "error logging still shows the box";

  b.f.app->OnViewLog();  // hidden
  b.f.app->m_bMacroRunning = 1;
  // During a macro the message goes to the log without a box, so the call returns 0 and the count
  // of boxes stays at 1. The hidden window is not brought up.
  EXPECT_EQ(b.f.app->ShowMessage("during a macro", MB_ICONSTOP, static_cast<UINT>(-1)), 0);
  EXPECT_EQ(g_nLogWindows, 0);
  EXPECT_EQ(FirstLogView()->GetLastLine().str(), "\nduring a macro");
  EXPECT_EQ(b.f.ui.Boxes().size(), 1u);
  b.f.app->m_bMacroRunning = 0;
}

TEST(LogWindow, TimeStampedLinesCarryTheDateAndTime) {
  LogBench b;
  AppendTimeStampedLogLine(*b.f.app, "Emulation start : ");
  // regex_match needs the whole text to fit, so the log must hold this one line and nothing else;
  // its CR LF reads back as a single LF.
  EXPECT_TRUE(std::regex_match(FirstLogView()->GetText(),
                               std::regex("\nEmulation start : \\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d")))
      << FirstLogView()->GetText();
}

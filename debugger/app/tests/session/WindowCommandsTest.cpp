// Clear all breakpoints, Change program counter and the Window menu's Update, Close
// active window and Close all on the scripted in-circuit emulator, through the routing a
// menu click takes; the windows they refresh stand in as counting windows.
#include <gtest/gtest.h>

#include <algorithm>

#include "CountingWindow.h"
#include "EmulatorSession.h"
#include "frame/PcChangeDialog.h"
#include "resources/VexoStrings.h"
#include "target/AnlyExpVexo.h"

namespace {

// Each test builds its own EmulatorSession, opens CountingWindow objects on the document templates
// and runs a command by its menu id through the frame's RunCommand. Answers for message boxes and
// dialogs are queued before the command, since it asks for them while it runs. The checks then
// read the boxes shown, the commands the emulator received and the update count. That count is
// read through one window but covers all the counting windows of the test, and it keeps adding up
// over successive commands.
constexpr UINT kClearAll = 32811, kChangePc = 32801, kUpdate = 32819, kCloseActive = 32818, kCloseAll = 32817;

// The texts keep the order in which the boxes were shown, so back() is the latest one.
std::vector<std::string> boxTexts(const EmulatorSession& s) {
  std::vector<std::string> texts;
  for (const auto& box : s.f.ui.Boxes()) texts.push_back(box.text);
  return texts;
}

}  // namespace

TEST(WindowCommands, ClearAllBreakpointsAsksAndSendsNothing) {
  // A fresh session for each answer keeps the boxes of the No pass out of the Yes pass, where
  // index 0 must again be the question.
  for (int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer == IDYES ? "Yes" : "No");
    EmulatorSession s;
    CPermBrkPointCollection& list = *CExecutionCommand::GetPermBrkPoint();
    // The two records differ in their fourth argument, so Yes has to remove both kinds and No has
    // to keep both.
    list.SetAt(CPermBrkPointNode(CCodeAddress(0x100), nullptr, 2, 1, 0));
    list.SetAt(CPermBrkPointNode(CCodeAddress(0x200), nullptr, 2, 0, 0));
    CountingWindow source(*s.app, g_pSourceTemplate), dasm(*s.app, g_pDasmTemplate);
    s.ice.clearCounts();
    s.f.ui.QueueAnswer(answer);
    ASSERT_TRUE(s.frame().RunCommand(kClearAll));
    EXPECT_EQ(boxTexts(s), std::vector<std::string>{"OK to clear all breakpoints?"});
    // Masking leaves other style bits, such as a default button, free to change.
    EXPECT_EQ(s.f.ui.Boxes().at(0).type & (MB_YESNO | MB_ICONQUESTION), UINT(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(list.GetCount(), answer == IDYES ? 0 : 2);
    EXPECT_EQ(source.updates(), answer == IDYES ? 2 : 0) << "both code windows redrawn";
    EXPECT_TRUE(s.commandNames().empty()) << testing::PrintToString(s.commandNames());
  }
}

// The dialog's OK over the texts it refuses and takes; each refusal keeps the PC.
TEST(WindowCommands, ChangeProgramCounterTakesAnExecutableEvenAddress) {
  EmulatorSession s;
  struct Case {
    const char* text;
    UINT message;  // 0: taken
    DWORD pc;
  } cases[] = {
      {"", IDS_ITEM_NOT_OPTIONAL, 0},
      {"1FFH+", 0, 0},  // the evaluator's own error number
      {"0E010H", IDS_REGION_REFUSED, 0},
      {"0100H", 0, 0x100},
      {"0123H", 0, 0x122},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The session is shared by all cases and its boxes pile up, so each case compares with the
    // count before it.
    const std::size_t shown = s.f.ui.Boxes().size();
    CPcChangeDialog dialog;
    // 0x40 is the result of no accepted case, so a refusal that still wrote an address would show.
    dialog.m_pc = CPcAddress(0x40, 0);
    const BOOL taken = dialog.AcceptText(c.text, 0);
    // The expected pc decides, not the message: "1FFH+" has message 0 and is still refused. A row
    // therefore cannot expect address 0 to be taken.
    const bool expectTaken = c.pc != 0;
    EXPECT_EQ(taken != 0, expectTaken);
    const std::vector<std::string> texts = boxTexts(s);
    if (expectTaken) {
      // An odd address is taken with its lowest bit cleared: 0123H gives 0x122.
      EXPECT_EQ(dialog.m_pc.GetLinear(), c.pc);
      EXPECT_EQ(texts.size(), shown);
    } else {
      EXPECT_EQ(dialog.m_pc.GetLinear(), 0x40u);
      ASSERT_EQ(texts.size(), shown + 1);
      // With message 0 only the appearance of one more box is checked, not its text.
      if (c.message) EXPECT_EQ(texts.back(), s.app->LoadResourceString(c.message).str());
    }
  }
}

// Cancel changes and refreshes nothing; OK writes the dialog's address and the windows
// that show the PC follow.
TEST(WindowCommands, ChangeProgramCounterMovesThePcAndTheWindowsFollow) {
  EmulatorSession s;
  CountingWindow source(*s.app, g_pSourceTemplate), dasm(*s.app, g_pDasmTemplate),
      registers(*s.app, g_pRegisterTemplate), watch(*s.app, g_pWatchTemplate);
  // The PC is read before clearCounts, and again only after the names are checked, so a command
  // such a read might send cannot count against Cancel.
  const DWORD before = s.pc();
  s.ice.clearCounts();
  s.f.ui.QueueDialogAnswer(IDCANCEL);
  ASSERT_TRUE(s.frame().RunCommand(kChangePc));
  EXPECT_EQ(source.updates(), 0);
  EXPECT_TRUE(s.commandNames().empty()) << testing::PrintToString(s.commandNames());
  EXPECT_EQ(s.pc(), before);

  s.f.ui.QueueDialogAnswer(IDOK);
  ASSERT_TRUE(s.frame().RunCommand(kChangePc));
  EXPECT_EQ(source.updates(), 4) << "source, disassembly, watch and register windows";
  EXPECT_EQ(s.pc(), before) << "the dialog showed the program counter";

  // The queued answer carries only a button, so a different address is handed to the frame
  // directly. The four windows refresh again, which takes the total from 4 to 8.
  s.frame().ApplyProgramCounter(CPcAddress(0x0120, 0));
  EXPECT_EQ(s.pc(), 0x120u);
  EXPECT_EQ(source.updates(), 8);
}

TEST(WindowCommands, UpdateRereadsTheTargetAndRefreshesEveryWindow) {
  EmulatorSession s;
  CountingWindow source(*s.app, g_pSourceTemplate), data(*s.app, g_pDataTemplate),
      stack(*s.app, g_pStackTemplate), general(*s.app, g_pGeneralTemplate);
  // This global outlives the session, hence the return to 0 at the end.
  g_nSourceWindows = 1;
  s.ice.clearCounts();
  ASSERT_TRUE(s.frame().RunCommand(kUpdate));
  EXPECT_EQ(source.updates(), 4) << "each window once";
  const std::vector<std::string> names = s.commandNames();
  // Names are matched by their beginning, so arguments may follow, and the order of the two does
  // not matter.
  for (const char* sent : {"reg_rd", "go_brkchk"})
    EXPECT_NE(std::find_if(names.begin(), names.end(), [&](const std::string& n) { return n.find(sent) == 0; }),
              names.end())
        << sent << " in " << testing::PrintToString(names);
  g_nSourceWindows = 0;
}

// Close all closes every child window; the log window is hidden, not closed, and keeps
// its text. Close active window on the log window hides it too.
TEST(WindowCommands, CloseAllAndCloseActive) {
  EmulatorSession s;
  CMenu* windowMenu = s.frame().GetMenu().GetSubMenu(5);
  ASSERT_NE(windowMenu, nullptr);
  // Taken before any window opens, this is the baseline for the menu's window list.
  const int fixedItems = windowMenu->GetMenuItemCount();
  // The log opens first so that the data window, created last, is the active one for the first
  // close.
  s.app->OnViewLog();
  ASSERT_NE(g_pLogFrame, nullptr);
  FirstLogView()->AppendLog("kept");
  CountingWindow source(*s.app, g_pSourceTemplate), data(*s.app, g_pDataTemplate);
  g_nSourceWindows = g_nDataWindows = 1;
  ASSERT_TRUE(s.frame().RunCommand(kCloseActive)) << "the data window is active";
  EXPECT_EQ(s.frame().Children().size(), 2u);
  // GetNextDoc advances the position it is given, so it needs a variable.
  POSITION first = g_pSourceTemplate->GetFirstDocPosition();
  ASSERT_NE(s.frame().MDIGetActive(), nullptr);
  EXPECT_EQ(s.frame().MDIGetActive()->GetActiveView()->GetDocument(), g_pSourceTemplate->GetNextDoc(first))
      << "the source window is active now";

  ASSERT_TRUE(s.frame().RunCommand(kCloseAll));
  EXPECT_EQ(g_pSourceTemplate->GetFirstDocPosition(), nullptr);
  EXPECT_EQ(g_pDataTemplate->GetFirstDocPosition(), nullptr);
  // The log count drops to 0 as well, although its frame stays a child: hiding counts as closing
  // here.
  EXPECT_EQ(g_nSourceWindows + g_nDataWindows + g_nLogWindows, 0);
  ASSERT_EQ(s.frame().Children().size(), 1u);
  EXPECT_EQ(s.frame().Children()[0], g_pLogFrame);
  EXPECT_FALSE(g_pLogFrame->IsWindowVisible());
  EXPECT_EQ(windowMenu->GetMenuItemCount(), fixedItems) << "the list of windows went with them";
  EXPECT_FALSE(s.frame().RunCommand(kCloseAll)) << "nothing left to close";
  s.app->OnViewLog();
  EXPECT_EQ(FirstLogView()->GetText(), "kept");
  EXPECT_EQ(windowMenu->GetMenuItemCount(), fixedItems + 2) << "a separator and the log window";
  ASSERT_TRUE(s.frame().RunCommand(kCloseActive));
  EXPECT_EQ(g_nLogWindows, 0);
  EXPECT_TRUE(g_pLogFrame->IsWindow());
}

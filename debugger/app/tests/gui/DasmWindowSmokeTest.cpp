// Vexo on the simulator with call.c loaded: View > Disassembly shows the code at the
// program counter with addresses, marks, object code, labels and instructions (the
// unit-qualified local labels are the headless tests': call.abs holds no local symbols); the PC
// line follows a step; line, page, thumb and wheel scrolling keep the top line on an
// instruction start and the last page full; jumps, Jump to PC and Replicate work.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "SimulatorOnScreen.h"
#include "WhenShown.h"
#include "platform/ui/ControlTesting.h"
#include "platform/ui/ViewTesting.h"
#include "source/DasmView.h"
#include "target/AnlyExpVexo.h"
#include "target/RegisterCommand.h"
#include "watch/WatchAddCDialog.h"
#include "watch/WatchMainView.h"
#include "watch/WatchTreeListView.h"
#include "watch/WatchWindowAccess.h"

namespace {

std::vector<CDasmView*> dasmViews() {
  std::vector<CDasmView*> views;
  for (POSITION pos = g_pDasmTemplate->GetFirstDocPosition(); pos;) {
    CDocument* doc = g_pDasmTemplate->GetNextDoc(pos);
    for (POSITION v = doc->GetFirstViewPosition(); v;) views.push_back(static_cast<CDasmView*>(doc->GetNextView(v)));
  }
  return views;
}

DWORD pcOf(CVexoApp& app) {
  CPcAddress pc;
  app.m_pRegisterCmd->GetPC(pc);
  return pc.GetLinear();
}

// The top line starts where the document aligns its word, and the lines follow one
// another by their lengths.
void expectAlignedLines(CDasmView& view) {
  const std::vector<DasmLine>& lines = view.Lines();
  ASSERT_FALSE(lines.empty());
  CCodeAddress aligned;
  view.GetDocument()->AlignToInstruction(lines[0].address.GetLinear() / 2, aligned, view.m_bVectorAsData);
  EXPECT_EQ(aligned.GetLinear(), lines[0].address.GetLinear());
  for (size_t i = 1; i < lines.size(); ++i)
    EXPECT_EQ(lines[i].address.GetLinear(), lines[i - 1].address.GetLinear() + static_cast<DWORD>(lines[i - 1].length));
}

// View > Disassembly, its window placed there; null when it did not open.
CDasmView* openDasm(SimulatorOnScreen& s, RECT place) {
  ChooseNativeMenuItem(s.frame(), 32787);
  if (!RunUntilIdle(&s.frame()) || dasmViews().size() != 1) return nullptr;
  CDasmView* view = dasmViews().front();
  static_cast<CMDIChildWnd*>(view->GetParentFrame())->MoveWindow(place);
  s.app->OnIdle(0);  // the heading bar takes its font
  return RunUntilIdle(&s.frame()) ? view : nullptr;
}

}  // namespace

TEST(DasmWindowSmoke, ShowsFollowsScrollsAndReplicates) {
  SimulatorOnScreen s;
  ASSERT_TRUE(s.ready);
  CDasmView* opened = openDasm(s, RECT{10, 10, 760, 560});
  ASSERT_NE(opened, nullptr);
  CDasmView& view = *opened;
  auto* child = static_cast<CMDIChildWnd*>(view.GetParentFrame());
  CDrawRecord record;
  view.SetPaintRecord(&record);
  auto repaint = [&] {
    record.Clear();
    view.Invalidate();
    RepaintNativeView(view);
  };
  repaint();
  EXPECT_EQ(ReadNativeChildHeading(*child), std::vector<std::string>{" Address BP IE Code      Instruction"});
  EXPECT_EQ(child->GetWindowText(), "Disassembly : call");

  // The program counter's line, drawn with its address and object code.
  ASSERT_FALSE(view.Lines().empty());
  const DWORD start = pcOf(*s.app);
  EXPECT_EQ(view.Lines()[static_cast<size_t>(view.CursorLine())].address.GetLinear(), start);
  EXPECT_TRUE(view.Lines()[static_cast<size_t>(view.CursorLine())].pc);
  const std::string pcRow = record.TextAtRow(view.CursorLine() * view.LineHeight());
  char address[16];
  std::snprintf(address, sizeof address, "%02X:%04X", static_cast<unsigned>(start >> 16),
                static_cast<unsigned>(start & 0xFFFF));
  EXPECT_NE(pcRow.find(address), std::string::npos) << pcRow;
  EXPECT_NE(pcRow.find(view.Lines()[static_cast<size_t>(view.CursorLine())].code.str().substr(0, 4)),
            std::string::npos)
      << pcRow;
  expectAlignedLines(view);

  // After a step the PC line moves and stays in view.
  ASSERT_TRUE(s.Step(1));
  repaint();
  const DWORD stepped = pcOf(*s.app);
  EXPECT_NE(stepped, start);
  bool pcShown = false;
  for (const DasmLine& line : view.Lines()) pcShown = pcShown || (line.pc && line.address.GetLinear() == stepped);
  EXPECT_TRUE(pcShown);

  // _main with its label; the unit-qualified local labels of the compiled code near it.
  ASSERT_TRUE(g_pAnlyExp->ExpAddress("_main", stepped));
  const DWORD mainAddress = static_cast<DWORD>(g_pAnlyExp->GetAddress());
  view.JumpToAddress(CCodeAddress(mainAddress), TRUE);
  repaint();
  EXPECT_EQ(view.LineAddress(view.CursorLine()).GetLinear(), mainAddress);
  EXPECT_EQ(view.Lines()[static_cast<size_t>(view.CursorLine())].label, "_main: ");
  EXPECT_NE(record.TextAtRow(view.CursorLine() * view.LineHeight()).find("_main:"), std::string::npos);
  // A static function of call.c: the absolute file carries it among the public symbols
  // (it has no local ones), so its label is not qualified by the unit.
  ASSERT_TRUE(g_pAnlyExp->ExpAddress("_step", mainAddress));
  const DWORD stepAddress = static_cast<DWORD>(g_pAnlyExp->GetAddress());
  view.JumpToAddress(CCodeAddress(stepAddress), TRUE);
  repaint();
  EXPECT_EQ(view.Lines()[static_cast<size_t>(view.CursorLine())].label, "_step: ");
  EXPECT_FALSE(SaveScreenshot(s.frame(), "DasmWindowSmoke").empty());

  // The word after a two-word instruction's first (BL _weigh in _main).
  int secondWord = 0;
  view.JumpToAddress(CCodeAddress(mainAddress), TRUE);
  repaint();
  for (const DasmLine& line : view.Lines())
    if (line.length == 4 && !secondWord) secondWord = static_cast<int>(line.address.GetLinear() / 2 + 1);
  ASSERT_NE(secondWord, 0);
  // Line, page, thumb and wheel moves.
  struct Move {
    const char* name;
    std::function<void()> act;
  };
  const std::vector<Move> moves = {
      {"line down", [&] { ScrollNativeBar(view, SB_LINEDOWN); }},
      {"line up", [&] { ScrollNativeBar(view, SB_LINEUP); }},
      {"page down", [&] { ScrollNativeBar(view, SB_PAGEDOWN); }},
      {"page up", [&] { ScrollNativeBar(view, SB_PAGEUP); }},
      {"thumb on a second word", [&] { ScrollNativeBar(view, SB_THUMBTRACK, secondWord * view.LineHeight()); }},
      {"wheel towards the user", [&] { TurnNativeWheel(view, -1); }},
      {"wheel away", [&] { TurnNativeWheel(view, 1); }},
  };
  for (const Move& move : moves) {
    SCOPED_TRACE(move.name);
    const DWORD before = view.Lines().front().address.GetLinear();
    move.act();
    ASSERT_TRUE(RunUntilIdle(&s.frame()));
    repaint();
    expectAlignedLines(view);
    if (std::string(move.name).rfind("thumb", 0) == 0)
      EXPECT_EQ(view.Lines().front().address.GetLinear(), static_cast<DWORD>(secondWord - 1) * 2)
          << "the instruction that holds the word";
    else
      EXPECT_NE(view.Lines().front().address.GetLinear(), before);
    EXPECT_EQ(NativeScrollPos(view), view.ScrollPos());
  }
  // The thumb at the end: the last page is full.
  ScrollNativeBar(view, SB_THUMBTRACK, view.TotalHeight());
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  repaint();
  const DasmLine& last = view.Lines().back();
  EXPECT_EQ(last.address.GetLinear() + static_cast<DWORD>(last.length), DasmCodeEnd() + 1);
  EXPECT_EQ(static_cast<int>(view.Lines().size()), view.VisibleLines());

  // Shift+F10: the context menu at the window's corner, nothing while busy; its
  // "Jump to PC line" brings the PC line back with the cursor on it.
  std::vector<NativeMenuItem> shown;
  AnswerPopupMenus([&](const std::vector<NativeMenuItem>& items) {
    shown = items;
    return 32845u;
  });
  s.app->m_bBusy = 1;
  PressKeyInView(view, VK_F10, FSHIFT);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  EXPECT_TRUE(shown.empty()) << "no menu while busy";
  s.app->m_bBusy = 0;
  PressKeyInView(view, VK_F10, FSHIFT);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  AnswerPopupMenus(nullptr);
  auto item = [&](int id) {
    for (const NativeMenuItem& i : shown)
      if (i.id == id) return i;
    ADD_FAILURE() << "no item " << id;
    return NativeMenuItem{};
  };
  ASSERT_FALSE(shown.empty());
  EXPECT_TRUE(item(32846).enabled) << "Move to source window: the program has debug information";
  EXPECT_FALSE(item(33010).enabled) << "Change value without a highlight";
  EXPECT_TRUE(item(32844).enabled);
  EXPECT_TRUE(item(32853).enabled);
  repaint();
  EXPECT_EQ(view.LineAddress(view.CursorLine()).GetLinear(), stepped);

  // Window > Replicate window.
  ChooseNativeMenuItem(s.frame(), 32820);
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  ASSERT_EQ(dasmViews().size(), 2u);
  CDasmView& replica = *dasmViews().back();
  EXPECT_EQ(replica.PcTraceMode(), 2);
  EXPECT_EQ(replica.TopWord(), view.TopWord());
  WINDOWPLACEMENT a, b;
  ASSERT_TRUE(child->GetWindowPlacement(&a));
  ASSERT_TRUE(replica.GetParentFrame()->GetWindowPlacement(&b));
  EXPECT_EQ(b.rcNormalPosition.left, a.rcNormalPosition.left + 10);
  EXPECT_EQ(b.rcNormalPosition.top, a.rcNormalPosition.top + 10);
  EXPECT_EQ(replica.GetParentFrame()->GetWindowText(), "Disassembly2 : call");
  view.SetPaintRecord(nullptr);
}

// Watch from the window's pop-up menu, and Tool > Add watch item while the window is
// active: the word double-clicked in an instruction goes to the watch window as an
// assembler expression.
TEST(DasmWindowSmoke, WatchAddsTheHighlightedWordAsAnAssemblerItem) {
  SimulatorOnScreen s;
  ASSERT_TRUE(s.ready);
  CDasmView* opened = openDasm(s, RECT{0, 0, 600, 560});
  ASSERT_NE(opened, nullptr);
  CDasmView& view = *opened;
  auto* child = static_cast<CMDIChildWnd*>(view.GetParentFrame());
  ASSERT_TRUE(g_pAnlyExp->ExpAddress("_main", pcOf(*s.app)));
  view.JumpToAddress(CCodeAddress(static_cast<DWORD>(g_pAnlyExp->GetAddress())), TRUE);
  RepaintNativeView(view);
  // The call of weigh in main, and where its operand stands.
  int row = -1;
  std::size_t column = 0;
  for (std::size_t i = 0; i < view.Lines().size() && row < 0; ++i) {
    const std::string text = view.Lines()[i].label.str() + view.Lines()[i].text.str();
    if (text.find("BL _weigh") != std::string::npos) row = static_cast<int>(i), column = text.find("_weigh") + 2;
  }
  ASSERT_GE(row, 0);
  // The watch window stands beside it. (Opened by the command, it would open its dialog
  // while the test's answer waits on the toolkit's list of delayed calls.)
  ChooseNativeMenuItem(s.frame(), 32796);  // View > Watch
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  s.frame().MDIGetActive()->MoveWindow(RECT{610, 0, 1010, 400});
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  const CPoint word(view.TextStart() + static_cast<int>(column) * view.CharWidth() + view.CharWidth() / 2,
                    row * view.LineHeight() + view.LineHeight() / 2);

  // The pop-up menu offers Watch at all times; the chosen command goes to the window as a
  // menu's does. (Chosen inside the click, its dialog would stand before the test's answer
  // could look for it.)
  // The dialog's answer is armed after the simulated input, which runs the waiting calls.
  struct Case {
    const char* how;
    std::function<void(WhenShown&)> ask;
  } cases[] = {
      {"the pop-up menu's Watch", [&](WhenShown& dialog) {
         std::vector<NativeMenuItem> offered;
         AnswerPopupMenus([&](const std::vector<NativeMenuItem>& items) {
           offered = items;
           return 0u;
         });
         ClickInView(view, word, true);
         AnswerPopupMenus(nullptr);
         const auto watch = std::find_if(offered.begin(), offered.end(), [](const NativeMenuItem& i) { return i.id == 32852; });
         ASSERT_NE(watch, offered.end());
         EXPECT_EQ(watch->label, "&Watch...");
         EXPECT_TRUE(watch->enabled);
         dialog.arm();
         ChooseNativeMenuItem(s.frame(), 32852);
       }},
      {"Tool > Add watch item", [&](WhenShown& dialog) {
         dialog.arm();
         ChooseNativeMenuItem(s.frame(), 32827);
       }},
  };
  std::size_t items = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // A click on the window (its address column) makes it the active one again.
    ClickInView(view, CPoint(2, word.y));
    ASSERT_EQ(s.frame().MDIGetActive(), child);
    DoubleClickInView(view, word);
    ASSERT_TRUE(view.HasHighlight());
    ASSERT_EQ(view.HighlightText(), "_weigh");
    std::vector<std::string> offered;
    // A code symbol: its item watches code memory.
    WhenShown dialog{"Watch item", [&](CDialog& d) {
                       RunUntilIdle(nullptr, 10000);
                       offered = ReadNativeBox("Watch item").fields;
                       ClickNativeCheck(*d.GetDlgItem(CWatchAddCDialog::IDC_CODE));
                       ClickNativeButton(*d.GetDlgItem(IDOK));
                     }};
    c.ask(dialog);
    ASSERT_TRUE(RunUntilIdle(&s.frame()));
    EXPECT_TRUE(dialog.acted);
    ASSERT_FALSE(offered.empty());
    EXPECT_EQ(offered.front(), "_weigh");
    CWatchMainView* watch = FindWatchMainView();
    ASSERT_NE(watch, nullptr);
    CWatchTreeListView* tab = watch->ActiveTreeView();
    ASSERT_NE(tab, nullptr);
    ASSERT_EQ(tab->Tree().Rows().Roots().size(), ++items);
    const CWatchRow& added = *tab->Tree().Rows().Roots().back();
    EXPECT_EQ(added.texts[0], "_weigh");
    EXPECT_EQ(added.item->m_nExpMode, static_cast<DWORD>(EXP_MODE_ASM));
  }
  EXPECT_FALSE(SaveScreenshot(s.frame(), "DasmWindowWatch").empty());
}

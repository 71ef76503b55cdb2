// Vexo on the simulator with call.c loaded: View > Disassembly shows the code at the
// program counter with addresses, marks, object code, labels and instructions (the
// unit-qualified local labels are the headless tests': call.abs holds no local symbols); the PC
// line follows a step; line, page, thumb and wheel scrolling keep the top line on an
// instruction start and the last page full; jumps, Jump to PC and Replicate work.
#include <gtest/gtest.h>

#include <functional>

#include "SimulatorOnScreen.h"
#include "platform/ui/ViewTesting.h"
#include "source/DasmView.h"
#include "target/AnlyExpVexo.h"
#include "target/RegisterCommand.h"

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

}  // namespace

TEST(DasmWindowSmoke, ShowsFollowsScrollsAndReplicates) {
  SimulatorOnScreen s;
  ASSERT_TRUE(s.ready);
  ChooseNativeMenuItem(s.frame(), 32787);  // View > Disassembly
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
  ASSERT_EQ(dasmViews().size(), 1u);
  CDasmView& view = *dasmViews().front();
  auto* child = static_cast<CMDIChildWnd*>(view.GetParentFrame());
  child->MoveWindow(RECT{10, 10, 760, 560});
  s.app->OnIdle(0);  // the heading bar takes its font
  ASSERT_TRUE(RunUntilIdle(&s.frame()));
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

// The source window headless: its rows for the top line and the visible lines, its
// scrolling, the program counter it follows, the moves to lines and addresses and the
// commands that place or copy windows.
#include <gtest/gtest.h>

#include <functional>

#include "SourceWindowFixture.h"

namespace {

// main.c (30 lines) of unit "main": line 5 has two ranges (0x100 and 0x120), line 6 one
// between them, line 7 the last record, whose range stays open. util.c (1000 lines) of
// unit "util": line 500 at 0x200; tail.c's line 2 at 0x400 is the last record of all and
// stays open. "_main" is at 0x100.
struct Program : SourceWindowFixture {
  Program() {
    numbered("main.c", 30);
    numbered("util.c", 1000);
    numbered("tail.c", 3);
    load({{"main", {{"main.c", 30}}, {{1, 5, 0x100}, {1, 6, 0x110}, {1, 5, 0x120}, {1, 7, 0x130}}, 0x100, 0x1FF},
          {"util", {{"util.c", 1000}}, {{1, 500, 0x200}, {1, 501, 0x210}}, 0x200, 0x2FF},
          {"tail", {{"tail.c", 3}}, {{1, 2, 0x400}}, 0x400, 0xFFFFFF}});
    // A new window opens at "_main".
    symInfo main;
    main.name = "_main";
    main.value = 0x100;
    app().m_DbgInfo.setPubSym(main);
  }
  static const SourceRow* rowOf(const std::vector<SourceRow>& rows, int line) {
    for (const SourceRow& r : rows)
      if (r.line == line) return &r;
    return nullptr;
  }
};

}  // namespace

TEST(SourceView, RowsShowLinesMarksAddressesAndTheProgramCounter) {
  struct RowCase {
    const char* name;
    std::function<void(Program&, CSourceView&)> act;
    std::function<void(Program&, CSourceView&, const std::vector<SourceRow>&)> check;
  };
  const std::vector<RowCase> cases = {
      {"the program counter in a line's second range", [](Program&, CSourceView&) { Program::SetPc(0x124); },
       [](Program&, CSourceView&, const std::vector<SourceRow>& rows) {
         const SourceRow* five = Program::rowOf(rows, 4);
         ASSERT_TRUE(five);
         EXPECT_TRUE(five->pcLine);
         EXPECT_EQ(five->address, 0x120u);
         EXPECT_EQ(five->addressText, " 0:0120H");
         EXPECT_EQ(five->number, "00005");
         EXPECT_FALSE(Program::rowOf(rows, 5)->pcLine);
       }},
      {"the first range's start without the program counter", [](Program&, CSourceView&) { Program::SetPc(0x50); },
       [](Program&, CSourceView&, const std::vector<SourceRow>& rows) {
         EXPECT_EQ(Program::rowOf(rows, 4)->address, 0x100u);
         EXPECT_FALSE(Program::rowOf(rows, 4)->pcLine);
         EXPECT_FALSE(Program::rowOf(rows, 0)->hasCode);
         EXPECT_EQ(Program::rowOf(rows, 0)->addressText, "");
       }},
      {"an open range is never the program counter's line, its mark looks at its start only",
       [](Program& p, CSourceView& v) {
         v.ShowFile("tail", "tail.c");
         Program::SetPc(0x450);
         p.breakpoints.AddTail(CPermBrkPointNode(CCodeAddress(0x440), nullptr, 2, 1, 0));
       },
       [](Program& p, CSourceView& v, const std::vector<SourceRow>& rows) {
         const SourceRow* two = Program::rowOf(rows, 1);
         ASSERT_TRUE(two && two->hasCode);
         EXPECT_FALSE(two->pcLine);
         EXPECT_EQ(two->breakMark, kMarkNone);
         p.breakpoints.AddTail(CPermBrkPointNode(CCodeAddress(0x400), nullptr, 2, 0, 0));
         EXPECT_EQ(Program::rowOf(v.Rows(), 1)->breakMark, kMarkBreakDisabled);
       }},
      {"breakpoint marks: enabled wins, odd distances do not count",
       [](Program& p, CSourceView&) {
         p.breakpoints.AddTail(CPermBrkPointNode(CCodeAddress(0x104), nullptr, 2, 0, 0));
         p.breakpoints.AddTail(CPermBrkPointNode(CCodeAddress(0x122), nullptr, 2, 1, 0));
         p.breakpoints.AddTail(CPermBrkPointNode(CCodeAddress(0x111), nullptr, 2, 1, 0));
       },
       [](Program&, CSourceView&, const std::vector<SourceRow>& rows) {
         EXPECT_EQ(Program::rowOf(rows, 4)->breakMark, kMarkBreakEnabled);
         EXPECT_EQ(Program::rowOf(rows, 5)->breakMark, kMarkNone);
         EXPECT_EQ(Program::rowOf(rows, 5)->executedMark, 0u) << "no executed marks offered";
       }},
      {"a line whose code lies above the code end shows no address",
       [](Program&, CSourceView&) { g_dwCodeEnd = 0x10F; },
       [](Program&, CSourceView&, const std::vector<SourceRow>& rows) {
         EXPECT_TRUE(Program::rowOf(rows, 5)->hasCode);
         EXPECT_FALSE(Program::rowOf(rows, 5)->showsAddress);
         EXPECT_EQ(Program::rowOf(rows, 5)->breakMark, 0u);
       }},
      {"horizontal scroll past a short line", [](Program&, CSourceView& v) { v.SetFirstColumn(6); },
       [](Program&, CSourceView&, const std::vector<SourceRow>& rows) {
         EXPECT_EQ(Program::rowOf(rows, 0)->shown, "");
         EXPECT_EQ(Program::rowOf(rows, 9)->shown, "0");
       }},
      {"a file shorter than the window", [](Program&, CSourceView&) {},
       [](Program&, CSourceView& v, const std::vector<SourceRow>& rows) {
         EXPECT_EQ(rows.size(), 30u);
         EXPECT_EQ(v.GetVisibleLines(), 40);
       }},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.name);
    Program p;
    CSourceView* view = p.open(c.name == std::string("a file shorter than the window") ? 40 : 20);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->GetDocument()->GetFileName(), "main.c") << "opened at _main";
    EXPECT_EQ(view->GetCursorLine(), 4);
    view->ScrollToLine(1, FALSE, TRUE);
    c.act(p, *view);
    c.check(p, *view, view->Rows());
  }
}

TEST(SourceView, PaintsTheRowsBelowTheFileWithoutACursor) {
  Program p;
  CSourceView* view = p.open(40);
  ASSERT_TRUE(view);
  view->ScrollToLine(2, TRUE, TRUE);
  const int h = view->GetLineHeight();
  const CDrawRecord record = Program::paint(*view);
  EXPECT_NE(record.TextAtRow(h).find("line 2"), std::string::npos);
  EXPECT_NE(record.TextAtRow(h).find("00002"), std::string::npos);
  // Row 35 lies below the file: the left columns' background and blanks only.
  EXPECT_EQ(record.TextAtRow(35 * h).find_first_not_of(' '), std::string::npos);
  int cursors = 0, pcColours = 0;
  for (const DrawnItem& item : record.items) {
    if (item.kind == DrawnItem::Kind::Fill && item.color == p.app().GetColorSrcCursor()) ++cursors;
    if (item.kind == DrawnItem::Kind::Text && item.back == p.app().GetColorSrcPcBack()) ++pcColours;
  }
  EXPECT_EQ(cursors, 1);
  EXPECT_EQ(pcColours, 0);
  Program::SetPc(0x110);
  for (const DrawnItem& item : Program::paint(*view).items)
    if (item.kind == DrawnItem::Kind::Text && item.back == p.app().GetColorSrcPcBack()) EXPECT_EQ(item.at.y, 5 * h);
}

TEST(SourceView, ColumnsAndHeadingFollowTheExecutedMarks) {
  for (BOOL executed : {FALSE, TRUE}) {
    SCOPED_TRACE(executed);
    Program p;
    p.app().m_bHasExecutedMemory = executed;
    CSourceView* view = p.open();
    ASSERT_TRUE(view);
    const int w = view->TextStart() / (1 + 6 + (executed ? 5 : 3) + 9);
    EXPECT_EQ(view->TextStart(), w * (1 + 6 + (executed ? 5 : 3) + 9));
    EXPECT_EQ(view->GetHeadingText(), executed ? "  Line BP IE Address" : "  Line BP Address");
    EXPECT_EQ(view->GetHeadingBar()->GetPaneText(0), view->GetHeadingText());
  }
}

TEST(SourceView, ScrollingMovesByWholeLines) {
  Program p;
  p.numbered("short.c", 21);
  CSourceView* view = p.open();
  ASSERT_TRUE(view);
  const int h = view->GetLineHeight();
  view->ShowFile("main", "util.c");
  // Three notches in one message still move two lines.
  view->OnMouseWheel(0, -360, {});
  EXPECT_EQ(view->GetTopLine(), 2);
  EXPECT_EQ(view->GetScrollPosition(), 2 * h);
  view->OnMouseWheel(0, 120, {});
  EXPECT_EQ(view->GetTopLine(), 0);
  view->OnMouseWheel(0, 120, {});
  EXPECT_EQ(view->GetTopLine(), 0);
  view->OnVScroll(SB_PAGEDOWN, 0, nullptr);
  EXPECT_EQ(view->GetTopLine(), 20);
  view->OnVScroll(SB_THUMBTRACK, static_cast<UINT>(990 * h + 5), nullptr);
  EXPECT_EQ(view->GetTopLine(), 980) << "clamped to the last page";
  view->OnVScroll(SB_LINEDOWN, 0, nullptr);
  EXPECT_EQ(view->GetTopLine(), 980);
  // 21 lines in 20 rows: one line down, then nothing (less than a line is left).
  view->ShowFile("main", "short.c");
  EXPECT_EQ(view->GetDocument()->GetTotalLines(), 21);
  view->OnVScroll(SB_LINEDOWN, 0, nullptr);
  EXPECT_EQ(view->GetTopLine(), 1);
  view->OnVScroll(SB_LINEDOWN, 0, nullptr);
  EXPECT_EQ(view->GetTopLine(), 1);
}

TEST(SourceView, GoingToLinesAndAddresses) {
  Program p;
  CSourceView* view = p.open();
  ASSERT_TRUE(view);
  view->ShowFile("util", "util.c");
  // Line 3 centred in 20 rows: the top stays at line 1, the cursor on line 3.
  view->ScrollToLine(3, TRUE, TRUE);
  EXPECT_EQ(view->GetTopLine(), 0);
  EXPECT_EQ(view->GetCursorLine(), 2);
  EXPECT_EQ(view->GetCursorRow(), 2);
  view->ScrollToLine(500, TRUE, TRUE);
  EXPECT_EQ(view->GetTopLine(), 489);
  EXPECT_EQ(view->GetCursorRow(), 10);
  // The line just above the window, not centred: it becomes the top line.
  view->ScrollToLine(489, FALSE, TRUE);
  EXPECT_EQ(view->GetTopLine(), 488);
  EXPECT_EQ(view->GetCursorRow(), 0);
  // A line on the window, not centred: only the cursor moves.
  view->ScrollToLine(495, FALSE, TRUE);
  EXPECT_EQ(view->GetTopLine(), 488);
  EXPECT_EQ(view->GetCursorRow(), 6);
  // The last line centred: clamped so that the file's end is at the bottom.
  view->ScrollToLine(1000, TRUE, TRUE);
  EXPECT_EQ(view->GetTopLine(), 980);
  EXPECT_EQ(view->GetCursorRow(), 19);

  // An address in another unit's file: that file, the line centred with the cursor.
  EXPECT_TRUE(view->JumpToAddress(0x104, TRUE));
  EXPECT_EQ(view->GetDocument()->GetFileName(), "main.c");
  EXPECT_EQ(view->GetDocument()->GetUnitName(), "main");
  EXPECT_EQ(view->GetCursorLine(), 4);
  EXPECT_EQ(view->GetTopLine(), 0);
  EXPECT_TRUE(p.f.ui.Boxes().empty());
  EXPECT_FALSE(view->JumpToAddress(0x50, FALSE));
  EXPECT_TRUE(p.f.ui.Boxes().empty());
  EXPECT_FALSE(view->JumpToAddress(0x50, TRUE));
  ASSERT_EQ(p.f.ui.Boxes().size(), 1u);
  EXPECT_EQ(p.f.ui.Boxes()[0].text, "Source code file containing specified address not found");
  EXPECT_EQ(view->GetDocument()->GetFileName(), "main.c");

  // Jump to line checks the number against the file.
  for (int line : {0, 7003}) {
    SCOPED_TRACE(line);
    view->JumpToEnteredLine(line);
    EXPECT_EQ(p.f.ui.Boxes().back().text, "Specified value out of valid range");
    EXPECT_EQ(view->GetCursorLine(), 4);
  }
  view->JumpToEnteredLine(30);
  EXPECT_EQ(view->GetCursorLine(), 29);

  // Jump to PC line: the program counter in the other unit's file.
  Program::SetPc(0x204);
  view->OnJumpToPcLine();
  EXPECT_EQ(view->GetDocument()->GetFileName(), "util.c");
  EXPECT_EQ(view->GetCursorLine(), 499);
  EXPECT_EQ(view->GetTopLine(), 489);
}

TEST(SourceView, FollowsTheProgramCounterByItsTraceMode) {
  Program p;
  CSourceView* first = p.open();
  CSourceView* second = p.open();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->GetTraceMode(), 1) << "the first window follows always";
  EXPECT_EQ(second->GetTraceMode(), 2) << "later ones never";
  Program::SetPc(0x210);
  first->OnUpdate(nullptr, 0, nullptr);
  second->OnUpdate(nullptr, 0, nullptr);
  EXPECT_EQ(first->GetDocument()->GetFileName(), "util.c");
  EXPECT_EQ(first->GetCursorLine(), 500);
  EXPECT_EQ(first->GetTopLine(), 490);
  EXPECT_EQ(second->GetDocument()->GetFileName(), "main.c");

  // Trace mode 0 follows only while its window is the active one.
  CSourceView::Properties props = second->GetProperties();
  props.traceMode = 0;
  second->ApplyProperties(props);
  auto* firstFrame = static_cast<CMDIChildWnd*>(first->GetParentFrame());
  firstFrame->MDIActivate();
  second->OnUpdate(nullptr, 0, nullptr);
  EXPECT_EQ(second->GetDocument()->GetFileName(), "main.c");
  static_cast<CMDIChildWnd*>(second->GetParentFrame())->MDIActivate();
  second->OnUpdate(nullptr, 0, nullptr);
  EXPECT_EQ(second->GetDocument()->GetFileName(), "util.c");

  // A forced break with the no-trace flag, and a run that starts: no move.
  props.traceMode = 1;
  props.noTraceOnForceBreak = TRUE;
  first->ApplyProperties(props);
  p.app().m_bForcedBreak = 1;
  Program::SetPc(0x100);
  first->OnUpdate(nullptr, 0, nullptr);
  EXPECT_EQ(first->GetDocument()->GetFileName(), "util.c");
  p.app().m_bForcedBreak = 0;
  p.app().m_bRunStarting = 1;
  first->OnUpdate(nullptr, 0, nullptr);
  EXPECT_EQ(first->GetDocument()->GetFileName(), "util.c");
  p.app().m_bRunStarting = 0;
  first->OnUpdate(nullptr, 0, nullptr);
  EXPECT_EQ(first->GetDocument()->GetFileName(), "main.c");
  EXPECT_EQ(first->GetCursorLine(), 4);
}

TEST(SourceView, WindowCommandsPlaceAndCopyWindows) {
  Program p;
  CSourceView* view = p.open();
  ASSERT_TRUE(view);
  view->ShowFile("util", "util.c");
  view->ScrollToLine(400, TRUE, TRUE);
  CFrameWnd* frame = view->GetParentFrame();
  // (Where the copy stands on the desktop is the smoke test's: frames have no place
  // without a display.)
  view->OnReplicateWindow();
  EXPECT_EQ(g_nSourceWindows, 2);
  POSITION pos = p.docTemplate.GetFirstDocPosition();
  p.docTemplate.GetNextDoc(pos);
  CDocument* copyDoc = p.docTemplate.GetNextDoc(pos);
  POSITION v = copyDoc->GetFirstViewPosition();
  auto* copy = static_cast<CSourceView*>(copyDoc->GetNextView(v));
  EXPECT_EQ(copy->GetDocument()->GetFileName(), "util.c");
  EXPECT_EQ(copy->GetTopLine(), view->GetTopLine());
  EXPECT_EQ(copy->GetCursorRow(), view->GetCursorRow());
  EXPECT_EQ(copy->GetTraceMode(), 2);

  // Closing two windows one after the other: the second one's placement is kept alone.
  copy->ShowFile("main", "main.c");
  copy->GetParentFrame()->DestroyWindow();
  frame->DestroyWindow();
  ASSERT_EQ(p.app().m_WinPlacements.source.GetCount(), 1);
  const CNqBaseApp::sourceWinPlacement& kept = p.app().m_WinPlacements.source.GetHead();
  EXPECT_EQ(kept.strFile, "util.c");
  EXPECT_EQ(kept.nTopLine, 389);
  EXPECT_EQ(kept.nTraceMode, 1);
  EXPECT_TRUE(p.app().m_bSavedSourcePlacement);
}

TEST(SourceView, WatchItemsOfAssemblerFilesUseTheAssemblerMode) {
  Program p;
  p.write("start.ASM", "nop\n");
  CSourceView* view = p.open();
  ASSERT_TRUE(view);
  p.app().m_bCDebugInfo = 1;
  EXPECT_EQ(view->WatchExpressionMode(), 4);
  view->ShowFile("main", "start.ASM");
  EXPECT_EQ(view->WatchExpressionMode(), 3);
  view->ShowFile("main", "main.c");
  p.app().m_bCDebugInfo = 0;
  EXPECT_EQ(view->WatchExpressionMode(), 3);
}

TEST(SourceView, AReloadFollowsTheNewFile) {
  Program p;
  CSourceView* view = p.open();
  ASSERT_TRUE(view);
  view->JumpToEnteredLine(25);
  // The program is built again: main.c is now 10 lines long.
  p.numbered("main.c", 10);
  p.load({{"main", {{"main.c", 10}}, {{1, 5, 0x100}}, 0x100, 0x1FF}});
  view->ReloadAfterProgramLoad();
  EXPECT_EQ(view->GetDocument()->GetTotalLines(), 10);
  EXPECT_EQ(view->GetCursorLine(), 9);
  EXPECT_TRUE(p.f.ui.Boxes().empty());

  // A program without the file: the message, then the source of "_main".
  p.numbered("other.c", 8);
  symInfo main;
  main.name = "_main";
  main.value = 0x304;
  p.load({{"other", {{"other.c", 8}}, {{1, 3, 0x300}, {1, 4, 0x304}}, 0x300, 0x3FF}});
  p.app().m_DbgInfo.setPubSym(main);
  view->ReloadAfterProgramLoad();
  ASSERT_EQ(p.f.ui.Boxes().size(), 1u);
  EXPECT_EQ(p.f.ui.Boxes()[0].text, "The file (main.c) is not included in ABS file.");
  EXPECT_EQ(view->GetDocument()->GetFileName(), "other.c");
  EXPECT_EQ(view->GetCursorLine(), 3);
}

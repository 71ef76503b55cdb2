// The trace window without a display, on a fake trace memory: its update, painting with
// change marking, scrolling, keys and clicks, the commands and record 0x14.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "TraceFixture.h"
#include "breaktrace/TraceDialogs.h"
#include "breaktrace/TraceView.h"
#include "platform/Text.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Menu.h"
#include "shell/ProjectRecord.h"
#include "target/AnlyExpVexo.h"

namespace {

constexpr int kRow = 14;  // the trace font's height 13, plus 1

// Adds to the trace fixture what a view needs: a main frame, a document template registered in the
// global pointer, the expression analyser and a trace font of height 13. The tests call the view's
// handlers directly and read the results back through its accessors.
struct TraceWindows : TraceFixture {
  CMDIFrameWnd main;
  CMultiDocTemplate trace{104, RUNTIME_CLASS(CTraceDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CTraceView)};

  TraceWindows() {
    main.LoadFrame(104);
    app().m_pMainWnd = &main;
    app().m_nFrameResourceId = 104;
    g_pTraceTemplate = &trace;
    g_pAnlyExp = new CAnlyExpVexo(&app().m_DbgInfo);
    LOGFONT font;
    font.lfHeight = -13;
    app().SetFontTrace(font);
  }
  ~TraceWindows() {
    // The documents close first, while the template, the analyser and the main frame they may use
    // are still in place.
    trace.CloseAllDocuments(TRUE);
    g_pTraceTemplate = nullptr;
    // The window count and the serial are global. Without this reset, open() in the next test
    // would find a count above 0 and make no window.
    g_nTraceWindows = g_nTraceSerial = 0;
    delete g_pAnlyExp;
    g_pAnlyExp = nullptr;
    app().m_pMainWnd = nullptr;
  }
  // The first view of each open document, in the template's order. The tests take the last entry
  // as the newest window.
  std::vector<CTraceView*> views() {
    std::vector<CTraceView*> all;
    for (POSITION pos = trace.GetFirstDocPosition(); pos;) {
      CDocument* doc = trace.GetNextDoc(pos);
      // GetNextView advances the position it is given, so it needs a variable of its own.
      POSITION v = doc->GetFirstViewPosition();
      all.push_back(static_cast<CTraceView*>(doc->GetNextView(v)));
    }
    return all;
  }
  // A window on the fake memory holding `records`, its client area `rows` rows high,
  // updated as after a break.
  CTraceView* open(std::vector<CTraceRecord> records, int rows = 10) {
    memory.records = std::move(records);
    // A window is made for the first call alone. A later call in the same test refills the last
    // window with new records.
    if (g_nTraceWindows == 0) app().OnViewTrace();
    CTraceView* view = views().back();
    view->GetDocument()->SetSource(&memory);
    // This table is empty, unlike the one of the fixture's document(), so no address here has a
    // known instruction.
    view->GetDocument()->SetDisassembler(std::make_unique<TableDasm>());
    // The size has to be set before the update, since the first record shown and the cursor line
    // depend on the number of rows that fit.
    view->OnSize(0, 800, rows * kRow);
    view->GetDocument()->UpdateAllViews(nullptr, 0);
    return view;
  }
  static void paint(CTraceView* view) {
    CRecordingDC dc;
    view->OnDraw(&dc);
  }
  static void key(CTraceView* view, UINT vk) { view->OnKeyDown(vk, 1, 0); }
};

// Record i has the address 0x100 + 2 * i, so neighbouring rows differ in their PC: record 4 is at
// 0x108.
std::vector<CTraceRecord> records(int n, BYTE psw = 0) {
  std::vector<CTraceRecord> all;
  for (int i = 0; i < n; ++i) all.push_back(J5Record(0x100 + 2 * static_cast<DWORD>(i), psw));
  return all;
}

// The colours of a painted row's runs after the location, with their cells.
std::vector<std::pair<int, TraceColour>> colours(const TraceRowPaint& paint) {
  // Starts at run 1 because run 0 is the location.
  std::vector<std::pair<int, TraceColour>> out;
  for (std::size_t i = 1; i < paint.runs.size(); ++i) out.push_back({paint.runs[i].cell, paint.runs[i].colour});
  return out;
}

TEST(TraceView, UpdateSelectsTheLastRecord) {
  struct Case {
    const char* name;
    int count;
    BOOL overflow;
    int rows;
    DWORD first, selected;
    int cursor, scrollMax;
  } cases[] = {
      {"no records", 0, 0, 10, 0, 0, 0, 0},
      {"fewer records than rows", 4, 0, 10, 0, 3, 3, 0},
      {"exactly a window of rows", 10, 0, 10, 0, 9, 9, 0},
      {"one more", 11, 0, 10, 1, 10, 9, 11 * kRow},
      {"a full memory", 0x40000, 1, 10, 0x40000 - 10, 0x3FFFF, 9, 0x40000 * kRow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TraceWindows w;
    w.memory.overflow = c.overflow;
    CTraceView* view = w.open(std::vector<CTraceRecord>(static_cast<std::size_t>(c.count), J5Record(0x100)), c.rows);
    EXPECT_EQ(view->RecordCount(), static_cast<DWORD>(c.count));
    EXPECT_EQ(view->FirstRecord(), c.first);
    EXPECT_EQ(view->SelectedRecord(), c.selected);
    EXPECT_EQ(view->CursorLine(), c.cursor);
    EXPECT_EQ(view->ScrollMax(), c.scrollMax);
    EXPECT_EQ(view->ScrollPos() % kRow, 0);
    EXPECT_EQ(view->CursorShown(), c.count != 0);
    TraceWindows::paint(view);
    const auto& rows = view->PaintedRows();
    // Painting may take one row more than fits, for a row cut off at the bottom, but it stops at
    // the last record.
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(std::min(c.count - static_cast<int>(c.first), c.rows + 1)));
    if (c.count) {
      EXPECT_EQ(rows.back().runs[0].text, platform::format(" %06d ", static_cast<int>(c.selected)));
    }
    // No key, click or command asks for a record that is not there.
    for (UINT vk : {VK_DOWN, VK_UP, VK_NEXT, VK_PRIOR}) TraceWindows::key(view, vk);
    // y 1000 is row 71, far below the ten rows of the window, so the click must not select a
    // record past the last one.
    view->OnLButtonDown(0, CPoint(10, 1000));
    EXPECT_EQ(view->SelectedRecord(), c.count ? static_cast<DWORD>(c.count - 1) : 0u);
    view->OnLButtonDblClk(0, CPoint(10 * view->CharWidth(), 1000));
    view->BringRecordIntoView(c.count ? static_cast<DWORD>(c.count - 1) : 0);
    EXPECT_EQ(w.memory.failing.size(), 0u);
  }
}

// A row is split into one run per column when it can be compared with the record before it, and a
// column whose value changed gets the change colour. A row without such a neighbour, at record 0
// or after an interrupt cycle, is drawn as one piece.
TEST(TraceView, ChangeMarking) {
  TraceWindows w;
  std::vector<CTraceRecord> all = records(6, 0x80);
  all[2].m_nPsw = 0x84;        // one flag of the PSW (HC)
  all[3] = J5Interrupt(0x200);  // the row after it is drawn whole
  all[5].m_nData = 0x12;
  CTraceView* view = w.open(all, 3);
  // Six records in three rows start at record 3, the interrupt cycle.
  EXPECT_EQ(view->FirstRecord(), 3u);
  TraceWindows::paint(view);
  const auto& rows = view->PaintedRows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].runs[1].text, "Interrupt cycle");
  EXPECT_FALSE(rows[0].underlined);
  EXPECT_EQ(rows[1].runs.size(), 3u);  // location, the row whole, the source column
  using C = TraceColour;
  // The cells count from the left edge, behind the eight characters of the location: PC at 8, PSW
  // at 16, RAM address at 28, data at 37, probe at 42 and source at 48. Data went from 0 to 0x12,
  // so cell 37 is marked. The PC also differs from the row above, but it keeps the text colour.
  const std::vector<std::pair<int, TraceColour>> dataChanged = {{8, C::Text},   {16, C::Text},   {28, C::Text},
                                                                {37, C::Change}, {42, C::Text}, {48, C::Source}};
  EXPECT_EQ(colours(rows[2]), dataChanged);
  // A top row other than record 0 is compared with the record above it.
  view->BringRecordIntoView(2);
  TraceWindows::paint(view);
  ASSERT_FALSE(view->PaintedRows().empty());
  EXPECT_EQ(view->FirstRecord(), 2u);
  // Record 2 has PSW 0x84 and record 1, which is off the screen, has 0x80; the whole PSW column is
  // marked for the one flag.
  const std::vector<std::pair<int, TraceColour>> pswChanged = {{8, C::Text},  {16, C::Change}, {28, C::Text},
                                                               {37, C::Text}, {42, C::Text},   {48, C::Source}};
  EXPECT_EQ(colours(view->PaintedRows()[0]), pswChanged);
  // The top row record 0 is drawn whole.
  view->BringRecordIntoView(0);
  TraceWindows::paint(view);
  EXPECT_EQ(view->PaintedRows()[0].runs.size(), 3u);
}

// With type 4 the probe column shows ** in place of a value. The probe of record 1 differs from
// that of record 0, yet the column must not be marked, since the text on the screen is the same.
TEST(TraceView, TheSimulatorsProbeColumn) {
  TraceWindows w;
  w.app().m_nIceType = 4;
  std::vector<CTraceRecord> all = records(2);
  all[1].m_nProbe = 0x55;
  CTraceView* view = w.open(all);
  TraceWindows::paint(view);
  const auto& rows = view->PaintedRows();
  EXPECT_EQ(rows[0].runs[1].text, "0:0100  00 0000000  00:0000  00   **      ");
  // Record 1 is split into columns: run 0 is the location, 1 to 4 are PC, PSW, RAM address and
  // data, and 5 is the probe.
  EXPECT_EQ(rows[1].runs[5].text, "**     ");
  EXPECT_EQ(rows[1].runs[5].colour, TraceColour::Text);
}

// One sequence in which each step starts from the position the last one left, so steps cannot be
// reordered alone. Positions are in pixels, 14 to a row, and stay on whole rows. 25 records in 10
// rows start at record 15.
TEST(TraceView, ScrollingKeysAndClicks) {
  TraceWindows w;
  CTraceView* view = w.open(records(25), 10);
  EXPECT_EQ(view->FirstRecord(), 15u);
  TraceWindows::key(view, VK_DOWN);  // on the last record: nothing moves
  EXPECT_EQ(view->CursorLine(), 9);
  EXPECT_EQ(view->FirstRecord(), 15u);
  view->OnVScroll(SB_LINEDOWN, 0, nullptr);  // at the end already
  EXPECT_EQ(view->ScrollPos(), 15 * kRow);
  TraceWindows::key(view, VK_PRIOR);
  EXPECT_EQ(view->ScrollPos(), 5 * kRow);
  for (int i = 0; i < 9; ++i) TraceWindows::key(view, VK_UP);
  EXPECT_EQ(view->CursorLine(), 0);
  TraceWindows::key(view, VK_UP);  // on the top row the view scrolls
  EXPECT_EQ(view->ScrollPos(), 4 * kRow);
  EXPECT_EQ(view->SelectedRecord(), 24u);  // keys move only the cursor line
  // One wheel notch towards the user scrolls down by one row.
  view->OnMouseWheel(0, -120, CPoint());
  EXPECT_EQ(view->ScrollPos(), 5 * kRow);
  // The thumb may stop between rows: 3 * 14 + 5 = 47 is taken down to 42, the start of row 3.
  view->OnVScroll(SB_THUMBTRACK, 3 * kRow + 5, nullptr);
  EXPECT_EQ(view->ScrollPos(), 3 * kRow);
  // y is 31, inside row 2 of the window; with record 3 on top this selects record 3 + 2 = 5.
  view->OnLButtonDown(0, CPoint(0, 2 * kRow + 3));
  EXPECT_EQ(view->SelectedRecord(), 5u);
  EXPECT_EQ(view->CursorLine(), 2);
  w.app().m_bRunning = 1;  // keys do nothing while running; a click selects
  TraceWindows::key(view, VK_NEXT);
  EXPECT_EQ(view->ScrollPos(), 3 * kRow);
  view->OnLButtonDown(0, CPoint(0, 0));
  EXPECT_EQ(view->SelectedRecord(), 3u);
  w.app().m_bRunning = 0;
}

// The view starts with rows of 14, the font height plus 1. After another font is set, ApplyFont
// makes the view take its height, and the selection stays as it was.
TEST(TraceView, TheFormatSettingsTakeTheTextHeight) {
  TraceWindows w;
  CTraceView* view = w.open(records(3));
  EXPECT_EQ(view->LineHeight(), kRow);
  LOGFONT font;
  font.lfHeight = -20;
  w.app().SetFontTrace(font);
  view->ApplyFont();
  CDC dc;
  CFont made;
  // The same font is measured independently here, because a negative lfHeight asks for a character
  // height and the text height of the font can be larger.
  made.CreateFontIndirect(&font);
  dc.SelectObject(&made);
  TEXTMETRIC tm;
  dc.GetTextMetrics(&tm);
  EXPECT_EQ(view->LineHeight(), tm.tmHeight + 1);
  EXPECT_EQ(view->SelectedRecord(), 2u);
}

// --- Commands.

TEST(TraceCommands, SaveRanges) {
  struct Case {
    const char* name;
    int records;
    BOOL overflow;
    // Start and End are the texts typed into the dialog. An empty one stands for the first or the
    // last record: 20 records end at 19, and a full memory at 0x40000 - 1 = 262143.
    const char* start;
    const char* end;
    // A name without an extension, or ending in a point, gets log; one that has an extension keeps
    // it.
    const char* file;
    std::vector<std::string> boxes;
    const char* lastRow;  // the saved file's last row's location; null: nothing written
    const char* saved;    // the file's name as saved
  } cases[] = {
      {"empty Start and End", 20, 0, "", "", "run", {}, "000019", "run.log"},
      {"empty Start and End after an overflow", 0x40000, 1, "", "", "full.txt", {}, "262143", "full.txt"},
      {"a name ending in a point", 3, 0, "1", "2", "dot.", {}, "000002", "dot.log"},
      {"Start 5 and End 4", 20, 0, "5", "4", "bad.log",
       {"Invalid address range specified\r\nStarting address greater than end"}, nullptr, nullptr},
      {"End beyond the records", 20, 0, "0", "20", "bad.log", {"Error in trace memory range specification."},
       nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TraceWindows w;
    w.memory.overflow = c.overflow;
    CTraceView* view = w.open(std::vector<CTraceRecord>(static_cast<std::size_t>(c.records), J5Record(0x50)));
    w.f.ui.QueueFileAnswer(w.path(c.file), c.start, c.end);
    // After a refused range the dialog comes up again, so a second, empty answer has to be waiting
    // to cancel it.
    if (!c.lastRow) w.f.ui.QueueFileAnswer("");  // the dialog again, cancelled
    view->OnTraceSave();
    std::vector<std::string> boxes;
    for (const auto& box : w.f.ui.Boxes()) boxes.push_back(box.text);
    EXPECT_EQ(boxes, c.boxes);
    if (!c.lastRow) {
      EXPECT_FALSE(std::filesystem::exists(w.path(c.file)));
      continue;
    }
    std::ifstream in(w.path(c.saved), std::ios::binary);
    // The loop leaves the file's last row in last; its first six characters are the record number.
    std::string line, last;
    while (std::getline(in, line)) last = line;
    EXPECT_EQ(last.substr(0, 6), c.lastRow);
    // The file is saved under its full path, but the global name and the title carry the name
    // without the folder.
    EXPECT_EQ(g_strTraceFileName.str(), c.saved);
    EXPECT_EQ(view->GetDocument()->GetTitle().str(), std::string("Trace : ") + c.saved);
  }
  // Without records the command ends with a message before it asks for a file, so no file answer
  // is queued.
  TraceWindows w;
  CTraceView* view = w.open({});
  view->OnTraceSave();
  ASSERT_EQ(w.f.ui.Boxes().size(), 1u);
  EXPECT_EQ(w.f.ui.Boxes()[0].text, "No trace data available");
}

TEST(TraceCommands, ClearJumpPropertiesAndTheContextMenu) {
  TraceWindows w;
  CTraceView* view = w.open(records(5), 10);
  // Clearing asks first: after Cancel neither the memory nor the view's count may change.
  w.f.ui.QueueAnswer(IDCANCEL);
  view->OnTraceClear();
  EXPECT_EQ(w.memory.clears, 0);
  EXPECT_EQ(view->RecordCount(), 5u);
  w.f.ui.QueueAnswer(IDOK);
  view->OnTraceClear();
  EXPECT_EQ(w.memory.clears, 1);
  EXPECT_EQ(view->RecordCount(), 0u);

  // The window is still open, so this refills the same view with five records.
  view = w.open(records(5), 10);
  const int scroll = view->ScrollPos();
  view->BringRecordIntoView(1);  // on screen: only the cursor moves
  EXPECT_EQ(view->SelectedRecord(), 1u);
  EXPECT_EQ(view->CursorLine(), 1);
  EXPECT_EQ(view->ScrollPos(), scroll);

  const int repaints = view->RepaintCount();
  // Setting the mode that is already in force must not repaint; a real change repaints once.
  view->SetDisplayMode(view->Disassembly());
  EXPECT_EQ(view->RepaintCount(), repaints);
  view->SetDisplayMode(!view->Disassembly());
  EXPECT_EQ(view->RepaintCount(), repaints + 1);

  CMenu menu;
  ASSERT_TRUE(view->BuildContextMenu(&menu));
  EXPECT_EQ(menu.GetMenuState(CTraceView::ID_TRACE_JUMP, MF_BYCOMMAND) & MF_GRAYED, 0u);
  // The records go without an update of the view, and the next menu must still be built for an
  // empty memory.
  w.memory.records.clear();
  CMenu empty;
  ASSERT_TRUE(view->BuildContextMenu(&empty));
  for (UINT id : {CTraceView::ID_TRACE_JUMP, CTraceView::ID_TRACE_LINK_SOURCE, CTraceView::ID_TRACE_LINK_DASM,
                  CTraceView::ID_TRACE_CLEAR, CTraceView::ID_TRACE_SEARCH, CTraceView::ID_TRACE_SAVE})
    EXPECT_NE(empty.GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED, 0u) << id;
  // These two commands work on the window itself and stay enabled without records.
  for (UINT id : {CTraceView::ID_TRACE_REPLICATE, CTraceView::ID_TRACE_PROPERTIES})
    EXPECT_EQ(empty.GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED, 0u) << id;
}

// The view starts at record 20, so a hit at record 4 lies above the window and becomes the top
// row. A failed search shows a message and leaves the selection alone.
TEST(TraceCommands, SearchBringsTheFoundRecordIntoView) {
  TraceWindows w;
  CTraceView* view = w.open(records(30), 10);
  w.memory.searchStatus = 0;
  // The fake memory is told its answer here; 4 fits the request, since record 4 has the address
  // 0x108.
  w.memory.searchFound = 4;
  CTraceSearchDialog request;
  request.m_wColumn = 0x3800;
  request.m_dwValue = 0x108;
  request.m_dwCount = 1;
  request.m_dwMask = 0xFFFFF;
  view->SearchTrace(request);
  ASSERT_EQ(w.memory.searches.size(), 1u);
  EXPECT_EQ(w.memory.searches[0].direction, 3);  // New -> Old
  EXPECT_EQ(w.memory.searches[0].value, 0x108u);
  EXPECT_EQ(view->SelectedRecord(), 4u);
  EXPECT_EQ(view->FirstRecord(), 4u);
  w.memory.searchStatus = 1;
  // The dialog's direction is translated for the memory: its initial setting was sent as 3, and 1
  // is sent as 0.
  request.m_nDirection = 1;
  view->SearchTrace(request);
  EXPECT_EQ(w.memory.searches[1].direction, 0);  // Old -> New
  ASSERT_EQ(w.f.ui.Boxes().size(), 1u);
  EXPECT_EQ(w.f.ui.Boxes()[0].text, "Corresponding data not found");
  EXPECT_EQ(view->SelectedRecord(), 4u);
}

TEST(TraceCommands, ReplicateAndRecord0x14) {
  TraceWindows w;
  CTraceView* view = w.open(records(40), 10);
  // Moves off the end of the trace, where a new window would stand by itself, so that equal
  // positions show the copy really took them over.
  view->OnVScroll(SB_PAGEUP, 0, nullptr);
  view->OnWindowReplicate();
  ASSERT_EQ(w.views().size(), 2u);
  CTraceView* copy = w.views().back();
  EXPECT_EQ(g_nTraceWindows, 2);
  EXPECT_EQ(copy->GetDocument()->GetTitle().str(), "Trace2");
  const CNqBaseApp::traceWinPlacement a = view->Placement(), b = copy->Placement();
  EXPECT_EQ(b.nScrollPos, a.nScrollPos);
  EXPECT_EQ(b.nTopRow, a.nTopRow);

  std::ostringstream out;
  EXPECT_EQ(view->WriteProjectRecord(out), 1);
  const std::string bytes = out.str();
  // 60 bytes: the type, a 16-bit length with the low byte first, and the 57 bytes it counts. Those
  // are eleven placement values and three view values of four bytes each, 14 * 4 = 56, and a
  // checksum.
  ASSERT_EQ(bytes.size(), 60u);
  EXPECT_EQ(static_cast<BYTE>(bytes[0]), 0x14);
  EXPECT_EQ(static_cast<BYTE>(bytes[1]) | static_cast<BYTE>(bytes[2]) << 8, 57);
  BYTE sum = 0;
  // The sum starts behind the type and length. The checksum brings the counted bytes to 0 modulo
  // 256.
  for (std::size_t i = 3; i < bytes.size(); ++i) sum = static_cast<BYTE>(sum + static_cast<BYTE>(bytes[i]));
  EXPECT_EQ(sum, 0);
  auto field = [&](std::size_t at) {
    DWORD v = 0;
    // Values are stored low byte first, so the bytes are gathered from the highest down.
    for (int k = 3; k >= 0; --k) v = v << 8 | static_cast<BYTE>(bytes[at + static_cast<std::size_t>(k)]);
    return v;
  };
  EXPECT_EQ(field(47), static_cast<DWORD>(a.nTopRow));
  EXPECT_EQ(field(51), static_cast<DWORD>(a.nScrollPos));
  EXPECT_EQ(field(55), static_cast<DWORD>(a.nDisplayMode));
  // The placement begins at byte 3 and the left edge is its eighth value: 3 + 7 * 4 = 31.
  EXPECT_EQ(field(31), static_cast<DWORD>(a.wp.rcNormalPosition.left));
  // Read back into the copy, the record gives the original's rows (the frames' places are
  // the smoke test's: they have no window here).
  CNqBaseApp::traceWinPlacement back;
  std::size_t at = 3;
  // The fields come in the order they are stored, four bytes apart from byte 3 up to the top row
  // at 47.
  for (LONG* value : PlacementBlockFields(back.wp)) *value = static_cast<LONG>(field(at)), at += 4;
  back.nTopRow = static_cast<LONG>(field(47));
  back.nScrollPos = static_cast<LONG>(field(51));
  back.nDisplayMode = static_cast<LONG>(field(55));
  copy->GetDocument()->SetSource(&w.memory);
  copy->OnSize(0, 800, 10 * kRow);
  copy->GetDocument()->UpdateAllViews(nullptr, 0);  // at the end of the trace again
  // Makes sure the copy has moved away first; otherwise the checks after RestorePlacement would
  // pass even if it did nothing.
  ASSERT_NE(copy->FirstRecord(), view->FirstRecord());
  copy->RestorePlacement(back);
  const CNqBaseApp::traceWinPlacement restored = copy->Placement();
  EXPECT_EQ(restored.nTopRow, a.nTopRow);
  EXPECT_EQ(restored.nScrollPos, a.nScrollPos);
  EXPECT_EQ(copy->FirstRecord(), view->FirstRecord());

  // Closing keeps one placement record for the next opening.
  view->OnDestroy();
  copy->OnDestroy();
  EXPECT_EQ(w.app().m_WinPlacements.trace.GetCount(), 1);
}

}  // namespace

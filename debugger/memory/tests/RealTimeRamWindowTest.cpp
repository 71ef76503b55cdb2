// The real-time RAM monitor headless, opened through its View toggle over the image the
// test fills: the table's shape, the refresh of changed cells only, bytes per row shared
// by the windows, the context menu's rule, the kept state and record 33.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "MapFixtures.h"
#include "frame/MainFrame.h"
#include "memory/MemoryPropertyDialogs.h"
#include "memory/RealTimeRamView.h"
#include "resources/VexoResourceSet.h"
#include "resources/VexoStrings.h"
#include "shell/ProjectRecord.h"

namespace {

// Runs the RAM monitor window without a display and checks its table, its refresh, its context
// menu and its saved record. The fixture loads a frame, registers the document template, sets the
// watched range and segment, and fills the sample buffer that stands in for target reads. Tests
// then call open(), which goes through the View toggle, and drive the returned view directly.
// Bytes per row, the window counters, the menu hook and the template pointer are process-wide, so
// the constructor or destructor resets them; otherwise one test's state would leak into the next.
struct Monitor {
  AppFixture f;
  CVexoResourceSet resources{StringLanguage::English};
  CMDIFrameWnd main;
  CMultiDocTemplate realtime{104, RUNTIME_CLASS(CRealTimeRamDoc), RUNTIME_CLASS(CMDIChildWnd),
                             RUNTIME_CLASS(CRealTimeRamView)};
  Monitor(DWORD start, DWORD end, BYTE segment = 0) {
    // The resource set is installed before LoadFrame, so the frame is loaded with it in place.
    AfxSetResourceSet(&resources);
    main.LoadFrame(104);
    f.app->m_pMainWnd = &main;
    f.app->m_nFrameResourceId = 104;
    g_pRealTimeRamTemplate = &realtime;
    f.app->m_RealTimeRange = DATARANGE(CDataAddress(start), CDataAddress(end));
    f.app->m_nRealTimeSegment = segment;
    // Each sample is the low byte of its own address, so an expected cell can be read off the
    // address: 0x0150 holds 50 and 0x015F holds 5F.
    for (DWORD a = 0; a < 0x10000; ++a) f.app->m_abRealTimeSample[a] = static_cast<BYTE>(a);
    CRealTimeRamView::s_nBytesPerRow = 16;
  }
  ~Monitor() {
    // Documents are closed first, while the frame, the resources and the template pointer are
    // still in place for the closing views.
    realtime.CloseAllDocuments(TRUE);
    g_pRealTimeRamTemplate = nullptr;
    g_nRealTimeRamWindows = g_nRealTimeRamSerial = 0;
    CRealTimeRamView::s_trackMenu = nullptr;
    f.app->m_pMainWnd = nullptr;
    AfxSetResourceSet(nullptr);
  }
  // The View command is a toggle, so this must be called only while no monitor is open; a call
  // with one open closes it instead. Returns null when the template has no document afterwards.
  CRealTimeRamView* open() {
    f.app->OnViewRealTimeRam();
    POSITION pos = realtime.GetFirstDocPosition();
    if (!pos) return nullptr;
    CDocument* doc = realtime.GetNextDoc(pos);
    POSITION v = doc->GetFirstViewPosition();
    auto* view = static_cast<CRealTimeRamView*>(doc->GetNextView(v));
    // No real window reports a size here, so the client area is given by hand. The context menu
    // test relies on these 600 by 400 pixels.
    view->CanvasResized(600, 400);
    return view;
  }
  // Returns the address label at index 0 and the byte cells from index 1. The row index is not
  // checked, so callers assert the item count first.
  std::vector<std::string> row(CRealTimeRamView& view, int r) {
    std::vector<std::string> texts;
    for (const CString& t : view.List().Rows()[static_cast<std::size_t>(r)].texts) texts.push_back(t.str());
    return texts;
  }
};

TEST(RealTimeRamMonitor, SeventeenBytesAtSixteenARowAreTwoRowsTheSecondWithOneCell) {
  // The end address is inclusive: 0x0150 to 0x0160 is 17 bytes, which makes one full row and one
  // byte over. The table has 17 columns too, but those are the address plus 16 bytes.
  Monitor m(0x0150, 0x0160, 2);
  CRealTimeRamView* view = m.open();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(g_nRealTimeRamWindows, 1);
  const CReportList& list = view->List();
  ASSERT_EQ(list.GetColumnCount(), 17);
  EXPECT_EQ(list.Columns()[0].heading.str(), "Adrs");
  EXPECT_EQ(list.Columns()[0].width, 60);
  EXPECT_EQ(list.Columns()[16].heading.str(), "+F");
  EXPECT_EQ(list.Columns()[16].width, 30);
  ASSERT_EQ(list.GetItemCount(), 2);
  const std::vector<std::string> first = m.row(*view, 0), second = m.row(*view, 1);
  EXPECT_EQ(first[0], "02:0150");
  EXPECT_EQ(first[1], "50");
  EXPECT_EQ(first[16], "5F");
  EXPECT_EQ(second[0], "02:0160");
  EXPECT_EQ(second[1], "60");
  for (int c = 2; c <= 16; ++c) EXPECT_EQ(second[static_cast<std::size_t>(c)], "") << c;
  // The row is counted from the start of the range: (0x01A0 - 0x0150) / 16 = 5. Row 5 lies past
  // the two rows in the list, so the layout computes rows and labels without limiting them to the
  // range.
  EXPECT_EQ(view->Layout().RowOfOffset(0x0150 + 0x50), 5) << "the Jump's row of an offset";
  EXPECT_EQ(view->Layout().RowLabel(5).str(), "02:01A0");
}

TEST(RealTimeRamMonitor, TheTimerRewritesOnlyTheCellsThatChanged) {
  Monitor m(0xE000, 0xE0FF);
  CRealTimeRamView* view = m.open();
  ASSERT_NE(view, nullptr);
  CReportList& list = view->List();
  // Marks in two cells show whether the refresh wrote them.
  list.SetItemText(0, 1, "**");
  list.SetItemText(0, 2, "**");
  // Column 1 is address 0xE000 and column 2 is 0xE001. Only the first differs from its shown value
  // at the tick; the second returns to 01, so its mark must survive.
  m.f.app->m_abRealTimeSample[0xE000] = 0x99;
  m.f.app->m_abRealTimeSample[0xE001] = 0x77;
  m.f.app->m_abRealTimeSample[0xE001] = 0x01;  // and back before the tick
  view->OnTimer(PollTimerId);
  EXPECT_EQ(list.GetItemText(0, 1).str(), "99");
  EXPECT_EQ(list.GetItemText(0, 2).str(), "**") << "a byte that changed back is not rewritten";
  EXPECT_EQ(view->Shown()[0], 0x99);
  view->OnTimer(0x1234);
  view->UpdateList(FALSE);
  EXPECT_EQ(list.GetItemText(0, 2).str(), "01") << "the full refill writes every cell";
}

TEST(RealTimeRamMonitor, BytesPerRowAreEveryWindowsAndTheKeptStateComesBackOnReopening) {
  Monitor m(0xE000, 0xE0FF);
  CRealTimeRamView* view = m.open();
  ASSERT_NE(view, nullptr);
  // The values after the placement are top row 3, width 8 and segment 0. The 256 bytes at 8 a row
  // give 32 rows, and 8 byte columns plus the address give 9.
  view->RestorePlacement({WINDOWPLACEMENT(), 3, 8, 0});
  EXPECT_EQ(CRealTimeRamView::s_nBytesPerRow, 8);
  EXPECT_EQ(view->List().GetColumnCount(), 9);
  EXPECT_EQ(view->List().GetItemCount(), 32);
  EXPECT_EQ(view->List().GetTopIndex(), 3);
  m.f.app->OnViewRealTimeRam();  // closes it: its state is kept
  EXPECT_EQ(g_nRealTimeRamWindows, 0);
  ASSERT_EQ(m.f.app->m_WinPlacements.realtimeData.GetCount(), 1);
  const CNqBaseApp::realtimeDataWinPlacement kept = m.f.app->m_WinPlacements.realtimeData.GetHead();
  EXPECT_EQ(kept.nTopRow, 3);
  EXPECT_EQ(kept.nDisplayWidth, 8);
  // Set back to 16 so that the 8 found after reopening can come only from the kept state, not from
  // a leftover static.
  CRealTimeRamView::s_nBytesPerRow = 16;
  view = m.open();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(CRealTimeRamView::s_nBytesPerRow, 8) << "the reopened window takes the kept width";
  EXPECT_EQ(view->List().GetTopIndex(), 3);
}

TEST(RealTimeRamMonitor, TheContextMenuOpensOnlyWhileTheTargetIsIdle) {
  // Static storage lets the lambda below use the vector without a capture. It is cleared because
  // it outlives a single run of the test.
  static std::vector<UINT> shown;
  shown.clear();
  // Takes the place of showing the popup: it records the id of the first item and returns 0
  // instead of an item's id.
  CRealTimeRamView::s_trackMenu = [](const CMenu& menu, CPoint) {
    shown.push_back(menu.GetMenuItemID(0));
    return 0u;
  };
  Monitor m(0xE000, 0xE0FF);
  CRealTimeRamView* view = m.open();
  ASSERT_NE(view, nullptr);
  // One flag is set at a time, which proves that each of the three blocks the menu on its own.
  for (BOOL* flag : {&m.f.app->m_bRunning, &m.f.app->m_bStepping, &m.f.app->m_bBusy}) {
    *flag = 1;
    view->OnContextMenu(nullptr, CPoint(10, 10));
    *flag = 0;
  }
  EXPECT_TRUE(shown.empty());
  view->OnContextMenu(nullptr, CPoint(10, 10));
  // Windows sends (-1, -1) when the menu is asked for from the keyboard, so this point must pass
  // although it lies outside the client area.
  view->OnContextMenu(nullptr, CPoint(-1, -1));
  view->OnContextMenu(nullptr, CPoint(700, 10));  // outside the client area
  EXPECT_EQ(shown, (std::vector<UINT>{CRealTimeRamView::ID_JUMP, CRealTimeRamView::ID_JUMP}));
}

TEST(RealTimeRamMonitor, TheSegmentOfThePropertiesNeedsDataRam) {
  Monitor m(0xE000, 0xE0FF);
  // Data RAM exists in segment 0 at 0xE000 and in segment 1, since 0x10000 to 0x17FFF has 1 above
  // its low 16 bits. Segment 4 has none.
  ScopedMaps maps({}, {{0xE000, 0xEFFF, MAP_SYSTEM_DATA}}, {{0x10000, 0x17FFF, MAP_SYSTEM_DATA}});
  CRealTimeRamPropertyDialog dialog(16, 0);
  EXPECT_TRUE(dialog.SelectSegment(1));
  EXPECT_EQ(m.f.app->GetRealtimeRamSegment(), 1);
  EXPECT_FALSE(dialog.SelectSegment(4));
  EXPECT_EQ(m.f.app->GetRealtimeRamSegment(), 1) << "a segment without data RAM changes nothing";
  // The single box belongs to the refused segment 4; the accepted change to segment 1 showed
  // nothing.
  EXPECT_EQ(m.f.ui.Boxes().size(), 1u);
  EXPECT_EQ(m.f.ui.Boxes()[0].text, m.f.app->LoadResourceString(IDS_NO_DATA_AREA_IN_SEGMENT).str());
}

TEST(RealTimeRamRecord, ThirtyThreeHoldsPlacementTopRowWidthAndSegment) {
  CNqBaseApp::realtimeDataWinPlacement state;
  // The placement fields get distinct small numbers, so two fields swapped in the encoding show up
  // as a wrong byte.
  state.wp.length = 44;
  state.wp.flags = 1;
  state.wp.showCmd = 2;
  state.wp.ptMaxPosition = {3, 4};
  state.wp.ptMinPosition = {5, 6};
  state.wp.rcNormalPosition = {7, 9, 8, 10};  // left, top, right, bottom
  state.nTopRow = 0x0102;
  state.nDisplayWidth = 24;
  state.nSegment = 2;
  std::ostringstream out;
  ASSERT_TRUE(WriteProjectRecord(out, kRealtimeRamRecordType, EncodeRealtimeRamRecord(state)));
  const std::string bytes = out.str();
  // Three header bytes come before the payload: the type, then the length with its low byte first.
  // The length of 51 is 44 for the placement, 4 for the top row, and 1 each for width, segment and
  // checksum.
  ASSERT_EQ(bytes.size(), 3 + kRealtimeRamRecordLength);
  EXPECT_EQ(static_cast<BYTE>(bytes[0]), 0x21);
  EXPECT_EQ(static_cast<BYTE>(bytes[1]), 51);
  EXPECT_EQ(static_cast<BYTE>(bytes[2]), 0);
  // The placement in the stored order: maximised before minimised, right before top.
  const int order[11] = {44, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  for (int i = 0; i < 11; ++i) {
    SCOPED_TRACE(i);
    // Each placement field takes four bytes, low byte first, so a small value is followed by three
    // zeros.
    EXPECT_EQ(static_cast<BYTE>(bytes[3 + 4 * i]), order[i]);
    EXPECT_EQ(bytes.substr(4 + 4 * i, 3), std::string(3, '\0'));
  }
  // The top row 0x0102 fills bytes 47 to 50, low byte first; width and segment follow as single
  // bytes.
  EXPECT_EQ(static_cast<BYTE>(bytes[47]), 0x02);
  EXPECT_EQ(static_cast<BYTE>(bytes[48]), 0x01);
  EXPECT_EQ(static_cast<BYTE>(bytes[51]), 24);
  EXPECT_EQ(static_cast<BYTE>(bytes[52]), 2);
  BYTE sum = 0;
  for (std::size_t i = 3; i < bytes.size(); ++i) sum = static_cast<BYTE>(sum + static_cast<BYTE>(bytes[i]));
  EXPECT_EQ(sum, 0) << "the checksum makes the payload's sum 0";

  std::vector<BYTE> payload(bytes.begin() + 3, bytes.end());
  const auto back = DecodeRealtimeRamRecord(payload);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->wp.rcNormalPosition.top, 9);
  EXPECT_EQ(back->wp.ptMinPosition.y, 6);
  EXPECT_EQ(back->nTopRow, 0x0102);
  EXPECT_EQ(back->nDisplayWidth, 24);
  EXPECT_EQ(back->nSegment, 2);
  // Index 49 is the segment byte. Flipping its lowest bit turns 2 into 3, so the sum becomes 1
  // instead of 0.
  payload[49] ^= 1;
  EXPECT_FALSE(DecodeRealtimeRamRecord(payload).has_value()) << "a wrong checksum";
  payload.pop_back();
  EXPECT_FALSE(DecodeRealtimeRamRecord(payload).has_value()) << "a short record";
}

TEST(RealTimeRamRecord, ReadBackIntoAWindowTheSegmentFallsBackToZeroWithoutDataRam) {
  Monitor m(0xE000, 0xE0FF);
  ScopedMaps maps({}, {{0xE000, 0xEFFF, MAP_SYSTEM_DATA}}, {{0x10000, 0x17FFF, MAP_SYSTEM_DATA}});
  CRealTimeRamView* view = m.open();
  ASSERT_NE(view, nullptr);
  CNqBaseApp::realtimeDataWinPlacement state;
  state.nTopRow = 2;
  state.nDisplayWidth = 16;
  // Segment 1 comes first and leaves the application at 1, so the 0 expected for segment 5 is a
  // real fallback and not the initial value.
  for (const auto& [segment, shown] : {std::pair<BYTE, BYTE>{1, 1}, {5, 0}}) {
    SCOPED_TRACE(int{segment});
    state.nSegment = segment;
    std::vector<BYTE> payload = EncodeRealtimeRamRecord(state);
    BYTE sum = 0;
    for (BYTE b : payload) sum = static_cast<BYTE>(sum + b);
    // The encoder leaves out the checksum, which WriteProjectRecord otherwise adds. The negated
    // sum brings the total to 0 modulo 256: a sum of 0x1C needs 0xE4.
    payload.push_back(static_cast<BYTE>(-sum));
    ASSERT_TRUE(view->RestoreFromRecord(payload));
    EXPECT_EQ(m.f.app->GetRealtimeRamSegment(), shown);
    EXPECT_EQ(view->Layout().segment, shown);
  }
  // Fifty zeros do sum to 0, so it is the length, one byte short of 51, that causes the refusal.
  EXPECT_FALSE(view->RestoreFromRecord(std::vector<BYTE>(50, 0)));
}

}  // namespace

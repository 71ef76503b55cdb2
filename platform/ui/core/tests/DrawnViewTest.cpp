// The drawing and input half of the framework without a display: the recording device
// context, scroll arithmetic, keys and mouse reaching a view, the context menu, the
// clipboard, the tool tip, and keys that arrive while a long operation pumps.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/CWinApp.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Dc.h"
#include "platform/ui/MenuPopup.h"
#include "platform/ui/NumberedLinesView.h"
#include "platform/ui/ScriptedUiService.h"
#include "platform/ui/TestResourceSet.h"

namespace {

class TestApp : public CWinApp {
 public:
  BOOL m_bBusy = FALSE;
  // Ids of the commands that ran, in order; a command kept out while busy leaves no entry.
  std::vector<UINT> ran;
};

// The cast holds as long as the current application is a TestApp, as it is while a ViewFixture
// lives.
TestApp* testApp() { return static_cast<TestApp*>(AfxGetApp()); }

// Run is kept out while the application is busy; Force break never is.
class TestMain : public CMDIFrameWnd {
 public:
  void OnRun() { testApp()->ran.push_back(kTestRunId); }
  void OnBreak() { testApp()->ran.push_back(kTestBreakId); }
  void OnUpdateRun(CCmdUI* ui) { ui->Enable(!testApp()->m_bBusy); }
  DECLARE_MESSAGE_MAP()
};

// The break command has no update handler, so nothing here disables it while the application is
// busy; Run is governed by OnUpdateRun.
BEGIN_MESSAGE_MAP(TestMain, CMDIFrameWnd)
  ON_COMMAND(kTestRunId, OnRun)
  ON_COMMAND(kTestBreakId, OnBreak)
  ON_UPDATE_COMMAND_UI(kTestRunId, OnUpdateRun)
END_MESSAGE_MAP()

// A pump that delivers the keys a test queued, as the user pressing them meanwhile.
class PumpingService : public CScriptedUiService {
 public:
  std::vector<std::function<void()>> duringPump;
  void PumpPending() override {
    CScriptedUiService::PumpPending();
    // The queue is moved to a local first. An action that pumps again then finds it empty and
    // neither runs the same keys twice nor disturbs the loop.
    auto actions = std::move(duringPump);
    for (auto& action : actions) action();
  }
};

// The members are declared so that service and resources exist before the application, frame and
// template that use them. view and child are plain pointers into what the template made and are
// good only while its documents are open.
struct ViewFixture {
  PumpingService ui;
  CTestResourceSet resources;
  TestApp app;
  TestMain main;
  CMultiDocTemplate docTemplate{kTestFrameId, RUNTIME_CLASS(CNumberedLinesDoc), RUNTIME_CLASS(CMDIChildWnd),
                                RUNTIME_CLASS(CNumberedLinesView)};
  CNumberedLinesView* view = nullptr;
  CMDIChildWnd* child = nullptr;

  ViewFixture() {
    AfxSetResourceSet(&resources);
    // Key state is shared by the whole process, so a key left down by an earlier test would turn
    // F5 into Shift+F5 here. The destructor clears it again for the next test.
    AfxReleaseAllKeys();
    main.LoadFrame(kTestFrameId);
    app.m_pMainWnd = &main;
  }
  ~ViewFixture() {
    // Documents close first, while the main frame and the resources their windows rely on are
    // still alive; then the pointers to members about to be destroyed are taken back.
    docTemplate.CloseAllDocuments(TRUE);
    app.m_pMainWnd = nullptr;
    AfxSetResourceSet(nullptr);
    AfxReleaseAllKeys();
  }
  // A view in a child frame, 10 rows of 14 pixels high, painted once.
  bool open() {
    CDocument* doc = docTemplate.CreateNewDocument();
    child = static_cast<CMDIChildWnd*>(docTemplate.CreateNewFrame(doc));
    if (!child->LoadFrame(kTestFrameId)) {
      // A frame whose LoadFrame failed is deleted here by the fixture, and child is cleared so
      // that no stale pointer stays.
      delete child;
      child = nullptr;
      return false;
    }
    view = static_cast<CNumberedLinesView*>(child->GetActiveView());
    // 140 pixels at 14 a row make the 10 rows that the paging numbers in the tests depend on.
    view->CanvasResized(400, 140);
    paint();
    return true;
  }
  CDrawRecord paint() {
    // Each paint gets a fresh device context, so the record holds this one paint and nothing from
    // before.
    CRecordingDC dc;
    view->OnDraw(&dc);
    return dc.Record();
  }
  void key(WORD vk) {
    view->CanvasKeyDown(vk);
    view->CanvasKeyUp(vk);
  }
  // The modifier stays down around the whole key press and is let go last, so the key is seen with
  // it held.
  void chord(WORD modifier, WORD vk) {
    view->CanvasKeyDown(modifier);
    key(vk);
    view->CanvasKeyUp(modifier);
  }
};

}  // namespace

TEST(RecordingDC, KeepsWhatItWasAskedToDrawWithTheStateOfTheMoment) {
  CRecordingDC dc;
  CFont font;
  LOGFONT lf;
  lf.lfHeight = -20;
  std::snprintf(lf.lfFaceName, LF_FACESIZE, "Monospace");
  ASSERT_TRUE(font.CreateFontIndirect(&lf));
  // SelectObject returns what was selected before; the test keeps it to put the stock font back
  // later.
  CFont* stock = dc.SelectObject(&font);
  EXPECT_EQ(stock, StockFont());
  dc.SetTextColor(RGB(1, 2, 3));
  dc.SetBkColor(RGB(4, 5, 6));
  dc.SetBkMode(TRANSPARENT);
  dc.TextOut(7, 40, "abc");
  CPen pen(PS_SOLID, 1, RGB(9, 9, 9));
  EXPECT_EQ(dc.SelectObject(&pen), StockPen());
  dc.MoveTo(0, 5);
  dc.LineTo(30, 5);
  dc.FillSolidRect(1, 2, 3, 4, RGB(7, 7, 7));
  dc.DrawIcon(2, 3, 310);
  // The previous font comes back; one that could not be made selects nothing.
  EXPECT_EQ(dc.SelectObject(stock), &font);
  CFont broken;
  // Heights beyond 1000 are refused, so this font is never made. Selecting it returns null and
  // leaves the stock font in place.
  lf.lfHeight = 5000;
  EXPECT_FALSE(broken.CreateFontIndirect(&lf));
  EXPECT_EQ(dc.SelectObject(&broken), nullptr);
  EXPECT_EQ(dc.GetCurrentFont().lfHeight, StockFont()->GetLogFont().lfHeight);

  const auto& items = dc.Record().items;
  // Four items for text, line, fill and icon: MoveTo, the colours and the selections only change
  // state and are not recorded themselves.
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].text, "abc");
  EXPECT_EQ(items[0].at.x, 7);
  EXPECT_EQ(items[0].at.y, 40);
  // The text keeps the colour and font in force when it was drawn, although the fonts were changed
  // again afterwards.
  EXPECT_EQ(items[0].color, RGB(1, 2, 3));
  EXPECT_FALSE(items[0].opaque);
  EXPECT_STREQ(items[0].font.lfFaceName, "Monospace");
  EXPECT_EQ(items[1].kind, DrawnItem::Kind::Line);
  EXPECT_EQ(items[1].to.x, 30);
  EXPECT_EQ(items[1].color, RGB(9, 9, 9));
  EXPECT_EQ(items[2].kind, DrawnItem::Kind::Fill);
  // FillSolidRect takes a corner and a size, and the record keeps edges: 1 + 3 = 4 on the right
  // and 2 + 4 = 6 at the bottom.
  EXPECT_EQ(items[2].rect.right, 4);
  EXPECT_EQ(items[2].rect.bottom, 6);
  EXPECT_EQ(items[3].icon, 310u);
}

TEST(RecordingDC, MeasuresWithFixedMetrics) {
  CRecordingDC dc;
  CFont font;
  LOGFONT lf;
  lf.lfHeight = -14;
  font.CreateFontIndirect(&lf);
  dc.SelectObject(&font);
  TEXTMETRIC tm;
  ASSERT_TRUE(dc.GetTextMetrics(&tm));
  EXPECT_EQ(tm.tmHeight, 14);
  // A character is half as wide as the font is high, 14 / 2 = 7, so four take 28. No installed
  // font is involved, and the numbers are the same on every machine.
  EXPECT_EQ(dc.GetTextExtent("a").cx, 7);
  EXPECT_EQ(dc.GetTextExtent("abcd").cx, 28);
}

TEST(FontRecord, UsableRecords) {
  struct Case {
    const char* name;
    // Edits a default record in one point, so a refusal can be put down to that field alone. In
    // the last case the face name has no closing null left.
    std::function<void(LOGFONT&)> change;
    bool usable;
  } cases[] = {
      {"default", [](LOGFONT&) {}, true},
      {"negative height", [](LOGFONT& f) { f.lfHeight = -1000; }, true},
      {"too high", [](LOGFONT& f) { f.lfHeight = 1001; }, false},
      {"weight too heavy", [](LOGFONT& f) { f.lfWeight = 1001; }, false},
      {"face not ended", [](LOGFONT& f) { std::fill(std::begin(f.lfFaceName), std::end(f.lfFaceName), 'x'); }, false},
  };
  for (const Case& c : cases) {
    LOGFONT lf;
    c.change(lf);
    EXPECT_EQ(IsLogFontUsable(lf), c.usable) << c.name;
  }
}

TEST(ScrollBarState, PositionsClampToTheRangeAndThePage) {
  struct Case {
    int min, max;
    UINT page;
    int pos, expected;
  } cases[] = {
      {0, 199, 10, 50, 50},  {0, 199, 10, 195, 190}, {0, 199, 10, -3, 0},  {0, 199, 0, 199, 199},
      {0, 199, 1, 500, 199}, {5, 20, 30, 10, 5},     {0, 5, 10, 3, 0},     {10, 2, 1, 0, 10},
  };
  for (const Case& c : cases) {
    CScrollBarState bar;
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    info.nMin = c.min;
    info.nMax = c.max;
    info.nPage = c.page;
    info.nPos = c.pos;
    // The last position is max - page + 1, so 0..199 with a page of 10 ends at 190. A page larger
    // than the range, or a maximum below the minimum, leaves the minimum as the one position.
    bar.Set(info);
    EXPECT_EQ(bar.GetPos(), c.expected) << c.min << ".." << c.max << " page " << c.page << " pos " << c.pos;
    EXPECT_EQ(bar.SetPos(c.pos), c.expected);
  }
}

TEST(WheelNotches, WholeNotchesAndTheRestKept) {
  CWheelNotches wheel;
  EXPECT_EQ(wheel.Add(360), 3);
  // A notch is 120 units. The 100 give no notch but are kept, and the 20 of the next call complete
  // it.
  EXPECT_EQ(wheel.Add(100), 0);
  EXPECT_EQ(wheel.Add(20), 1);
  EXPECT_EQ(wheel.Add(-240), -2);
}

TEST(DrawnView, PaintsTheRowsOfItsTopLineAndScrollsByItsModel) {
  ViewFixture f;
  ASSERT_TRUE(f.open());
  EXPECT_EQ(f.view->LineHeight(), 14);
  EXPECT_EQ(f.view->RowsPerPage(), 10);
  CDrawRecord record = f.paint();
  // Rows are found by their pixel position: row 0 at 0 and the tenth row at 9 * 14 = 126.
  EXPECT_EQ(record.TextAtRow(0), CNumberedLinesView::LineText(0));
  EXPECT_EQ(record.TextAtRow(9 * 14), CNumberedLinesView::LineText(9));

  struct Step {
    const char* what;
    std::function<void()> act;
    int top;
  } steps[] = {
      {"line down", [&] { f.view->CanvasScrolled(SB_VERT, SB_LINEDOWN, 0); }, 1},
      {"page down", [&] { f.view->CanvasScrolled(SB_VERT, SB_PAGEDOWN, 0); }, 11},
      {"thumb drag", [&] { f.view->CanvasScrolled(SB_VERT, SB_THUMBTRACK, 120); }, 120},
      {"Page Down key", [&] { f.key(VK_NEXT); }, 130},
      {"two wheel notches up", [&] {
         // Each notch moves three lines, so two of them take the top line from 130 to 124.
         f.view->CanvasWheel(120, 0, {5, 5});
         f.view->CanvasWheel(120, 0, {5, 5});
       }, 124},
      {"half a notch", [&] { f.view->CanvasWheel(60, 0, {5, 5}); }, 124},
      {"bottom clamps to the last page", [&] { f.view->CanvasScrolled(SB_VERT, SB_BOTTOM, 0); }, 190},
      {"a drag past the end", [&] { f.view->CanvasScrolled(SB_VERT, SB_THUMBTRACK, 5000); }, 190},
      {"top", [&] { f.view->CanvasScrolled(SB_VERT, SB_TOP, 0); }, 0},
  };
  // The steps build on one another, so their order matters: line down gives 1 and a page of 10
  // then gives 11. The paint is checked as well, to show that the drawn rows follow the top line.
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(f.view->TopLine(), s.top) << s.what;
    EXPECT_EQ(f.paint().TextAtRow(0), CNumberedLinesView::LineText(s.top)) << s.what;
  }
}

TEST(DrawnView, ThumbTrackCarriesTheTrackPosition) {
  ViewFixture f;
  ASSERT_TRUE(f.open());
  SCROLLINFO info;
  f.view->CanvasScrolled(SB_VERT, SB_THUMBTRACK, 77);
  f.view->GetScrollInfo(SB_VERT, &info, SIF_TRACKPOS | SIF_POS);
  EXPECT_EQ(info.nTrackPos, 77);
  EXPECT_EQ(info.nPos, 77);  // the view moved itself there
}

TEST(Keys, AutoRepeatBitAndKeyStateFollowTheKeysPressed) {
  AfxReleaseAllKeys();
  EXPECT_EQ(AfxKeyWentDown(VK_DOWN), 0u);
  // A second press without a release between them is what marks a repeat, as when a key is held
  // down.
  EXPECT_EQ(AfxKeyWentDown(VK_DOWN), KF_REPEAT);
  AfxKeyWentUp(VK_DOWN);
  EXPECT_EQ(AfxKeyWentDown(VK_DOWN) & KF_REPEAT, 0u);
  // The pressed state is the sign bit of the result, so a key that is up gives 0 or more and one
  // that is down a negative value.
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  AfxKeyWentDown(VK_SHIFT);
  AfxKeyWentDown(VK_CONTROL);
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  EXPECT_LT(GetKeyState(VK_CONTROL), 0);
  // The button flags passed in are kept, and Shift and Ctrl are added from the key state.
  EXPECT_EQ(AfxMouseKeyFlags(MK_LBUTTON), MK_LBUTTON | MK_SHIFT | MK_CONTROL);
  AfxKeyWentUp(VK_SHIFT);
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  EXPECT_EQ(AfxMouseKeyFlags(0), MK_CONTROL);
  AfxKeyWentDown(VK_MENU);
  EXPECT_EQ(AfxKeyWentDown('X') & KF_ALTDOWN, KF_ALTDOWN);
  AfxReleaseAllKeys();
  EXPECT_GE(GetKeyState(VK_CONTROL), 0);
}

TEST(DrawnView, ContextMenuFromMouseMenuKeyAndShiftF10GreysByItsRule) {
  ViewFixture f;
  ASSERT_TRUE(f.open());
  const std::vector<std::string> greyed{"&Copy (greyed)", "", "&Mark"};
  // Nothing is selected yet, so Copy comes up greyed; the empty entry is the separator.
  f.chord(VK_SHIFT, VK_F10);
  EXPECT_EQ(f.view->LastMenu(), greyed) << "Shift+F10";
  f.key(VK_F10);  // F10 alone opens nothing new
  // The point lies at 3 * 14 + 2 = 44 pixels, inside row 3. With a row selected, Copy is enabled
  // in the menus that follow.
  f.view->CanvasMouse(WM_LBUTTONDOWN, MK_LBUTTON, {10, 3 * 14 + 2});
  EXPECT_EQ(f.view->Selected(), 3);
  f.key(VK_APPS);
  EXPECT_EQ(f.view->LastMenu(), (std::vector<std::string>{"&Copy", "", "&Mark"})) << "menu key";
  f.view->CanvasMouse(WM_RBUTTONUP, 0, {10, 10});
  EXPECT_EQ(f.view->LastMenu().front(), "&Copy") << "right button";
}

TEST(PopupMenu, AnIdMissingFromTheResourcesLoadsNothing) {
  CTestResourceSet resources;
  AfxSetResourceSet(&resources);
  CMenu menu;
  EXPECT_TRUE(LoadPopupMenu(CNumberedLinesView::kMenuId, 0, &menu));
  EXPECT_EQ(menu.GetMenuItemCount(), 3);
  EXPECT_FALSE(LoadPopupMenu(4711, 0, &menu));
  // A failed load empties the menu, so the three items of the earlier call don't remain in it.
  EXPECT_EQ(menu.GetMenuItemCount(), 0);
  // The id exists here, but the resource has no second submenu at index 1.
  EXPECT_FALSE(LoadPopupMenu(CNumberedLinesView::kMenuId, 1, &menu));
  AfxSetResourceSet(nullptr);
}

TEST(Clipboard, CtrlCCopiesTheSelectionAndARefusedClipboardDropsIt) {
  ViewFixture f;
  ASSERT_TRUE(f.open());
  f.view->CanvasMouse(WM_LBUTTONDOWN, MK_LBUTTON, {0, 14 * 2});
  f.chord(VK_CONTROL, 'C');
  CString text;
  ASSERT_TRUE(ReadClipboardText(&text));
  EXPECT_EQ(text.str(), CNumberedLinesView::LineText(2));

  AfxProcessClipboard().RefuseOpen(true);
  f.view->CanvasMouse(WM_LBUTTONDOWN, MK_LBUTTON, {0, 14 * 5});
  f.chord(VK_CONTROL, 'C');
  // A copy that was refused must not leave the clipboard marked as open, or later copies would
  // find it in use.
  EXPECT_FALSE(AfxProcessClipboard().IsOpen());
  AfxProcessClipboard().RefuseOpen(false);
  ASSERT_TRUE(ReadClipboardText(&text));
  EXPECT_EQ(text.str(), CNumberedLinesView::LineText(2));
  EXPECT_FALSE(AfxProcessClipboard().IsOpen());
}

TEST(ToolTip, ShowsTheHoveredWordAndGoesWhenTheMouseLeavesIt) {
  ViewFixture f;
  ASSERT_TRUE(f.open());
  CToolTipCtrl& tip = f.view->ToolTip();
  // "001 alpha beta1 gamma": columns 4 to 8 are "alpha", 7 pixels each.
  f.view->CanvasMouse(WM_MOUSEMOVE, 0, {4 * 7 + 1, 1});
  ASSERT_TRUE(tip.IsShown());
  EXPECT_EQ(tip.ShownText().str(), "alpha");
  // Pixel 57 is in column 8, the last letter of "alpha", so the word's right end still counts as
  // part of it.
  f.view->CanvasMouse(WM_MOUSEMOVE, 0, {8 * 7 + 1, 1});
  EXPECT_EQ(tip.ShownText().str(), "alpha");
  // Column 10 at y = 15 is in the second row, whose word there is "beta2"; the tip changes its
  // text straight from one word to the next.
  f.view->CanvasMouse(WM_MOUSEMOVE, 0, {10 * 7 + 1, 14 + 1});
  EXPECT_EQ(tip.ShownText().str(), "beta2");
  // Column 3 is the space between two words, so there is nothing to show and the tip goes.
  f.view->CanvasMouse(WM_MOUSEMOVE, 0, {3 * 7 + 1, 1});
  EXPECT_FALSE(tip.IsShown());
  f.view->CanvasMouse(WM_MOUSEMOVE, 0, {1, 1});
  EXPECT_TRUE(tip.IsShown());
  f.view->CanvasMouse(WM_LBUTTONDOWN, MK_LBUTTON, {1, 1});
  EXPECT_FALSE(tip.IsShown());
}

TEST(NestedPump, AKeyPressedMeanwhileRunsOnlyItsEnabledCommand) {
  ViewFixture f;
  ASSERT_TRUE(f.open());
  // A long operation: busy while it pumps; F5 (Run) and Shift+F5 (Force break) arrive.
  f.app.m_bBusy = TRUE;
  f.ui.duringPump.push_back([&] { f.key(VK_F5); });
  f.ui.duringPump.push_back([&] { f.chord(VK_SHIFT, VK_F5); });
  // Both keys arrive inside this call, while m_bBusy is still set, so Run is found disabled and
  // only the break command is recorded.
  f.ui.PumpPending();
  f.app.m_bBusy = FALSE;
  EXPECT_EQ(f.app.ran, std::vector<UINT>{kTestBreakId});
  // Once the operation is over the same key runs its command.
  f.key(VK_F5);
  EXPECT_EQ(f.app.ran, (std::vector<UINT>{kTestBreakId, kTestRunId}));
  // A key that is no accelerator reaches the view.
  f.key(VK_NEXT);
  EXPECT_EQ(f.view->TopLine(), 10);
}

TEST(DrawnView, AFontThatCannotBeMadeFailsTheCreationOrLeavesThePaintEmpty) {
  ViewFixture f;
  // The font record is static and shared by all views of the class. It is put back below, or every
  // later test that opens a view would fail.
  const LOGFONT saved = CNumberedLinesView::s_font;
  CNumberedLinesView::s_font.lfHeight = 5000;
  EXPECT_FALSE(f.open());
  // The failed open must leave no child behind: the fixture deletes the frame, and the main frame
  // no longer lists it.
  EXPECT_EQ(f.main.Children().size(), 0u);
  CNumberedLinesView::s_font = saved;
  // A view whose font was never made paints nothing.
  CNumberedLinesView unmade;
  CRecordingDC dc;
  unmade.OnDraw(&dc);
  EXPECT_TRUE(dc.Record().items.empty());
}

namespace {

class WakeView : public CView {
 public:
  int wakes = 0;
  LRESULT OnWake(WPARAM, LPARAM) {
    ++wakes;
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(WakeView, CView)
  ON_MESSAGE(0x80ED, OnWake)
END_MESSAGE_MAP()

}  // namespace

TEST(DrawnView, APostedWakeReachesTheViewAtThePump) {
  WakeView view;
  // Posting only queues the message, so the handler has not run on return; it runs when the posted
  // messages are pumped. The view needs no window for this.
  view.PostMessage(0x80ED);
  EXPECT_EQ(view.wakes, 0);
  AfxPumpPostedMessages();
  EXPECT_EQ(view.wakes, 1);
}

TEST(ChildFrameStyle, SizingBorderAndMaximiseBoxComeOffAndBack) {
  CMDIChildWnd child;
  const DWORD start = child.GetStyle();
  EXPECT_EQ(start & (WS_THICKFRAME | WS_MAXIMIZEBOX), WS_THICKFRAME | WS_MAXIMIZEBOX);
  // The first argument names the bits to take away and the second those to add. The result tells
  // whether the style changed, so the same call again returns FALSE.
  EXPECT_TRUE(child.ModifyStyle(WS_THICKFRAME | WS_MAXIMIZEBOX, 0));
  // 0x50000 is WS_THICKFRAME, 0x40000, together with WS_MAXIMIZEBOX, 0x10000.
  EXPECT_EQ(child.GetStyle() & 0x50000, 0u);
  EXPECT_FALSE(child.ModifyStyle(WS_THICKFRAME | WS_MAXIMIZEBOX, 0));
  child.ModifyStyle(0, WS_THICKFRAME | WS_MAXIMIZEBOX);
  EXPECT_EQ(child.GetStyle(), start);
}

TEST(DocTemplate, CloseAllDocumentsDestroysTheViewsAtOnce) {
  ViewFixture f;
  ASSERT_TRUE(f.open());
  // The second call makes another document and frame from the same template and points the
  // fixture's view and child at them; the first pair is then reachable only through the frame and
  // the template.
  ASSERT_TRUE(f.open());
  EXPECT_EQ(f.main.Children().size(), 2u);
  f.docTemplate.CloseAllDocuments(TRUE);
  // The frames are gone when the call returns, with no pumping needed, so the fixture's view and
  // child must not be used from here on. Its destructor closes all documents again and finds none.
  EXPECT_EQ(f.main.Children().size(), 0u);
  EXPECT_EQ(f.docTemplate.GetFirstDocPosition(), nullptr);
}

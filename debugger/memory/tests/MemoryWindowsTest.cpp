// The memory windows headless: what a paint draws, the scroll bars, keys, wheel and
// double clicks, Jump with its clamping and the segment question, titles, Replicate, the
// kept placement of the last window closed and the project record read back.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "MemoryWindowFixture.h"
#include "platform/ui/Keys.h"
#include "resources/VexoStrings.h"

namespace {

const MapTriples kCode{{0, 0xFFFF, MAP_USER_CODE}};
// This map has three regions, and a data window over it meets RAM, the SFR area and addresses
// without memory. The fixture takes the reader's map as a separate argument, so a test may pair
// these maps freely.
const MapTriples kData{{0, 0xEFFF, MAP_USER_DATA}, {0xF000, 0xF0FF, MAP_SFR}, {0xF100, 0xFFFF, MAP_NA}};
const MapTriples kGeneral{{0x10000, 0x2FFFF, MAP_USER_DATA}};

// A complete key stroke: the release follows at once, so that repeated calls count as separate
// strokes and no key stays down between them.
void key(CView* view, WORD vk) {
  view->CanvasKeyDown(vk);
  view->CanvasKeyUp(vk);
}


}  // namespace

// The paint goes into a recording device context, and the test looks up the drawn items by text,
// position and colour. One row is drawn as separate items for address, hex cells and characters,
// each in its own colour.
TEST(MemoryWindows, APaintDrawsTheRowsOfItsPositionInTheirColours) {
  MemoryWindows w(WindowLimits(0xFFFF), kCode, kData, kGeneral, kData);
  CDataView* view = w.openData();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetParentFrame()->GetWindowText().str(), "Data");
  EXPECT_EQ(view->m_pHeaderBar->GetPaneText(0).str(), "Adrs  +0 +1 +2 +3 +4 +5 +6 +7  ASCII");
  // The idle update of the bar keeps the text (a pane nobody enables shows none).
  view->m_pHeaderBar->OnUpdateCmdUI(view->GetParentFrame(), TRUE);
  EXPECT_EQ(view->m_pHeaderBar->GetPaneText(0).str(), "Adrs  +0 +1 +2 +3 +4 +5 +6 +7  ASCII");
  w.memory.values[0x41] = 'A';
  // Scroll positions are in pixels, 16 to a row. The paint has to start with row 8 at y = 0.
  view->CanvasScrolled(SB_VERT, SB_THUMBPOSITION, 8 * 16);  // row 8, address 0x40
  const CDrawRecord record = MemoryWindows::paint(view);
  EXPECT_EQ(record.TextAtRow(0).substr(0, 5 + 24), "0040  40 41 42 43 44 45 46 47");
  bool asciiSeen = false;
  for (const DrawnItem& item : record.items) {
    // Only the texts of the top line matter. The items are recognised by how they begin: "0040 "
    // is the address, " 40 41" the hex cells and " @A" the characters of 0x40 and 0x41.
    if (item.at.y != 0 || item.kind != DrawnItem::Kind::Text) continue;
    if (item.text == "0040 ") {
      EXPECT_EQ(item.color, w.f.app->GetColorDataAdrChar());
    }
    if (item.text.rfind(" 40 41", 0) == 0) {
      EXPECT_EQ(item.color, w.f.app->GetColorDataCharUD());
    }
    if (item.text.rfind(" @A", 0) == 0) {
      asciiSeen = true;
      // The item starts at column 30, x = 240, because it includes the blank before the
      // characters. The first character itself stands at column 31.
      EXPECT_EQ(item.at.x, (3 * 8 + 6) * 8);
      EXPECT_EQ(item.color, w.f.app->GetColorDataAsciiChar());
    }
  }
  // The checks in the loop run only for items that were found. Without this line a paint that drew
  // no ASCII column would pass.
  EXPECT_TRUE(asciiSeen);
}

// One table over the navigation of the windows.
TEST(MemoryWindows, Navigation) {
  struct Case {
    const char* name;
    std::function<std::string(MemoryWindows&)> run;
    std::string expected;
  } cases[] = {
      {"the wheel moves two rows and ends on a row boundary",
       [](MemoryWindows& w) {
         // Two rows are 32 pixels. From 40, in the middle of a row, a notch down ends at 64 and
         // not at 72, and the notch back gives 32.
         CCodeView* v = w.openCode();
         v->CanvasWheel(-120, 0, {5, 5});
         std::string out = std::to_string(v->m_nVPos);
         v->CanvasScrolled(SB_VERT, SB_THUMBPOSITION, 40);
         v->CanvasWheel(-120, 0, {5, 5});
         out += " " + std::to_string(v->m_nVPos);
         v->CanvasWheel(120, 0, {5, 5});
         return out + " " + std::to_string(v->m_nVPos);
       },
       "32 64 32"},
      {"a window one row shorter than its memory: one notch moves one row",
       [](MemoryWindows& w) {
         // 168 bytes are 21 rows, while 320 pixels show 20, so the last position is 16. The first
         // notch of two rows is cut to it and the second moves nothing. The limit is set before
         // the window opens so that its scroll range follows from it.
         DclLimits.codeEnd = 21 * 8 - 1;
         CCodeView* v = w.openCode(400, 320);
         v->CanvasWheel(-120, 0, {5, 5});
         std::string out = std::to_string(v->m_nVPos);
         v->CanvasWheel(-120, 0, {5, 5});
         return out + " " + std::to_string(v->m_nVPos);
       },
       "16 16"},
      {"Page Down on a memory that fits does nothing",
       [](MemoryWindows& w) {
         // 0x80 bytes are 16 rows or 256 pixels, less than the 320 of the window. Both the page
         // and the position must stay 0.
         DclLimits.codeEnd = 0x7F;
         CCodeView* v = w.openCode(400, 320);
         key(v, VK_NEXT);
         return std::to_string(v->m_nVPage) + " " + std::to_string(v->m_nVPos);
       },
       "0 0"},
      {"Page Down and Up by the page",
       [](MemoryWindows& w) {
         // A page is the full height of 320 pixels: 320, 640, back to 320, then one row down to
         // 336.
         CCodeView* v = w.openCode(400, 320);
         key(v, VK_NEXT);
         key(v, VK_NEXT);
         key(v, VK_PRIOR);
         key(v, VK_DOWN);
         return std::to_string(v->m_nVPos);
       },
       "336"},
      {"Right at the right end does nothing",
       [](MemoryWindows& w) {
         // A code line of 29 characters is 232 pixels wide, of which 100 are visible. The
         // remaining 132 are rounded up to whole characters, so the end is 136, reached after 17
         // strokes of 8. The header has then lost 17 characters and starts with the label of cell
         // 4.
         CCodeView* v = w.openCode(100, 320);
         for (int i = 0; i < 30; ++i) key(v, VK_RIGHT);
         std::string out = std::to_string(v->m_nHPos) + " " + v->m_pHeaderBar->GetPaneText(0).str();
         key(v, VK_RIGHT);
         return out + " " + std::to_string(v->m_nHPos);
       },
       "136  +4 +5 +6 +7 136"},
      {"dragging the horizontal thumb does nothing until it is released",
       [](MemoryWindows& w) {
         // A position of 50 is brought down to a whole character, 6 * 8 = 48. The track message
         // before it must leave the position at 0.
         CCodeView* v = w.openCode(100, 320);
         v->CanvasScrolled(SB_HORZ, SB_THUMBTRACK, 50);
         std::string out = std::to_string(v->m_nHPos);
         v->CanvasScrolled(SB_HORZ, SB_THUMBPOSITION, 50);
         return out + " " + std::to_string(v->m_nHPos);
       },
       "0 48"},
      {"Jump to 0xFFFF: the last row at the bottom and the cell highlighted",
       [](MemoryWindows& w) {
         // 0xFFFF lies in row 8191. Twenty rows fit, so the top row can be at most 8191 - 19 =
         // 8172 and the target is drawn on the last line, at y = 19 * 16 = 304.
         CCodeView* v = w.openCode(400, 20 * 16);
         GetMemoryDialogs().jump = [](MemoryKind, BYTE, DWORD* linear) { return *linear = 0xFFFF, true; };
         v->OnJump();
         const CDrawRecord r = MemoryWindows::paint(v);
         std::string highlighted;
         for (const DrawnItem& item : r.items)
           if (item.text == "FF" && item.color == w.f.app->GetColorCodeEmphasis())
             highlighted = std::to_string(item.at.y) + "," + std::to_string(item.at.x);
         return std::to_string(v->m_nVPos / 16) + " " + r.TextAtRow(19 * 16).substr(0, 5) + " " + highlighted;
       },
       "8172 FFF8  304," + std::to_string((7 * 3 + 6) * 8)},
      {"any scroll removes the highlight",
       [](MemoryWindows& w) {
         // The flag is read once after the jump and once after the key, so "10" means that the
         // highlight was set and then removed.
         CCodeView* v = w.openCode();
         v->JumpToAddress(0x100);
         std::string out = std::to_string(v->m_bCaretShown);
         key(v, VK_DOWN);
         return out + std::to_string(v->m_bCaretShown);
       },
       "10"},
      {"a double click on the leftmost cell of the reversed row at 0x100 changes 0x107",
       [](MemoryWindows& w) {
         CDataView* v = w.openData();
         MemoryLayout layout = v->Model().layout;
         layout.reverse = true;
         v->ApplyLayout(layout);
         // Row 0x20 of 8 bytes starts at 0x100. It becomes the top line, so the click at y = 0
         // falls into it.
         v->CanvasScrolled(SB_VERT, SB_THUMBPOSITION, 0x20 * 16);
         std::string opened;
         GetMemoryDialogs().change = [&](MemoryKind, const CString& start, const CString& value, BYTE) {
           opened = start.str() + " " + value.str();
           return true;
         };
         v->OnLButtonDblClk(0, {6 * 8, 0});
         return opened;
       },
       "00H:0107H 7H"},
      {"a double click on the row address jumps",
       [](MemoryWindows& w) {
         CDataView* v = w.openData();
         int jumps = 0;
         // Returning false stands for Cancel, so only the opening of the dialog is counted and no
         // jump follows.
         GetMemoryDialogs().jump = [&](MemoryKind, BYTE, DWORD*) { return ++jumps, false; };
         v->OnLButtonDblClk(0, {3 * 8, 0});
         return std::to_string(jumps);
       },
       "1"},
      {"a code cell above the highest code address: 7002",
       [](MemoryWindows& w) {
         // Row 15 covers 0x78 to 0x7F, so the highest code address lies inside a visible row. The
         // click on 0x7D gives the message, the click on 0x7B, the last valid address, opens the
         // dialog: one box and one opening.
         DclLimits.codeEnd = 0x7B;
         CCodeView* v = w.openCode();
         int opened = 0;
         GetMemoryDialogs().change = [&](MemoryKind, const CString&, const CString&, BYTE) { return ++opened, true; };
         v->OnLButtonDblClk(0, {(6 + 3 * 5) * 8, 15 * 16});  // 0x7D
         v->OnLButtonDblClk(0, {(6 + 3 * 3) * 8, 15 * 16});  // 0x7B
         return w.f.ui.Boxes().at(0).text + " " + std::to_string(w.f.ui.Boxes().size()) + std::to_string(opened);
       },
       "Specified address out of valid range 11"},
      {"a code cell in a region that may not be changed: 7050",
       [](MemoryWindows& w) {
         // The fixture has already filled the code map, so it is emptied first and only these
         // three ranges apply. The two clicks hit 0x00 and 0x08, the first cells of the two
         // regions that may not be changed.
         w.maps.code.RemoveAll();
         FillMap(w.maps.code, {{0, 0x7, MAP_NA}, {0x8, 0xF, MAP_SYSTEM_CODE_DATA}, {0x10, 0xFFFF, MAP_USER_CODE}});
         CCodeView* v = w.openCode();
         v->OnLButtonDblClk(0, {6 * 8, 0});
         v->OnLButtonDblClk(0, {6 * 8, 16});
         return w.f.ui.Boxes().at(0).text + "|" + w.f.ui.Boxes().at(1).text;
       },
       "Cannot specify this region|Cannot specify this region"},
      {"with a program loaded and the warning on, 8503 first: Cancel opens nothing",
       [](MemoryWindows& w) {
         CCodeView* v = w.openCode();
         w.f.app->m_bCodeChangeWarning = 1;
         g_strProgramPath = "call.abs";
         int opened = 0;
         GetMemoryDialogs().change = [&](MemoryKind, const CString&, const CString&, BYTE) { return ++opened, true; };
         // The answer is queued before the click because the message box is answered during the
         // click itself. The same double click then runs twice, and only the answer OK may raise
         // the count.
         w.f.ui.QueueAnswer(IDCANCEL);
         v->OnLButtonDblClk(0, {6 * 8, 0});
         std::string out = std::to_string(opened);
         w.f.ui.QueueAnswer(IDOK);
         v->OnLButtonDblClk(0, {6 * 8, 0});
         return out + std::to_string(opened) + " " + w.f.ui.Boxes().at(0).text;
       },
       "01 Source line data may not match code.\r\nContinue anyway?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has new windows, and the end of the fixture restores the limits. A case may
    // therefore change DclLimits or the maps without disturbing the next one.
    MemoryWindows w(WindowLimits(0xFFFF), kCode, kData, kGeneral, kCode);
    EXPECT_EQ(c.run(w), c.expected);
  }
}

// Jump to 0x25000 from segment 1: 7103, and Yes, No or Cancel.
TEST(MemoryWindows, AJumpToAnotherSegment) {
  for (int answer : {IDYES, IDNO, IDCANCEL}) {
    SCOPED_TRACE(answer);
    MemoryWindows w(WindowLimits(0xFFFF), kCode, kData, kGeneral, kGeneral);
    CGeneralView* v = w.openGeneral();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetParentFrame()->GetWindowText().str(), "Memory in physical segments 1 and higher : #01");
    GetMemoryDialogs().jump = [](MemoryKind, BYTE segment, DWORD* linear) {
      EXPECT_EQ(segment, 1);
      return *linear = 0x25000, true;
    };
    // The question comes up inside OnJump, so its answer must be waiting before the call.
    w.f.ui.QueueAnswer(answer);
    v->OnJump();
    ASSERT_EQ(w.f.ui.Boxes().size(), 1u);
    EXPECT_EQ(w.f.ui.Boxes()[0].text, "Switch display segments?");
    const std::vector<CGeneralView*> views = w.viewsOf<CGeneralView>(w.general);
    EXPECT_EQ(views.size(), answer == IDNO ? 2u : 1u);
    // The list is ordered from oldest to newest. After No this is the window just opened, after
    // Yes and Cancel it is the first window itself.
    CGeneralView* shown = views.back();
    const int expectedSegment = answer == IDCANCEL ? 1 : 2;
    EXPECT_EQ(shown->Model().segment, expectedSegment);
    EXPECT_EQ(shown->m_bCaretShown, answer != IDCANCEL);
    if (answer == IDCANCEL) continue;
    EXPECT_EQ(shown->m_CaretAddr, 0x25000u);
    // The position counts from the start of the segment: offset 0x5000 / 8 is row 2560, or 40960
    // pixels. Unlike the jump to the end of a memory, the target can stand on the top line here.
    EXPECT_EQ(shown->m_nVPos, 0x5000 / 8 * 16);
    EXPECT_EQ(static_cast<CChildFrmGeneral*>(shown->GetParentFrame())->GetSegment(), 2);
    if (answer == IDNO) {
      EXPECT_EQ(v->Model().segment, 1) << "the first window stays";
      EXPECT_EQ(g_nGeneralWindows, 2);
    }
  }
}

// Segments 1 and 2 for a highest physical address of 0x2FFFF; a saved segment 3 becomes 2.
TEST(MemoryWindows, TheSegmentsOfferedAndASegmentTooHigh) {
  MemoryWindows w(WindowLimits(0xFFFF), kCode, kData, kGeneral, kGeneral);
  CGeneralView* v = w.openGeneral();
  auto* frame = static_cast<CChildFrmGeneral*>(v->GetParentFrame());
  EXPECT_EQ(frame->Segments(), (std::vector<int>{1, 2}));
  CNqBaseApp::geneWinPlacement saved;
  // 0x804 is the layout word for 8 bytes a row in format 2.
  saved.nDisplayMode = 0x804;
  saved.nSegment = 3;
  v->RestorePlacement(saved);
  // Restoring takes the saved segment as it is, even above the highest one. It is brought into
  // range only by the update of the views that follows, and the frame's number and title change
  // with it.
  EXPECT_EQ(v->Model().segment, 3);
  v->GetDocument()->UpdateAllViews(nullptr);
  EXPECT_EQ(v->Model().segment, 2);
  EXPECT_EQ(frame->GetSegment(), 2);
  EXPECT_EQ(frame->GetWindowText().str(), "Memory in physical segments 1 and higher : #02");
  frame->OnSegmentChosen(1);
  EXPECT_EQ(v->Model().segment, 1);
  EXPECT_EQ(v->m_nVPos, 0);

  // The selector at the frame's foot: "#01" and "#02", the shown segment selected; a
  // choice while the target runs is put back, otherwise it shows that segment.
  CDialogBar& bar = frame->Bar();
  EXPECT_EQ(bar.GetComboItems(CChildFrmGeneral::kSegmentList), (std::vector<CString>{"#01", "#02"}));
  // The list index is one less than the segment, since the first entry is "#01".
  EXPECT_EQ(bar.GetComboSelection(CChildFrmGeneral::kSegmentList), 0);
  w.f.app->m_bRunning = 1;
  // The choice is refused while the target runs. The selector must go back to the old entry as
  // well, or it would name a segment the window does not show.
  bar.Choose(CChildFrmGeneral::kSegmentList, 1);
  EXPECT_EQ(bar.GetComboSelection(CChildFrmGeneral::kSegmentList), 0);
  EXPECT_EQ(v->Model().segment, 1);
  w.f.app->m_bRunning = 0;
  bar.Choose(CChildFrmGeneral::kSegmentList, 1);
  EXPECT_EQ(frame->GetSegment(), 2);
  EXPECT_EQ(v->Model().segment, 2);
}

// Replicate is expected to copy layout and position into a second window with a number in its
// title. The windows are then closed one by one to see whose state is kept for the next View >
// Code.
TEST(MemoryWindows, ReplicateAndTheStateOfTheLastWindowClosed) {
  MemoryWindows w(WindowLimits(0xFFFF), kCode, kData, kGeneral, kCode);
  CCodeView* first = w.openCode();
  EXPECT_EQ(first->GetParentFrame()->GetWindowText().str(), "Code");
  MemoryLayout layout = first->Model().layout;
  layout.bytesPerRow = 16;
  layout.format = 2;
  first->ApplyLayout(layout);
  first->CanvasScrolled(SB_VERT, SB_THUMBPOSITION, 64);
  first->OnReplicate();
  std::vector<CCodeView*> views = w.viewsOf<CCodeView>(w.code);
  ASSERT_EQ(views.size(), 2u);
  CCodeView* copy = views.back();
  EXPECT_EQ(copy->GetParentFrame()->GetWindowText().str(), "Code2");
  EXPECT_EQ(copy->Model().layout.bytesPerRow, 16);
  EXPECT_EQ(copy->Model().layout.format, 2);
  EXPECT_EQ(copy->m_nVPos, 64);
  EXPECT_EQ(g_nCodeWindows, 2);
  // The copy is moved away from the first window's 64. From here on the two positions differ, and
  // the 96 checked at the end can only come from the window closed last.
  copy->CanvasScrolled(SB_VERT, SB_THUMBPOSITION, 96);

  // Closed one after the other: View > Code opens one window at the last one's place.
  first->GetParentFrame()->DestroyWindow();
  copy->GetParentFrame()->DestroyWindow();
  EXPECT_EQ(g_nCodeWindows, 0);
  // The serial number starts again when no window is left, so the window opened next is titled
  // "Code" and not "Code3".
  EXPECT_EQ(g_nCodeSerial, 0);
  ASSERT_EQ(w.f.app->m_WinPlacements.code.GetCount(), 1);
  w.f.app->OnViewCode();
  views = w.viewsOf<CCodeView>(w.code);
  ASSERT_EQ(views.size(), 1u);
  EXPECT_EQ(views[0]->m_nVPos, 96);
  EXPECT_EQ(views[0]->Model().layout.bytesPerRow, 16);
  EXPECT_EQ(views[0]->GetParentFrame()->GetWindowText().str(), "Code");
}

// The record of a data window: 61 bytes in the file, read back into another window.
TEST(MemoryWindows, TheProjectRecordReadBack) {
  MemoryWindows w(WindowLimits(0xFFFF), kCode, kData, kGeneral, kData);
  CDataView* v = w.openData();
  MemoryLayout layout = v->Model().layout;
  // Twelve bytes a row and reverse order differ from the layout a new window opens with, so
  // finding them again proves that the record was applied.
  layout.bytesPerRow = 12;
  layout.reverse = true;
  v->ApplyLayout(layout);
  v->CanvasScrolled(SB_VERT, SB_THUMBPOSITION, 160);
  std::ostringstream out;
  EXPECT_EQ(v->WriteProjectRecord(out), 1);
  const std::string bytes = out.str();
  ASSERT_EQ(bytes.size(), 61u);
  EXPECT_EQ(static_cast<BYTE>(bytes[0]), 0x0F);
  // The length is stored with its low byte first and counts what follows it: 61 bytes less 1 for
  // the type and 2 for the length. The casts keep a char above 0x7F from being extended with its
  // sign.
  EXPECT_EQ(static_cast<BYTE>(bytes[1]) | static_cast<BYTE>(bytes[2]) << 8, 58);
  // RestoreFromRecord takes the record without these 3 leading bytes, so 58 bytes are passed on.
  const std::vector<BYTE> body(bytes.begin() + 3, bytes.end());

  w.f.app->OnViewData();  // closes
  // Closing the last window keeps its placement, and the next window would open with it. Emptying
  // the list makes sure that the values checked below come from the record.
  w.f.app->m_WinPlacements.data.RemoveAll();
  CDataView* again = w.openData();
  ASSERT_TRUE(again->RestoreFromRecord(body));
  EXPECT_EQ(again->Model().layout.bytesPerRow, 12);
  EXPECT_TRUE(again->Model().layout.reverse);
  EXPECT_EQ(again->Model().layout.format, 2);
  EXPECT_EQ(again->m_nVPos, 160);
  std::vector<BYTE> damaged = body;
  // One flipped bit in the middle of the body must be enough to have the whole record refused.
  damaged[50] ^= 1;
  EXPECT_FALSE(again->RestoreFromRecord(damaged)) << "a wrong check byte";
  EXPECT_FALSE(again->RestoreFromRecord(std::vector<BYTE>(body.begin(), body.end() - 1))) << "a short record";
}

// Context menus: greyed by target kind and debug mode; nothing while the target runs.
TEST(MemoryWindows, ContextMenus) {
  MemoryWindows w(WindowLimits(0xFFFF), kCode, kData, kGeneral, kData);
  CCodeView* code = w.openCode();
  CDataView* data = w.openData();
  CGeneralView* general = w.openGeneral();
  // The result is the number of items and then the text of each greyed one, so "6:" is a menu of
  // six with nothing greyed. The menu is built anew at each call and thus follows the
  // application's current state.
  auto greyed = [](CMemoryView* v) {
    CMenu menu;
    v->BuildContextMenu(menu);
    std::string out;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i)
      if (menu.GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED)
        out += menu.GetMenuString(static_cast<UINT>(i), MF_BYPOSITION).str() + ";";
    return std::to_string(menu.GetMenuItemCount()) + ":" + out;
  };
  EXPECT_EQ(greyed(code), "6:");
  EXPECT_EQ(greyed(data), "10:");
  w.f.app->m_nIceType = 5;
  EXPECT_EQ(greyed(code), "6:&Fill...;");
  EXPECT_EQ(greyed(general), "7:&Fill...;");
  // The ICE type is still 5 here, so the greyed items of both conditions add up: Fill was greyed
  // before, Copy and the two RAM file items join it.
  w.f.app->m_nDebugMode = 1;
  EXPECT_EQ(greyed(data), "10:&Fill...;C&opy...;&Load RAM data file...;&Save RAM data to file...;");
  EXPECT_EQ(greyed(general), "7:&Fill...;C&opy...;");
  w.f.app->m_bRunning = 1;
  // The jump is called directly and shows the highlight even while the target runs. The Down key
  // would normally remove it, so a highlight that is still there shows that the key was ignored.
  code->JumpToAddress(0x10);
  key(code, VK_DOWN);
  EXPECT_TRUE(code->m_bCaretShown) << "input is ignored while the target runs";
}

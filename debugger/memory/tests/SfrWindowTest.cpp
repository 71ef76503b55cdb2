// The SFR window and its dialogs without a display, on a chip of the test's own: its
// rows, cursor, type-ahead, Find, the change procedure and its dialog's checks, titles,
// and record 0x13.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "AppFixture.h"
#include "DclSource.h"
#include "files/DeviceDefinition.h"
#include "memory/SfrDialogs.h"
#include "memory/SfrViews.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Keys.h"
#include "resources/VexoResourceSet.h"
#include "shell/ProjectRecord.h"
#include "target/AnlyExpVexo.h"
#include "target/CacheMarks.h"

namespace {

// Rows: 0 TIMERCOUNTER0L (a name of 14 characters), 1 W0 (a word) with 2 W0L (its byte
// name at the same address), 3 WB (a word, named low-byte bits), 4 WO (write only), 5 RO
// (read only), 6 P0 (a byte with bits 0, 1 and 3 named... 3 not), 7 NA (no access line),
// 8 TMR0, 9 TMR1.
constexpr const char* kChip =
    "#CORE \"J5\"\n#RAM 0, 0FFFFH\nSFR 0F000H, 0FFFFH\n"
    "#DEFDATA\nTIMERCOUNTER0L 0F000H\nW0 0F040H\nW0L 0F040H\nWB 0F050H\nWO 0F060H\nRO 0F070H\nP0 0F020H\n"
    "NA 0F080H\nTMR0 0F030H\nTMR1 0F031H\n"
    "#DEFBIT\nP0_0 P0.0\nP0_1 P0.1\nWB_0 WB.0\nWB_7 WB.7\nWO_2 WO.2\n"
    "#ACCESS\n0F000H : --RW 0 0\n0F040H : RWRW 0 0\n0F050H : RW-- 0 0\n0F060H : ---W 0 0\n0F070H : --R- 0 0\n"
    "0F020H : --RW 0 0\n0F030H : --RW 0 0\n0F031H : --RW 0 0\n";

// Stands in for the target: reads come from a map, and writes are only logged, never stored in the
// map. A read after a write therefore still gives the old value, so each row of a test's table
// starts from the same register contents.
class FakeSfrPort : public CSfrPort {
 public:
  // An address that was not listed reads as 0, because operator[] creates the missing entry. That
  // is why TIMERCOUNTER0L shows "00" without being given a byte.
  std::map<DWORD, BYTE> bytes;
  // Compared only with the address an access starts at, so 0xF040 here fails both the word W0 and
  // the byte W0L.
  std::vector<DWORD> failing;
  std::vector<std::string> writes;
  // Counts attempts, failed ones included, so an unchanged count proves that the port was not
  // asked at all.
  int reads = 0;
  bool ReadByte(DWORD at, BYTE* value) override {
    ++reads;
    if (std::find(failing.begin(), failing.end(), at) != failing.end()) return false;
    *value = bytes[at];
    return true;
  }
  bool ReadWord(DWORD at, WORD* value) override {
    // The low byte comes first: 0x34 at F040 and 0x12 at F041 give 0x1234.
    ++reads;
    if (std::find(failing.begin(), failing.end(), at) != failing.end()) return false;
    *value = static_cast<WORD>(bytes[at] | bytes[at + 1] << 8);
    return true;
  }
  bool WriteByte(DWORD at, BYTE value) override {
    writes.push_back(platform_text("byte", at, value));
    return true;
  }
  bool WriteWord(DWORD at, WORD value) override {
    writes.push_back(platform_text("word", at, value));
    return true;
  }
  // The address is padded to four hex digits and the value is not, so expected texts read "byte
  // F020=A4" or "word F050=25".
  static std::string platform_text(const char* kind, DWORD at, unsigned value) {
    char text[40];
    std::snprintf(text, sizeof text, "%s %04X=%X", kind, static_cast<unsigned>(at), value);
    return text;
  }
};

// Sets up the application, the frame, the SFR template and the chip, and takes the globals back
// down when the test ends. Members are destroyed in reverse order, so f outlives the resources,
// the frame and the template that are plugged into it.
struct SfrWindows {
  AppFixture f;
  CVexoResourceSet resources{StringLanguage::English};
  CMDIFrameWnd main;
  CMultiDocTemplate sfr{104, RUNTIME_CLASS(CSfrDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CSfrView)};
  // Not owned: open() gives the port to the document, and this pointer is good only while that
  // document keeps it. The next open() replaces it.
  FakeSfrPort* port = nullptr;
  // Copied before the constructor body installs its own runChange, so the destructor can put the
  // real dialogs back for the tests that follow.
  SfrWindowDialogs savedDialogs = GetSfrWindowDialogs();
  // What the next change dialog gets typed (empty: Cancel), and what it was opened with.
  static inline std::string s_typed, s_shown, s_range, s_name;

  SfrWindows() {
    AfxSetResourceSet(&resources);
    main.LoadFrame(104);
    f.app->m_pMainWnd = &main;
    f.app->m_nFrameResourceId = 104;
    g_pSfrTemplate = &sfr;
    g_pAnlyExp = new CAnlyExpVexo(&f.app->m_DbgInfo);
    LOGFONT font;
    // With this font a row is 32 pixels high, which the tests rely on: a client height of 4 * 32
    // shows four rows, and row n is drawn from y = n * 32.
    font.lfHeight = -16;
    f.app->SetFontSfr(font);
    CDclSource source = CDclSource::FromText(kChip, "CHIP.DCL");
    // EXPECT rather than ASSERT, since the fatal form returns from the function and cannot be used
    // in a constructor.
    EXPECT_TRUE(ApplyDeviceDefinition(*f.app, source));
    // Replaces the modal dialog. It captures nothing and works through the static strings: it
    // notes what the dialog was opened with, then cancels or types s_typed. A text that Accept
    // refuses ends as Cancel, where a user would get another try.
    GetSfrWindowDialogs().runChange = [](CSfrChangeDialog& dialog) -> INT_PTR {
      s_shown = dialog.m_strValue.str();
      s_range = dialog.m_strRange.str();
      s_name = dialog.m_strName.str();
      if (s_typed.empty()) return IDCANCEL;
      return dialog.Accept(s_typed.c_str()) ? IDOK : IDCANCEL;
    };
  }
  ~SfrWindows() {
    // The documents go first, while the template, the application and g_pAnlyExp still exist.
    sfr.CloseAllDocuments(TRUE);
    g_pSfrTemplate = nullptr;
    // Window counts and title numbers are global, so without this reset the next test's first
    // window would not start from a clean count.
    g_nSfrWindows = g_nSfrSerial = 0;
    GetSfrWindowDialogs() = savedDialogs;
    delete g_pAnlyExp;
    g_pAnlyExp = nullptr;
    // The frame is a member that is destroyed before f, so the application must not keep pointing
    // at it.
    f.app->m_pMainWnd = nullptr;
    AfxSetResourceSet(nullptr);
  }
  // A new window whose reads go to a fake port, its client area cx by cy.
  CSfrView* open(int cx = 800, int cy = 4 * 32) {
    const int before = g_nSfrWindows;
    // The command toggles: with windows open it closes them all, as the titles test shows when 3
    // becomes 0. It is therefore sent only when none is open; otherwise the last existing window
    // is used and given a fresh port.
    if (before == 0) f.app->OnViewSfr();
    std::vector<CSfrView*> views;
    for (POSITION pos = sfr.GetFirstDocPosition(); pos;) {
      CDocument* doc = sfr.GetNextDoc(pos);
      POSITION v = doc->GetFirstViewPosition();
      views.push_back(static_cast<CSfrView*>(doc->GetNextView(v)));
    }
    if (views.empty()) return nullptr;
    CSfrView* view = views.back();
    auto fake = std::make_unique<FakeSfrPort>();
    // The raw pointer has to be taken before the move, which leaves fake empty.
    port = fake.get();
    view->GetSfrDocument()->SetPort(std::move(fake));
    // Without a display no size message arrives, so the client area is given by hand.
    view->OnSize(0, cx, cy);
    return view;
  }
  // The texts of every message box since the test began. Comparing the whole list also proves that
  // no other box was shown.
  std::vector<std::string> boxes() const {
    std::vector<std::string> texts;
    for (const auto& box : f.ui.Boxes()) texts.push_back(box.text);
    return texts;
  }
};

// Eight bit columns, bit 7 first, nine characters each.
std::string columns(std::initializer_list<const char*> texts) {
  // Each text is padded to eight characters plus a space, so eight columns make the 72 characters
  // that the blank rows of the table expect.
  std::string out;
  for (const char* text : texts) {
    char column[16];
    std::snprintf(column, sizeof column, "%-8s ", text);
    out += column;
  }
  return out;
}

SfrRowTexts rowOf(CSfrView& view, int row) {
  SfrRowTexts t;
  view.Rows().FormatRow(row, &t);
  return t;
}

}  // namespace

TEST(SfrRows, TheTextsOfEachKindOfRow) {
  SfrWindows w;
  CSfrView* view = w.open();
  ASSERT_NE(view, nullptr);
  // 0x81 has bits 7 and 0 set, which gives WB_7 and WB_0 a "1". 0xA5 is 1010 0101, so P0_1 shows
  // "0" and P0_0 shows "1".
  w.port->bytes = {{0xF040, 0x34}, {0xF041, 0x12}, {0xF050, 0x81}, {0xF051, 0x00}, {0xF020, 0xA5}};
  struct Case {
    int row;
    const char* name;
    std::string bitNames;
    const char* value;
    std::string bitValues;
  } cases[] = {
      // The long name runs on; the bit columns cover it from column 15.
      {0, "TIMERCOUNTER0L  ", std::string(72, ' '), "00            ", std::string(72, ' ')},
      {1, "W0            ", "", "1234          ", ""},  // its byte name follows: no bits here
      {2, "W0L           ", std::string(72, ' '), "34            ", std::string(72, ' ')},
      // A word row: bit n of the word read.
      {3, "WB            ", columns({"WB_7", "", "", "", "", "", "", "WB_0"}), "0081          ",
       columns({"1", "", "", "", "", "", "", "1"})},
      // Write only: the bit names, no values.
      {4, "WO            ", columns({"", "", "", "", "", "WO_2", "", ""}), "Write Only    ", ""},
      {6, "P0            ", columns({"", "", "", "", "", "", "P0_1", "P0_0"}), "A5            ",
       columns({"", "", "", "", "", "", "0", "1"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const SfrRowTexts t = rowOf(*view, c.row);
    EXPECT_EQ(t.name.str(), c.name);
    EXPECT_EQ(t.value.str(), c.value);
    EXPECT_EQ(t.bitNames.str(), c.bitNames);
    EXPECT_EQ(t.bitValues.str(), c.bitValues);
  }
  SfrRowTexts na;
  EXPECT_EQ(view->Rows().FormatRow(7, &na), 0);
  EXPECT_EQ(na.value.str(), "N/A           ");
  // A failed read shows one dash for each hex digit that is missing: four for the word W0, two for
  // the byte P0.
  w.port->failing = {0xF040, 0xF020};
  SfrRowTexts word, byte;
  EXPECT_EQ(view->Rows().FormatRow(1, &word), 0);
  EXPECT_EQ(word.value.str(), "----          ");
  EXPECT_EQ(view->Rows().FormatRow(6, &byte), 0);
  EXPECT_EQ(byte.value.str(), "--            ");
}

TEST(SfrView, AFailedRowStopsTheReadsUntilTheNextUpdate) {
  SfrWindows w;
  CSfrView* view = w.open(800, 10 * 32);
  w.port->failing = {0xF040};
  CRecordingDC dc;
  view->OnDraw(&dc);
  EXPECT_NE(dc.Record().TextAtRow(1 * 32 + 16).find("----"), std::string::npos) << "the word that failed";
  EXPECT_NE(dc.Record().TextAtRow(2 * 32).find("N/A"), std::string::npos) << "the row after it";
  // Row 1 failed in the draw above. The next draw must leave this count alone, and even row 0,
  // which could be read before, then shows N/A.
  const int reads = w.port->reads;
  // The recording accumulates, so texts of the previous draw would otherwise satisfy the searches
  // below.
  dc.Record().Clear();
  view->OnDraw(&dc);
  EXPECT_EQ(w.port->reads, reads) << "nothing read while the mode is on";
  EXPECT_NE(dc.Record().TextAtRow(0).find("N/A"), std::string::npos);
  w.port->failing.clear();
  // The update is what ends the mode; the draw after it reads the port again.
  view->OnUpdate(nullptr, 0, nullptr);
  dc.Record().Clear();
  view->OnDraw(&dc);
  EXPECT_NE(dc.Record().TextAtRow(0).find("TIMERCOUNTER0L"), std::string::npos);
  EXPECT_GT(w.port->reads, reads);
}

TEST(SfrView, CursorTypeAheadFindAndTheShrinkingWindow) {
  SfrWindows w;
  CSfrView* view = w.open(800, 4 * 32);
  CRecordingDC dc;
  view->OnDraw(&dc);
  // T, M: the first data symbol beginning with TM; X matches nothing and empties the text.
  view->OnKeyDown('T', 1, 0);
  view->OnKeyDown('M', 1, 0);
  // TM fits both TMR0 (row 8) and TMR1 (row 9), and the first one wins. TIMERCOUNTER0L shares only
  // the T.
  EXPECT_EQ(view->m_nCursorRow, 8);
  EXPECT_EQ(view->m_strTypeAhead.str(), "TM");
  view->OnKeyDown('X', 1, 0);
  // No name begins with TMX: the typed text is dropped but the cursor stays where it was.
  EXPECT_EQ(view->m_strTypeAhead.str(), "");
  EXPECT_EQ(view->m_nCursorRow, 8);
  // Find: a bit name selects its register; an SFR by name; an unknown name nothing.
  view->FindSfr("p0_1");
  // The name was given in lower case, so the search does not depend on case. P0_1 is a bit of P0,
  // which is row 6.
  EXPECT_EQ(view->m_nCursorRow, 6);
  view->FindSfr("WB_7");
  EXPECT_EQ(view->m_nCursorRow, 3);
  view->FindSfr("NOSUCH");
  EXPECT_EQ(view->m_nCursorRow, 3);
  // The window shrinks below the cursor's line: the cursor moves up to the last line.
  view->SelectRow(0);
  view->OnKeyDown(VK_DOWN, 1, 0);
  view->OnKeyDown(VK_DOWN, 1, 0);
  view->OnKeyDown(VK_DOWN, 1, 0);
  EXPECT_EQ(view->m_nCursorLine, 3);
  view->OnSize(0, 800, 2 * 32);
  view->OnDraw(&dc);
  EXPECT_EQ(view->m_nCursorLine, 1);
  EXPECT_EQ(view->m_nCursorRow, view->m_nTopRow + 1);
  // A click below the last row changes nothing.
  view->OnSize(0, 800, 20 * 32);
  view->OnLButtonDown(0, CPoint(40, 15 * 32));
  EXPECT_LT(view->m_nCursorRow, view->Rows().Count());
}

TEST(SfrChange, TheProcedureOnEachKindOfRegister) {
  SfrWindows w;
  CSfrView* view = w.open();
  w.port->bytes = {{0xF020, 0xA5}, {0xF050, 0xA5}, {0xF051, 0x00}};
  // A null shown or range means that the dialog must not open. A bit of -1 means the whole
  // register. RO has no named bits, yet its bit 0 still gives the read-only message, whereas an
  // unnamed bit of the writable P0 is passed over silently.
  struct Case {
    const char* what;
    int row, bit;
    const char* typed;
    const char* shown;
    const char* range;
    const char* written;  // "" nothing
    const char* message;
  } cases[] = {
      {"bit 0 of 0xA5 set to 0", 6, 0, "0", "1", "(0-1)", "byte F020=A4", nullptr},
      {"a byte", 6, -1, "0FFH", "0A5H", "(0-FF)", "byte F020=FF", nullptr},
      {"a word SFR", 3, -1, "1234H", "0A5H", "(0-FFFF)", "word F050=1234", nullptr},
      // Written only as a word: the bit goes into the word read.
      {"a bit of a word-only SFR", 3, 7, "0", "1", "(0-1)", "word F050=25", nullptr},
      {"a bit without a name", 6, 3, "1", nullptr, nullptr, "", nullptr},
      {"a read-only SFR", 5, -1, "1", nullptr, nullptr, "", "SFR read only"},
      {"a bit of a read-only SFR", 5, 0, "1", nullptr, nullptr, "", "SFR read only"},
      {"no access line", 7, -1, "1", nullptr, nullptr, "", nullptr},
      {"Cancel", 6, -1, "", "0A5H", "(0-FF)", "", nullptr},
      {"a bit of a write-only SFR", 4, 2, "1", nullptr, nullptr, "", nullptr},
  };
  // Clearing bit 0 of 0xA5 gives 0xA4, written as a byte. Clearing bit 7 of the word 0x00A5 gives
  // 0x0025, written as a word because WB's access line allows no byte writes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w.port->writes.clear();
    const std::size_t shown = w.f.ui.Boxes().size();
    SfrWindows::s_typed = c.typed;
    // A marker that no dialog would show, so a case where the dialog stays closed can be told from
    // one where it opened with an empty text.
    SfrWindows::s_shown = SfrWindows::s_range = "(not opened)";
    ChangeSfr(view->Rows(), c.row, c.bit);
    EXPECT_EQ(SfrWindows::s_shown, c.shown ? c.shown : "(not opened)");
    EXPECT_EQ(SfrWindows::s_range, c.range ? c.range : "(not opened)");
    EXPECT_EQ(w.port->writes.empty() ? "" : w.port->writes.front(), c.written);
    if (c.message) {
      // Fatal, because the next line takes the last box and needs one to exist.
      ASSERT_EQ(w.f.ui.Boxes().size(), shown + 1);
      EXPECT_EQ(w.f.ui.Boxes().back().text, c.message);
    } else {
      EXPECT_EQ(w.f.ui.Boxes().size(), shown);
    }
  }
  // A bit whose byte cannot be read is not changed: there is nothing to merge it into.
  w.port->failing = {0xF020};
  w.port->writes.clear();
  SfrWindows::s_typed = "1";
  EXPECT_FALSE(ChangeSfr(view->Rows(), 6, 0));
  EXPECT_TRUE(w.port->writes.empty());
}

TEST(SfrChangeDialog, WidthsAndTheValueChecks) {
  SfrWindows w;
  // The width is in bits, so the highest value is 2 to the width, less 1: 255 for 8, where 100H
  // (256) is refused. 100000000H does not fit in 32 bits; cut to a DWORD it would be 0 and pass,
  // so it must be refused before any cutting. Text without an H is decimal.
  struct Case {
    int width;
    const char* text;
    bool accepted;
    DWORD value;
    const char* message;
  } cases[] = {
      {8, "100H", false, 0, "Specified value out of valid range"},
      {8, "0FFH", true, 255, nullptr},
      {8, "-1", false, 0, "Specified value out of valid range"},
      {8, "12", true, 12, nullptr},
      {8, "", false, 0, "This item not optional"},
      {16, "100000000H", false, 0, "Specified value out of valid range"},
      {1, "2", false, 0, "Specified value out of valid range"},
      {4, "0FH", true, 15, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::size_t shown = w.f.ui.Boxes().size();
    CSfrChangeDialog dialog(c.width);
    EXPECT_EQ(dialog.Accept(c.text), c.accepted ? TRUE : FALSE);
    if (c.accepted) {
      EXPECT_EQ(dialog.m_dwValue, c.value);
    }
    if (c.message) {
      EXPECT_EQ(w.f.ui.Boxes().back().text, c.message);
    }
    else EXPECT_EQ(w.f.ui.Boxes().size(), shown);
  }
}

TEST(SfrSearchDialog, FindLeavesItOpenAndOkClosesIt) {
  SfrWindows w;
  CSfrView* view = w.open();
  CSfrSearchDialog dialog(view);
  dialog.m_comboName.SetWindowText("p0_0");
  dialog.OnFind();
  EXPECT_EQ(view->m_nCursorRow, 6);
  // The history keeps the name in capitals, although it was typed as "p0_0".
  EXPECT_EQ(w.f.app->m_History[4].GetHead().str(), "P0_0");
  EXPECT_EQ(dialog.m_comboName.GetCount(), 1);
  dialog.m_comboName.SetWindowText("NOSUCH");
  dialog.OnFind();
  // One box in all: the successful search before it showed none.
  EXPECT_EQ(w.boxes(), std::vector<std::string>{"Specified SFR not found"});
  EXPECT_EQ(dialog.ValidateName("wb"), TRUE);
  EXPECT_EQ(dialog.m_strName.str(), "WB");
}

TEST(SfrView, TitlesWatchOfAWriteOnlyRegisterAndTheProjectRecord) {
  SfrWindows w;
  CSfrView* first = w.open();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetSfrDocument()->m_strTitle.str(), "SFR");
  first->OnReplicateWindow();
  first->OnReplicateWindow();
  std::vector<std::string> titles;
  for (POSITION pos = w.sfr.GetFirstDocPosition(); pos;)
    titles.push_back(static_cast<CSfrDoc*>(w.sfr.GetNextDoc(pos))->m_strTitle.str());
  // The first window has no number and the copies count from 2.
  EXPECT_EQ(titles, (std::vector<std::string>{"SFR", "SFR2", "SFR3"}));
  EXPECT_EQ(g_nSfrWindows, 3);
  w.f.app->OnViewSfr();
  EXPECT_EQ(g_nSfrWindows, 0);
  CSfrView* again = w.open();
  // Closing all the windows restarts the numbering, so this is "SFR" again and not "SFR4".
  EXPECT_EQ(again->GetSfrDocument()->m_strTitle.str(), "SFR");

  again->SelectRow(4);
  again->OnWatch();
  EXPECT_EQ(w.boxes(), std::vector<std::string>{"Write-only SFR"});

  // Record 0x13's body, as the window writes it: placement, top row, cursor line, scroll
  // position, reserved word; read back into new windows.
  WINDOWPLACEMENT placement{};
  // The size of the Win32 structure: three 4-byte fields, two points and a rectangle, 12 + 16 +
  // 16.
  placement.length = 44;
  placement.rcNormalPosition = {10, 20, 750, 424};
  std::vector<BYTE> payload;
  AppendPlacementBlock(payload, placement);
  for (DWORD value : {0u, 2u, 0u, 0xFFFFFFFFu})
    for (int shift = 0; shift < 32; shift += 8) payload.push_back(static_cast<BYTE>(value >> shift));
  std::ostringstream out;
  ASSERT_TRUE(WriteProjectRecord(out, 0x13, payload));
  const std::string record = out.str();
  // Three bytes of type and length, then 44 of placement, 16 of values and 1 of checksum, which is
  // 61, or 3D hex.
  ASSERT_EQ(record.size(), 3u + 61u);
  // The length 3 is given explicitly because the text ends in a zero byte, which would otherwise
  // end the string early.
  EXPECT_EQ(record.substr(0, 3), std::string("\x13\x3D\x00", 3));
  std::vector<BYTE> body(record.begin() + 3, record.end());
  ASSERT_TRUE(OpenSfrWindowFromRecord(*w.f.app, body));
  ASSERT_TRUE(OpenSfrWindowFromRecord(*w.f.app, body));
  // The window opened above and one for each of the two reads.
  EXPECT_EQ(g_nSfrWindows, 3);
  int restored = 0;
  for (POSITION pos = w.sfr.GetFirstDocPosition(); pos;) {
    CDocument* doc = w.sfr.GetNextDoc(pos);
    POSITION v = doc->GetFirstViewPosition();
    // Adds 1 for a match. The window opened earlier does not count, as its cursor was put on row
    // 4.
    restored += static_cast<CSfrView*>(doc->GetNextView(v))->m_nCursorRow == 2;
  }
  EXPECT_EQ(restored, 2) << "the two windows of the records";
  // Byte 60 is the checksum, the last of the 61. Raising it by 1 makes the 8-bit sum 1 instead of
  // 0, and the record is refused.
  body[60] = static_cast<BYTE>(body[60] + 1);
  EXPECT_FALSE(OpenSfrWindowFromRecord(*w.f.app, body));
}

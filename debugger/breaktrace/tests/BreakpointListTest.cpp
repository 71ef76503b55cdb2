// The breakpoint list and the add-breakpoint dialog over a source window of main.c: the
// row texts and their order, Add under the hardware limit and under the one-hardware
// rule of the on-chip kinds, Delete, Clear, Valid/Invalid, Jump, and the run state.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CodeWindowFixture.h"
#include "breaktrace/BreakpointAddDialog.h"
#include "breaktrace/BreakpointListDialog.h"
#include "source/DasmDoc.h"
#include "source/DasmView.h"

namespace {

using Rows = std::vector<std::string>;

// Drives the breakpoint list dialog and its add dialog against records stored with put(), then
// compares the store, the rows, the button states and the message boxes. The list tests put their
// records and set kind, limit, debug mode or run state before Create, because the button states at
// opening already depend on them. The bench adds what the list needs beyond the source window: a
// disassembly template for Jump and a public symbol in segment 1, so that an address above 0xFFFF
// can be shown with a name.
struct ListBench : CodeWindowFixture {
  CMultiDocTemplate dasmTemplate{104, RUNTIME_CLASS(CDasmDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CDasmView)};

  ListBench() {
    g_pDasmTemplate = &dasmTemplate;
    // The code end lies in segment 1, so 0x10500 is a valid address; with an end of 0xFFFF the
    // same address is refused.
    g_dwCodeEnd = 0x1FFFF;
    symInfo far;
    far.name = "_far";
    far.segment = 1;
    far.value = 0x500;
    app().m_DbgInfo.setPubSym(far);
  }
  ~ListBench() {
    // Documents that a Jump opened are closed while the global still points to their template, and
    // the window count goes back to 0 for the next test.
    dasmTemplate.CloseAllDocuments(TRUE);
    g_pDasmTemplate = nullptr;
    g_nDasmWindows = 0;
  }
  // One line a row: its five texts joined by "|".
  static Rows rows(const CBreakpointListDialog& d) {
    Rows out;
    for (const auto& row : d.m_lcBreakpoints.Rows()) {
      std::string line;
      // The separator is written only once the line holds text, so an empty first column would
      // leave no leading bar.
      for (const CString& text : row.texts) line += (line.empty() ? "" : "|") + text.str();
      out.push_back(line);
    }
    return out;
  }
  static bool enabled(CBreakpointListDialog& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled(); }
  static void select(CBreakpointListDialog& d, std::vector<int> rows) {
    // TRUE extends the selection instead of replacing it, so several rows end up selected
    // together.
    for (int r : rows) d.m_lcBreakpoints.OnUserSelect(r, TRUE);
  }
};

TEST(BreakpointList, RowTextsAndTheirOrderAcrossSegments) {
  ListBench b;
  b.put({0x10500, true, true});
  b.put({0x0FFFE, false, false});
  b.put({0x200, true, true});
  b.put({0x300, true, false});
  CBreakpointListDialog d;
  ASSERT_TRUE(d.Create(CBreakpointListDialog::IDD));
  // The records went in with 0x10500 first, yet the rows stand by full address. 0x10500 is split
  // into segment 01 and offset 0500. A name follows only where a public symbol sits on the address
  // itself: 0x200 shows _main, 0x300 shows none.
  EXPECT_EQ(ListBench::rows(d), (Rows{"00:0200H (_main)|main.c|3|Enable|HW", "00:0300H|main.c|6|Enable|SW",
                                      "00:FFFEH|main.c|12|Disable|SW", "01:0500H (_far)|main.c|12|Enable|HW"}));
  ASSERT_NE(d.m_lcBreakpoints.GetFont(), nullptr);
  EXPECT_STREQ(d.m_lcBreakpoints.GetFont()->lfFaceName, "Courier New");
  EXPECT_EQ(d.m_lcBreakpoints.GetFont()->lfHeight, 14);
  ASSERT_EQ(d.m_lcBreakpoints.GetColumnCount(), 5);
  EXPECT_EQ(d.m_lcBreakpoints.Columns()[0].heading.str(), "Address");
  EXPECT_EQ(d.m_lcBreakpoints.Columns()[0].width, d.m_lcBreakpoints.GetStringWidth("Address") + 110);
  EXPECT_EQ(d.m_lcBreakpoints.Columns()[4].width, d.m_lcBreakpoints.GetStringWidth("Type") + 20);
  // Only 0x200 and 0x10500 were put as hardware breakpoints; the two software rows don't count.
  EXPECT_EQ(d.m_nHwCount, 2);
  // Nothing selected: Jump, Delete and Valid/Invalid wait for a row.
  for (int id : {CBreakpointListDialog::IDC_JUMP, CBreakpointListDialog::IDC_DELETE,
                 CBreakpointListDialog::IDC_VALID_INVALID})
    EXPECT_FALSE(ListBench::enabled(d, id));
  EXPECT_TRUE(ListBench::enabled(d, CBreakpointListDialog::IDC_CLEAR));
  EXPECT_TRUE(ListBench::enabled(d, CBreakpointListDialog::IDC_ADD));
}

// Accepted text is evaluated as an expression and bit 0 of the result is cleared: _main is 0x200,
// plus 3 gives 0x203, and 0x202 is stored. Refused text produces exactly one message.
TEST(BreakpointAddDialog, ChecksOfTheAddressText) {
  struct Case {
    const char* text;
    bool accepted;
    DWORD address;
    const char* message;
  } cases[] = {
      {"301H", true, 0x300, nullptr},          // odd: the even address below
      {"_main + 3", true, 0x202, nullptr},
      {"10501H", true, 0x10500, nullptr},
      {"nosuch", false, 0, "Error during symbol search"},
      {"", false, 0, "This item not optional"},
      {"0B00H", false, 0, "Cannot specify this region"},  // no code range holds it
      {"0A01H", false, 0, "Cannot specify this region"},  // mask option
      {"10500H", false, 0, "Specified address out of valid range"},  // above the code end of this case
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ListBench b;
    // This has to come after the bench is built, because its constructor sets the code end to
    // 0x1FFFF.
    if (std::string(c.text) == "10500H") g_dwCodeEnd = 0xFFFF;
    CBreakpointAddDialog dialog;
    EXPECT_EQ(dialog.Accept(c.text), c.accepted ? TRUE : FALSE);
    if (c.accepted) {
      EXPECT_EQ(dialog.m_dwAddress, c.address);
      // The history keeps the text as typed, not the rounded address, and a refused text never
      // enters it.
      EXPECT_EQ(b.app().m_History[0].GetHead().str(), c.text);
      EXPECT_TRUE(b.boxes().empty());
    } else {
      EXPECT_EQ(b.boxes(), std::vector<std::string>{c.message});
      EXPECT_TRUE(b.app().m_History[0].IsEmpty());
    }
  }
}

// One run of the list: the records in before exist when the dialog opens, adds are entered in
// order, and after is the store's content in its own order, which is insertion order and not row
// order.
struct AddCase {
  const char* name;
  int kind;
  int limit;
  bool noSoftware;
  std::vector<BreakRecord> before;
  std::vector<DWORD> adds;
  std::vector<BreakRecord> after;
  std::vector<std::string> messages;
  bool addEnabled;
};

// With limit 0 Add stays enabled however many hardware rows these cases hold. Kind 5 has limit 2
// but still gets only one hardware breakpoint: 0x300 takes it, then 0x200 and 0x400 become
// software, so the count stays at 1 and Add stays enabled. Without software breakpoints the second
// address is refused with a message, and Add is still enabled afterwards.
const AddCase kAddCases[] = {
    {"kind 2 adds hardware breakpoints", 2, 0, false, {}, {0x300, 0x200},
     {{0x300, true, true}, {0x200, true, true}}, {}, true},
    {"kind 3 the same", 3, 0, false, {}, {0x300}, {{0x300, true, true}}, {}, true},
    {"the simulator the same", 4, 0, false, {}, {0x300}, {{0x300, true, true}}, {}, true},
    {"an address already listed changes nothing and says nothing", 2, 0, false, {{0x300, false, false}}, {0x300},
     {{0x300, false, false}}, {}, true},
    {"limit 3 with two rows: one Add reaches it", 2, 3, false, {{0x200, true, true}, {0x300, true, true}}, {0x400},
     {{0x200, true, true}, {0x300, true, true}, {0x400, true, true}}, {}, false},
    {"kind 5: one hardware breakpoint, then software", 5, 2, false, {}, {0x300, 0x200, 0x400},
     {{0x300, true, true}, {0x200, true, false}, {0x400, true, false}}, {}, true},
    {"kind 5 without software breakpoints: the second is refused", 5, 2, true, {}, {0x300, 0x200},
     {{0x300, true, true}}, {"Number of the hardware breakpoint exceeds the limit."}, true},
    {"kind 7 with a hardware row at opening takes software", 7, 2, false, {{0x200, true, true}}, {0x300},
     {{0x200, true, true}, {0x300, true, false}}, {}, true},
};

TEST(BreakpointList, AddUnderEachKindsRule) {
  for (const AddCase& c : kAddCases) {
    SCOPED_TRACE(c.name);
    ListBench b;
    b.app().m_nIceType = c.kind;
    b.app().m_nHwBreakLimit = c.limit;
    b.app().m_bNoSoftwareBreak = c.noSoftware;
    for (const BreakRecord& r : c.before) b.put(r);
    CBreakpointListDialog d;
    ASSERT_TRUE(d.Create(CBreakpointListDialog::IDD));
    // The address goes straight to the list, past the address dialog, so the boxes compared below
    // come from the add rule alone.
    for (DWORD a : c.adds) d.AddBreakpointAt(a);
    EXPECT_EQ(b.records(), c.after);
    EXPECT_EQ(b.boxes(), c.messages);
    EXPECT_EQ(d.m_lcBreakpoints.GetItemCount(), static_cast<int>(c.after.size()));
    EXPECT_EQ(ListBench::enabled(d, CBreakpointListDialog::IDC_ADD), c.addEnabled);
    EXPECT_EQ(ListBench::enabled(d, CBreakpointListDialog::IDC_CLEAR), !c.after.empty());
  }
}

TEST(BreakpointList, TheLimitAtOpeningDeleteAndClear) {
  ListBench b;
  b.app().m_nHwBreakLimit = 3;
  for (DWORD a : {0x200u, 0x300u, 0x400u}) b.put({a, true, true});
  CBreakpointListDialog d;
  ASSERT_TRUE(d.Create(CBreakpointListDialog::IDD));
  // Full at opening: Add would set one breakpoint more than the target takes.
  EXPECT_FALSE(ListBench::enabled(d, CBreakpointListDialog::IDC_ADD));
  // Row 1 is 0x300. Removing it leaves two of three hardware breakpoints, which enables Add again;
  // putting it back reaches the limit once more.
  ListBench::select(d, {1});
  d.OnDelete();
  EXPECT_EQ(b.records(), (std::vector<BreakRecord>{{0x200, true, true}, {0x400, true, true}}));
  EXPECT_TRUE(ListBench::enabled(d, CBreakpointListDialog::IDC_ADD));
  d.AddBreakpointAt(0x300);
  EXPECT_FALSE(ListBench::enabled(d, CBreakpointListDialog::IDC_ADD));

  // The answer must be queued before OnClear, which asks for confirmation; Cancel leaves all three
  // records in place.
  b.f.ui.QueueAnswer(IDCANCEL);
  d.OnClear();
  EXPECT_EQ(b.records().size(), 3u);
  b.f.ui.QueueAnswer(IDOK);
  d.OnClear();
  EXPECT_TRUE(b.records().empty());
  EXPECT_EQ(d.m_lcBreakpoints.GetItemCount(), 0);
  // Both calls asked the question, the cancelled one too.
  EXPECT_EQ(b.boxes(), (std::vector<std::string>(2, "OK to clear all breakpoints?")));
  EXPECT_TRUE(ListBench::enabled(d, CBreakpointListDialog::IDC_ADD));
  for (int id : {CBreakpointListDialog::IDC_CLEAR, CBreakpointListDialog::IDC_DELETE,
                 CBreakpointListDialog::IDC_JUMP, CBreakpointListDialog::IDC_VALID_INVALID})
    EXPECT_FALSE(ListBench::enabled(d, id));
}

// In debug mode 1 every breakpoint that goes to the target is listed.
TEST(BreakpointList, DebugModeOneListsEveryBreakpoint) {
  ListBench b;
  b.app().m_nDebugMode = 1;
  // The limit is far below the five records: it neither shortens the list nor hides rows, but Add
  // must be disabled above the limit as well as exactly at it.
  b.app().m_nHwBreakLimit = 2;
  for (DWORD a : {0x200u, 0x300u, 0x310u, 0x400u, 0x600u}) b.put({a, true, true});
  CBreakpointListDialog d;
  ASSERT_TRUE(d.Create(CBreakpointListDialog::IDD));
  EXPECT_EQ(d.m_lcBreakpoints.GetItemCount(), 5);
  EXPECT_EQ(d.m_nCount, 5);
  EXPECT_TRUE(ListBench::enabled(d, CBreakpointListDialog::IDC_CLEAR));
  EXPECT_FALSE(ListBench::enabled(d, CBreakpointListDialog::IDC_ADD));
}

TEST(BreakpointList, OpenedWhileRunning) {
  ListBench b;
  b.put({0x200, true, true});
  b.app().m_bRunning = 1;
  CBreakpointListDialog d;
  ASSERT_TRUE(d.Create(CBreakpointListDialog::IDD));
  for (int id : {CBreakpointListDialog::IDC_ADD, CBreakpointListDialog::IDC_CLEAR, CBreakpointListDialog::IDC_DELETE,
                 CBreakpointListDialog::IDC_JUMP, CBreakpointListDialog::IDC_VALID_INVALID})
    EXPECT_FALSE(ListBench::enabled(d, id));
  // Selecting a row normally enables Delete and Valid/Invalid, so the selection handling has to
  // respect the run state too, not just the opening.
  ListBench::select(d, {0});
  for (int id : {CBreakpointListDialog::IDC_DELETE, CBreakpointListDialog::IDC_JUMP,
                 CBreakpointListDialog::IDC_VALID_INVALID})
    EXPECT_FALSE(ListBench::enabled(d, id));
  b.app().m_bRunning = 0;
}

TEST(BreakpointList, SelectionValidInvalidAndJump) {
  ListBench b;
  b.put({0x200, true, true});
  b.put({0x300, false, true});
  b.put({0x400, true, false});
  b.put({0x0100, true, true});
  CBreakpointListDialog d;
  ASSERT_TRUE(d.Create(CBreakpointListDialog::IDD));
  // That makes rows 1 to 3 the records 0x200, 0x300 and 0x400.
  ListBench::select(d, {1, 2, 3});  // rows stand by address: 0x100 first
  EXPECT_TRUE(ListBench::enabled(d, CBreakpointListDialog::IDC_DELETE));
  EXPECT_FALSE(ListBench::enabled(d, CBreakpointListDialog::IDC_JUMP));
  d.OnValidInvalid();
  // Each selected record flips by itself rather than taking one common state: 0x300 becomes
  // enabled while the other two become disabled. 0x100 was not selected and keeps its state, and
  // the store keeps its insertion order.
  EXPECT_EQ(b.records(), (std::vector<BreakRecord>{
                             {0x200, false, true}, {0x300, true, true}, {0x400, false, false}, {0x100, true, true}}));
  EXPECT_EQ(d.m_lcBreakpoints.GetItemText(1, CBreakpointListDialog::COL_ENABLE).str(), "Disable");
  EXPECT_EQ(d.m_lcBreakpoints.GetItemText(2, CBreakpointListDialog::COL_ENABLE).str(), "Enable");
  // The selection survives the update of the rows, so a second Valid/Invalid would act on the same
  // three.
  EXPECT_EQ(d.m_lcBreakpoints.GetSelectedCount(), 3u);

  // Jump to a source line: the source window shows it.
  d.m_lcBreakpoints.OnUserSelect(3, FALSE);
  EXPECT_TRUE(ListBench::enabled(d, CBreakpointListDialog::IDC_JUMP));
  d.OnJump();
  EXPECT_EQ(b.view->GetCursorLine(), 9 - 1);  // the cursor line counts from 0
  // No source line at 0x100: the disassembly window opens on it.
  d.m_lcBreakpoints.OnUserSelect(0, FALSE);
  // The jump to 0x400 was served by the source window alone, so the count is still 0 here.
  EXPECT_EQ(g_nDasmWindows, 0);
  d.OnJump();
  EXPECT_EQ(g_nDasmWindows, 1);
}

}  // namespace

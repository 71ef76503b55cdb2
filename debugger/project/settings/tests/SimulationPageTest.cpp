// The Simulation page's checks in their order, and the change-mapping dialog's: address
// expressions in the program counter's scope, rounded to the map's unit and held to the
// setting range.
#include <gtest/gtest.h>

#include <string>

#include "MapFixtures.h"
#include "SettingsFixture.h"
#include "resources/VexoStrings.h"
#include "settings/MapChangeDialog.h"
#include "settings/PropertySimDialog.h"
#include "target/AnlyExpVexo.h"

namespace {

// Attribute bits of the map areas. Each is a separate bit, so several can be joined into the mask
// of allowed attributes that the change dialog takes.
constexpr DWORD SC = 0x2, UC = 0x4, SD = 0x8, NA = 0x1, CROM = 0x200, MO = 0x400, TEST = 0x800;

// The application with an evaluator and a map of every kind of area.
struct EvaluatingFixture : SettingsFixture {
  // The evaluator works on the application's debug information. The application comes from a base
  // class and therefore exists before this member and outlives it.
  CAnlyExpVexo evaluator{&app->m_DbgInfo};
  ScopedMaps maps{{{0x0000, 0x0FFF, SC},
                   {0x1000, 0x7FFF, UC},
                   {0x8000, 0x8FFF, NA},
                   {0x9000, 0x9FFF, CROM},
                   {0xA000, 0xAFFF, TEST},
                   {0xB000, 0xBFFF, MO}},
                  {},
                  {{0x10000, 0x1FFFF, SD}}};
  EvaluatingFixture() {
    g_pAnlyExp = &evaluator;
    // The code ends at 0x3FFF although the mapped area runs on to 0x7FFF. That lets 4000H fail on
    // the range alone, in an area whose attribute would be accepted.
    g_dwCodeEnd = 0x3FFF;
  }
  // Both globals are reset before the evaluator member is destroyed, so the next test finds no
  // dangling pointer and no leftover code end.
  ~EvaluatingFixture() {
    g_pAnlyExp = nullptr;
    g_dwCodeEnd = 0;
  }
  // Without the empty check, back() on an empty list would be undefined when no box was shown.
  std::string lastBox() const { return ui.Boxes().empty() ? "" : ui.Boxes().back().text; }
};

}  // namespace

// Accepted areas are widened to even starts and odd ends: 1001H to 1001H is stored as 0x1000 to
// 0x1001, and 3FFEH ends at 0x3FFF. The attribute of the start is checked before its range, since
// 8000H lies beyond the code end and still gets the region message. A refusal stores nothing and
// puts the focus on the field at fault.
TEST(SimulationPage, ChecksInTheirOrder) {
  struct Case {
    const char* start;
    const char* end;
    const char* frequency;
    UINT message;  // 0: accepted
    // The control that must have the focus after a refusal: 1225 for the start, 1226 for the end,
    // 1339 for the frequency.
    int focus;
    DWORD storedStart, storedEnd;
  } cases[] = {
      {"1001H", "1001H", "1000000", 0, 0, 0x1000, 0x1001},
      {"0", "3FFEH", "1", 0, 0, 0x0000, 0x3FFF},
      {"1000H", "0FFEH", "1", IDS_START_ABOVE_END, 1226, 0, 0},
      {"8000H", "8001H", "1", IDS_REGION_REFUSED, 1225, 0, 0},   // N/A
      {"9000H", "9001H", "1", IDS_REGION_REFUSED, 1225, 0, 0},   // CROM
      {"0A000H", "0A001H", "1", IDS_REGION_REFUSED, 1225, 0, 0}, // Test
      {"0B000H", "0B001H", "1", IDS_REGION_REFUSED, 1225, 0, 0}, // Mask Option
      {"10000H", "10001H", "1", IDS_REGION_REFUSED, 1225, 0, 0}, // data
      {"4000H", "4001H", "1", IDS_ADDRESS_OUT_OF_RANGE, 1225, 0, 0},
      {"1000H", "8001H", "1", IDS_ADDRESS_OUT_OF_RANGE, 1226, 0, 0},
      {"1000H", "1001H", "0", IDS_VALUE_OUT_OF_RANGE, 1339, 0, 0},
      // Beyond 32 bits: refused, not cut to the low bits (1000H, 1001H and 1 Hz).
      {"100001000H", "1001H", "1", IDS_ADDRESS_OUT_OF_RANGE, 1225, 0, 0},
      {"1000H", "100001001H", "1", IDS_ADDRESS_OUT_OF_RANGE, 1226, 0, 0},
      {"1000H", "1001H", "4294967297", IDS_VALUE_OUT_OF_RANGE, 1339, 0, 0},
      {"1000H", "1001H", "4294967295", 0, 0, 0x1000, 0x1001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " " + c.end + " " + c.frequency);
    EvaluatingFixture f;
    // No case uses this frequency, so finding it again after a refusal shows that the page stored
    // nothing.
    f.app->m_dwSimFrequency = 32768;
    CPropertySimDialog page;
    f.show(page);
    f.sheet.SetActivePage(0);
    page.GetDlgItem(1225)->SetWindowText(c.start);
    page.GetDlgItem(1226)->SetWindowText(c.end);
    page.GetDlgItem(1339)->SetWindowText(c.frequency);
    const BOOL applied = f.sheet.PressButton(PSBTN_OK);
    EXPECT_EQ(applied != 0, c.message == 0);
    if (c.message) {
      EXPECT_EQ(f.lastBox(), f.app->LoadResourceString(c.message).str());
      EXPECT_EQ(page.GetFocus(), page.GetDlgItem(c.focus));
      EXPECT_EQ(f.app->m_dwSimFrequency, 32768u) << "nothing stored";
      // The stored addresses are compared for accepted cases only; the zeros in the refused rows
      // are fillers.
      continue;
    }
    EXPECT_EQ(f.app->m_nCoverageStart, c.storedStart);
    EXPECT_EQ(f.app->m_nCoverageEnd, c.storedEnd);
    EXPECT_EQ(f.app->m_dwSimFrequency, static_cast<DWORD>(std::stoul(c.frequency)));
  }
}

// The page shows stored values without checking them: this start lies above both the end and the
// code end, and is still displayed.
TEST(SimulationPage, TextsShownAndAnExpressionThatDoesNotEvaluate) {
  EvaluatingFixture f;
  f.app->m_dwSimFrequency = 0xFFFFFFFF;
  f.app->m_nCoverageStart = 0xA000;
  f.app->m_nCoverageEnd = 0x1000;
  CPropertySimDialog page;
  f.show(page);
  // All 32 bits set must show as the unsigned number, not as -1.
  EXPECT_EQ(page.GetDlgItem(1339)->GetWindowText(), "4294967295");
  // A hexadecimal text that would begin with a letter gets a leading zero, so that it reads as a
  // number and not as a symbol; 1000H needs none.
  EXPECT_EQ(page.GetDlgItem(1225)->GetWindowText(), "0A000H");
  EXPECT_EQ(page.GetDlgItem(1226)->GetWindowText(), "1000H");
  dynamic_cast<CEdit*>(page.GetDlgItem(1339))->OnUserText("no_such_symbol");
  EXPECT_TRUE(page.IsModified());
  // Both addresses are made valid, so the frequency is the only field left that can fail, and
  // exactly one box must appear.
  page.GetDlgItem(1225)->SetWindowText("1000H");
  page.GetDlgItem(1226)->SetWindowText("1001H");
  EXPECT_FALSE(f.sheet.PressButton(PSBTN_APPLYNOW));
  EXPECT_EQ(f.ui.Boxes().size(), 1u);
  // The wording comes from the evaluator, so the test only asks that there is some text.
  EXPECT_NE(f.lastBox(), "");
  EXPECT_EQ(page.GetFocus(), page.GetDlgItem(1339));
}

// Areas grow outward to whole units and never shrink: 1001H to 1002H becomes 0x1000 to 0x1003, and
// for kind 0x3011 0E010H to 0E0F0H becomes 0xE000 to 0xE0FF. Either field left empty is refused.
TEST(MapChangeDialog, AreasAreRoundedToTheUnitAndHeldToTheRange) {
  struct Case {
    int kind;
    const char* start;
    const char* end;
    UINT message;
    DWORD first, last;
  } cases[] = {
      {0x3001, "1001H", "1002H", 0, 0x1000, 0x1003},
      {0x3011, "0E010H", "0E0F0H", 0, 0xE000, 0xE0FF},
      {0x3021, "10010H", "100F0H", 0, 0x10000, 0x100FF},
      {0x3001, "", "1002H", IDS_ITEM_NOT_OPTIONAL, 0, 0},
      {0x3001, "0FFEH", "2000H", IDS_ADDRESS_OUT_OF_RANGE, 0, 0},   // the start below the range
      {0x3001, "2000H", "9000H", IDS_ADDRESS_OUT_OF_RANGE, 0, 0},   // the end above it
      {0x3001, "3000H", "2000H", IDS_START_ABOVE_END, 0, 0},
      {0x3001, "1000H", "", IDS_ITEM_NOT_OPTIONAL, 0, 0},
      {0x3001, "100001000H", "2000H", IDS_ADDRESS_OUT_OF_RANGE, 0, 0},  // not cut to 1000H
      {0x3001, "1000H", "100001FFFH", IDS_ADDRESS_OUT_OF_RANGE, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " " + c.end);
    EvaluatingFixture f;
    // Each kind gets a range of 0x8000 addresses from its own low end. For 0x3001 that is 0x1000
    // to 0x8FFF, so 0FFEH falls just below it and 9000H is the first address above.
    const DWORD low = c.kind == 0x3001 ? 0x1000 : c.kind == 0x3011 ? 0xE000 : 0x10000;
    CMapChangeDialog dialog(c.kind, low, low + 0xFF, NA, low, low + 0x7FFF, 0xFFFF);
    ASSERT_TRUE(dialog.Create(IDD_MAP_CHANGE));
    const BOOL accepted = dialog.AcceptTexts(c.start, c.end, 0);
    EXPECT_EQ(accepted != 0, c.message == 0);
    if (c.message) EXPECT_EQ(f.lastBox(), f.app->LoadResourceString(c.message).str());
    // The start and end members are compared only after acceptance, as the refused rows give no
    // values for them.
    if (!c.message) {
      EXPECT_EQ(dialog.m_dwStart, c.first);
      EXPECT_EQ(dialog.m_dwEnd, c.last);
    }
    dialog.DestroyWindow();
  }
}

// An attribute is offered only if the mask allows it and the kind has it. The mask here also
// contains SD and 0x2000, and neither leads to an entry.
TEST(MapChangeDialog, OffersTheKindsAttributesTheRangeAllows) {
  EvaluatingFixture f;
  // The history is filled before the dialog is created, because the address boxes take their lists
  // from it.
  f.app->AddAddressHistory("2000H");
  CMapChangeDialog dialog(0x3001, 0xA000, 0xAFFF, TEST, 0x0, 0xFFFF, NA | SC | SD | TEST | 0x2000);
  ASSERT_TRUE(dialog.Create(IDD_MAP_CHANGE));
  std::vector<std::string> offered;
  for (const CString& item : dialog.m_cbAttribute.Items()) offered.push_back(item.str());
  EXPECT_EQ(offered, (std::vector<std::string>{"N/A", "System Code", "Test"}));
  EXPECT_EQ(dialog.m_cbAttribute.GetWindowText(), "Test");
  EXPECT_EQ(dialog.m_cbStart.GetWindowText(), "00H:0A000H");
  EXPECT_EQ(dialog.m_cbStart.Items().front(), "2000H");
  // The index counts the offered entries, not the attribute bits: entry 1 is System Code, which
  // has to come back as its bit 0x2.
  dialog.m_cbAttribute.OnUserSelect(1);
  dialog.m_cbStart.SetWindowText("1000H");
  dialog.m_cbEnd.SetWindowText("1FFFH");
  dialog.OnOK();
  EXPECT_EQ(dialog.m_dwAttribute, SC);
  // OK puts the new end address at the head of the history, above the 2000H entered earlier.
  EXPECT_EQ(f.app->m_History[0].GetHead(), "1FFFH");
  dialog.DestroyWindow();
}

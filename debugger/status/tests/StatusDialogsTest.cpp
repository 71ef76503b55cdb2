// The status window's dialogs without a display: the checks of the three value change
// dialogs on their texts, and the lists of "Break details".
#include <gtest/gtest.h>

#include "MapFixtures.h"
#include "StatusWindowFixture.h"
#include "resources/VexoStrings.h"
#include "status/StatusBsDialog.h"
#include "status/StatusValueDialogs.h"
#include "target/AnlyExpVexo.h"

namespace {

// The evaluator, a code map (code to 07FFH with a mask option range at 0300H) and a code
// end below its end, so that an executable address can lie above it.
struct DialogFixture {
  AppFixture f;
  CVexoResourceSet resources{StringLanguage::English};
  CAnlyExpVexo evaluator{&f.app->m_DbgInfo};
  ScopedMaps maps{
      {{0x0000, 0x02FF, MAP_USER_CODE}, {0x0300, 0x03FF, MAP_MASK_OPTION}, {0x0400, 0x07FF, MAP_USER_CODE}}, {}, {}};
  DWORD savedCodeEnd = g_dwCodeEnd;
  DialogFixture() {
    AfxSetResourceSet(&resources);
    g_pAnlyExp = &evaluator;
    g_dwCodeEnd = 0x05FF;
  }
  ~DialogFixture() {
    g_dwCodeEnd = savedCodeEnd;
    g_pAnlyExp = nullptr;
    AfxSetResourceSet(nullptr);
  }
  // The message the last check showed, or "" when none was.
  std::string shown(std::size_t before) const {
    return f.ui.Boxes().size() > before ? f.ui.Boxes().back().text : "";
  }
};

std::vector<std::string> rows(const CListBox& box) {
  std::vector<std::string> texts;
  for (const CListBox::Row& row : box.Rows()) texts.push_back(row.text.str());
  return texts;
}

}  // namespace

TEST(StatusValueDialogs, TheCycleCounterTakesThirtyTwoBits) {
  DialogFixture d;
  struct Case {
    const char* text;
    const char* message;
    ULONGLONG value;
  } cases[] = {
      {"4294967295", "", 4294967295ull},
      {"4294967296", "Specified value out of valid range", 0},
      {"", "This item not optional", 0},
      {"  12", "", 12},
      {"0FFH", "", 0xFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CCcChangeDialog dialog;
    const std::size_t before = d.f.ui.Boxes().size();
    EXPECT_EQ(dialog.AcceptText(c.text, 0), *c.message ? FALSE : TRUE);
    EXPECT_EQ(d.shown(before), c.message);
    if (!*c.message) {
      EXPECT_EQ(dialog.m_nValue, c.value);
      EXPECT_EQ(d.f.app->m_History[1].GetHead().str(), c.text);
    }
  }
  CCcChangeDialog badExpression;
  const std::size_t before = d.f.ui.Boxes().size();
  EXPECT_FALSE(badExpression.AcceptText("12+", 0));
  EXPECT_NE(d.shown(before), "") << "the evaluator's message";
}

TEST(StatusValueDialogs, TheFrequencyIsAboveZeroAndWithinThirtyTwoBits) {
  DialogFixture d;
  d.f.app->m_dwSimFrequency = 0x80000000;
  CFreqChangeDialog shown;
  ASSERT_TRUE(shown.Create(CFreqChangeDialog::IDD));
  EXPECT_EQ(shown.GetDlgItemText(CFreqChangeDialog::IDC_FREQUENCY).str(), "2147483648");
  shown.DestroyWindow();
  struct Case {
    const char* text;
    bool accepted;
    DWORD frequency;
  } cases[] = {{"0", false, 0x80000000}, {"100000000H", false, 0x80000000}, {"32768", true, 32768},
               {"0FFFFFFFFH", true, 0xFFFFFFFF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CFreqChangeDialog dialog;
    const std::size_t before = d.f.ui.Boxes().size();
    EXPECT_EQ(dialog.AcceptText(c.text, 0), c.accepted ? TRUE : FALSE);
    EXPECT_EQ(d.shown(before), c.accepted ? "" : "Specified value out of valid range");
    EXPECT_EQ(d.f.app->m_dwSimFrequency, c.frequency);
  }
}

TEST(StatusValueDialogs, TheCoverageRangeInCodeMadeEvenToOdd) {
  DialogFixture d;
  d.f.app->m_nCoverageStart = 0xF000;
  d.f.app->m_nCoverageEnd = 0x201;
  CCoverageChangeDialog shown;
  ASSERT_TRUE(shown.Create(CCoverageChangeDialog::IDD));
  EXPECT_EQ(shown.GetDlgItemText(CCoverageChangeDialog::IDC_START).str(), "0F000H");
  EXPECT_EQ(shown.GetDlgItemText(CCoverageChangeDialog::IDC_END).str(), "201H");
  shown.DestroyWindow();
  struct Case {
    const char* start;
    const char* end;
    UINT refused;
    const char* message;
  } cases[] = {
      {"101H", "200H", 0, ""},
      {"310H", "320H", CCoverageChangeDialog::IDC_START, "Cannot specify this region"},  // below the code end
      {"700H", "701H", CCoverageChangeDialog::IDC_START, "Specified address out of valid range"},
      {"100H", "700H", CCoverageChangeDialog::IDC_END, "Specified address out of valid range"},
      {"202H", "200H", CCoverageChangeDialog::IDC_END,
       "Invalid address range specified\r\nStarting address greater than end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    d.f.app->m_nCoverageStart = 0x10;
    d.f.app->m_nCoverageEnd = 0x11;
    CCoverageChangeDialog dialog;
    const std::size_t before = d.f.ui.Boxes().size();
    EXPECT_EQ(dialog.AcceptRange(c.start, c.end, 0), c.refused);
    EXPECT_EQ(d.shown(before), c.message);
    EXPECT_EQ(d.f.app->m_nCoverageStart, c.refused ? 0x10u : 0x100u);
    EXPECT_EQ(d.f.app->m_nCoverageEnd, c.refused ? 0x11u : 0x201u);
  }
}

TEST(StatusBreakDetails, CausesSortedAndTheBreakAddress) {
  struct Case {
    const char* what;
    int iceType;
    int debugMode;
    std::vector<DWORD> causes;
    DWORD address;
    std::vector<std::string> sources;
    std::vector<std::string> addresses;
    bool addressEnabled, jumpEnabled;
  } cases[] = {
      {"no stop yet", 2, 0, {}, 0x0200, {"Not yet executed"}, {}, true, false},
      {"two causes", 2, 0, {10, 2}, 0x0A20, {"Address break", "Breakpoint"}, {"00:0A20H"}, true, true},
      {"a labelled address", 4, 0, {15}, 0x0200, {"RAM address match 2"}, {"_main (00:0200H)"}, true, true},
      {"kind 7", 7, 0, {10}, 0x0200, {"Breakpoint"}, {""}, false, false},
      {"a reduced debug mode", 2, 1, {11}, 0x0200, {"?????"}, {""}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DialogFixture d;
    d.f.app->m_nIceType = c.iceType;
    d.f.app->m_nDebugMode = c.debugMode;
    d.f.app->m_nHwBreakLimit = 2;
    RecordedTarget target;
    target.causes = c.causes;
    target.breakAddress = CCodeAddress(c.address);
    target.symbols[0x0200] = "_main";
    CStatusBsDialog dialog(target);
    ASSERT_TRUE(dialog.Create(CStatusBsDialog::IDD));
    EXPECT_EQ(rows(dialog.m_lbSource), c.sources);
    EXPECT_EQ(rows(dialog.m_lbAddress), c.addresses);
    for (int id : {CStatusBsDialog::IDC_ADDRESS, CStatusBsDialog::IDC_ADDRESS_LABEL})
      EXPECT_EQ(dialog.GetDlgItem(id)->IsWindowEnabled(), c.addressEnabled) << id;
    EXPECT_EQ(dialog.GetDlgItem(CStatusBsDialog::IDC_JUMP)->IsWindowEnabled(), c.jumpEnabled);
    dialog.OnHelp();
    EXPECT_EQ(d.f.ui.Events().back(), "help ::/html/520_HIDD_STATUS_BS.htm");
    dialog.DestroyWindow();
  }
}

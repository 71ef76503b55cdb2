// The Mapping page and its map model on the scripted emulator: the lists and their
// clipping, changes and merges, Reset, what Apply sends and refuses, the breakpoints and
// sync-out points it drops, the address limits it recomputes, and a send the target
// refuses.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AnsweredMappingPage.h"
#include "FakeIceSettings.h"
#include "FakeIceTargetLists.h"
#include "MapFixtures.h"
#include "SettingsFixture.h"
#include "resources/VexoStrings.h"
#include "settings/PropertyMmapDialog.h"
#include "target/CodeMemoryAccess.h"
#include "target/TargetSettingCommand.h"

namespace {

// Each attribute is a bit of its own, so a setting range can hold the attributes it allows as one
// mask: SC | NA is 0x3.
constexpr DWORD SC = 0x2, UC = 0x4, SD = 0x8, NA = 0x1, CROM = 0x200, TEST = 0x800, UCT = 0x100, ROMWIN = 0x2000;

// The in-circuit emulator with the maps and setting ranges of a test, the breakpoint and
// sync-out lists, and the page.
struct MappingBench : EmulatorPages {
  ScopedMaps maps;
  CCodeMemMapAtrCollection codeRanges;
  CDataMemMapAtrCollection dataRanges;
  CGeneralMemMapAtrCollection generalRanges;
  CPermBrkPointCollection breakpoints;
  CSyncOutTriggerCollection sync1, sync2;
  std::unique_ptr<CTargetSettingCommand> settings = std::make_unique<CTargetSettingCommand>();
  CAnsweredMappingPage page;

  MappingBench(const MapTriples& code, const MapTriples& data, const MapTriples& general)
      : EmulatorPages(2), maps(code, data, general) {
    useEmulator(2);
    // The emulator gets the same areas as the host's maps, so both sides agree until a test
    // applies a change.
    toTarget(kFakeCodeMap, code);
    toTarget(kFakeDataMap, data);
    toTarget(kFakeGeneralMap, general);
    // The setting ranges and point lists are members of the bench, reached by the code under test
    // through these globals. They must stay alive as long as the globals point at them.
    g_pCodeMemMapAtr = &codeRanges;
    g_pDataMemMapAtr = &dataRanges;
    g_pGeneralMemMapAtr = &generalRanges;
    g_pPermBrkPoints = &breakpoints;
    g_pSyncOutTriggers1 = &sync1;
    g_pSyncOutTriggers2 = &sync2;
    app().m_pSettingCmd = settings.get();
    app().m_bHasMapChange = 1;
  }
  ~MappingBench() {
    // The sheet goes first, while the maps, ranges and lists its page may use still exist; after
    // that the globals are cleared.
    sheet.DestroyWindow();
    g_pCodeMemMapAtr = nullptr;
    g_pDataMemMapAtr = nullptr;
    g_pGeneralMemMapAtr = nullptr;
    g_pPermBrkPoints = nullptr;
    g_pSyncOutTriggers1 = g_pSyncOutTriggers2 = nullptr;
    app().m_pSettingCmd = nullptr;
  }
  // Replaces the emulator's map, turning each attribute into the code the target uses. onTarget
  // makes the opposite conversion, so both sides can be compared as triples.
  void toTarget(FakeMapSpace space, const MapTriples& triples) {
    std::vector<FakeMapRange>& map = ice.model<FakeTargetListModel>().maps[space];
    map.clear();
    for (const MapTriple& t : triples) map.push_back({t.first, t.last, MapAttributeCode(t.attribute)});
  }
  MapTriples onTarget(FakeMapSpace space) {
    MapTriples triples;
    for (const FakeMapRange& r : ice.model<FakeTargetListModel>().maps[space])
      triples.push_back({r.start, r.end, MapAttributeFromCode(r.code)});
    return triples;
  }
  void open() {
    show(page);
    // Drops what opening the page sent, so trail and count cover only the test's own steps.
    ice.clearCounts();
  }
  std::vector<std::string> rows(const CListCtrl& list) {
    std::vector<std::string> texts;
    for (int i = 0; i < list.GetItemCount(); ++i)
      texts.push_back(list.GetItemText(i, 0).str() + " " + list.GetItemText(i, 1).str());
    return texts;
  }
  void selectRangeRows(std::initializer_list<int> rowsToSelect) {
    // TRUE adds the row to the selection, so several rows can be selected together.
    for (int row : rowsToSelect) page.m_lstRangeAreas.OnUserSelect(row, TRUE);
  }
};

}  // namespace

TEST(MappingPage, ListsShowTheMapAndTheSettingRangeClipsIt) {
  MappingBench b({{0x0000, 0x7FFF, SC}, {0x8000, 0xFFFF, NA}}, {{0xE000, 0xEFFF, SD}}, {});
  // The mask lists the attributes allowed in the range; the last argument is the default that
  // Reset puts there.
  b.codeRanges.AddRange(CCodeAddressRange(CCodeAddress(0x4000u), CCodeAddress(0xBFFFu)), SC | NA, SC);
  b.codeRanges.AddRange(CCodeAddressRange(CCodeAddress(0xC000u), CCodeAddress(0xFFFFu)), NA, NA);
  b.open();
  EXPECT_EQ(b.rows(b.page.m_lstAllAreas), (std::vector<std::string>{"00:0000H - 00:7FFFH System Code",
                                                                      "00:8000H - 00:FFFFH N/A"}));
  EXPECT_EQ(b.page.m_cmbSettingRange.GetWindowText(), "00:4000H - 00:BFFFH");
  // Each area is cut to the chosen range 4000H to BFFFH: 0000H to 7FFFH appears as 4000H to 7FFFH.
  EXPECT_EQ(b.rows(b.page.m_lstRangeAreas), (std::vector<std::string>{"00:4000H - 00:7FFFH System Code",
                                                                        "00:8000H - 00:BFFFH N/A"}));
  EXPECT_EQ(b.page.m_lstAllAreas.Columns().size(), 2u);
  EXPECT_EQ(b.page.m_lstAllAreas.Columns()[0].heading, "Range");

  // The dialog gets the clipped bounds; Cancel on the first selected row goes on with the
  // second, a confirmed change ends the loop.
  EXPECT_FALSE(Enabled(b.page, 1510));
  b.selectRangeRows({0, 1});
  EXPECT_TRUE(Enabled(b.page, 1510));
  // The first answer is Cancel, the second turns 8000H to 9FFFH into System Code. That joins the
  // area below it, and A000H to FFFFH stays N/A.
  b.page.answers = {std::nullopt, MapArea{0x8000, 0x9FFF, SC}};
  Click(b.page, 1510);
  ASSERT_EQ(b.page.asked.size(), 2u);
  EXPECT_EQ(b.page.asked[0], (MapArea{0x4000, 0x7FFF, SC}));
  EXPECT_EQ(b.page.asked[1], (MapArea{0x8000, 0xBFFF, NA}));
  EXPECT_EQ(b.page.limits[1].start, 0x4000u);
  // The neighbour of the same attribute merges.
  EXPECT_EQ(b.rows(b.page.m_lstAllAreas), (std::vector<std::string>{"00:0000H - 00:9FFFH System Code",
                                                                      "00:A000H - 00:FFFFH N/A"}));
  EXPECT_TRUE(b.page.IsModified());
  EXPECT_EQ(TriplesOf(b.maps.code), (MapTriples{{0x0000, 0x7FFF, SC}, {0x8000, 0xFFFF, NA}})) << "a copy is edited";

  // A click in the all-areas list picks the setting range of the area; a range with one
  // attribute cannot be changed.
  b.page.m_lstAllAreas.OnUserSelect(1, FALSE);
  // The area A000H to FFFFH reaches into both setting ranges; the one it begins in is chosen.
  EXPECT_EQ(b.page.m_cmbSettingRange.GetCurSel(), 0);
  // The range from C000H allows N/A alone, so there is nothing to change to and the dialog is not
  // opened.
  b.page.m_cmbSettingRange.OnUserSelect(1);
  b.selectRangeRows({0});
  b.page.answers.clear();
  Click(b.page, 1510);
  EXPECT_EQ(b.boxTexts(), std::vector<std::string>{"Cannot change attribute specified region."});
  EXPECT_EQ(b.page.asked.size(), 2u);
}

TEST(MappingPage, ApplySendsTheChangedMapsOnlyAndDropsWhatNoLongerLiesInCode) {
  MappingBench b({{0x0000, 0x7FFF, SC}}, {{0xE000, 0xEFFF, SD}}, {});
  b.codeRanges.AddRange(CCodeAddressRange(CCodeAddress(0x0000u), CCodeAddress(0x7FFFu)), SC | NA, SC);
  const BYTE saved[4] = {};
  // 6000H lies in the half that becomes N/A below, 1000H in the half that stays code. The sync-out
  // point at 6002H is lost with the first.
  b.breakpoints.AddTail(CPermBrkPointNode(CCodeAddress(0x6000u), saved, 2, 1, 0));
  b.breakpoints.AddTail(CPermBrkPointNode(CCodeAddress(0x1000u), saved, 2, 1, 0));
  b.sync1.AddSorted(CTriggerNode(CCodeAddress(0x6002u), 0, 1));
  b.open();
  // A value that no map here gives, so a recomputed limit can be told from an old one.
  g_dwCodeMapEnd = g_dwCodeEnd = 0x1234;
  // Apply with no edit sends nothing, yet recomputes the limits.
  b.page.SetModified();
  ASSERT_TRUE(b.sheet.PressButton(PSBTN_APPLYNOW));
  EXPECT_EQ(b.ice.trail(), std::vector<std::string>{});
  EXPECT_EQ(g_dwCodeMapEnd, 0x7FFFu);

  b.selectRangeRows({0});
  b.page.answers = {MapArea{0x4000, 0x7FFF, NA}};
  Click(b.page, 1510);
  ASSERT_TRUE(b.sheet.PressButton(PSBTN_OK));
  EXPECT_EQ(b.onTarget(kFakeCodeMap), (MapTriples{{0x0000, 0x3FFF, SC}, {0x4000, 0x7FFF, NA}}));
  EXPECT_EQ(TriplesOf(b.maps.code), b.onTarget(kFakeCodeMap));
  // Only the code map was edited, so this write is not sent.
  EXPECT_EQ(b.ice.count(kFakePiomapWr), 0);
  EXPECT_EQ(CCodeMemoryAccess::s_bMapChanged, 1);
  // The limit is the end of the last usable code area: with 4000H to 7FFFH now N/A it falls from
  // 7FFFH to 3FFFH.
  EXPECT_EQ(g_dwCodeMapEnd, 0x3FFFu);
  EXPECT_EQ(g_dwCodeEnd, 0x3FFFu);
  EXPECT_EQ(b.breakpoints.GetHead().m_bEnable, 0) << "disabled, not removed";
  EXPECT_EQ(b.breakpoints.GetTail().m_bEnable, 1);
  // A sync-out point is removed, where a breakpoint is just disabled, and the shortened list is
  // sent to the emulator once.
  EXPECT_TRUE(b.sync1.IsEmpty());
  EXPECT_EQ(b.ice.count(kFakeSyncSet), 1);
  EXPECT_EQ(b.boxTexts(), (std::vector<std::string>{"Some breakpoint are disabled.", "Some sync out point are deleted."}));
}

TEST(MappingPage, ResetAndOkSendTheDefaultsAndLimitsFollowTheUsableAreas) {
  struct Case {
    const char* name;
    MapTriples code, general;
    // N/A, CROM and Test areas do not count as usable code, so a map of nothing else gives 0. In
    // the second case the physical segments raise codeEnd alone, up to 1FFFFH, because the segment
    // above is N/A.
    DWORD codeMapEnd, codeEnd;
  } cases[] = {
      {"all N/A, CROM or Test", {{0x0, 0x3FFF, NA}, {0x4000, 0x5FFF, CROM}, {0x6000, 0x7FFF, TEST}}, {}, 0, 0},
      {"the physical segments decide", {{0x0, 0x7FFF, NA}}, {{0x10000, 0x1FFFF, UC}, {0x20000, 0x2FFFF, NA}}, 0,
       0x1FFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MappingBench b(c.code, {}, c.general);
    b.open();
    // Nothing is edited, so the page is marked by hand to make OK apply it.
    b.page.SetModified();
    ASSERT_TRUE(b.sheet.PressButton(PSBTN_OK));
    EXPECT_EQ(g_dwCodeMapEnd, c.codeMapEnd);
    EXPECT_EQ(g_dwCodeEnd, c.codeEnd);
  }
  MappingBench b({{0x0, 0x7FFF, NA}}, {}, {});
  b.codeRanges.AddRange(CCodeAddressRange(CCodeAddress(0x0u), CCodeAddress(0x3FFFu)), SC | UC, UC);
  b.open();
  Click(b.page, 1534);
  EXPECT_FALSE(b.page.IsModified()) << "Reset does not enable Apply";
  // OK sends the reset map all the same. 0H to 3FFFH takes its range's default UC, while 4000H to
  // 7FFFH lies in no setting range and stays N/A.
  ASSERT_TRUE(b.sheet.PressButton(PSBTN_OK));
  EXPECT_EQ(b.onTarget(kFakeCodeMap), (MapTriples{{0x0, 0x3FFF, UC}, {0x4000, 0x7FFF, NA}}));
}

TEST(MappingPage, RefusalsOfApply) {
  MapTriples seventeen;
  // Attributes alternate so that neighbours cannot merge and all seventeen areas remain: 10000H to
  // 100FFH is N/A, 10100H to 101FFH is UC, and so on.
  for (DWORD i = 0; i < 17; ++i) seventeen.push_back({0x10000 + i * 0x100, 0x100FF + i * 0x100, i % 2 ? UC : NA});
  MappingBench b({{0x0, 0x7FFF, SC}}, {{0xE000, 0xEFFF, SD}}, seventeen);
  b.codeRanges.AddRange(CCodeAddressRange(CCodeAddress(0x0u), CCodeAddress(0x7FFFu)), SC | NA, SC);
  b.open();
  b.selectRangeRows({0});
  b.page.answers = {MapArea{0x0, 0x0FFF, NA}};
  Click(b.page, 1510);
  // The edit is in the code map, yet the crowded general map refuses the whole Apply before
  // anything is sent.
  EXPECT_FALSE(b.sheet.PressButton(PSBTN_OK));
  EXPECT_EQ(b.boxTexts().back(), b.text(IDS_TOO_MANY_MAP_RANGES));
  EXPECT_EQ(b.ice.trail(), std::vector<std::string>{});

  b.maps.general.RemoveAll();
  // Stepping counts as emulation: OK is refused with the same message as for a running target.
  b.app().m_bStepping = 1;
  EXPECT_FALSE(b.sheet.PressButton(PSBTN_OK));
  EXPECT_EQ(b.boxTexts().back(), "Error in settings sent to emulator during emulation.");
  EXPECT_EQ(b.ice.trail(), std::vector<std::string>{});
  b.app().m_bStepping = 0;
}

TEST(MappingPage, AMapTheTargetRefusesIsToldAndReadBack) {
  MappingBench b({{0x0, 0x7FFF, SC}}, {}, {});
  b.codeRanges.AddRange(CCodeAddressRange(CCodeAddress(0x0u), CCodeAddress(0x7FFFu)), SC | NA, SC);
  b.open();
  b.selectRangeRows({0});
  b.page.answers = {MapArea{0x4000, 0x7FFF, NA}};
  Click(b.page, 1510);
  // The emulator answers the code map write with status 6201, which selects the message expected
  // below.
  b.ice.fail(kFakeMiomapWr, FakeFault::statusWord(0x6201));
  ASSERT_TRUE(b.sheet.PressButton(PSBTN_APPLYNOW));
  EXPECT_EQ(b.boxTexts(), std::vector<std::string>{b.text(IDS_ICE_ERROR_6201)});
  // One write and then a read: the map is fetched from the target again, so host and page show
  // what the target really holds and the edit is given up.
  EXPECT_EQ(b.ice.trail(), (std::vector<std::string>{"miomap_wr", "miomap_rd"}));
  EXPECT_EQ(TriplesOf(b.maps.code), (MapTriples{{0x0, 0x7FFF, SC}}));
  EXPECT_EQ(b.rows(b.page.m_lstAllAreas), std::vector<std::string>{"00:0000H - 00:7FFFH System Code"});
  EXPECT_EQ(g_dwCodeMapEnd, 0x7FFFu);
}

TEST(MappingPage, ARomWindowMustLieInOneCodeAndTableArea) {
  // The code map changes attribute at 8000H, which is the border the window must not cross.
  MappingBench b({{0x0, 0x7FFF, UCT}, {0x8000, 0xFFFF, SC}}, {{0x0000, 0x7FFF, NA}}, {});
  b.dataRanges.AddRange(DATARANGE(CDataAddress(0x0u), CDataAddress(0x7FFFu)), NA | ROMWIN, NA);
  b.open();
  b.page.OnDataMemory();
  EXPECT_EQ(b.rows(b.page.m_lstRangeAreas), std::vector<std::string>{"00:0000H - 00:7FFFH N/A"});
  b.selectRangeRows({0});
  // 7000H to 80FFH begins in the UCT area but ends in the SC area, so the change is dropped and
  // the data map stays unchanged.
  b.page.answers = {MapArea{0x7000, 0x80FF, ROMWIN}};
  Click(b.page, 1510);
  EXPECT_EQ(b.boxTexts(), std::vector<std::string>{"Invalid ROM Window address."});
  EXPECT_FALSE(b.page.Model().IsChanged(kDataMap));
  b.selectRangeRows({0});
  // 1000H to 1FFFH lies wholly inside the UCT area 0H to 7FFFH, so this window is taken.
  b.page.answers = {MapArea{0x1000, 0x1FFF, ROMWIN}};
  Click(b.page, 1510);
  EXPECT_TRUE(b.page.Model().IsChanged(kDataMap));
}

// The watch window's real-time tab headless, over scripted evaluator results and the
// scripted emulator (kinds 2 and 8) or the simulator's watch table (kind 4): the room on
// each target, what a loaded file gives, the watch item files, the values while stopped
// and running, the list commands and the tab's place in the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FakeIceRealtime.h"
#include "FakeIceTargetLists.h"
#include "MapFixtures.h"
#include "ScriptedWatchSources.h"
#include "platform/ui/MenuPopup.h"
#include "TargetBench.h"
#include "resources/VexoResourceSet.h"
#include "resources/VexoStrings.h"
#include "target/ExecutionCommand.h"
#include "target/TargetResources.h"
#include "watch/RealTimeWatchView.h"
#include "watch/WatchDoc.h"
#include "watch/WatchItemFile.h"
#include "watch/WatchMainView.h"
#include "watch/WatchTreeListView.h"

namespace {

// Size codes stored in an item, not byte counts. On the older emulators they cost 1, 2 and 4
// units, so byte, byte and word fill a capacity of 4.
constexpr DWORD kByte = 0, kWord = 1, kDouble = 2;

// A program symbol in data RAM, a device symbol and a C object: the three kinds a load
// takes.
watchResult dataSymbol(DWORD address) { return Result(2, 2, 1, "DATA", 0, address); }

// Puts a complete watch window around one target and leaves it on the real-time tab, so a test can
// go straight to tab(). The constructor hands pointers to its own members to globals and static
// members, and the destructor takes them back, so two of these must not be alive at once.
struct RealtimeTab : TargetBench {
  CVexoResourceSet resources{StringLanguage::English};
  ScriptedWatchSources sources;
  ScopedMaps maps{{}, {{0xD000, 0xDFFF, MAP_USER_DATA}, {0xE000, 0xEFFF, MAP_SYSTEM_DATA}, {0xF000, 0xFFFF, MAP_SFR}},
                  {}};
  CExecutionCommand exec;
  CWatchDoc doc;
  std::unique_ptr<CWatchMainView> view;

  // The resource set, the sources and the target's list are in place before the view is created,
  // because OnInitialUpdate builds the tabs from them. Kind 4 goes without the scripted emulator.
  // The checks here are EXPECT, since gtest's ASSERT macros cannot be used in a constructor.
  explicit RealtimeTab(int kind, uint8_t units = 16) : TargetBench(kind) {
    AfxSetResourceSet(&resources);
    if (kind != 4) useEmulator(kind);
    ice.model<FakeTargetListModel>().watchCapacity = units;
    DclLimits.dataEnd = 0xFFFF;
    DclLimits.sfrStart = 0xF000;
    DclLimits.sfrEnd = 0xF0FF;
    app().m_pExecCmd = &exec;
    app().m_bHasRealtimeRamRead = 1;
    app().m_strTargetMcuName = "M610";
    g_pWatchRamList = new CWatchRamCollection;
    CRealTimeWatchView::s_pSources = &sources;
    CWatchTreeListView::s_pSources = &sources;
    // Forty symbols, enough for the 33 items of the simulator case. They lie 4 bytes apart so that
    // double words do not overlap: v1 is at 0xE004 and v39 at 0xE09C, still inside the
    // MAP_SYSTEM_DATA range.
    for (int i = 0; i < 40; ++i) sources.results["v" + std::to_string(i)] = dataSymbol(0xE000 + 4 * i);
    view = std::make_unique<CWatchMainView>();
    doc.AddView(view.get());
    view->OnInitialUpdate();
    EXPECT_TRUE(view->SelectPage(4));
  }
  ~RealtimeTab() {
    // There is no real window to send the destroy message, so the handler is called by hand while
    // the view still exists. The sources and the target's list are let go further down, after the
    // view is gone.
    static_cast<CWnd*>(view.get())->OnDestroy();
    view.reset();
    // The tab records and the active tab are globals that outlive the fixture. Rows left in a
    // record would come back in the window of the next test.
    for (int i = 0; i < WATCH_TAB_COUNT; ++i) g_WatchTabRecords[i] = WatchTabRecord();
    g_nActiveWatchTab = -1;
    CRealTimeWatchView::s_pSources = nullptr;
    CWatchTreeListView::s_pSources = nullptr;
    delete g_pWatchRamList;
    g_pWatchRamList = nullptr;
    app().m_pExecCmd = nullptr;
    AfxSetResourceSet(nullptr);
  }
  CRealTimeWatchView& tab() { return *view->ActiveRealTimeView(); }
  // Attribute 1 makes a data item and 0 a code item. By default the result is a data byte that the
  // tab can accept, so a test names just what differs.
  static CWatchItemNode item(const std::string& name, DWORD size = kByte, DWORD attribute = 1) {
    return CWatchItemNode(name.c_str(), nullptr, attribute, size, 1, 0, 0, EXP_MODE_ASM);
  }
  std::vector<std::string> rows() {
    std::vector<std::string> names;
    for (int i = 0; i < tab().GetItemCount(); ++i) names.push_back(tab().Item(i).m_strExpression.str());
    return names;
  }
  // Column 2 holds the value as displayed. Column 1 holds the radix, such as "Hex".
  std::string value(int row) { return tab().List().GetItemText(row, 2).str(); }
  std::vector<std::string> texts(std::initializer_list<UINT> ids) {
    std::vector<std::string> out;
    for (UINT id : ids) out.push_back(text(id));
    return out;
  }
  // Clears each row first, so the given rows become the whole selection and an empty list leaves
  // nothing selected.
  void select(std::initializer_list<int> selected) {
    for (int i = 0; i < tab().GetItemCount(); ++i) tab().List().SetItemState(i, 0, LVIS_SELECTED);
    for (int i : selected) tab().List().SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
  }
  // The default chip equals the target name set in the constructor, so loading raises no mismatch
  // question. The stream is a temporary that closes at the end of its statement, which means the
  // file is complete before its path is returned.
  std::string writeFile(const std::string& name, const std::vector<CWatchItemNode>& items, const char* chip = "M610") {
    std::vector<const CWatchItemNode*> pointers;
    for (const CWatchItemNode& i : items) pointers.push_back(&i);
    std::ofstream(f.path(name), std::ios::binary) << FormatWatchItemFile(chip, pointers);
    return f.path(name);
  }
};

// In each case the last item is the one that no longer fits, so exactly one box is expected. In
// the last case the byte takes unit 0 and the double word has to start at a multiple of 4; it
// would end at unit 7, which a capacity of 7 units (0 to 6) does not have.
TEST(RealTimeWatchTab, EachTargetTakesItsNumberOfItems) {
  struct Case {
    const char* name;
    int kind;
    uint8_t units;
    std::vector<DWORD> sizes;
    std::size_t taken;
  } cases[] = {
      {"the newer emulators take 8", 8, 0, std::vector<DWORD>(9, kDouble), 8},
      {"the simulator 32", 4, 0, std::vector<DWORD>(33, kByte), 32},
      {"an emulator of 4 units: byte, byte, word, then no byte", 2, 4, {kByte, kByte, kWord, kByte}, 3},
      {"byte then double word need units 0 and 4 to 7", 2, 7, {kByte, kDouble}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RealtimeTab t(c.kind, c.units);
    // AddWatchItemCopy is the way in that checks the room. AddWatchNode, used further down to put
    // 300 rows in, does not.
    for (std::size_t i = 0; i < c.sizes.size(); ++i) t.tab().AddWatchItemCopy(RealtimeTab::item("v" + std::to_string(i), c.sizes[i]));
    EXPECT_EQ(t.rows().size(), c.taken);
    EXPECT_EQ(t.boxTexts(), std::vector<std::string>{t.text(IDS_TOO_MANY_RAM_ADDRESS)});
    EXPECT_EQ(static_cast<std::size_t>(g_pWatchRamList->GetCount()), c.taken) << "the target's list mirrors the rows";
  }
  // The emulator hears the units of each entry.
  RealtimeTab t(2, 8);
  // The byte takes unit 0 and the double word units 4 to 7. Units 1 to 3 stay empty, and the word
  // that follows is refused rather than put into that gap.
  for (const auto& [name, size] : {std::pair{"v0", kByte}, {"v1", kDouble}, {"v2", kWord}})
    t.tab().AddWatchItemCopy(RealtimeTab::item(name, size));
  const std::vector<FakeWatchAddress>& heard = t.ice.model<FakeTargetListModel>().watch;
  ASSERT_EQ(heard.size(), 2u) << "the word would need units 8 and 9";
  EXPECT_EQ(heard[0].number, 0);
  // The number is the entry's first unit, not its index: the second entry is 4, not 1.
  EXPECT_EQ(heard[1].number, 4);
  EXPECT_EQ(heard[1].size, 0) << "a double word's size code";
  EXPECT_EQ(heard[1].address, 0xE004u);
}

// Of nine items three are taken, the code item is dropped silently, and the other five lead to
// three boxes, so a message does not come once per refused item. The return value is 1 all the
// same: it tells that the file was read, not that its items were added.
TEST(RealTimeWatchTab, ALoadedFileGivesOnlyWhatTheTargetCanReadWhileRunning) {
  RealtimeTab t(8);
  t.sources.results["sfr"] = Result(3, 2, 1, "DATA", 0, 0xF020);
  t.sources.results["code_sfr"] = Result(3, 1, 1, "CODE", 0, 0xF021);
  t.sources.results["global"] = Result(6, 22, 1, "int", 0, 0xE100);
  t.sources.results["local"] = Result(6, 22, 2, "int", 0, 0x0100);
  t.sources.results["r0"] = Result(4, 14, 3, "REG", 0, 0);
  // This has the same kind of result as v0. What differs is the address: 0xD010 lies in the
  // MAP_USER_DATA range, while v0 at 0xE000 lies in MAP_SYSTEM_DATA.
  t.sources.results["userdata"] = dataSymbol(0xD010);
  t.sources.results["code"] = Result(2, 1, 0, "CODE", 0, 0x0100);
  const std::string path = t.writeFile("mixed.wi", {RealtimeTab::item("v0"), RealtimeTab::item("code", kByte, 0),
                                                   RealtimeTab::item("sfr"), RealtimeTab::item("code_sfr"),
                                                   RealtimeTab::item("global"), RealtimeTab::item("local"),
                                                   RealtimeTab::item("r0"), RealtimeTab::item("nothing"),
                                                   RealtimeTab::item("userdata")});
  EXPECT_EQ(t.tab().ReadWatchItemFile(path.c_str()), 1);
  EXPECT_EQ(t.rows(), (std::vector<std::string>{"v0", "sfr", "global"}));
  EXPECT_EQ(t.boxTexts(), t.texts({IDS_UNREADABLE_DURING_EMULATION, IDS_REALTIME_EVALUATION_FAILED,
                                   IDS_RANGE_OVERLAPS_UNUSED}));
}

TEST(RealTimeWatchTab, AFileOfCodeItemsAddsNothingAndSaysNothing) {
  RealtimeTab codeOnly(8);
  // Both names evaluate to readable data symbols, so it is the item's own attribute 0 that keeps
  // them out, not the evaluator's answer.
  const std::string codes = codeOnly.writeFile("codes.wi", {RealtimeTab::item("v0", kByte, 0), RealtimeTab::item("v1", kByte, 0)});
  EXPECT_EQ(codeOnly.tab().ReadWatchItemFile(codes.c_str()), 1);
  EXPECT_TRUE(codeOnly.rows().empty());
  EXPECT_TRUE(codeOnly.boxTexts().empty()) << "code items go without a message";
}

TEST(RealTimeWatchTab, AFileOfMoreThan255ItemsIsWrittenAndReadWholeAndADamagedOneRefused) {
  RealtimeTab t(4);
  // 300 does not fit in one byte: a count cut to 8 bits would come back as 300 - 256 = 44.
  // Checking the last name, w299, as well as the size shows that the tail of the file survives.
  for (int i = 0; i < 300; ++i) {
    t.sources.results["w" + std::to_string(i)] = dataSymbol(0xE000 + i);
    t.tab().AddWatchNode(RealtimeTab::item("w" + std::to_string(i)));
  }
  ASSERT_EQ(t.tab().GetItemCount(), 300) << "items of a record come back without the room check";
  ASSERT_TRUE(t.tab().WriteWatchItemFile(t.f.path("long.wi").c_str()));
  std::ifstream in(t.f.path("long.wi"), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  WatchItemFileContent content;
  ASSERT_EQ(ParseWatchItemFile(bytes, content), WatchFileStatus::Read);
  ASSERT_EQ(content.items.size(), 300u);
  EXPECT_FALSE(content.cut);
  EXPECT_EQ(content.items[299].m_strExpression.str(), "w299");

  // Refused files leave the rows as they were.
  std::string wrongHeader = bytes, newer = bytes;
  // One changed byte is enough for a refusal. The byte at offset 40 leads to the "not a watch item
  // file" message and the one at offset 68 to the version message, as the order of the boxes below
  // shows.
  wrongHeader[40] = 'x';
  newer[68] = 0x02;
  std::ofstream(t.f.path("header.wi"), std::ios::binary) << wrongHeader;
  std::ofstream(t.f.path("newer.wi"), std::ios::binary) << newer;
  const std::string other = t.writeFile("other.wi", {RealtimeTab::item("w0")}, "M620");
  // The answer No belongs to the question about chip M620, against the target's M610. It makes
  // that read return -1 just like the damaged and the absent files.
  t.f.ui.QueueAnswer(IDNO);
  for (const std::string& name : {t.f.path("header.wi"), t.f.path("newer.wi"), other, t.f.path("missing.wi")})
    EXPECT_EQ(t.tab().ReadWatchItemFile(name.c_str()), -1) << name;
  EXPECT_EQ(t.tab().GetItemCount(), 300);
  EXPECT_EQ(t.boxTexts(), t.texts({IDS_NOT_WATCH_ITEM_FILE, IDS_WATCH_ITEM_FILE_VERSION, IDS_ABS_TARGET_MISMATCH,
                                   IDS_FILE_OPEN_ERROR}));
}

TEST(RealTimeWatchTab, ValuesStoppedFromMemoryRunningFromTheSampledTable) {
  RealtimeTab t(8);
  // Memory holds the low byte first, so 0x34 followed by 0x12 is displayed as 1234H.
  t.sources.Put(WatchMemory::Data, 0xE000, {0x34, 0x12});
  t.sources.Put(WatchMemory::Sfr, 0xF020, {0x5A});
  t.sources.results["sfr"] = Result(3, 2, 1, "DATA", 0, 0xF020);
  t.tab().AddWatchItemCopy(RealtimeTab::item("v0", kWord));
  t.tab().AddWatchItemCopy(RealtimeTab::item("sfr"));
  EXPECT_EQ(t.value(0), "1234H");
  EXPECT_EQ(t.value(1), "5AH");
  EXPECT_EQ(t.tab().List().GetItemText(0, 1).str(), "Hex");

  t.app().m_bRunning = 1;
  // A reference to the application's own table, so these writes are what the view sees. Byte 0 of
  // a row is its status and the data starts at byte 4, low byte first: status 1 with CD, AB gives
  // ABCDH, while status 5 is shown as NG:5 instead of a value.
  BYTE(&values)[8][8] = t.app().m_RealtimeWatchValues;
  values[0][0] = 1, values[0][4] = 0xCD, values[0][5] = 0xAB;
  values[1][0] = 5;
  // Calls the timer handler directly, so the test neither waits nor depends on a clock.
  t.view->OnTimer(0x8022);
  EXPECT_EQ(t.value(0), "ABCDH");
  EXPECT_EQ(t.value(1), "NG:5");
  t.app().m_bBusy = 1;
  // A refresh would now show AB00H. The old text therefore proves that the tick was skipped, both
  // here and in the next check, where the table still holds this 0.
  values[0][4] = 0;
  t.view->OnTimer(0x8022);
  EXPECT_EQ(t.value(0), "ABCDH") << "nothing while another exchange runs";
  t.app().m_bBusy = 0;
  t.app().m_bHasRealtimeRamRead = 0;
  t.view->OnTimer(0x8022);
  EXPECT_EQ(t.value(0), "ABCDH") << "nothing on a target that cannot read RAM while running";
}

TEST(RealTimeWatchTab, TheOlderEmulatorsGiveEachEntryByItsUnit) {
  RealtimeTab older(2);
  older.tab().AddWatchItemCopy(RealtimeTab::item("v0", kWord));
  older.app().m_bRunning = 1;
  FakeRealtimeModel& rt = older.ice.model<FakeRealtimeModel>();
  rt.watch[0] = {1, 0xE000};
  // Here the bytes come from the emulator model's RAM, not from m_RealtimeWatchValues, which this
  // test does not fill. The low byte is again first: 22 at 0xE000 and 11 at 0xE001 make 1122H.
  rt.ram[0xE000] = 0x22, rt.ram[0xE001] = 0x11;
  older.view->OnTimer(0x8022);
  EXPECT_EQ(older.value(0), "1122H");
}

// The four items fill the 8 units exactly: v0 takes 0 to 3, v1 4 and 5, v2 6, v3 7. A move is
// judged by the layout it would give. With v2 before v1, v2 takes 4, the word moves on to 6 and 7,
// and v3 would need unit 8. Swapping two bytes changes nothing and is allowed.
TEST(RealTimeWatchTab, DeleteMovesAndEditsWithinTheUnits) {
  RealtimeTab t(2, 8);
  for (const auto& [name, size] : {std::pair{"v0", kDouble}, {"v1", kWord}, {"v2", kByte}, {"v3", kByte}})
    t.tab().AddWatchItemCopy(RealtimeTab::item(name, size));
  ASSERT_EQ(t.rows().size(), 4u);
  t.select({2});
  t.tab().OnItemUp();
  EXPECT_EQ(t.rows(), (std::vector<std::string>{"v0", "v1", "v2", "v3"})) << "9 units: refused";
  EXPECT_EQ(t.boxTexts(), t.texts({IDS_CANNOT_MOVE_ITEM}));
  t.select({3});
  t.tab().OnItemUp();
  EXPECT_EQ(t.rows(), (std::vector<std::string>{"v0", "v1", "v3", "v2"}));
  EXPECT_TRUE(t.tab().List().GetItemState(2, LVIS_SELECTED));
  t.select({0, 1});
  // With v0 below v1 the word takes units 0 and 1, the double word 4 to 7 and the two bytes 8 and
  // 9, so this move is refused as well and adds the second box.
  t.tab().OnItemDown();
  EXPECT_EQ(t.boxTexts().size(), 2u) << "the first selected goes down: 10 units";

  // The rows are now v0, v1, v3, v2, so indexes 1 and 3 remove v1 and v2, and v3 slides into index
  // 1.
  t.select({1, 3});
  t.tab().OnDeleteItem();
  EXPECT_EQ(t.rows(), (std::vector<std::string>{"v0", "v3"}));
  EXPECT_TRUE(t.tab().List().GetItemState(1, LVIS_SELECTED)) << "the row at the lowest removed index";
  t.select({1});
  t.tab().OnDeleteItem();
  EXPECT_TRUE(t.tab().List().GetItemState(0, LVIS_SELECTED)) << "past the end: the one before";
  t.tab().OnDeleteItem();
  EXPECT_TRUE(t.rows().empty());
  EXPECT_EQ(t.tab().List().GetSelectedCount(), 0u);
  EXPECT_EQ(g_pWatchRamList->GetCount(), 0);
  t.app().m_bRunning = 1;
  // AddWatchNode still adds a row while the target runs, which gives the refused delete something
  // it could have removed.
  t.tab().AddWatchNode(RealtimeTab::item("v0"));
  t.select({0});
  t.tab().OnDeleteItem();
  EXPECT_EQ(t.rows().size(), 1u) << "no change while the target runs";
}

// The table shows what each command depends on: 32930 and 32933 need a row, 32931 and 32946 a
// selection, 32934 a selected row that is not the first, and 32935 one that is not the last.
TEST(RealTimeWatchTab, TheContextMenuGreysBySelectionAndRows) {
  struct Case {
    const char* name;
    int rows;
    std::initializer_list<int> selected;
    std::vector<UINT> grey;
  } cases[] = {
      {"no rows", 0, {}, {32930, 32933, 32934, 32935, 32931, 32946}},
      {"one row selected", 1, {0}, {32934, 32935}},
      {"the first of three", 3, {0}, {32934}},
      {"the last of three", 3, {2}, {32935}},
      {"none selected", 3, {}, {32931, 32946, 32934, 32935}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RealtimeTab t(8);
    for (int i = 0; i < c.rows; ++i) t.tab().AddWatchItemCopy(RealtimeTab::item("v" + std::to_string(i)));
    t.select(c.selected);
    CMenu menu;
    ASSERT_TRUE(LoadPopupMenu(CRealTimeWatchView::kPopupMenu, 0, &menu));
    t.tab().EnableMenuItems(menu);
    std::vector<UINT> grey;
    // The list also holds 32929 and 32932, which appear in no expected set, so the test also
    // demands that they stay enabled in all five cases. Both sides are sorted because the table
    // lists its ids in another order.
    for (UINT id : {32929u, 32931u, 32930u, 32946u, 32934u, 32935u, 32932u, 32933u})
      if (menu.GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED) grey.push_back(id);
    std::vector<UINT> expected = c.grey;
    std::sort(expected.begin(), expected.end());
    std::sort(grey.begin(), grey.end());
    EXPECT_EQ(grey, expected);
  }
}

// With debug mode 0 the flag decides in these cases. With debug mode 1 the kind does: kind 8 has
// the fifth tab without the flag, and kind 2 lacks it even with the flag.
TEST(RealTimeWatchTab, TheTabIsThereWhereTheTargetReadsRamWhileRunning) {
  struct Case {
    const char* name;
    int kind, debugMode;
    BOOL rtramread;
    int tabs;
  } cases[] = {
      {"the simulator with RTRAMREAD", 4, 0, 1, 5},
      {"an emulator without it", 2, 0, 0, 4},
      {"debug mode 1 on kind 8 without it", 8, 1, 0, 5},
      {"debug mode 1 on kind 2 with it", 2, 1, 1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Uses the plain bench, because RealtimeTab sets the flag itself and expects page 4 to exist,
    // which would fail in the cases with four tabs.
    TargetBench b(c.kind);
    CVexoResourceSet resources{StringLanguage::English};
    AfxSetResourceSet(&resources);
    b.app().m_nDebugMode = c.debugMode;
    b.app().m_bHasRealtimeRamRead = c.rtramread;
    CWatchDoc doc;
    CWatchMainView view;
    doc.AddView(&view);
    view.OnInitialUpdate();
    EXPECT_EQ(view.GetTabCtrl().GetItemCount(), c.tabs);
    static_cast<CWnd&>(view).OnDestroy();
    g_nActiveWatchTab = -1;
    AfxSetResourceSet(nullptr);
  }
  // A running target opens the window on the real-time tab.
  RealtimeTab t(8);
  static_cast<CWnd*>(t.view.get())->OnDestroy();
  // Set after the old window has closed, so the 4 expected below can come from the running target
  // but not from a remembered tab.
  g_nActiveWatchTab = 0;
  t.app().m_bRunning = 1;
  t.view = std::make_unique<CWatchMainView>();
  t.doc.AddView(t.view.get());
  t.view->OnInitialUpdate();
  EXPECT_EQ(g_nActiveWatchTab, 4);
  EXPECT_NE(t.view->ActiveRealTimeView(), nullptr);
}

}  // namespace

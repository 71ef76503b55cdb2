// Which commands each target kind carries out, with the target's features on and off:
// the body runs, or the command is refused with its message.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "AppFixture.h"
#include "macrorun/MacroDispatch.h"
#include "resources/VexoStrings.h"

namespace {

constexpr int kKinds[] = {2, 3, 4, 5, 7, 8};

enum Feature { None, Trace, RamMatch, UserReset, IeBit, EepromWrite, Fuse, EepromExe, EepromAccess };

struct Row {
  std::vector<int> codes;
  std::set<int> kinds;  // the kinds on which the body runs (with the feature)
  Feature feature = None;
};

const std::set<int> kAll = {2, 3, 4, 5, 7, 8};

const Row kRows[] = {
    {{100, 101, 200, 201, 202, 203, 210}, kAll},
    {{204, 205}, {2, 3}},
    {{206, 207}, {3, 4, 7, 8}},
    {{300, 301, 302, 303, 304, 305, 306, 307, 308, 309, 313, 314, 315, 316}, kAll},
    {{310, 311, 312}, {2, 3, 4}},
    {{401, 402, 403, 404, 405, 406, 407, 408, 409, 500, 501, 502, 600}, kAll},
    {{603}, {2, 3, 4, 8}},
    {{604}, {2, 3, 4, 8}, UserReset},
    {{700, 701, 703, 704, 820, 1100, 1101, 1102, 1103, 1200, 1202, 2000, 4000}, kAll},
    {{705}, kAll, RamMatch},
    {{706}, {4, 7, 8}, RamMatch},
    {{708, 831}, {}},
    {{800, 806, 808, 809, 810}, {2, 3, 4, 7, 8}, Trace},
    {{830}, {2, 3, 5, 7, 8}},
    {{906, 907, 908}, {2, 3, 8}},
    {{920, 921}, {4, 8}},
    {{1010, 1011, 1012, 1030, 1031, 1032, 1033, 1034, 1035, 1040}, {2, 3, 4, 7, 8}},
    {{1020}, {2, 3, 7, 8}},
    {{1204, 1205}, {2, 3, 5, 7, 8}},
    {{1300}, {2, 3, 4}, Fuse},
    {{1301}, {2, 3, 4}, EepromWrite},
    {{1302, 1303}, {2, 3, 4}, EepromExe},
    {{1304}, {2, 3, 4}, EepromAccess},
    {{1305, 1306}, {2, 3, 4, 7, 8}, IeBit},
    {{1400, 1401, 1402, 1403, 1404, 1405, 1406, 1407, 1408, 1409, 1410}, {5}},
    {{3000}, {5, 7, 8}},
};

void setFeatures(CNqBaseApp& app, BOOL on) {
  app.m_bHasTrace = app.m_bHasRamDataMatch = app.m_bHasUserReset = app.m_bHasExecutedMemory = on;
  app.m_bCanAdjustEepromTime = app.m_bCanReleaseFuse = app.m_bHasEepromSettings1 = app.m_bHasEepromSettings2 = on;
}

}  // namespace

TEST(MacroDispatch, EachCommandRunsOnlyWhereTheTargetCanCarryItOut) {
  AppFixture f;
  for (const Row& row : kRows) {
    for (int code : row.codes) {
      for (int kind : kKinds) {
        for (BOOL features : {TRUE, FALSE}) {
          SCOPED_TRACE(testing::Message() << "code " << code << " kind " << kind << " features " << features);
          f.app->m_nIceType = kind;
          setFeatures(*f.app, features);
          const bool runs = row.kinds.contains(kind) && (features || row.feature == None);
          MacroDispatch d = DispatchMacroCommand(*f.app, code);
          EXPECT_FALSE(d.ignored);
          EXPECT_EQ(d.refusal, runs ? 0u : static_cast<UINT>(IDS_MACRO_INVALID_COMMAND));
          if (runs) EXPECT_EQ(d.bodyCode, code);
        }
      }
    }
  }
}

TEST(MacroDispatch, BreakpointCommandsTakeTheBodyOfTheTargetKind) {
  AppFixture f;
  for (int code : {702, 707}) {
    for (int kind : kKinds) {
      for (BOOL noSoftware : {FALSE, TRUE}) {
        SCOPED_TRACE(testing::Message() << "code " << code << " kind " << kind << " no software " << noSoftware);
        f.app->m_nIceType = kind;
        f.app->m_bNoSoftwareBreak = noSoftware;
        MacroDispatch d = DispatchMacroCommand(*f.app, code);
        if (kind == 5 && noSoftware) {
          EXPECT_EQ(d.refusal, static_cast<UINT>(IDS_MACRO_NO_SOFTWARE_BREAK));
          continue;
        }
        EXPECT_EQ(d.refusal, 0u);
        EXPECT_EQ(d.bodyCode, kind == 5 || kind == 7 || kind == 8 ? 707 : 702);
      }
    }
  }
}

TEST(MacroDispatch, EngineCodesAndUnknownCodesAreIgnored) {
  AppFixture f;
  for (int code : {2002, 2003, 2004, 2005, 1307, 9999}) {
    SCOPED_TRACE(code);
    EXPECT_TRUE(DispatchMacroCommand(*f.app, code).ignored);
  }
}

// A command the dispatch lets run on some target must have a body: without one it would
// answer "Invalid macro command." where the target can carry it out. EXIT, CLRLOG and ECHO
// are the driver's own.
TEST(MacroDispatch, EveryCommandThatRunsSomewhereHasABody) {
  const std::map<int, MacroBody> bodies = DefaultMacroBodies();
  const std::set<int> driversOwn = {1201, 1203, 2001};
  std::set<int> codes = {702, 707};
  for (const Row& row : kRows)
    if (!row.kinds.empty()) codes.insert(row.codes.begin(), row.codes.end());
  for (int code : codes) {
    if (driversOwn.count(code)) continue;
    EXPECT_TRUE(bodies.count(code)) << "no body for command " << code;
  }
}

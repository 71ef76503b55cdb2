#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "AppFixture.h"
#include "frame/MainFrame.h"

namespace {

struct State {
  BOOL running, stepping, busy, macro;
};

struct Rule {
  const char* name;
  std::function<bool(const State&, int kind)> enabled;
  std::vector<UINT> ids;
};

bool isIdle(const State& s) { return !s.running && !s.stepping && !s.busy && !s.macro; }

// The frame's common rules, as the command table lists them (the project rule runs with
// a current project).
const std::vector<Rule>& rules() {
  static const std::vector<Rule> table = {
      {"idle", [](const State& s, int) { return isIdle(s); },
       {32770, 32771, 32773, 32774, 32775, 32776, 32777, 32799, 32801, 32802, 32805, 32806, 32807, 32811, 32812,
        32814, 32821, 32827, 32976, 33022, 33024, 33115, 33013}},
      {"project", [](const State& s, int) { return isIdle(s); }, {32772}},
      {"free", [](const State& s, int) { return !s.busy && !s.macro; }, {32810, 32813, 32815, 32823, 32825}},
      {"no step", [](const State& s, int) { return !s.stepping && !s.busy && !s.macro; }, {57665}},
      {"macro", [](const State& s, int) { return s.macro != 0; }, {32822}},
      {"no macro", [](const State& s, int) { return !s.macro; }, {32826}},
      {"always", [](const State&, int) { return true; }, {57664, 32778, 32783, 32779, 32780, 33112, 57667}},
      {"kind", [](const State& s, int kind) { return isIdle(s) && (kind == 7 || kind == 8); }, {33113}},
      {"force break", [](const State& s, int) { return s.running || (s.stepping && !s.busy && !s.macro); }, {32803}},
      {"operation settings", [](const State& s, int kind) { return kind != 5 && !s.busy && !s.macro; }, {32824}},
      {"script", [](const State& s, int) { return isIdle(s); }, {33006}},
  };
  return table;
}

struct FrameFixture : AppFixture {
  CMainFrame frame;
  bool enabled(UINT id) {
    CCmdUI ui;
    ui.m_nID = id;
    ui.DoUpdate(&frame, TRUE);
    return ui.m_bEnabled != 0;
  }
};

}  // namespace

TEST(MainFrameRules, EveryCommonRuleOverTheRunFlagsAndTargetKinds) {
  FrameFixture f;
  f.app->m_bProjectCurrent = 1;
  for (int kind : {2, 3, 4, 5, 7, 8}) {
    for (int bits = 0; bits < 16; ++bits) {
      State s{bits & 1, (bits >> 1) & 1, (bits >> 2) & 1, (bits >> 3) & 1};
      f.app->m_nIceType = kind;
      f.app->m_bRunning = s.running;
      f.app->m_bStepping = s.stepping;
      f.app->m_bBusy = s.busy;
      f.app->m_bMacroRunning = s.macro;
      for (const Rule& rule : rules()) {
        for (UINT id : rule.ids) {
          SCOPED_TRACE(testing::Message() << rule.name << " " << id << " kind " << kind << " R" << s.running << " S"
                                          << s.stepping << " B" << s.busy << " M" << s.macro);
          EXPECT_EQ(f.enabled(id), rule.enabled(s, kind));
        }
      }
    }
  }
}

TEST(MainFrameRules, SaveProjectNeedsACurrentProject) {
  FrameFixture f;
  EXPECT_FALSE(f.enabled(32772));
  f.app->m_bProjectCurrent = 1;
  EXPECT_TRUE(f.enabled(32772));
}

TEST(MainFrameRules, RulesOfTheirOwn) {
  FrameFixture f;
  CNqBaseApp& a = *f.app;
  struct Case {
    const char* what;
    std::function<void()> set;
    UINT id;
    bool enabled;
  } cases[] = {
      {"Select source file needs debug information", [] {}, 33018, false},
      {"... and then only without busy or macro", [&] { a.m_bDebugInfoLoaded = 1; }, 33018, true},
      {"... also while running", [&] { a.m_bRunning = 1; }, 33018, true},
      {"Device reset needs firmware 2.00", [&] { a.m_bRunning = 0; a.m_strFirmwareVersion = "1.50"; }, 33111, false},
      {"", [&] { a.m_strFirmwareVersion = "2.00"; }, 33111, true},
      {"Update firmware on kind 5 needs 2.00", [&] { a.m_nIceType = 5; a.m_strFirmwareVersion = "1.50"; }, 33109, false},
      {"", [&] { a.m_nIceType = 7; }, 33109, true},
      {"Release FUSE needs the feature", [] {}, 32980, false},
      {"", [&] { a.m_bCanReleaseFuse = 1; }, 32980, true},
      {"EEPROM settings take either flag", [&] { a.m_bHasEepromSettings2 = 1; }, 32996, true},
      {"Adjust EEPROM time needs its flag", [] {}, 32982, false},
      {"Cascade needs a counted window", [] {}, ID_WINDOW_CASCADE, false},
      {"a real-time RAM window alone does not count", [] { g_nRealTimeRamWindows = 1; }, ID_WINDOW_TILE_HORZ, false},
      {"but it counts for Update", [] {}, 32819, true},
      {"a log window counts for the arrangement", [] { g_nLogWindows = 1; }, ID_WINDOW_TILE_VERT, true},
      {"a running macro does not disable it", [&] { a.m_bMacroRunning = 1; }, ID_WINDOW_CASCADE, true},
      {"running does", [&] { a.m_bMacroRunning = 0; a.m_bRunning = 1; }, ID_WINDOW_CASCADE, false},
      {"no active child window: Close active window", [&] { a.m_bRunning = 0; }, 32818, false},
      {"no active child window: Replicate window", [] {}, 32820, false},
      {"Step out waits for the end of start-up", [] {}, 32808, false},
      {"Close all needs an open window", [] { g_nLogWindows = 0; }, 32817, false},
      {"the log window counts", [] { g_nLogWindows = 1; }, 32817, true},
      {"... also while running", [&] { a.m_bRunning = 1; }, 32817, true},
      {"but not while stepping", [&] { a.m_bRunning = 0; a.m_bStepping = 1; }, 32817, false},
      {"nor while a macro runs", [&] { a.m_bStepping = 0; a.m_bMacroRunning = 1; }, 32817, false},
      {"interrupt windows alone do not count", [&] { a.m_bMacroRunning = 0; g_nLogWindows = 0; g_nInterruptWindows = 1; },
       32817, false},
      {"a View toggle without a handler is disabled", [] {}, 32786, false},
      {"a memory window id is answered by the frame", [] {}, 33047, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.set();
    EXPECT_EQ(f.enabled(c.id), c.enabled) << c.id;
  }
  g_nRealTimeRamWindows = 0;
  g_nLogWindows = 0;
  g_nInterruptWindows = 0;
}

TEST(MainFrameRules, StatusPaneShowsTheRunState) {
  FrameFixture f;
  struct Case {
    State s;
    const char* text;
  } cases[] = {
      {{0, 0, 0, 0}, ""},
      {{1, 1, 0, 1}, "Emulating..."},
      {{0, 1, 0, 1}, "STEP"},
      {{0, 0, 1, 1}, "MACRO"},
  };
  for (const Case& c : cases) {
    f.app->m_bRunning = c.s.running;
    f.app->m_bStepping = c.s.stepping;
    f.app->m_bBusy = c.s.busy;
    f.app->m_bMacroRunning = c.s.macro;
    CCmdUI ui;
    ui.m_nID = StatusPaneId;
    ui.DoUpdate(&f.frame, TRUE);
    EXPECT_TRUE(ui.m_bEnabled);
    EXPECT_EQ(ui.m_strText, c.text);
  }
}

TEST(MainFrameRules, AppMessagesAreAnsweredAndTheSourceDialogForgotten) {
  FrameFixture f;
  f.frame.m_bSrcSelectOpen = 1;
  EXPECT_EQ(f.frame.SendMessage(WM_APP_2), 0);
  EXPECT_EQ(f.frame.SendMessage(WM_APP_3), 0);
  f.frame.PostMessage(WM_SRC_SELECT_CLOSED);
  EXPECT_TRUE(f.frame.m_bSrcSelectOpen);  // posted: handled when the queue is pumped
  AfxPumpPostedMessages();
  EXPECT_FALSE(f.frame.m_bSrcSelectOpen);
}

TEST(FirmwareVersionNumber, DropsDotsAndReadsDecimal) {
  EXPECT_EQ(FirmwareVersionNumber("2.00"), 200);
  EXPECT_EQ(FirmwareVersionNumber("1.50"), 150);
  EXPECT_EQ(FirmwareVersionNumber(""), 0);
  EXPECT_EQ(FirmwareVersionNumber("2.0a"), 0);
}

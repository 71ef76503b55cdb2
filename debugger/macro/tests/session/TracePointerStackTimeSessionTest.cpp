// DTP, RTP and TIME behind the scripted emulator: the trace pointer as the emulator reports
// it, its clear with the trace windows' refresh, and the run time the last break reported.
#include <gtest/gtest.h>

#include "CountingWindow.h"
#include "FakeIceRun.h"
#include "FakeIceTrace.h"
#include "MacroSession.h"
#include "target/TraceMemoryCommand.h"

namespace {

constexpr int kEmulator = 2;

std::string quiet(MacroSession& s, const std::string& script) { return s.run("CLRLOG\nECHO OFF\n" + script + "\n"); }

}  // namespace

TEST(TracePointerSession, ThePointerAsReportedAndItsClear) {
  MacroSession s(kEmulator);
  ASSERT_TRUE(s.started);
  // The test chip's target information names no trace; the emulator has one here.
  s.app->m_bHasTrace = TRUE;
  if (!s.app->m_pTraceMemCmd) s.app->m_pTraceMemCmd = new CTraceMemoryCommand(TRUE);
  FakeTraceModel& trace = s.ice.model<FakeTraceModel>();
  struct Case {
    uint32_t pointer;
    uint8_t overflow;
    const char* log;
  } cases[] = {
      {0, 0, "\n> \nTrace data number : 0"},
      {5, 0, "\n> \nTrace data number : 5"},
      {0x3FFFF, 1, "\n> \nTrace data number : 262143 (Overflow)"},
  };
  for (const Case& c : cases) {
    trace.pointer = c.pointer;
    trace.overflow = c.overflow;
    s.app->m_pTraceMemCmd->InvalidateCache();
    EXPECT_EQ(quiet(s, "DTP"), c.log) << c.pointer;
  }
  CountingWindow window(*s.app, g_pTraceTemplate);
  const int before = window.updates();
  EXPECT_EQ(quiet(s, "RTP\nDTP"), "\n> \nTrace data number : 0");
  EXPECT_EQ(trace.pointer, 0u) << "the emulator's pointer cleared";
  EXPECT_EQ(window.updates() - before, 1) << "the trace window follows";
}

TEST(TracePointerSession, TimeShowsTheLastBreaksRunTimeInMicroseconds) {
  MacroSession s(kEmulator);
  ASSERT_TRUE(s.started);
  FakeBreakReport stop;
  stop.detail = 123;  // units of 100 microseconds
  s.ice.model<FakeRunModel>().script.push_back({0, stop});
  EXPECT_EQ(quiet(s, "TIME"), "\n> \nTimer : 0 us") << "before any run";
  quiet(s, "G");
  EXPECT_EQ(quiet(s, "TIME"), "\n> \nTimer : 12300 us");
}

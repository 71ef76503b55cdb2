// The application's services on the target layer: the quiet area checks and the range
// of the real-time RAM monitor, on the scripted emulator.
#include <gtest/gtest.h>

#include "ExecBench.h"
#include "FakeIceRealtime.h"
#include "MapFixtures.h"
#include "target/DeviceAreas.h"

// Checks which kind of memory an address or a segment is taken for, and what of it is passed to
// the emulator. The first test lays out small maps and reads back the answer and the stored kind
// word. The second asks for a segment to be monitored and compares the range kept by the
// application with the one received by the emulator's model. DclLimits and the execution command
// pointer are shared with the application, so the tests restore or clear them before they end.
TEST(AreaChecks, StoreTheAttributeOfTheHoldingRange) {
  TargetBench b(2);
  ScopedMaps maps({{0, 0x0FFF, MAP_NA}, {0, 0x7FFF, MAP_USER_CODE}, {0x8000, 0x8FFF, MAP_USER_CODE_DATA}},
                  {{0, 0x7FFF, MAP_USER_DATA}, {0x8000, 0x8FFF, MAP_ROM_WINDOW}, {0x9000, 0x9FFF, MAP_NA}},
                  {{0x10000, 0x1FFFF, MAP_TEST}});
  const DclLimitValues limits = DclLimits;
  DclLimits.sfrStart = 0xF000;
  DclLimits.sfrEnd = 0xFFFF;
  CCodeAddress code(0x0100);
  EXPECT_TRUE(b.app().CheckCodeArea(&code)) << "N/A first, then user code";
  EXPECT_EQ(code.m_wKind, MAP_USER_CODE);
  CGeneralAddress general(0x10000);
  EXPECT_FALSE(b.app().CheckGeneralArea(&general));
  EXPECT_EQ(general.m_wKind, MAP_TEST);
  struct Case {
    DWORD address;
    int kind;
    BOOL ram;
    WORD attribute;
  };
  // Address 0xF010 appears twice: kind 2 refuses it as data RAM and kind 4 accepts it, while the
  // stored attribute is MAP_SFR both times.
  for (const Case& c : {Case{0x0010, 2, TRUE, MAP_USER_DATA}, Case{0x8000, 2, TRUE, MAP_ROM_WINDOW},
                        Case{0x9000, 2, FALSE, MAP_NA}, Case{0xF010, 2, FALSE, MAP_SFR}, Case{0xF010, 4, TRUE, MAP_SFR}}) {
    SCOPED_TRACE(c.address);
    b.app().m_nIceType = c.kind;
    CDataAddress data(c.address);
    EXPECT_EQ(b.app().IsDataRamArea(&data), c.ram);
    EXPECT_EQ(data.m_wKind, c.attribute);
  }
  DclLimits = limits;
}

// At most 16 KB are monitored; a segment without RAM keeps everything as it was.
TEST(RealTimeRam, SegmentRanges) {
  struct Case {
    BYTE segment;
    BOOL result;
    DWORD start, end;
    bool sent;
  };
  const Case cases[] = {
      {0, TRUE, 0x0000, 0x3FFF, true},   // data memory 0 to 0xDFFF, SFR left out
      {1, TRUE, 0x8000, 0x87FF, true},   // the last RAM range over segment 1
      {2, TRUE, 0xC000, 0xFFFF, true},   // a range over segments 2 and 3, clipped to each
      {3, TRUE, 0x0000, 0x3FFF, true},
      {4, FALSE, 0x1111, 0x2222, false}, // no RAM in segment 4
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.segment});
    ExecBench b(2);
    // The cap cuts segment 0 from 0xDFFF to 0x3FFF and segment 3 from 0xFFFF to 0x3FFF; segment 2
    // has exactly 16 KB, from 0xC000.
    ScopedMaps maps({}, {{0, 0xDFFF, MAP_SYSTEM_DATA}, {0xF000, 0xFFFF, MAP_SFR}},
                    {{0x10000, 0x17FFF, MAP_USER_CODE}, {0x18000, 0x187FF, MAP_SYSTEM_DATA},
                     {0x2C000, 0x3FFFF, MAP_SYSTEM_CODE_DATA}});
    CExecutionCommand exec;
    b.app().m_pExecCmd = &exec;
    // Marker values that none of the segments yields, so a refused segment can be seen to leave
    // range, segment number and sample alone, and an accepted one to replace them.
    b.app().m_RealTimeRange = DATARANGE(CDataAddress(0x1111), CDataAddress(0x2222));
    b.app().m_nRealTimeSegment = 9;
    b.app().m_abRealTimeSample[5] = 0x55;
    EXPECT_EQ(b.app().SetRealTimeRamSegment(c.segment), c.result);
    EXPECT_EQ(b.app().m_RealTimeRange.start.GetLinear(), c.start);
    EXPECT_EQ(b.app().m_RealTimeRange.end.GetLinear(), c.end);
    EXPECT_EQ(b.app().m_nRealTimeSegment, c.result ? c.segment : 9);
    EXPECT_EQ(b.app().m_abRealTimeSample[5], c.result ? 0 : 0x55);
    EXPECT_EQ(b.ice.count(kFakeRealsegSet), c.sent ? 1 : 0);
    if (c.sent) {
      const FakeRealtimeModel& m = b.ice.model<FakeRealtimeModel>();
      EXPECT_EQ(m.segment, c.segment);
      EXPECT_EQ(m.segmentValues[0], c.start);
      EXPECT_EQ(m.segmentValues[1], c.end);
    }
    b.app().m_pExecCmd = nullptr;
  }
  ExecBench b(2);
  ScopedMaps maps({}, {{0, 0x0FFF, MAP_SYSTEM_DATA}}, {});
  CExecutionCommand exec;
  // The status alone stands for a running target: the request still succeeds, but nothing goes to
  // the emulator.
  exec.SetStatus(TARGET_RUNNING);
  b.app().m_pExecCmd = &exec;
  EXPECT_TRUE(b.app().SetRealTimeRamSegment(0));
  EXPECT_EQ(b.ice.count(kFakeRealsegSet), 0) << "nothing is sent while the target runs";
  b.app().m_pExecCmd = nullptr;
}

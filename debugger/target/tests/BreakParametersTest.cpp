// The break record a start sends, built from the break lists: its fields, the
// simulator's 60 bytes and the emulator's bytes on the wire of go and go_brk.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "ExecBench.h"
#include "FakeIceRun.h"

namespace {

using Bytes = std::vector<uint8_t>;

void le(Bytes& out, uint32_t value, int width) {
  for (int i = 0; i < width; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
void be(Bytes& out, uint32_t value, int width) {
  for (int i = width; i-- > 0;) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
void conditionBytes(Bytes& out, const BreakDataCondition& c, void (*put)(Bytes&, uint32_t, int)) {
  put(out, c.dwAddress, 4);
  put(out, c.dwAddressMask, 4);
  for (BYTE b : {c.byData, c.byDataMask, c.byCompare, c.byAccess}) out.push_back(b);
}

// The simulator's record: u32 address, u16 pass count, 2 reserved, 4 x 12 condition
// bytes, u16 data pass count at 56, mode at 58, enables at 59; little-endian.
Bytes simulatorBytes(const BreakParameters& p) {
  Bytes out;
  le(out, p.dwAddress, 4);
  le(out, p.wPassCount, 2);
  le(out, 0, 2);
  for (const BreakDataCondition& c : p.conditions) conditionBytes(out, c, le);
  le(out, p.wDataPassCount1, 2);
  out.push_back(p.byCombination);
  out.push_back(p.byEnables);
  return out;
}

// go: the record up to the second flag byte, then the second data pass count and the
// clear byte; go_brk: the start word, then the record up to the second flag byte.
Bytes recordOnTheWire(const BreakParameters& p) {
  Bytes out;
  be(out, p.dwAddress, 4);
  be(out, p.wPassCount, 2);
  for (const BreakDataCondition& c : p.conditions) conditionBytes(out, c, be);
  be(out, p.wDataPassCount1, 2);
  out.push_back(p.byCombination);
  out.push_back(p.byEnables);
  return out;
}
Bytes goBytes(const BreakParameters& p, bool clearTimer) {
  Bytes out = recordOnTheWire(p);
  be(out, p.wDataPassCount2, 2);
  out.push_back(clearTimer ? 0 : 1);
  return out;
}
Bytes goBrkBytes(WORD start, const BreakParameters& p) {
  Bytes out;
  be(out, start, 2);
  Bytes record = recordOnTheWire(p);
  out.insert(out.end(), record.begin(), record.end());
  return out;
}

BreakDataCondition condition(DWORD address, DWORD mask, BYTE data, BYTE dataMask, BYTE compare, BYTE access) {
  return {address, mask, data, dataMask, compare, access};
}

// A condition on the address alone; a word datum 0xBEEF under mask 0xFF0F, "not equal";
// and a word-wide node whose datum is not specified.
CRamDataMatchBrkNode plainNode() { return {CDataAddress(0xE000), 0xFFFF, 1, 0, 0, 0, 0, 1}; }
CRamDataMatchBrkNode pairNode(DWORD address = 0xE010) { return {CDataAddress(address), 0xFFF0, 2, 1, 0xBEEF, 0xFF0F, 1, 0}; }
CRamDataMatchBrkNode wordWithoutData() { return {CDataAddress(0xE030), 0xFFFF, 0, 0, 0x1234, 0xFFFF, 1, 1}; }
const BreakDataCondition kPlain = condition(0xE000, 0xFFFF, 0, 0, 1, 1);
const BreakDataCondition kPairLow = condition(0xE010, 0xFFF0, 0xEF, 0x0F, 0, 2);
const BreakDataCondition kPairHigh = condition(0xE011, 0xFFF0, 0xBE, 0xFF, 0, 2);

// Channel 1's pass count 7 is switched on, channel 2's (9) is not.
void status(DWORD on1, DWORD on2, DWORD bAnd) {
  g_pDataMatchStatus->AddTail(CDataMatchStatusNode(0, on1, on2, 0, 0, 7, 9, 1, 0, 1, 1, bAnd));
}
void runTo(DWORD address, DWORD count) { g_pRunToBrkPoints->AddTail(CTmpBrkPointNode(CCodeAddress(address), 1, count, 1)); }

struct Case {
  const char* name;
  int kind;
  DWORD mode;
  std::function<void()> setUp;
  std::function<void(BreakParameters&)> expect;
};

}  // namespace

TEST(BreakParameters, FieldsSimulatorRecordAndEmulatorWire) {
  const Case cases[] = {
      {"mode 0 without a run-to point", 2, 0, [] {}, [](BreakParameters&) {}},
      {"mode 0 with one run-to point", 2, 0, [] { runTo(0x1234, 5); },
       [](BreakParameters& p) { p.dwAddress = 0x1234, p.wPassCount = 5, p.byEnables = 1; }},
      {"mode 1 with no address break", 2, 1, [] {}, [](BreakParameters& p) { p.byEnables = 1; }},
      {"mode 3 on kind 7 takes the address-break list, not the run-to point", 7, 3,
       [] {
         runTo(0x1234, 5);
         g_pAddressBreaks->AddTail(CTmpBrkPointNode(CCodeAddress(0x12040), 1, 3, 1));
         status(1, 0, 0);
         g_pRamMatchBreak1->AddTail(plainNode());
       },
       [](BreakParameters& p) {
         p.dwAddress = 0x12040, p.wPassCount = 3, p.conditions[0] = kPlain;
         p.wDataPassCount1 = 7, p.wDataPassCount2 = 1, p.byCombination = 6, p.byEnables = 3;
       }},
      {"channel 2 alone with a word datum on kind 8", 8, 2,
       [] {
         status(0, 1, 0);
         g_pRamMatchBreak2->AddTail(pairNode());
       },
       [](BreakParameters& p) {
         p.conditions[2] = kPairLow, p.conditions[3] = kPairHigh;
         p.wDataPassCount1 = 7, p.wDataPassCount2 = 1, p.byCombination = 9, p.byEnables = 2;
       }},
      {"channel 2 alone with a word datum on kind 2", 2, 2,
       [] {
         status(0, 1, 0);
         g_pRamMatchBreak2->AddTail(pairNode());
       },
       [](BreakParameters& p) {
         p.conditions[0] = kPairLow, p.conditions[1] = kPairHigh;
         p.wDataPassCount1 = 7, p.wDataPassCount2 = 1, p.byCombination = 7, p.byEnables = 2;
       }},
      {"both channels, channel 2 a pair, on kind 7", 7, 2,
       [] {
         status(1, 1, 0);
         g_pRamMatchBreak1->AddTail(plainNode());
         g_pRamMatchBreak2->AddTail(pairNode());
       },
       [](BreakParameters& p) {
         p.conditions[0] = kPlain, p.conditions[2] = kPairLow, p.conditions[3] = kPairHigh;
         p.wDataPassCount1 = 7, p.wDataPassCount2 = 1, p.byCombination = 11, p.byEnables = 2;
       }},
      {"both channels, channel 2 a pair, on kind 2: channel 2 goes first", 2, 2,
       [] {
         status(1, 1, 0);
         g_pRamMatchBreak1->AddTail(plainNode());
         g_pRamMatchBreak2->AddTail(pairNode());
       },
       [](BreakParameters& p) {
         p.conditions[0] = kPairLow, p.conditions[1] = kPairHigh, p.conditions[2] = kPlain;
         p.wDataPassCount1 = 7, p.wDataPassCount2 = 1, p.byCombination = 4, p.byEnables = 2;
       }},
      {"both channels pairs, AND, on kind 8", 8, 2,
       [] {
         status(1, 1, 1);
         g_pRamMatchBreak1->AddTail(pairNode(0xE010));
         g_pRamMatchBreak2->AddTail(pairNode(0xE020));
       },
       [](BreakParameters& p) {
         p.conditions[0] = kPairLow, p.conditions[1] = kPairHigh;
         p.conditions[2] = condition(0xE020, 0xFFF0, 0xEF, 0x0F, 0, 2);
         p.conditions[3] = condition(0xE021, 0xFFF0, 0xBE, 0xFF, 0, 2);
         p.wDataPassCount1 = 7, p.wDataPassCount2 = 1, p.byCombination = 3, p.byEnables = 2;
       }},
      {"a word node without a datum is one plain entry", 2, 2,
       [] {
         status(1, 0, 0);
         g_pRamMatchBreak1->AddTail(wordWithoutData());
       },
       [](BreakParameters& p) {
         p.conditions[0] = condition(0xE030, 0xFFFF, 0, 0, 1, 0);
         p.wDataPassCount1 = 7, p.wDataPassCount2 = 1, p.byCombination = 6, p.byEnables = 2;
       }},
      {"a word datum stored at an odd address compares at the even one and the next", 2, 2,
       [] {
         status(1, 0, 0);
         g_pRamMatchBreak1->AddTail(pairNode(0xE011));
       },
       [](BreakParameters& p) {
         p.conditions[0] = kPairLow, p.conditions[1] = kPairHigh;
         p.wDataPassCount1 = 7, p.wDataPassCount2 = 1, p.byCombination = 7, p.byEnables = 2;
       }},
      {"a count value of 65536 travels as 0", 2, 1,
       [] { g_pAddressBreaks->AddTail(CTmpBrkPointNode(CCodeAddress(0x2000), 65536, 65536, 1)); },
       [](BreakParameters& p) { p.dwAddress = 0x2000, p.wPassCount = 0, p.byEnables = 1; }},
      {"a channel switched on with an empty list counts as off", 2, 2,
       [] {
         status(1, 1, 0);
         g_pRamMatchBreak2->AddTail(plainNode());
       },
       [](BreakParameters& p) {
         p.conditions[0] = kPlain;
         p.wDataPassCount1 = 7, p.wDataPassCount2 = 1, p.byCombination = 6, p.byEnables = 2;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExecBench b(c.kind);
    b.app().m_bClearTimerOnRun = 0;
    c.setUp();
    BreakParameters expected;
    c.expect(expected);

    const BreakParameters built = BuildBreakParameters(CurrentBreakSources(c.kind, c.mode));
    EXPECT_TRUE(built == expected);
    const SimBreakParam sim = ToSimBreakParam(built);
    Bytes simBytes(sizeof sim);
    std::memcpy(simBytes.data(), &sim, sizeof sim);
    EXPECT_EQ(simBytes, simulatorBytes(expected));

    CExecutionCommand command;
    command.SetBreakMode(c.mode);
    EXPECT_EQ(command.Go().m_wStatus, TARGET_RUNNING);
    EXPECT_EQ(b.ice.lastRequest(kFakeGo), goBytes(expected, false));
    EXPECT_EQ(command.GoBreak(0xFE01).m_wStatus, TARGET_RUNNING);
    EXPECT_EQ(b.ice.lastRequest(kFakeGoBrk), goBrkBytes(0xFE01, expected));
  }
}

// The clear-timer option rides on go's last byte: 0 when set.
TEST(BreakParameters, GoCarriesTheClearTimerOption) {
  ExecBench b(2);
  b.app().m_bClearTimerOnRun = 1;
  CExecutionCommand().Go();
  EXPECT_EQ(b.ice.lastRequest(kFakeGo).back(), 0);
}

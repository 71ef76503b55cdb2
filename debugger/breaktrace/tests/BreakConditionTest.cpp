// The break-condition dialogs on the member values, behind the scripted emulator and on
// the simulator's kind: what opening shows, what OK refuses (and that a refusal changes
// nothing), and what a passed OK leaves in the break lists and sends to the target.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ExecBench.h"
#include "FakeIceRun.h"
#include "FakeIceTrace.h"
#include "MapFixtures.h"
#include "breaktrace/BreakConditionDialogs.h"
#include "resources/VexoResourceSet.h"
#include "target/AnlyExpVexo.h"
#include "target/TraceMemoryCommand.h"

namespace {

// Picks the dialog class under test. It is separate from the int kind, which goes into m_nIceType
// and selects the target.
enum class Kind { Single, Two, PerChannel };

// Installs the globals that the dialogs reach (string resources, evaluator, commands, limits and
// feature flags) for the lifetime of one bench.
struct ConditionBench : ExecBench {
  CVexoResourceSet resources{StringLanguage::English};
  CAnlyExpVexo evaluator{&app().m_DbgInfo};
  // The first list holds code areas, the second data areas and the third physical segments from
  // 0x10000 up. The refusal cases depend on these borders: 0E000H is no code address, 0F010H lies
  // in an N/A area and 20010H is code, not data.
  ScopedMaps maps{{{0x0000, 0x7FFF, MAP_USER_CODE}},
                  {{0xE000, 0xEFFF, MAP_USER_DATA}, {0xF000, 0xF0FF, MAP_NA}},
                  {{0x10000, 0x1FFFF, MAP_USER_DATA}, {0x20000, 0x2FFFF, MAP_USER_CODE}}};
  // These initializers run before the constructor body, so they catch the limits before the body
  // overwrites them.
  DWORD savedCodeEnd = g_dwCodeEnd;
  DclLimitValues savedLimits = DclLimits;
  std::unique_ptr<CExecutionCommand> exec;
  CTraceMemoryCommand trace{TRUE};

  explicit ConditionBench(int kind) : ExecBench(kind) {
    AfxSetResourceSet(&resources);
    g_pAnlyExp = &evaluator;
    g_dwCodeEnd = 0x7FFF;
    DclLimits.dataEnd = 0xFFFF;
    app().m_nIceType = kind;
    // All optional features start switched on; a case that needs one missing clears its flag
    // before the dialog opens.
    app().m_bHasTrace = app().m_bHasExtBreak = app().m_bHasPassCountBreak = app().m_bHasRamDataMatch = 1;
    // Created after the kind and the feature flags have been set.
    exec = std::make_unique<CExecutionCommand>();
    app().m_pExecCmd = exec.get();
    app().m_pTraceMemCmd = &trace;
    symInfo square;
    square.name = "_square";
    // 0x0300 is the 768 that pcList() prints for this symbol and for the entry "300H".
    square.value = 0x0300;
    app().m_DbgInfo.setPubSym(square);
  }
  // The body runs before the members are destroyed, so the application has let go of exec, trace
  // and evaluator by the time they go away.
  ~ConditionBench() {
    app().m_pExecCmd = nullptr;
    app().m_pTraceMemCmd = nullptr;
    g_pAnlyExp = nullptr;
    g_dwCodeEnd = savedCodeEnd;
    DclLimits = savedLimits;
    AfxSetResourceSet(nullptr);
  }
  FakeRunModel& run() { return ice.model<FakeRunModel>(); }
  FakeTraceModel& traceModel() { return ice.model<FakeTraceModel>(); }
  // The dialog comes back through its common base, which is all that the table's entry functions
  // need.
  static std::unique_ptr<CBreakConditionFields> make(Kind k) {
    switch (k) {
      case Kind::Single: return std::make_unique<CBreakConditionDialog>();
      case Kind::Two: return std::make_unique<CBreakCondition2Dialog>();
      case Kind::PerChannel: return std::make_unique<CBreakCondition3Dialog>();
    }
    return nullptr;
  }
  // Has to stay in step with make(): Create() gets this template number for the class chosen
  // there.
  static UINT idd(Kind k) { return k == Kind::Single ? 195 : k == Kind::Two ? 250 : 25834; }
};

// What the lists hold after OK, as one text each.
std::string pcList() {
  // Prints the number of nodes but the values of the first one alone. The address is in decimal,
  // so 0x300 reads 768.
  const CTmpBrkPointCollection* l = CExecutionCommand::GetTmpBrkPoint2();
  if (l->IsEmpty()) return "none";
  const CTmpBrkPointNode& n = l->GetHead();
  return std::to_string(l->GetCount()) + "x " + std::to_string(n.m_Address.GetLinear()) + " pass " +
         std::to_string(n.m_dwPassCount) + " value " + std::to_string(n.m_dwCountValue);
}
// Address, data and their masks are in hex, the rest in decimal. "E010/FFFFFF a0 d1 1234/FFFF w1
// eq1" reads: address and mask, access method 0, data specified, data and mask, width 1, compare
// for equal.
std::string channelList(const CRamDataMatchBrkCollection* l) {
  if (l->IsEmpty()) return "none";
  const CRamDataMatchBrkNode& n = l->GetHead();
  char text[128];
  std::snprintf(text, sizeof text, "%X/%X a%u d%u %X/%X w%u eq%u", n.m_Address.GetLinear(), n.m_dwAddressMask,
                n.m_nAccessMethod, n.m_bSpecifyData, n.m_dwData, n.m_dwDataMask, n.m_nDataWidth, n.m_bEqual);
  return text;
}
// Paired values stand for channel 1 and channel 2. "pc0 r10 m5/0 v1/0 p10 av00 and1" means no PC
// match, RAM match on channel 1, match counts 5 and 0, count values 1 and 0, a pass count wanted
// on channel 1 but available on neither, and the channels combined with AND.
std::string statusList() {
  const CDataMatchStatusCollection* l = CExecutionCommand::GetDataMatchStatus();
  if (l->IsEmpty()) return "none";
  const CDataMatchStatusNode& s = l->GetHead();
  char text[128];
  std::snprintf(text, sizeof text, "pc%u r%u%u m%u/%u v%u/%u p%u%u av%u%u and%u", s.m_bPcMatch, s.m_bRamMatch1,
                s.m_bRamMatch2, s.m_dwMatchCount[0], s.m_dwMatchCount[1], s.m_dwCountValue[0], s.m_dwCountValue[1],
                s.m_bPassCount[0], s.m_bPassCount[1], s.m_bPassCountAvailable[0], s.m_bPassCountAvailable[1], s.m_bAnd);
  return text;
}

// The defaults describe empty lists, so a refused case that gives {} also checks that nothing was
// stored.
struct Expect {
  std::string pc = "none", ch1 = "none", ch2 = "none", status = "none";
};

// The table fills these members by position, so their order must not change without changing the
// rows.
struct Case {
  const char* name;
  int kind;
  Kind dialog;
  std::function<void(ConditionBench&)> before;         // before the dialog opens
  std::function<void(CBreakConditionFields&)> values;  // the user's entries
  std::vector<std::string> messages;                   // empty: OK passes
  // The number of the control that RefusedControl() reports, 0 when OK passes.
  UINT refused;
  Expect lists = {};
  std::function<void(ConditionBench&, CBreakConditionFields&)> target = nullptr;  // what else to check
};

// Left out, the count value stays an empty text, which the cases expect to be stored as 1.
void pcMatch(CBreakConditionFields& d, const char* address, const char* pass, const char* value = "") {
  d.m_bAddressBreak = 1;
  d.m_strBreakAddress = address;
  d.m_strPassCount = pass;
  d.m_strCountValue = value;
}
// The negative default width leaves the data compare as the dialog opened it. Width 0 is a byte
// and 1 a word.
void ramChannel(CBreakConditionFields& d, int ch, const char* address, int width = -1, const char* data = "") {
  RamChannelFields& f = d.m_Channel[ch];
  f.on = 1;
  f.address = address;
  if (width < 0) return;
  f.specifyData = 1;
  f.width = width;
  f.data = data;
}

const std::vector<std::string> kValueOut{"Specified value out of valid range"};

// In front of the simulator's break-condition and trace-count entries.
struct SimSpy {
  static inline uint16_t word = 0;
  static inline uint32_t traceCount = 0;
  static inline int wordWrites = 0, traceCountWrites = 0;
  static void bind(CNqBaseApp& app) {
    // Static values outlive a bench, so each bind starts them over. The word and the count of 500
    // are what the dialog is expected to show when it opens.
    word = BREAK_EXTERNAL_1, traceCount = 500, wordWrites = traceCountWrites = 0;
    app.m_pfnSim.GetBreakCondition = [](uint16_t* out) -> int32_t { return *out = word, 0; };
    // The comma expression stores the word, counts the write and returns 0.
    app.m_pfnSim.SetBreakCondition = [](uint16_t in) -> int32_t { return word = in, ++wordWrites, 0; };
    app.m_pfnSim.GetTraceCountBP = [](uint32_t* out) -> int32_t { return *out = traceCount, 0; };
    app.m_pfnSim.SetTraceCountBP = [](uint32_t in) -> int32_t { return traceCount = in, ++traceCountWrites, 0; };
  }
};

// OkOverEveryDialog runs each row on a bench of its own. In a row the setup runs before the dialog
// opens, the entries go in before OK, and the last function looks at what OK left behind.
const Case kCases[] = {
    // --- PC match and its counts.
    {"an empty pass count is 1", 2, Kind::Two, nullptr, [](auto& d) { pcMatch(d, "_square", ""); }, {}, 0,
     {"1x 768 pass 1 value 1", "none", "none", "pc1 r00 m1/0 v1/0 p00 av00 and0"},
     [](ConditionBench& b, auto&) { EXPECT_EQ(b.exec->m_nBreakMode, 1u); }},
    {"65536 is accepted and goes out as 0 with the next run", 2, Kind::Two, nullptr,
     [](auto& d) { pcMatch(d, "300H", "65536", "65536"); }, {}, 0,
     {"1x 768 pass 65536 value 65536", "none", "none", "pc1 r00 m1/0 v1/0 p00 av00 and0"},
     [](ConditionBench& b, auto&) {
       // The list keeps 65536, but the parameter block is filled here. 65536 is 0x10000, whose low
       // 16 bits are 0, hence the 0 expected next.
       b.exec->PrepareBreakParameters();
       EXPECT_EQ(b.exec->m_BreakParam.wPassCount, 0);
     }},
    {"65537 is refused", 2, Kind::Single, nullptr, [](auto& d) { pcMatch(d, "300H", "65537"); }, kValueOut, 1536, {}, nullptr},
    {"0 is refused", 2, Kind::PerChannel, nullptr, [](auto& d) { pcMatch(d, "300H", "0"); }, kValueOut, 1536, {}, nullptr},
    {"an odd break address is stored even", 2, Kind::Single, nullptr, [](auto& d) { pcMatch(d, "301H", "2"); }, {},
     0, {"1x 768 pass 2 value 1", "none", "none", "pc1 r00 m1/0 v1/0 p00 av00 and0"}},
    {"an empty break address", 2, Kind::Two, nullptr, [](auto& d) { pcMatch(d, "", "2"); },
     {"This item not optional"}, 1228, {}, nullptr},
    {"a break address outside code", 2, Kind::Two, nullptr, [](auto& d) { pcMatch(d, "0E000H", "2"); },
     {"Cannot specify this region"}, 1228, {}, nullptr},
    {"a break address above the code end", 2, Kind::Two, nullptr, [](auto& d) { pcMatch(d, "20000H", "2"); },
     {"Specified address out of valid range"}, 1228, {}, nullptr},
    {"a count value that does not evaluate", 2, Kind::Two, nullptr, [](auto& d) { pcMatch(d, "300H", "2", "nosuch"); },
     {"Error during symbol search"}, 1595, {}, nullptr},
    // --- RAM channels.
    {"a word channel forces Equal and an even address; its pass count is not available", 2, Kind::Two, nullptr,
     [](auto& d) {
       // Address 0E011H is odd and comes back as E010.
       ramChannel(d, 0, "0E011H", 1, "1234H");
       // 1 asks for "not equal", yet the expected record has eq1. The pass count asked for next
       // shows up as p10 with av00: wanted, but not available.
       d.m_Channel[0].compare = 1;
       d.m_Channel[0].passCount = 1;
     },
     {}, 0, {"none", "E010/FFFFFF a0 d1 1234/FFFF w1 eq1", "none", "pc0 r10 m1/0 v1/0 p10 av00 and0"},
     [](ConditionBench& b, auto&) { EXPECT_EQ(b.exec->m_nBreakMode, 2u); }},
    {"AND with byte widths leaves the shared pass count unavailable", 2, Kind::Two, nullptr,
     [](auto& d) {
       // Both channels compare bytes here, so the second keeps its "not equal" and is expected as
       // eq0.
       ramChannel(d, 0, "0E000H", 0, "12H");
       ramChannel(d, 1, "0E100H", 0, "34H");
       d.m_Channel[1].compare = 1;
       // AND is what separates this case from the next: the wanted pass count is stored as p10 and
       // the match count as 5, but the availability stays at av00.
       d.m_nCombination = 1;
       d.m_Channel[0].passCount = 1;
       d.m_Channel[0].matchCount = "5";
     },
     {}, 0, {"none", "E000/FFFFFF a0 d1 12/FF w0 eq1", "E100/FFFFFF a0 d1 34/FF w0 eq0", "pc0 r11 m5/0 v1/0 p10 av00 and1"}},
    {"OR with byte widths makes it available", 2, Kind::Two, nullptr,
     [](auto& d) {
       // With the combination left at OR, channel 1's byte compare makes the pass count available
       // (av10), even though channel 2 compares no data.
       ramChannel(d, 0, "0E000H", 0, "12H");
       ramChannel(d, 1, "0E100H");
       d.m_Channel[0].passCount = 1;
     },
     {}, 0, {"none", "E000/FFFFFF a0 d1 12/FF w0 eq1", "E100/FFFFFF a0 d0 0/0 w0 eq1", "pc0 r11 m1/0 v1/0 p10 av10 and0"}},
    {"per channel: AND keeps each channel's pass count while it is byte-wide", 7, Kind::PerChannel, nullptr,
     [](auto& d) {
       // One byte channel and one word channel, both asking for a pass count: p11 shows both
       // requests, av10 that only the byte channel can have it.
       ramChannel(d, 0, "0E000H", 0, "12H");
       ramChannel(d, 1, "0E100H", 1, "1234H");
       d.m_nCombination = 1;
       d.m_Channel[0].passCount = d.m_Channel[1].passCount = 1;
       // Channel 1's count value is not entered and comes out as 1, which gives m3/4 and v1/2.
       d.m_Channel[0].matchCount = "3", d.m_Channel[1].matchCount = "4", d.m_Channel[1].countValue = "2";
     },
     {}, 0,
     {"none", "E000/FFFFFF a0 d1 12/FF w0 eq1", "E100/FFFFFF a0 d1 1234/FFFF w1 eq1",
      "pc0 r11 m3/4 v1/2 p11 av10 and1"}},
    {"a data value above the byte limit", 2, Kind::Two, nullptr, [](auto& d) { ramChannel(d, 0, "0E000H", 0, "100H"); },
     kValueOut, 1568, {}, nullptr},
    {"a RAM address in an N/A area shows the data check's message", 2, Kind::Two, nullptr,
     [](auto& d) { ramChannel(d, 0, "0F010H"); }, {"Cannot specify this region"}, 1553, {}, nullptr},
    {"a RAM address at 0x10000 or above is checked against the physical-segment map", 2, Kind::Two, nullptr,
     [](auto& d) { ramChannel(d, 0, "10010H"); }, {}, 0,
     {"none", "10010/FFFFFF a0 d0 0/0 w0 eq1", "none", "pc0 r10 m1/0 v1/0 p00 av10 and0"}},
    {"a physical-segment address of code is refused", 2, Kind::Two, nullptr,
     [](auto& d) { ramChannel(d, 0, "20010H"); }, {"Cannot specify this region"}, 1553, {}, nullptr},
    {"an address mask above 0xFFFFFF", 2, Kind::Two, nullptr,
     [](auto& d) { ramChannel(d, 0, "0E000H"), d.m_Channel[0].addressMask = "1000000H"; }, kValueOut, 1560, {}, nullptr},
    {"a refused channel after a valid PC match changes nothing", 2, Kind::Two,
     [](ConditionBench&) {
       // An older record at 0x400 (1024) has to survive. The new PC match at 300H is valid by
       // itself, so storing it before the channel is checked would show up in the list.
       CExecutionCommand::GetTmpBrkPoint2()->AddTail(CTmpBrkPointNode(CCodeAddress(0x400), 3, 3, 1));
     },
     [](auto& d) { pcMatch(d, "300H", "2"), ramChannel(d, 0, ""); }, {"This item not optional"}, 1553,
     {"1x 1024 pass 3 value 3"}},
    {"a channel switched off keeps its record", 2, Kind::Two,
     [](ConditionBench&) {
       // Sits in channel 2's list while only channel 1 is switched on. The record stays as
       // E200/FF, and r10 in the status is what marks channel 2 as off.
       CExecutionCommand::GetRamDataMatchBrk2()->AddTail(CRamDataMatchBrkNode(CDataAddress(0xE200), 0xFF, 1, 0, 0, 0, 0, 1));
     },
     [](auto& d) { ramChannel(d, 0, "0E000H"); }, {}, 0,
     {"none", "E000/FFFFFF a0 d0 0/0 w0 eq1", "E200/FF a1 d0 0/0 w0 eq1", "pc0 r10 m1/0 v1/0 p00 av10 and0"}},
    // --- Trace count.
    {"an empty trace count sends 262144 from the two-channel dialog", 2, Kind::Two, nullptr,
     [](auto& d) { d.m_bTraceCountBreak = 1, d.m_strTraceCount = ""; }, {}, 0,
     {"none", "none", "none", "pc0 r00 m1/0 v1/0 p00 av00 and0"},
     [](ConditionBench& b, auto&) {
       // The default depends on the dialog: 262144 (0x40000) here, one less from the
       // single-channel dialog in the next case.
       EXPECT_EQ(b.traceModel().overflowSetting, 262144u);
       EXPECT_EQ(b.run().breakConditions & BREAK_ON_TRACE_COUNT, BREAK_ON_TRACE_COUNT);
     }},
    {"an empty trace count sends 262143 from the single-channel dialog", 2, Kind::Single, nullptr,
     [](auto& d) { d.m_bTraceCountBreak = 1, d.m_strTraceCount = ""; }, {}, 0,
     {"none", "none", "none", "pc0 r00 m1/0 v1/0 p00 av00 and0"},
     [](ConditionBench& b, auto&) { EXPECT_EQ(b.traceModel().overflowSetting, 262143u); }},
    {"trace count 2 is refused and nothing is sent", 2, Kind::Single, nullptr,
     [](auto& d) { pcMatch(d, "300H", "2"), d.m_bTraceCountBreak = 1, d.m_strTraceCount = "2"; }, kValueOut, 1129,
     {}, [](ConditionBench& b, auto&) { EXPECT_EQ(b.ice.count(kFakeBrkcondSet), 0); }},
    {"trace count 3", 2, Kind::Two, nullptr, [](auto& d) { d.m_bTraceCountBreak = 1, d.m_strTraceCount = "3"; }, {},
     0, {"none", "none", "none", "pc0 r00 m1/0 v1/0 p00 av00 and0"},
     [](ConditionBench& b, auto&) { EXPECT_EQ(b.traceModel().overflowSetting, 3u); }},
    {"trace count 262144", 2, Kind::Single, nullptr,
     [](auto& d) { d.m_bTraceCountBreak = 1, d.m_strTraceCount = "262144"; }, {}, 0,
     {"none", "none", "none", "pc0 r00 m1/0 v1/0 p00 av00 and0"},
     [](ConditionBench& b, auto&) { EXPECT_EQ(b.traceModel().overflowSetting, 262144u); }},
    {"trace count 262145 is refused", 2, Kind::Two, nullptr,
     [](auto& d) { d.m_bTraceCountBreak = 1, d.m_strTraceCount = "262145"; }, kValueOut, 1129, {}, nullptr},
    // --- Switches and external breaks.
    {"the flag word bits 0, 4 and 5 and external break 1 with its rising edge", 2, Kind::Single, nullptr,
     [](auto& d) { d.m_bPowerDown = d.m_bRomNa = 1, d.m_bExtBreak1 = 1, d.m_nEdge1 = 1; }, {}, 0,
     {"none", "none", "none", "pc0 r00 m1/0 v1/0 p00 av00 and0"},
     [](ConditionBench& b, auto&) {
       // Compares the whole word, so any additional bit would fail the case too.
       EXPECT_EQ(b.run().breakConditions, BREAK_ON_POWER_DOWN | BREAK_ON_ROM_NA_ACCESS | BREAK_EXTERNAL_1);
       // The first byte is the edge chosen for external break 1. The second is 0xFF from this
       // dialog, while the kind 7 case below sends a real second edge there.
       EXPECT_EQ(b.ice.lastRequest(kFakeXbrkSet), (FakeBytes{1, 0xFF}));
       // Neither a PC match nor a RAM channel is on, and the mode is 0. The cases above expect 1
       // for a PC match alone and 2 for a RAM channel alone.
       EXPECT_EQ(b.exec->m_nBreakMode, 0u);
     }},
    {"a target without the external-break feature keeps bit 2 and the edge", 2, Kind::Single,
     [](ConditionBench& b) { b.app().m_bHasExtBreak = 0, b.run().breakConditions = BREAK_EXTERNAL_1; },
     [](auto& d) { d.m_bExtBreak1 = 0; }, {}, 0, {"none", "none", "none", "pc0 r00 m1/0 v1/0 p00 av00 and0"},
     [](ConditionBench& b, auto& d) {
       EXPECT_EQ(d.m_nEdge1, -1) << "neither edge button selected";
       // The entry switched the break off, but the bit set before opening is still there because
       // the target lacks the feature.
       EXPECT_EQ(b.run().breakConditions & BREAK_EXTERNAL_1, BREAK_EXTERNAL_1);
       EXPECT_EQ(b.ice.count(kFakeXbrkSet), 0);
     }},
    {"kind 7 with both external breaks on: bits 2 and 6 and one command with edges 0 and 1", 7, Kind::PerChannel,
     nullptr, [](auto& d) { d.m_bExtBreak1 = d.m_bExtBreak2 = 1, d.m_nEdge1 = 0, d.m_nEdge2 = 1; }, {}, 0,
     {"none", "none", "none", "pc0 r00 m1/1 v1/1 p00 av00 and0"},
     [](ConditionBench& b, auto&) {
       // The mask leaves out the other flags, so this checks both external breaks and nothing
       // else.
       EXPECT_EQ(b.run().breakConditions & (BREAK_EXTERNAL_1 | BREAK_EXTERNAL_2), BREAK_EXTERNAL_1 | BREAK_EXTERNAL_2);
       // Both edges travel in one request, external break 1 first.
       EXPECT_EQ(b.ice.lastRequest(kFakeXbrkSet), (FakeBytes{0, 1}));
       EXPECT_EQ(b.run().breakConditions & BREAK_ON_TRACE_COUNT, 0) << "no trace count break here";
     }},
    {"kind 8 with both external breaks off still sends the edges 0 and 0", 8, Kind::PerChannel,
     [](ConditionBench& b) { b.run().breakConditions = BREAK_EXTERNAL_1 | BREAK_EXTERNAL_2; },
     [](auto& d) { d.m_bExtBreak1 = d.m_bExtBreak2 = 0, d.m_nEdge2 = 1; }, {}, 0,
     {"none", "none", "none", "pc0 r00 m1/1 v1/1 p00 av00 and0"},
     [](ConditionBench& b, auto&) {
       EXPECT_EQ(b.run().breakConditions & (BREAK_EXTERNAL_1 | BREAK_EXTERNAL_2), 0);
       // The entries asked for edge 1 on the second break, but with that break off a 0 is sent in
       // its place.
       EXPECT_EQ(b.ice.lastRequest(kFakeXbrkSet), (FakeBytes{0, 0}));
     }},
    {"kind 5: channel 2 and external break 2 are off", 5, Kind::PerChannel, nullptr,
     [](auto& d) {
       // The enable state is checked from within the entries function, so it is seen before OK
       // runs.
       d.ApplyEnableRules();
       EXPECT_FALSE(d.GetDlgItem(1541)->IsWindowEnabled());
       EXPECT_FALSE(d.GetDlgItem(1195)->IsWindowEnabled());
       EXPECT_FALSE(d.GetDlgItem(1197)->IsWindowEnabled());
       EXPECT_TRUE(d.GetDlgItem(1539)->IsWindowEnabled());
       // Channel 1 still works on this kind, so OK passes and stores its record.
       ramChannel(d, 0, "0E000H");
     },
     {}, 0, {"none", "E000/FFFFFF a0 d0 0/0 w0 eq1", "none", "pc0 r10 m1/1 v1/1 p00 av10 and0"},
     [](ConditionBench& b, auto&) { EXPECT_EQ(b.ice.count(kFakeBrkcondSet), 0) << "kind 5 takes no flag word"; }},
    // --- The simulator's kind: no edge is read or sent.
    {"the simulator opens external break 1 on H edge, sends no edge, and takes the word and the trace count", 4,
     Kind::Two, [](ConditionBench& b) { SimSpy::bind(b.app()); },
     [](auto& d) {
       // These checks run right after the dialog has opened, so they cover what it read from the
       // simulator; the entries follow them.
       EXPECT_EQ(d.m_nEdge1, 1);
       EXPECT_EQ(d.m_bExtBreak1, 1) << "read from the simulator's word";
       EXPECT_EQ(d.m_strTraceCount.str(), "500");
       // Edge 0 is chosen on purpose: the case later expects that no edge command went out at all.
       d.m_bExtBreak1 = 1, d.m_nEdge1 = 0, d.m_bPowerDown = 1;
       d.m_bTraceCountBreak = 1, d.m_strTraceCount = "1000";
       pcMatch(d, "_square", "2");
     },
     {}, 0, {"1x 768 pass 2 value 1", "none", "none", "pc1 r00 m1/0 v1/0 p00 av00 and0"},
     [](ConditionBench& b, auto&) {
       EXPECT_EQ(b.ice.count(kFakeXbrkSet), 0);
       // Power-down and trace count arrive together in one write, not in one write for each
       // switch.
       EXPECT_EQ(SimSpy::wordWrites, 1);
       // The external break was already in the word and stays; the other two bits come from the
       // entries.
       EXPECT_EQ(SimSpy::word, BREAK_EXTERNAL_1 | BREAK_ON_POWER_DOWN | BREAK_ON_TRACE_COUNT);
       EXPECT_EQ(SimSpy::traceCountWrites, 1);
       EXPECT_EQ(SimSpy::traceCount, 1000u);
     }},
};

TEST(BreakConditions, OkOverEveryDialog) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A fresh bench for each row. The "none" texts count on the break lists being empty at this
    // point, since they are reached through static calls and not through the bench.
    ConditionBench b(c.kind);
    // Must come before Create(), because the dialog reads records and target state while it opens.
    if (c.before) c.before(b);
    auto d = ConditionBench::make(c.dialog);
    ASSERT_TRUE(d->Create(ConditionBench::idd(c.dialog)));
    // Forgets the commands sent while opening, so the counts below belong to OK.
    b.ice.clearCounts();
    c.values(*d);
    const BOOL passed = d->Accept();
    EXPECT_EQ(passed, c.messages.empty() ? TRUE : FALSE);
    // Compares the complete list, so an extra message box fails the case as well as a missing one.
    EXPECT_EQ(b.boxTexts(), c.messages);
    EXPECT_EQ(d->RefusedControl(), c.refused);
    EXPECT_EQ(pcList(), c.lists.pc);
    EXPECT_EQ(channelList(CExecutionCommand::GetRamDataMatchBrk1()), c.lists.ch1);
    EXPECT_EQ(channelList(CExecutionCommand::GetRamDataMatchBrk2()), c.lists.ch2);
    EXPECT_EQ(statusList(), c.lists.status);
    // A refusal must not reach the target: no flag word, no edges and no trace count may have been
    // sent.
    if (!passed) {
      EXPECT_EQ(b.ice.count(kFakeBrkcondSet) + b.ice.count(kFakeXbrkSet) + b.ice.count(kFakeTrovfSet), 0);
    }
    // Runs after a refusal too; the case with trace count 2 uses it to check that no flag word
    // went out.
    if (c.target) c.target(b, *d);
    d->DestroyWindow();
  }
}

}  // namespace

namespace {

// What an opening shows of the records and the target, and the Set buttons.
TEST(BreakConditions, OpeningShowsTheRecordsAndSetCopiesTheCount) {
  ConditionBench b(2);
  // The pass count of 0 and the count value of 7 differ, so the two fields cannot be mixed up
  // unnoticed. The 0 is expected on screen as 65536, the reverse of what goes out with a run.
  CExecutionCommand::GetTmpBrkPoint2()->AddTail(CTmpBrkPointNode(CCodeAddress(0x300), 0, 7, 1));
  CExecutionCommand::GetDataMatchStatus()->AddTail(CDataMatchStatusNode(1, 1, 0, 0, 4, 1, 1, 1));
  // The last argument is 0, not equal, and is expected as compare 1 in the dialog.
  CExecutionCommand::GetRamDataMatchBrk1()->AddTail(CRamDataMatchBrkNode(CDataAddress(0xE010), 0xFFF0, 2, 1, 0xAB, 0xF0, 0, 0));
  b.run().breakConditions = BREAK_ON_POWER_DOWN | BREAK_EXTERNAL_1;
  b.run().edges[0] = 0;
  b.traceModel().overflowSetting = 1000;
  CBreakCondition2Dialog d;
  ASSERT_TRUE(d.Create(CBreakCondition2Dialog::IDD));
  EXPECT_EQ(d.m_bPowerDown, 1);
  EXPECT_EQ(d.m_bExtBreak1, 1);
  EXPECT_EQ(d.m_nEdge1, 0) << "L edge";
  EXPECT_EQ(d.m_bAddressBreak, 1);
  // The dialog shows the symbol that the bench defined for 0x300, not the number.
  EXPECT_EQ(d.m_strBreakAddress.str(), "_square");
  EXPECT_EQ(d.m_strPassCount.str(), "65536") << "a stored 0";
  EXPECT_EQ(d.m_strCountValue.str(), "7");
  EXPECT_EQ(d.m_strTraceCount.str(), "1000");
  EXPECT_EQ(d.m_nCombination, 1);
  EXPECT_EQ(d.m_Channel[0].matchCount.str(), "65536");
  EXPECT_EQ(d.m_Channel[0].address.str(), b.app().FormatDataAddress(CDataAddress(0xE010)).str());
  // Hex texts carry the H suffix and a leading 0 before a letter digit, the form the evaluator is
  // given in the cases above.
  EXPECT_EQ(d.m_Channel[0].addressMask.str(), "0FFF0H");
  EXPECT_EQ(d.m_Channel[0].data.str(), "0ABH");
  EXPECT_EQ(d.m_Channel[0].access, 2);
  EXPECT_EQ(d.m_Channel[0].compare, 1);
  EXPECT_TRUE(d.GetDlgItem(IDOK)->IsWindowEnabled());
  EXPECT_TRUE(d.GetDlgItem(1568)->IsWindowEnabled()) << "channel 1's data";
  EXPECT_FALSE(d.GetDlgItem(1246)->IsWindowEnabled()) << "channel 2 is off";
  EXPECT_TRUE(d.GetDlgItem(1591)->IsWindowEnabled()) << "a byte compare on one channel can count";
  EXPECT_FALSE(d.GetDlgItem(1172)->IsWindowEnabled()) << "OR/AND waits for both channels";

  // ">>" with an empty pass count does nothing; with 10 it shows 10 and OK stores it.
  d.m_strPassCount = "";
  // An empty pass count leaves the 7 in place, although OK would take the same empty field as 1.
  EXPECT_FALSE(d.CopyPassCount());
  EXPECT_EQ(d.m_strCountValue.str(), "7");
  d.m_strPassCount = "10";
  EXPECT_TRUE(d.CopyPassCount());
  EXPECT_EQ(d.m_strCountValue.str(), "10");
  d.m_strPassCount = "65537";
  EXPECT_FALSE(d.CopyPassCount());
  // The list holds one message for the whole test so far, so the empty pass count above brought up
  // none.
  EXPECT_EQ(b.boxTexts(), kValueOut);
  d.m_strPassCount = "10";
  // With the channel off, OK has just the PC match to check and store.
  d.m_Channel[0].on = 0;
  ASSERT_TRUE(d.Accept());
  // The copied 10 now stands in both places, where the record held 0 and 7 before.
  EXPECT_EQ(pcList(), "1x 768 pass 10 value 10");
  d.DestroyWindow();
}

// Kinds 7 and 8 show the second channel's counts and external break; kind 5 has neither.
TEST(BreakConditions, PerChannelOpeningByKind) {
  // Both kinds get the same record and target state, so the differences in the dialog come from
  // the kind.
  for (int kind : {5, 7}) {
    SCOPED_TRACE(kind);
    ConditionBench b(kind);
    // The record holds 3 and 0 as match counts and 1 and 2 as count values. Kind 7 shows the
    // second pair as "65536" and "2"; kind 5 leaves those two fields empty.
    CExecutionCommand::GetDataMatchStatus()->AddTail(CDataMatchStatusNode(0, 1, 1, 3, 0, 1, 2, 1, 1, 1, 1, 0));
    b.run().breakConditions = BREAK_EXTERNAL_2;
    b.run().edges[1] = 0;
    CBreakCondition3Dialog d;
    ASSERT_TRUE(d.Create(CBreakCondition3Dialog::IDD));
    EXPECT_EQ(d.m_Channel[0].matchCount.str(), "3");
    EXPECT_EQ(d.m_Channel[1].matchCount.str(), kind == 7 ? "65536" : "");
    EXPECT_EQ(d.m_Channel[1].countValue.str(), kind == 7 ? "2" : "");
    // The switch is read for both kinds, even though its button is disabled for kind 5.
    EXPECT_EQ(d.m_Channel[1].passCount, 1);
    EXPECT_EQ(d.m_bExtBreak2, kind == 7 ? 1 : 0);
    EXPECT_EQ(d.m_nEdge2, 0) << "L edge";
    // Comparing with the condition also requires the control to be disabled for kind 5, not merely
    // enabled for kind 7.
    EXPECT_EQ(d.GetDlgItem(1541)->IsWindowEnabled(), kind == 7);
    EXPECT_EQ(d.GetDlgItem(1195)->IsWindowEnabled(), kind == 7);
    EXPECT_EQ(d.GetDlgItem(1138)->IsWindowEnabled(), kind == 7);
    EXPECT_EQ(d.GetDlgItem(1592)->IsWindowEnabled(), kind == 7) << "channel 2's own pass count";
    EXPECT_FALSE(d.GetDlgItem(1192)->IsWindowEnabled()) << "no trace count break";
    d.DestroyWindow();
  }
}

TEST(BreakConditions, OpenedWhileRunningOnlyShows) {
  ConditionBench b(2);
  // Set before any dialog is created, since the opening is what has to notice it.
  b.app().m_bRunning = 1;
  for (Kind k : {Kind::Single, Kind::Two, Kind::PerChannel}) {
    auto d = ConditionBench::make(k);
    ASSERT_TRUE(d->Create(ConditionBench::idd(k)));
    EXPECT_FALSE(d->GetDlgItem(IDOK)->IsWindowEnabled());
    // Cancel must stay usable, as OK is disabled while the target runs.
    EXPECT_TRUE(d->GetDlgItem(IDCANCEL)->IsWindowEnabled());
    EXPECT_EQ(d->m_strTraceCount.str(), "") << "the trace count is not read while the target runs";
    d->DestroyWindow();
  }
  // Puts the flag back before the bench is torn down.
  b.app().m_bRunning = 0;
}

}  // namespace

#include "FakeIceRun.h"

#include "FakeIceConnection.h"
#include "FakeIceRegisters.h"

namespace {

constexpr uint8_t kRunning = 0, kStopped = 1;

FakeRunModel& model(FakeIce& ice) { return ice.model<FakeRunModel>(); }

void begin(FakeIce& ice, FakeCall& c, const char* name) {
  if (!c.applies) return;
  FakeRunModel& m = model(ice);
  m.starts.push_back(name);
  m.running = true;
  if (m.script.empty()) {
    m.pollsLeft = 0;
    return;
  }
  const FakeRun run = m.script.front();
  m.script.pop_front();
  m.pollsLeft = run.runningPolls;
  m.report = run.stop;
}

// One poll of the run: running while polls are left, then stopped for good.
uint8_t poll(FakeRunModel& m) {
  if (m.pollState > kStopped) return m.pollState;
  if (m.running && m.pollsLeft > 0) {
    --m.pollsLeft;
    return kRunning;
  }
  m.running = false;
  return kStopped;
}

void putReport(FakeReply& out, uint8_t state, const FakeBreakReport& r, bool withPassCounts) {
  out.b1(state).b4(r.pc).b4(r.breakAddress).b4(r.breakStatus).b4(r.detail);
  if (withPassCounts) out.b2(r.addressPassLeft).b2(r.dataPassLeft1).b2(r.dataPassLeft2);
}

template <const char* Name>
void start(FakeIce& ice, FakeCall& c) {
  begin(ice, c, Name);
}

// The break record (address, pass count, four conditions, third value, two flag bytes)
// is only taken: tests read it from the request.
void skipBreakRecord(FakeRequest& in) {
  in.b4();
  in.b2();
  for (int i = 0; i < 4; ++i) in.b4(), in.b4(), in.b4();
  in.b2();
  in.b1();
  in.b1();
}

constexpr char kGoName[] = "go", kGoBrkName[] = "go_brk", kGoQovName[] = "go_qov", kStpinName[] = "stpin",
               kStpoverName[] = "stpover";

void go(FakeIce& ice, FakeCall& c) {
  skipBreakRecord(c.in);
  c.in.b2();
  c.in.b1();
  begin(ice, c, kGoName);
}

void goBrk(FakeIce& ice, FakeCall& c) {
  c.in.b2();
  skipBreakRecord(c.in);
  begin(ice, c, kGoBrkName);
}

void goQovBrkadr(FakeIce& ice, FakeCall& c) {
  c.in.b4();
  begin(ice, c, "go_qov_brkadr");
}

void stpinInst(FakeIce& ice, FakeCall& c) {
  c.in.b2();
  begin(ice, c, "stpin_inst");
}

void stpoverInst(FakeIce& ice, FakeCall& c) {
  c.in.b2();
  begin(ice, c, "stpover_inst");
}

void term(FakeIce& ice, FakeCall& c) {
  if (c.applies) model(ice).pollsLeft = 0;
}

void goBrkchk(FakeIce& ice, FakeCall& c) {
  FakeRunModel& m = model(ice);
  const uint8_t state = poll(m);
  putReport(c.out, state, m.report, true);
}

void stpBrkchk(FakeIce& ice, FakeCall& c) {
  FakeRunModel& m = model(ice);
  const bool wasRunning = m.running;
  const uint8_t state = poll(m);
  if (c.applies && m.stepMovesPc && wasRunning && state == kStopped) ice.model<FakeRegisterModel>().pc = m.report.pc;
  putReport(c.out, state, m.report, false);
}

void brkcondSet(FakeIce& ice, FakeCall& c) {
  const uint32_t word = c.in.b2();
  ice.noteInTrail(FakeHexWord(word));
  if (c.applies) model(ice).breakConditions = static_cast<uint16_t>(word);
}

void brkcondGet(FakeIce& ice, FakeCall& c) { c.out.b2(model(ice).breakConditions); }

void xbrkSet(FakeIce& ice, FakeCall& c) {
  const uint32_t first = c.in.b1(), second = c.in.b1();
  if (!c.applies) return;
  model(ice).edges[0] = static_cast<uint8_t>(first);
  model(ice).edges[1] = static_cast<uint8_t>(second);
}

void xbrkGet(FakeIce& ice, FakeCall& c) { c.out.b1(model(ice).edges[0]).b1(model(ice).edges[1]); }

void reset(FakeIce& ice, FakeCall& c) {
  if (!c.applies) return;
  FakeRunModel& m = model(ice);
  ++m.resets;
  m.running = false;
  m.report = FakeBreakReport{};
}

void ccRd(FakeIce& ice, FakeCall& c) { c.out.b4(model(ice).cycles).b1(model(ice).overflow); }

void ccWr(FakeIce& ice, FakeCall& c) {
  const uint32_t count = c.in.b4();
  if (c.applies) model(ice).cycles = count;
}

const FakeCommand kCommands[] = {
    {kFakeGo, "go", go},
    {kFakeGoQov, "go_qov", start<kGoQovName>},
    {kFakeGoQovBrkadr, "go_qov_brkadr", goQovBrkadr},
    {kFakeGoBrk, "go_brk", goBrk},
    {kFakeStpin, "stpin", start<kStpinName>},
    {kFakeStpover, "stpover", start<kStpoverName>},
    {kFakeStpinInst, "stpin_inst", stpinInst},
    {kFakeStpoverInst, "stpover_inst", stpoverInst},
    {kFakeTerm, "term", term},
    {kFakeGoBrkchk, "go_brkchk", goBrkchk},
    {kFakeStpBrkchk, "stp_brkchk", stpBrkchk},
    {kFakeBrkcondSet, "brkcond_set", brkcondSet},
    {kFakeBrkcondGet, "brkcond_get", brkcondGet},
    {kFakeReset, "reset", reset},
    {kFakeCcRd, "cc_rd", ccRd},
    {kFakeCcWr, "cc_wr", ccWr},
    {kFakeXbrkSet, "xbrk_set", xbrkSet},
    {kFakeXbrkGet, "xbrk_get", xbrkGet},
};

}  // namespace

FakeCommandTable FakeRunCommands() { return kCommands; }

// The interrupt channel: the stop's report once the run has used its polls, else none.
FakeBytes FakeIceInterruptReport(FakeIce& ice) {
  FakeRunModel& m = ice.model<FakeRunModel>();
  ++m.interruptReads;
  const uint8_t state = poll(m);
  if (state == kRunning) return {};
  FakeReply out;
  putReport(out, state, m.report, true);
  FakeBytes report = {0, 0};
  report.insert(report.end(), out.bytes().begin(), out.bytes().end());
  return report;
}

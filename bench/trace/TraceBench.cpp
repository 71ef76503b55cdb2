// The trace reader of the debugger's target layer on the simulator, after a free run of
// the program has filled the whole trace ring (0x40000 records):
//  1. every record through CTraceMemoryCommand::ReadNext, one simulator call a record;
//  2. the same records read from the simulator in batches of 4096.
// bench_trace <folder with the simulator and its description> <program.hex> [rounds]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AppFixture.h"
#include "target/ExecutionCommand.h"
#include "target/TraceMemoryCommand.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr uint16_t kBatch = 4096;

double millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

bool prepare(CNqBaseApp& app, const std::string& folder, const std::string& hex) {
  app.m_strProgramFolder = folder + "/";
  app.m_nIceType = 4;
  if (!app.BindSimulator()) return false;
  CNqBaseApp::SimEntryPoints& s = app.m_pfnSim;
  const uint32_t first[] = {0}, codeLast[] = {0x7FFF}, dataLast[] = {0xFFFF};
  const uint8_t attribute[] = {1};
  return s.SetMemoryModel(0) == 0 && s.SetCodeMemorySize(0, 0x7FFF) == 0 && s.SetDataMemorySize(0, 0xFFFF) == 0 &&
         s.SetMappingMIO(1, first, codeLast, attribute) == 0 && s.SetMappingPIO(1, first, dataLast, attribute) == 0 &&
         s.LoadHexFile(hex.c_str()) == 0 && s.SimReset() == 0 && s.ClearTracePointer() == 0;
}

// Runs the program in slices of 20 ms (the simulator reports its trace pointer only
// while stopped) until the trace ring has wrapped, for at most a minute.
bool fillTrace(CNqBaseApp& app, CExecutionCommand& command) {
  const auto deadline = Clock::now() + std::chrono::minutes(1);
  uint32_t pointer = 0;
  uint8_t wrapped = 0;
  while (!wrapped && Clock::now() < deadline) {
    if (command.Go().m_wStatus != TARGET_RUNNING) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    command.Terminate();
    while (command.CheckBreakAfterGo().m_wStatus == TARGET_RUNNING) {
    }
    if (app.m_pfnSim.GetTracePointer(&pointer, &wrapped) != 0) return false;
  }
  return wrapped != 0;
}

double readRecordByRecord(DWORD* records) {
  CTraceMemoryCommand trace(FALSE);
  CTraceRecord record;
  DWORD n = 0;
  const auto t0 = Clock::now();
  do {
    trace.ReadNext(&record);
    ++n;
  } while (trace.IsOk());
  const double ms = millis(Clock::now() - t0);
  *records = trace.m_wStatus == TARGET_END ? n : 0;
  return ms;
}

double readInBatches(CNqBaseApp& app, DWORD* records) {
  std::vector<TRMEM> batch(kBatch);
  DWORD n = 0;
  const auto t0 = Clock::now();
  for (DWORD first = 0; first < kTraceBufferRecords; first += kBatch) {
    uint16_t read = 0;
    if (app.m_pfnSim.ReadTraceMemory(first, kBatch, &read, batch.data()) != 0) break;
    n += read;
  }
  const double ms = millis(Clock::now() - t0);
  *records = n;
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return std::fprintf(stderr, "usage: bench_trace folder program.hex [rounds]\n"), 2;
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 3;
  AppFixture fixture;
  CNqBaseApp& app = *fixture.app;
  if (!prepare(app, argv[1], argv[2])) return std::fprintf(stderr, "the simulator did not start\n"), 2;
  g_pRunToBrkPoints = new CTmpBrkPointCollection;
  g_pAddressBreaks = new CTmpBrkPointCollection;
  g_pBrkStatList = new CBrkStatCollection;
  CExecutionCommand command;
  bool ok = fillTrace(app, command);
  double single = 1e300, batched = 1e300;
  for (int i = 0; ok && i < rounds; ++i) {
    DWORD a = 0, b = 0;
    single = std::min(single, readRecordByRecord(&a));
    batched = std::min(batched, readInBatches(app, &b));
    ok = a == kTraceBufferRecords && b >= kTraceBufferRecords;
  }
  if (ok) {
    std::printf("trace of 262144 records, one call a record: %.1f ms (%.2f us a record)\n", single,
                single * 1000 / kTraceBufferRecords);
    std::printf("trace of 262144 records, batches of %u: %.1f ms (%.3f us a record)\n", kBatch, batched,
                batched * 1000 / kTraceBufferRecords);
  }
  delete g_pRunToBrkPoints;
  delete g_pAddressBreaks;
  delete g_pBrkStatList;
  return ok ? 0 : 1;
}

// DTM over a full trace memory of the scripted emulator (262,144 records) into the log
// window, SAVELOG of that log, and the append time as the log grows: DTM BACK 32768 into
// a log that already holds 0 to 7 such listings. The session is Vexo's own, started as
// it starts (MacroSession.h), without a display; with BENCH_ON_SCREEN set its windows are
// the toolkit's, the log window's text control among them, the pumps of the listing are
// the windowed program's and each timing waits until the window has settled.
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "FakeIceTrace.h"
#include "MacroSession.h"
#include "platform/ui/ToolkitTesting.h"
#include "platform/ui/WxBackend.h"
#include "target/TraceMemoryCommand.h"

namespace {

constexpr uint32_t kFullPointer = 0x3FFFF;
constexpr int kSlice = 32768;

bool onScreen() { return std::getenv("BENCH_ON_SCREEN") != nullptr; }

struct TraceBench {
  std::unique_ptr<CToolkitSession> toolkit = onScreen() ? std::make_unique<CToolkitSession>() : nullptr;
  MacroSession s{2};
  TraceBench() {
    if (toolkit) InstallToolkitUiService();
    s.app->m_bHasTrace = TRUE;
    if (!s.app->m_pTraceMemCmd) s.app->m_pTraceMemCmd = new CTraceMemoryCommand(TRUE);
    FakeTraceModel& trace = s.ice.model<FakeTraceModel>();
    for (uint32_t i = 0; i < kFakeTraceRecords; ++i) {
      trace.records[i].pc = 0x100 + (i % 0x1000) * 2;
      trace.records[i].psw = static_cast<uint8_t>(i);
      trace.records[i].ram = 0xE000 + (i & 0xFFF);
      trace.records[i].data = static_cast<uint8_t>(i >> 3);
    }
    trace.pointer = kFullPointer;
    trace.overflow = 1;
    s.app->m_pTraceMemCmd->InvalidateCache();
  }
  void run(const std::string& script) {
    std::ofstream(s.folder / "bench.mcr") << "ECHO OFF\n" << script << "\n";
    s.frame().RunMacro((s.folder / "bench.mcr").c_str());
    if (toolkit) RunUntilIdle(&s.frame());
  }
  std::size_t logBytes() {
    CLogView* view = FirstLogView();
    return view ? view->GetText().size() : 0;
  }
};

TraceBench& bench() {
  static TraceBench b;
  return b;
}

void BM_DtmFullTraceIntoLog(benchmark::State& state) {
  TraceBench& b = bench();
  for (auto _ : state) {
    state.PauseTiming();
    b.run("CLRLOG");
    state.ResumeTiming();
    b.run("DTM");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * (kFullPointer + 1));
  state.counters["log_bytes"] = static_cast<double>(b.logBytes());
}
BENCHMARK(BM_DtmFullTraceIntoLog)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveLogOfFullTrace(benchmark::State& state) {
  TraceBench& b = bench();
  b.run("CLRLOG\nDTM");
  const std::filesystem::path file = b.s.folder / "full.log";
  for (auto _ : state) b.run("SAVELOG full.log");
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(file));
  std::filesystem::remove(file);
}
BENCHMARK(BM_SaveLogOfFullTrace)->Unit(benchmark::kMillisecond)->Iterations(3);

// The newest 32,768 records appended to a log that holds `before` such listings.
void BM_DtmSliceAfterListings(benchmark::State& state) {
  TraceBench& b = bench();
  const int before = static_cast<int>(state.range(0));
  std::size_t logBefore = 0;
  for (auto _ : state) {
    state.PauseTiming();
    b.run("CLRLOG");
    for (int i = 0; i < before; ++i) b.run("DTM BACK 32768");
    logBefore = b.logBytes();
    state.ResumeTiming();
    b.run("DTM BACK 32768");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSlice);
  state.counters["log_bytes_before"] = static_cast<double>(logBefore);
}
BENCHMARK(BM_DtmSliceAfterListings)->DenseRange(0, 7)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  // The session's folder: a fresh one of the benchmark's own.
  char pattern[] = "/tmp/j5-macrotrace-XXXXXX";
  const char* folder = ::mkdtemp(pattern);
  if (!folder) return 1;
  ::setenv("VEXO_SIM_TEST_FOLDER", folder, 1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(folder);
  return 0;
}

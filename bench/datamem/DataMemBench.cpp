// One refresh of a data window of 16 lines of 16 bytes through the data memory object, as
// the data view does it: the cache invalidated, then 256 byte reads. From the scripted
// emulator over USB (read block 1920) and from the simulator, bound from the folder the
// first argument names.
#include <benchmark/benchmark.h>

#include "DataMemoryFamily.h"
#include "TargetBench.h"
#include "common/SimulatorBench.h"

namespace {

void refresh(CDataMemoryAccess& data) {
  data.InvalidateCache();
  CByteCell cell;
  data.Seek(CDataAddress(0xE000));
  for (int i = 0; i < 256; ++i) data.ReadByte(cell);
}

void BM_DataWindowRefreshEmulator(benchmark::State& state) {
  TargetBench bench(7);
  bench.useEmulator(7);
  g_dwReadBlockSize = g_dwWriteBlockSize = 1920;
  DataMemoryParts parts({});
  for (auto _ : state) refresh(*parts.data);
}
BENCHMARK(BM_DataWindowRefreshEmulator)->Unit(benchmark::kMillisecond);

void BM_DataWindowRefreshSimulator(benchmark::State& state) {
  TargetBench bench(4);
  if (!BindBenchSimulator(bench)) return state.SkipWithError("the simulator did not bind");
  DataMemoryParts parts({});
  for (auto _ : state) refresh(*parts.data);
}
BENCHMARK(BM_DataWindowRefreshSimulator)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunSimulatorBenchmarks(argc, argv); }

// The download of a 64 KB program through the code memory object to the scripted
// emulator, over USB and over a serial line at each rate of the link's list, and the
// memory commands one scroll of a code window costs. A pseudo-terminal carries bytes at
// no rate of its own, so the serial rows also give the time the same frames need on a
// line of that rate (10 bits a byte): the bound a real cable sets.
#include <benchmark/benchmark.h>

#include "CodeMemoryBench.h"
#include "FakeEmulator.h"

namespace {

constexpr DWORD kProgram = 0x10000;

void downloadOnce(CCodeMemoryAccess& mem) {
  std::vector<CCodeByteCell> cells(kProgram, CCodeByteCell(0x5A, 4));
  mem.LoadBlock(CCodeAddress(0), kProgram, cells.data());
  mem.SendLoadedData(kProgram);
}

void BM_DownloadUsb(benchmark::State& state) {
  CodeMemorySetup setup;
  setup.readBlock = setup.writeBlock = 1920;
  CodeMemoryBench b(setup);
  for (auto _ : state) downloadOnce(b.mem);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kProgram);
}
BENCHMARK(BM_DownloadUsb)->Unit(benchmark::kMillisecond);

// Baud indices 1 4800, 2 9600, 4 19200, 5 38400, 7 57600, 8 115200: the link list's rates.
void BM_DownloadSerial(benchmark::State& state) {
  const int baudIndex = static_cast<int>(state.range(0));
  TargetBench bench(2);
  bench.ice.attachSerial(1, 9600);
  bench.connection = std::make_unique<CTargetConnection>(2, TRANSPORT_SERIAL, baudIndex, 1, 0);
  CodeMemorySetup setup;
  setup.readBlock = g_dwReadBlockSize, setup.writeBlock = g_dwWriteBlockSize;
  CodeMemoryParts parts(bench.app(), setup);
  std::size_t wireBytes = 0, before = bench.ice.serial()->frames().size();
  for (auto _ : state) downloadOnce(*parts.memory);
  const std::vector<FakeEmulator::Frame> frames = bench.ice.serial()->frames();
  for (std::size_t i = before; i < frames.size(); ++i) wireBytes += frames[i].raw.size() + 9;  // and its reply
  const double rate = g_pGamtel->GetBaudrate();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kProgram);
  state.counters["baud"] = rate;
  state.counters["line_s_per_64KB"] = wireBytes * 10.0 / rate / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DownloadSerial)->Arg(1)->Arg(2)->Arg(4)->Arg(5)->Arg(7)->Arg(8)->Unit(benchmark::kMillisecond);

// A code window of 16 lines of 16 bytes: its first page, a scroll by a line and by a page.
void BM_CodeWindowScroll(benchmark::State& state) {
  CodeMemorySetup setup;
  setup.readBlock = setup.writeBlock = 1920;
  CodeMemoryBench b(setup);
  auto page = [&](DWORD top) {
    CCodeByteCell cell;
    b.mem.Seek(CCodeAddress(top));
    for (int i = 0; i < 256; ++i) b.mem.ReadByte(cell);
  };
  std::size_t commands[3] = {};
  for (auto _ : state) {
    b.mem.InvalidateCache();
    std::size_t start = b.target().log.size();
    page(0x4000);
    commands[0] = b.target().log.size() - start, start = b.target().log.size();
    page(0x4010);
    commands[1] = b.target().log.size() - start, start = b.target().log.size();
    page(0x4110);
    commands[2] = b.target().log.size() - start;
    b.target().log.clear();
  }
  state.counters["cmds_first_page"] = static_cast<double>(commands[0]);
  state.counters["cmds_line_scroll"] = static_cast<double>(commands[1]);
  state.counters["cmds_page_scroll"] = static_cast<double>(commands[2]);
}
BENCHMARK(BM_CodeWindowScroll)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

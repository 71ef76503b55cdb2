// Generated absolute files as the linker lays them out: one module, one unit per 4 KB of
// code in CONTENT records of 256 bytes (segment 0, then the physical segments), each unit
// with its source file and line records (50,000 lines over 256 KB), and 10,000 public
// symbols in PUBLIC DEFINE records of 50 entries. Each is loaded with the full flags into
// the simulator and the scripted emulator through the target layer; the counters give
// the memory transfers (the emulator's memory commands) and the process's peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <fstream>
#include <string>

#include "../common/ProgramTargets.h"
#include "files/AbsFileReader.h"
#include "objtools/ObjectRecord.h"

namespace {

constexpr DWORD kUnitBytes = 4096;
constexpr DWORD kRecordBytes = 256;
constexpr DWORD kLinesPerUnit = 782;  // 50,000 lines over 64 units
constexpr DWORD kLineStride = kUnitBytes / kLinesPerUnit;
constexpr int kPublics = 10000;

void add(std::vector<std::uint8_t>& out, std::uint8_t type, auto fill) {
  objtools::RecordBuilder r(0);
  r.begin(type);
  fill(r);
  r.appendTo(out);
}

// The unit's source file and one line every few bytes of its code, inside its scope.
void addLines(std::vector<std::uint8_t>& f, DWORD unit) {
  const std::string name = "unit" + std::to_string(unit);
  add(f, objtools::SCOPE_RECORD, [&](auto& r) {
    r.putByte(0);
    r.putName(name);
  });
  const std::uint16_t file = static_cast<std::uint16_t>(unit + 1);
  add(f, objtools::ASM_DEBUG_RECORD, [&](auto& r) {
    r.putByte(2);
    r.putWord(1);
    r.putWord(file);
    r.putLong(kLinesPerUnit);
    r.putName(name + ".asm");
  });
  add(f, objtools::ASM_DEBUG_RECORD, [&](auto& r) {
    const DWORD base = unit * kUnitBytes;
    r.putByte(3);
    r.putWord(0);
    r.putWord(file);
    r.putByte(static_cast<std::uint8_t>(base >> 16));
    r.putLong(1);
    for (DWORD line = 0; line < kLinesPerUnit; ++line) {
      r.putWord(static_cast<std::uint16_t>(line));
      r.putLong((base & 0xFFFF) + line * kLineStride);
    }
  });
  add(f, objtools::SCOPE_RECORD, [&](auto& r) {
    r.putByte(0);
    r.putName(name);
  });
}

std::vector<std::uint8_t> generate(DWORD codeBytes) {
  std::vector<std::uint8_t> f;
  add(f, objtools::MODULE_HEADER_RECORD, [](auto& r) {
    r.putName("BENCH");
    r.putBytes(std::vector<std::uint8_t>{4, 0});
    r.putName("M610");
    r.putBytes(std::vector<std::uint8_t>{2, 51, 1, 1, 3, 0, 0, 0, 0, 0, 0, 0});
  });
  for (DWORD unit = 0; unit * kUnitBytes < codeBytes; ++unit) {
    add(f, CAbsFileReader::kUnitHeaderRecord, [&](auto& r) {
      r.putName("unit" + std::to_string(unit));
      r.putZeros(5);
    });
    for (DWORD a = unit * kUnitBytes; a < (unit + 1) * kUnitBytes; a += kRecordBytes)
      add(f, objtools::CONTENT_RECORD, [&](auto& r) {
        r.putByte(static_cast<std::uint8_t>(a >> 16));
        r.putLong(a & 0xFFFF);
        r.putZeros(3);
        for (DWORD i = 0; i < kRecordBytes; ++i) r.putByte(static_cast<std::uint8_t>(a + i));
      });
    addLines(f, unit);
    if (unit == 0)
      for (int p = 0; p < kPublics; p += 50)
        add(f, objtools::PUBLIC_DEFINITION_RECORD, [&](auto& r) {
          for (int e = p; e < p + 50; ++e) {
            r.putZeros(7);
            r.putByte(1);
            r.putByte(0);
            r.putLong(static_cast<std::uint32_t>(e * 4));
            r.putName("pub" + std::to_string(e));
          }
        });
    add(f, CAbsFileReader::kUnitEndRecord, [](auto&) {});
  }
  add(f, objtools::MODULE_END_RECORD, [](auto& r) {
    r.putName("BENCH");
    r.putZeros(2);
  });
  return f;
}

void loadBench(benchmark::State& state, DWORD codeBytes, ProgramTargetKind kind) {
  ProgramTarget target(kind);
  if (!target.Ready()) return state.SkipWithError("the simulator is not bound (bench/absfile/run prepares it)");
  target.app().m_strTargetMcuName = "M610";
  target.app().m_bHasExecutedMemory = 1;
  std::string path = target.Folder() + "/bench.abs";
  std::vector<std::uint8_t> file = generate(codeBytes);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
  std::size_t transfers = 0;
  for (auto _ : state) {
    target.ClearLog();
    CAbsFileReader reader(path, 0x0F, CCodeAddress(0), CCodeAddress(0xFFFFF), target.Memories());
    if (reader.Load() != 1) state.SkipWithError("the load failed");
    transfers = target.Transfers();
  }
  g_strProgramName.Empty();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["transfers"] = static_cast<double>(transfers);
  state.counters["peak_rss_mb"] = usage.ru_maxrss / 1024.0;
  state.counters["file_kb"] = file.size() / 1024.0;
}

void BM_Load256KB(benchmark::State& state, ProgramTargetKind kind) { loadBench(state, 256 * 1024, kind); }
void BM_Load1MB(benchmark::State& state, ProgramTargetKind kind) { loadBench(state, 1024 * 1024, kind); }

BENCHMARK_CAPTURE(BM_Load256KB, Simulator, ProgramTargetKind::Simulator)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Load256KB, Emulator, ProgramTargetKind::Emulator)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Load1MB, Simulator, ProgramTargetKind::Simulator)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Load1MB, Emulator, ProgramTargetKind::Emulator)->Unit(benchmark::kMillisecond);

}  // namespace

// Generated absolute files as the linker lays them out: one module, one unit per 4 KB of
// code in CONTENT records of 256 bytes (segment 0, then the physical segments), and
// 10,000 public symbols in PUBLIC DEFINE records of 50 entries. Each is loaded with the
// full flags into a stand-in program memory; the counters give the memory transfers
// (blocks staged or written, and sends) and the process's peak memory.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../../debugger/files/tests/FakeProgramMemory.h"
#include "files/AbsFileReader.h"
#include "objtools/ObjectRecord.h"
#include "platform/ui/ConsoleUiService.h"

namespace {

constexpr DWORD kUnitBytes = 4096;
constexpr DWORD kRecordBytes = 256;
constexpr int kPublics = 10000;

void add(std::vector<std::uint8_t>& out, std::uint8_t type, auto fill) {
  objtools::RecordBuilder r(0);
  r.begin(type);
  fill(r);
  r.appendTo(out);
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

struct BenchApp {
  std::string folder;
  CConsoleUiService ui{nullptr, std::fopen("/dev/null", "w"), false};
  CUiService* previous = SetUiService(&ui);
  std::unique_ptr<CNqBaseApp> app;
  BenchApp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "j5-absbench-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
    ::setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    app = std::make_unique<CNqBaseApp>();
    app->m_strProgramFolder = folder + "/";
    app->SetProfileName((folder + "/vexo.ini").c_str());
    app->m_strTargetMcuName = "M610";
    app->m_bHasExecutedMemory = 1;
  }
  ~BenchApp() {
    app.reset();
    SetUiService(previous);
    std::filesystem::remove_all(folder);
  }
};

void loadBench(benchmark::State& state, DWORD codeBytes) {
  BenchApp bench;
  std::string path = bench.folder + "/bench.abs";
  std::vector<std::uint8_t> file = generate(codeBytes);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
  std::size_t transfers = 0;
  for (auto _ : state) {
    FakeProgramMemories memory;
    CAbsFileReader reader(path, 0x0F, CCodeAddress(0), CCodeAddress(0xFFFFF), memory.memories());
    if (reader.Load() != 1) state.SkipWithError("the load failed");
    transfers = memory.log.size();
    g_strProgramName.Empty();
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["transfers"] = static_cast<double>(transfers);
  state.counters["peak_rss_mb"] = usage.ru_maxrss / 1024.0;
  state.counters["file_kb"] = file.size() / 1024.0;
}

void BM_Load256KBCode10kSymbols(benchmark::State& state) { loadBench(state, 256 * 1024); }
void BM_Load1MBCode10kSymbols(benchmark::State& state) { loadBench(state, 1024 * 1024); }

BENCHMARK(BM_Load256KBCode10kSymbols)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load1MBCode10kSymbols)->Unit(benchmark::kMillisecond);

}  // namespace

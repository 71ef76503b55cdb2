// Loading and comparing a 1 MB program (code in segment 0 and physical segments 1 to 15)
// given as Intel HEX and as S-records, against a target held in memory: the loaders'
// and verifiers' own work, from the text to the staged bytes and back.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "files/ProgramFileLoaders.h"
#include "files/ProgramFileVerifiers.h"
#include "objtools/HexFormat.h"
#include "platform/ui/ConsoleUiService.h"
#include "shell/NqBaseApp.h"

namespace {

constexpr DWORD kProgramBytes = 0x100000;

// A target memory as a flat image: staging writes the bytes, sending keeps them.
class ImageMemory : public CProgramMemory {
 public:
  ImageMemory() : m_image(kProgramBytes, 0xFF) {}
  void SetFillValue(BYTE) override {}
  WORD WriteCells(CCodeAddress first, DWORD count, const CCodeByteCell* cells) override {
    for (DWORD i = 0; i < count; ++i) m_image[(first.GetLinear() + i) % kProgramBytes] = cells[i].m_nValue;
    m_nStaged += count;
    return 0;
  }
  DWORD GetStagedByteCount() const override { return m_nStaged; }
  BOOL SendStaged(DWORD, DWORD) override {
    m_nStaged = 0;
    return TRUE;
  }
  CString TakeSkippedText() override { return CString(); }
  void PrepareCompare() override {}
  BOOL CheckArea(CCodeAddress* address) override {
    address->m_wKind = 2;
    return TRUE;
  }
  WORD ReadByte(CCodeAddress address, BYTE* value) override {
    *value = m_image[address.GetLinear() % kProgramBytes];
    return 0;
  }

 private:
  std::vector<BYTE> m_image;
  DWORD m_nStaged = 0;
};

std::vector<std::uint8_t> programBytes() {
  std::vector<std::uint8_t> bytes(kProgramBytes);
  for (DWORD i = 0; i < kProgramBytes; ++i) bytes[i] = static_cast<std::uint8_t>(i * 131 + (i >> 9));
  return bytes;
}

// The program as the converters write it: 16-byte lines, a segment record (or the 24-bit
// S2 address) for each segment.
std::string programText(bool sRecords) {
  std::vector<std::uint8_t> bytes = programBytes();
  std::string text = sRecords ? std::string(objtools::kSRecordHeader) + "\r\n" : "";
  for (unsigned segment = 0; segment < 16; ++segment) {
    std::span<const std::uint8_t> part(bytes.data() + segment * 0x10000, 0x10000);
    if (!sRecords && segment > 0) objtools::appendIntelSegment(text, segment);
    for (unsigned at = 0; at < 0x10000; at += 16) {
      if (sRecords)
        objtools::appendSRecordData(text, segment * 0x10000 + at, part.subspan(at, 16));
      else
        objtools::appendIntelData(text, static_cast<std::uint16_t>(at), part.subspan(at, 16));
    }
  }
  text += sRecords ? std::string(objtools::kSRecordEnd) : std::string(objtools::kIntelHexEnd);
  return text + "\r\n";
}

struct BenchWorld {
  BenchWorld() {
    std::string pattern = (std::filesystem::temp_directory_path() / "j5-programfile-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    folder = pattern;
    ::setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    SetUiService(&ui);
    for (bool s : {false, true}) std::ofstream(file(s), std::ios::binary) << programText(s);
  }
  ~BenchWorld() { std::filesystem::remove_all(folder); }
  std::string file(bool sRecords) const { return folder + (sRecords ? "/program.s" : "/program.hex"); }

  std::string folder;
  CConsoleUiService ui{nullptr, std::fopen("/dev/null", "w"), false};
};

BenchWorld& world() {
  static BenchWorld w;
  return w;
}

void BM_Load(benchmark::State& state, bool sRecords) {
  world();  // the files are written before the timing starts
  CNqBaseApp app;
  ImageMemory code, general;
  ProgramMemories memories{&code, &general, nullptr, 895, [] {}};
  for (auto _ : state) {
    std::unique_ptr<CProgramFileLoader> loader;
    if (sRecords)
      loader = std::make_unique<CSRecordFileLoader>(world().file(true), LOAD_CONTENT, CCodeAddress(0),
                                                    CCodeAddress(0xFFFFF), memories);
    else
      loader = std::make_unique<CHexFileLoader>(world().file(false), LOAD_CONTENT, CCodeAddress(0),
                                                CCodeAddress(0xFFFFF), memories);
    if (loader->Load() != 1) state.SkipWithError("the load failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kProgramBytes);
}

void BM_Verify(benchmark::State& state, bool sRecords) {
  CNqBaseApp app;
  ImageMemory code, general;
  ProgramMemories memories{&code, &general, nullptr, 895, [] {}};
  CHexFileLoader(world().file(false), LOAD_CONTENT, CCodeAddress(0), CCodeAddress(0xFFFFF), memories).Load();
  for (auto _ : state) {
    std::unique_ptr<CProgramFileVerifier> verifier;
    if (sRecords)
      verifier = std::make_unique<CSRecordFileVerifier>(world().file(true), CCodeAddress(0), CCodeAddress(0xFFFFF), memories);
    else
      verifier = std::make_unique<CHexFileVerifier>(world().file(false), CCodeAddress(0), CCodeAddress(0xFFFFF), memories);
    if (verifier->Verify() != 1 || verifier->m_nMismatches != 0) state.SkipWithError("the comparison failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kProgramBytes);
}

BENCHMARK_CAPTURE(BM_Load, IntelHex1MB, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Load, SRecords1MB, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Verify, IntelHex1MB, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Verify, SRecords1MB, true)->Unit(benchmark::kMillisecond);

}  // namespace

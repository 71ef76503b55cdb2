// Loading and comparing a 1 MB program (code in segment 0 and physical segments 1 to 15)
// given as Intel HEX and as S-records, against the simulator (its memory lies in the
// process: the loaders', verifiers' and target layer's own work) and the scripted
// emulator, through the target layer.
#include <benchmark/benchmark.h>

#include <fstream>
#include <vector>

#include "../common/ProgramTargets.h"
#include "files/ProgramFileLoaders.h"
#include "files/ProgramFileVerifiers.h"
#include "objtools/HexFormat.h"

namespace {

// Builds a patterned program image in memory, writes it as a text file into the target's folder,
// and times either loading that file or comparing it with the target's memory. The image and the
// file are made before the timed loop, so only the loader or verifier work is measured. The
// comparison first loads the same file once, untimed, because it needs matching memory to succeed.
// Both report the transfers and the throughput in program bytes, not in file characters.
constexpr DWORD kProgramBytes = 0x100000;

std::vector<std::uint8_t> programBytes() {
  std::vector<std::uint8_t> bytes(kProgramBytes);
  // The cast keeps the low 8 bits: i = 2 gives 262, stored as 6. The product alone would repeat
  // every 256 bytes; the shifted term adds 1 every 512 bytes, so offset 0 holds 0 in segment 0 and
  // 128 in segment 1.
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
    // Intel data lines carry only a 16-bit offset, which restarts in each segment, so the segment
    // must be announced before its lines. Segment 0 is the base a reader starts from.
    if (!sRecords && segment > 0) objtools::appendIntelSegment(text, segment);
    // 16 divides 0x10000 exactly, so the last subspan ends at the segment's end: 4096 lines a
    // segment.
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

std::string programFile(ProgramTarget& target, bool sRecords) {
  return target.Folder() + (sRecords ? "/program.s" : "/program.hex");
}

void writeProgram(ProgramTarget& target, bool sRecords) {
  // The temporary stream closes at the end of this statement, so the text is on disk before a
  // loader opens it. Binary mode keeps the CR LF pairs as built.
  std::ofstream(programFile(target, sRecords), std::ios::binary) << programText(sRecords);
}

void BM_Load(benchmark::State& state, bool sRecords, ProgramTargetKind kind) {
  ProgramTarget target(kind);
  if (!target.Ready()) return state.SkipWithError("the simulator is not bound (bench/programfiles/run prepares it)");
  writeProgram(target, sRecords);
  for (auto _ : state) {
    target.ClearLog();
    // A new loader for each iteration, so its construction and destruction are timed too.
    std::unique_ptr<CProgramFileLoader> loader;
    if (sRecords)
      loader = std::make_unique<CSRecordFileLoader>(programFile(target, true), LOAD_CONTENT, CCodeAddress(0),
                                                    CCodeAddress(0xFFFFF), target.Memories());
    else
      loader = std::make_unique<CHexFileLoader>(programFile(target, false), LOAD_CONTENT, CCodeAddress(0),
                                                CCodeAddress(0xFFFFF), target.Memories());
    if (loader->Load() != 1) state.SkipWithError("the load failed");
  }
  state.counters["transfers"] = static_cast<double>(target.Transfers());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kProgramBytes);
}

void BM_Verify(benchmark::State& state, bool sRecords, ProgramTargetKind kind) {
  ProgramTarget target(kind);
  if (!target.Ready()) return state.SkipWithError("the simulator is not bound (bench/programfiles/run prepares it)");
  writeProgram(target, sRecords);
  std::string file = programFile(target, sRecords);
  if ((sRecords ? CSRecordFileLoader(file, LOAD_CONTENT, CCodeAddress(0), CCodeAddress(0xFFFFF), target.Memories()).Load()
                : CHexFileLoader(file, LOAD_CONTENT, CCodeAddress(0), CCodeAddress(0xFFFFF), target.Memories()).Load()) != 1)
    return state.SkipWithError("the load failed");
  for (auto _ : state) {
    target.ClearLog();
    std::unique_ptr<CProgramFileVerifier> verifier;
    if (sRecords)
      verifier = std::make_unique<CSRecordFileVerifier>(file, CCodeAddress(0), CCodeAddress(0xFFFFF), target.Memories());
    else
      verifier = std::make_unique<CHexFileVerifier>(file, CCodeAddress(0), CCodeAddress(0xFFFFF), target.Memories());
    // Success takes both a completed comparison and a mismatch count of zero.
    if (verifier->Verify() != 1 || verifier->m_nMismatches != 0) state.SkipWithError("the comparison failed");
  }
  state.counters["transfers"] = static_cast<double>(target.Transfers());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kProgramBytes);
}

// The argument must be an enumerator of ProgramTargetKind: it is also pasted into the names, as in
// BM_Load/IntelHex1MB_Simulator.
#define PROGRAM_FILE_BENCHMARKS(kind)                                                                        \
  BENCHMARK_CAPTURE(BM_Load, IntelHex1MB_##kind, false, ProgramTargetKind::kind)->Unit(benchmark::kMillisecond); \
  BENCHMARK_CAPTURE(BM_Load, SRecords1MB_##kind, true, ProgramTargetKind::kind)->Unit(benchmark::kMillisecond);  \
  BENCHMARK_CAPTURE(BM_Verify, IntelHex1MB_##kind, false, ProgramTargetKind::kind)->Unit(benchmark::kMillisecond); \
  BENCHMARK_CAPTURE(BM_Verify, SRecords1MB_##kind, true, ProgramTargetKind::kind)->Unit(benchmark::kMillisecond);
PROGRAM_FILE_BENCHMARKS(Simulator)
PROGRAM_FILE_BENCHMARKS(Emulator)

}  // namespace

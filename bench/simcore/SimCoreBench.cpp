// The core on a loop of eleven mixed instructions (byte and word ALU, a shift, a load and
// a store, a counted branch), run in bursts of 2^20 machine cycles as a run thread would,
// with nothing recorded and with the trace and executed marks on. Reports simulated
// instructions and machine cycles per second of wall time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Sivromain.h"
#include "isa/J5Isa.h"
#include "platform/Path.h"

namespace {

using F = j5isa::OperandForm;

uint16_t word(std::string_view mnemonic, std::initializer_list<F> forms, std::initializer_list<int32_t> values) {
  const j5isa::Row* row = j5isa::instructionEncoding().find(mnemonic, std::span<const F>(forms.begin(), forms.size()));
  if (!row) std::abort();
  return j5isa::encode(*row, std::span<const int32_t>(values.begin(), values.size())).word[0];
}

// LOOP: ADD R0,#1 / ADDC R1,#0 / MOV R2,R0 / XOR R2,R1 / SLL R2,#1 / ADD ER4,ER2 /
// L R3,[EA] / ST R3,[ER6] / AND R3,#0FH / ADD ER10,#-1 / BNE LOOP, then BAL LOOP:
// 11 instructions and 15 cycles a pass.
std::vector<uint16_t> mixedLoop() {
  std::vector<uint16_t> words = {
      word("ADD", {F::Rn, F::Imm}, {0, 1}),    word("ADDC", {F::Rn, F::Imm}, {1, 0}),
      word("MOV", {F::Rn, F::Rn}, {2, 0}),     word("XOR", {F::Rn, F::Rn}, {2, 1}),
      word("SLL", {F::Rn, F::Imm}, {2, 1}),    word("ADD", {F::ERn, F::ERn}, {4, 2}),
      word("L", {F::Rn, F::IndEA}, {3}),       word("ST", {F::Rn, F::IndER}, {3, 6}),
      word("AND", {F::Rn, F::Imm}, {3, 0x0F}), word("ADD", {F::ERn, F::Imm}, {10, -1}),
  };
  const int32_t back = -2 * static_cast<int32_t>(words.size() + 1);
  words.push_back(word("BNE", {F::Expr}, {back}));
  words.push_back(word("BAL", {F::Expr}, {back - 2}));
  return words;
}

// An engine in a folder of its own that links the plug-ins of the build.
struct BenchEngine {
  std::string folder;
  std::unique_ptr<CSivromain> engine;

  BenchEngine() {
    char pattern[] = "/tmp/simcore-bench-XXXXXX";
    folder = std::string(::mkdtemp(pattern)) + "/";
    const std::string bin = platform::programFolder() + "../bin/";
    for (const char* plugin : {"Fennet.so", "Grisk.so", "Harlo.so"})
      std::filesystem::create_symlink(bin + plugin, folder + plugin);
    std::ofstream(folder + "_default.cs8")
        << "[CORE]\nFAMILY_ID=J5\n[MEMORY]\nNAME=Fennet.dll\n[DEBUG]\nNAME=Grisk.dll\n";
    engine = std::make_unique<CSivromain>(folder);
    engine->m_SetCodeMemorySize(0, 0xFFFF);
    engine->m_SetDataMemorySize(0, 0xFFFF);
    const uint32_t first[] = {0}, last[] = {0xFFFF};
    const uint8_t attribute[] = {1};
    engine->m_SetMappingMIO(1, first, last, attribute);
    engine->m_SetMappingPIO(1, first, last, attribute);
    std::vector<uint8_t> bytes = {0x00, 0x8F, 0x00, 0x10};  // SP 8F00, entry 1000
    engine->m_WriteCodeMemory(0, 4, bytes.data());
    bytes.clear();
    for (uint16_t w : mixedLoop()) bytes.insert(bytes.end(), {static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8)});
    engine->m_WriteCodeMemory(0x1000, static_cast<uint32_t>(bytes.size()), bytes.data());
    engine->m_SimReset();
    engine->m_WriteReg(sim::kRegEA, 0x8000);
    engine->m_WriteReg(6, 0x10);
    engine->m_WriteReg(7, 0x80);
  }
  ~BenchEngine() { std::filesystem::remove_all(folder); }
};

// Bursts of the loop; `recording` as a run of the exported interface records: the trace,
// one record a machine cycle with its data access, and the executed marks.
void runLoop(benchmark::State& state, bool recording) {
  BenchEngine bench;
  CSivromain& core = *bench.engine;
  if (recording) {
    core.SetRecordRuns(true);
    core.m_SimStartPlain();
  }
  uint32_t firstCount = 0, lastCount = 0;
  core.m_GetCount(&firstCount);
  const int64_t firstCycles = core.GetCoreCycles();
  uint64_t instructions = 0;
  for (auto _ : state) {
    core.m_ExecuteCycles(1u << 20);
    core.m_GetCount(&lastCount);
    instructions += lastCount - firstCount;  // the count is 32-bit: take it burst by burst
    firstCount = lastCount;
  }
  state.counters["instructions/s"] = benchmark::Counter(static_cast<double>(instructions), benchmark::Counter::kIsRate);
  state.counters["cycles/s"] =
      benchmark::Counter(static_cast<double>(core.GetCoreCycles() - firstCycles), benchmark::Counter::kIsRate);
}

void MixedLoop(benchmark::State& state) { runLoop(state, false); }
void MixedLoopTraced(benchmark::State& state) { runLoop(state, true); }
BENCHMARK(MixedLoop)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(MixedLoopTraced)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

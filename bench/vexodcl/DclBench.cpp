// A device definition of 2000 SFRs (a reserved data symbol and an access line each, and
// 16 interrupt sources): its reading, and the SFR variables derived from its 2000
// reserved symbols.
#include <benchmark/benchmark.h>

#include <string>

#include "../../fuzz/DebuggerFuzzApp.h"
#include "DclSource.h"
#include "TargetLists.h"
#include "files/DeviceDefinition.h"
#include "files/SfrVariables.h"
#include "platform/Text.h"

namespace {

constexpr int kSfrs = 2000;

// Builds the whole definition as text, section by section. The access lines use the same addresses
// as the symbols, so each symbol has its line.
std::string definition() {
  std::string text = "#CORE \"J5\"\n#TARGET \"BENCH\"\n#ROM 0, 0FFFFH\nCODE 0, 0FFFFH\n#RAM 0, 0FFFFH\n"
                     "DATA 8000H, 0EFFFH\nSFR 0F000H, 0FFFFH\n#DEFDATA\n";
  // Runs from SFR0000 at 0F000H to SFR1999 at 0F7CFH, inside the SFR range declared above.
  for (int i = 0; i < kSfrs; ++i) text += platform::format("SFR%04d 0%04XH\n", i, 0xF000 + i);
  text += "#ACCESS\n";
  for (int i = 0; i < kSfrs; ++i) text += platform::format("0%04XH : %s 0FFH 00H\n", 0xF000 + i, i % 2 ? "--RW" : "RWRW");
  text += "#INTERRUPT\n";
  // The first fields step by two, from 08H to 26H, each with bit 0 of its own address from 0F000H
  // to 0F00FH.
  for (int i = 0; i < 16; ++i) text += platform::format("%02XH, -, 0F%03XH.0\n", 8 + 2 * i, i);
  return text;
}

void BM_ReadDeviceDefinition(benchmark::State& state) {
  const std::string text = definition();
  ScopedTargetLists lists;
  for (auto _ : state) {
    // A new application for each reading, so no definition is applied on top of an earlier one.
    // Its creation and destruction are part of the measured time, as is the making of the source.
    std::unique_ptr<CNqBaseApp> app = MakeFuzzApp();
    app->m_strTargetMcuName = "BENCH";
    CDclSource source = CDclSource::FromText(text, "BENCH.DCL");
    if (!ApplyDeviceDefinition(*app, source)) state.SkipWithError("the definition was refused");
  }
}
BENCHMARK(BM_ReadDeviceDefinition)->Unit(benchmark::kMillisecond);

void BM_DeriveSfrVariables(benchmark::State& state) {
  const std::string text = definition();
  ScopedTargetLists lists;
  for (auto _ : state) {
    // The definition is read again for each iteration with the clock stopped, so the derivation
    // starts from an application that has not been through it. The destructors at the end of the
    // scope run with the clock on.
    state.PauseTiming();
    std::unique_ptr<CNqBaseApp> app = MakeFuzzApp();
    app->m_strTargetMcuName = "BENCH";
    CDclSource source = CDclSource::FromText(text, "BENCH.DCL");
    ApplyDeviceDefinition(*app, source);
    state.ResumeTiming();
    DeriveSfrVariables(*app, app->m_DbgInfo, 0x04);
  }
}
BENCHMARK(BM_DeriveSfrVariables)->Unit(benchmark::kMillisecond);

}  // namespace

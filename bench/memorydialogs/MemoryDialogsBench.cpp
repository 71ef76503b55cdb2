// The memory dialogs' writes on the simulator, over 1 MB of code memory (segment 0
// through code memory, segments 1 to 15 through the physical-segment memory):
//  1. the disassembly window's change dialog repeating two words over the whole span;
//  2. the same span filled with one word;
//  3. a copy of 64 KB from physical segment 1 to segment 2 (read whole, then written).
// bench_memorydialogs <folder with the simulator and its description> <program.hex>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "AppFixture.h"
#include "common/SimulatorCodeSpace.h"
#include "common/SimulatorProgram.h"
#include "memory/MemoryChangeDialogs.h"
#include "memory/MemoryFillCopy.h"
#include "resources/VexoResourceSet.h"
#include "shell/DclLimits.h"
#include "target/AnlyExpVexo.h"
#include "target/CodeMemoryAccess.h"
#include "target/DeviceAreas.h"
#include "target/GeneralMemoryAccess.h"
#include "target/MemoryMaps.h"
#include "target/RegisterCommand.h"
#include "target/TargetConnection.h"
#include "target/TargetResources.h"

namespace {

using Clock = std::chrono::steady_clock;
// The whole code address space: segment 0 and the physical segments 1 to 15.
constexpr DWORD kEnd = 0xFFFFF;

void timed(const char* what, const std::function<void()>& run) {
  const auto t0 = Clock::now();
  run();
  std::printf("%s: %.1f ms\n", what, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return std::fprintf(stderr, "usage: bench_memorydialogs folder program.hex\n"), 2;
  AppFixture fixture;
  CNqBaseApp& app = *fixture.app;
  CVexoResourceSet resources{StringLanguage::English};
  AfxSetResourceSet(&resources);
  if (!StartSimulatorWithProgram(app, argv[1], argv[2], kEnd))
    return std::fprintf(stderr, "the simulator did not start\n"), 2;
  SimulatorCodeSpace space(app, kEnd);
  CGeneralMemoryAccess& general = space.general;
  CRegisterCommand registers;
  app.m_pRegisterCmd = &registers;
  CAnlyExpVexo evaluator(&app.m_DbgInfo);
  g_pAnlyExp = &evaluator;

  // What a run left at an address, read back from the simulator: a run that wrote
  // nothing would time nothing.
  const auto byteAt = [&app](DWORD address) {
    BYTE value = 0;
    app.m_pfnSim.ReadCodeMemory(address, 1, &value);
    return value;
  };
  const auto change = [](const char* start, const char* end, const char* value) {
    CCodeChangeDasmDialog dialog;
    if (!dialog.Accept(start, end, value)) std::fprintf(stderr, "the change dialog refused %s\n", value);
  };
  timed("1 MB repeated as two words (disassembly change dialog)", [&] { change("0", "0FFFFFH", "1,2"); });
  if (byteAt(0xFFFFE) != 2) return std::fprintf(stderr, "the repeat did not reach 0FFFFEH\n"), 1;
  timed("1 MB filled with one word (disassembly change dialog)", [&] { change("0", "0FFFFFH", "1234H"); });
  if (byteAt(0xFFFFF) != 0x12) return std::fprintf(stderr, "the fill did not reach 0FFFFFH\n"), 1;
  // The source made unlike the destination first, so that the copy has something to move.
  change("10000H", "1FFFFH", "0ABCDH");
  timed("64 KB copied in the physical segments", [&] { CopyGeneralMemory(general, 0x10000, 0x1FFFF, 0x20000); });
  if (byteAt(0x20002) != 0xCD || byteAt(0x2FFFF) != 0xAB)
    return std::fprintf(stderr, "the copy did not reach segment 2\n"), 1;

  g_pAnlyExp = nullptr;
  app.m_pRegisterCmd = nullptr;
  AfxSetResourceSet(nullptr);
  return 0;
}

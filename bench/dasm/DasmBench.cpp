// The disassembly window on the simulator's code memory, with 50,000 code symbols in the
// assembler-level store (half of them local labels of one unit):
//  1. lines per second of the line builder with object code, over the whole code memory;
//  2. one paint of a window of 60 lines, timed over many paints at changing tops.
// bench_dasm <folder with the simulator and its description> <program.hex> [paints]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "common/DasmWindowOpen.h"
#include "common/SimulatorProgram.h"
#include "platform/ui/Dc.h"
#include "source/DasmView.h"
#include "target/CodeMemoryAccess.h"
#include "target/MemoryMaps.h"
#include "target/RegisterCommand.h"
#include "target/TargetResources.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr DWORD kCodeEnd = 0x7FFF;
constexpr int kSymbols = 50000;
constexpr int kLines = 60;

double millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Labels on every other code word from 0x100 up, local and public alternately.
void addSymbols(CAsmDbgInfo& store) {
  store.m_maxAddress = 0xFFFFFF;
  store.startDbgInfo();
  store.startUnit("bench");
  store.setContent(0, kCodeEnd);
  for (int i = 0; i < kSymbols; i += 2) {
    symInfo sym;
    sym.type = SYM_CODE;
    sym.value = static_cast<DWORD>(0x100 + i) % (kCodeEnd + 1) & ~DWORD{1};
    sym.name = CString("local_" + std::to_string(i));
    store.setLocalSym(sym);
  }
  store.endUnit();
  for (int i = 1; i < kSymbols; i += 2) {
    symInfo sym;
    sym.type = SYM_CODE;
    sym.value = static_cast<DWORD>(0x100 + i * 2) % (kCodeEnd + 1) & ~DWORD{1};
    sym.name = CString("public_" + std::to_string(i));
    store.setPubSym(sym);
  }
  store.endDbgInfo();
}

void linesPerSecond(CDasmDoc& doc) {
  int lines = 0;
  const auto t0 = Clock::now();
  for (int pass = 0; pass < 4; ++pass) {
    for (DWORD a = 0; a <= kCodeEnd;) {
      CString text, label, code;
      int length = 2;
      doc.BuildLineWithCode(CCodeAddress(a), text, label, code, length, 100, FALSE, FALSE);
      a += static_cast<DWORD>(length);
      ++lines;
    }
  }
  const double ms = millis(Clock::now() - t0);
  std::printf("line builder with object code: %.0f lines/s (%d lines in %.1f ms)\n", lines / ms * 1000, lines, ms);
}

void paintCost(CNqBaseApp& app, int paints) {
  CMDIFrameWnd main;
  main.LoadFrame(104);
  app.m_pMainWnd = &main;
  CMultiDocTemplate docTemplate{104, RUNTIME_CLASS(CDasmDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CDasmView)};
  CDasmView* view = OpenDasmWindow(docTemplate, 800, kLines);
  std::vector<double> times;
  for (int i = 0; i < paints; ++i) {
    view->JumpToAddress(CCodeAddress(static_cast<DWORD>(i * 2 * 97) % kCodeEnd), FALSE);
    CRecordingDC dc;
    const auto t0 = Clock::now();
    view->OnDraw(&dc);
    times.push_back(millis(Clock::now() - t0));
  }
  std::sort(times.begin(), times.end());
  std::printf("one paint of %d lines: median %.3f ms, 99th percentile %.3f ms, worst %.3f ms (%d paints)\n", kLines,
              times[times.size() / 2], times[times.size() * 99 / 100], times.back(), paints);
  docTemplate.CloseAllDocuments(TRUE);
  app.m_pMainWnd = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return std::fprintf(stderr, "usage: bench_dasm folder program.hex [paints]\n"), 2;
  const int paints = argc > 3 ? std::atoi(argv[3]) : 500;
  AppFixture fixture;
  CNqBaseApp& app = *fixture.app;
  if (!StartSimulatorWithProgram(app, argv[1], argv[2], kCodeEnd))
    return std::fprintf(stderr, "the simulator did not start\n"), 2;
  CCodeMemMapCollection map;
  map.AddTail(CCodeMemMapNode(CCodeAddress(0), CCodeAddress(kCodeEnd), MAP_USER_CODE));
  g_pCodeMemMap = &map;
  std::unique_ptr<CMemCacheEntry[]> cache(new CMemCacheEntry[kCacheTableEntries]);
  for (std::size_t i = 0; i < kCacheTableEntries; ++i) cache[i].m_Cell = CCodeByteCell(0, MAP_NA);
  g_pCodeCacheTable = cache.get();
  CChangeCodeMemoryCollection changes;
  g_pChangeCodeMem = &changes;
  DclLimits.codeEnd = g_dwCodeEnd = kCodeEnd;
  CCodeMemoryAccess memory(0);
  memory.SetImageTable(app.m_apImageBuffer);
  memory.SetImageIndexTable(app.m_anImageOfSegment);
  memory.SetImageCounter(&app.m_nImageBufferTop);
  app.m_pCodeMem = &memory;
  CRegisterCommand registers;
  app.m_pRegisterCmd = &registers;
  addSymbols(app.m_DbgInfo);
  {
    CDasmDoc doc;
    linesPerSecond(doc);
  }
  paintCost(app, paints);
  app.m_pCodeMem = nullptr;
  app.m_pRegisterCmd = nullptr;
  g_pCodeMemMap = nullptr;
  g_pCodeCacheTable = nullptr;
  g_pChangeCodeMem = nullptr;
  return 0;
}

// The disassembly window's Find over the whole 1 MB code address space of the simulator
// (code memory to 0FFFFH, the physical segments up to 0FFFFFH) for a word that no line
// holds: the time of one search from the cursor line round to it, and the pumps it made
// (one a line, where the windows answer meanwhile).
// bench_dasmfind <folder with the simulator and its description> <program.hex>
#include <chrono>
#include <cstdio>

#include "AppFixture.h"
#include "common/DasmWindowOpen.h"
#include "common/SimulatorCodeSpace.h"
#include "common/SimulatorProgram.h"
#include "platform/ui/Dc.h"
#include "resources/VexoResourceSet.h"
#include "source/DasmView.h"
#include "target/RegisterCommand.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr DWORD kEnd = 0xFFFFF;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return std::fprintf(stderr, "usage: bench_dasmfind folder program.hex\n"), 2;
  AppFixture fixture;
  CNqBaseApp& app = *fixture.app;
  CVexoResourceSet resources{StringLanguage::English};
  AfxSetResourceSet(&resources);
  if (!StartSimulatorWithProgram(app, argv[1], argv[2], kEnd))
    return std::fprintf(stderr, "the simulator did not start\n"), 2;
  SimulatorCodeSpace space(app, kEnd);
  CRegisterCommand registers;
  app.m_pRegisterCmd = &registers;

  CMDIFrameWnd main;
  main.LoadFrame(104);
  app.m_pMainWnd = &main;
  {
    CMultiDocTemplate docTemplate{104, RUNTIME_CLASS(CDasmDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CDasmView)};
    CDasmView* view = OpenDasmWindow(docTemplate, 800, 40);
    CRecordingDC dc;
    view->OnDraw(&dc);
    const int pumps = fixture.ui.Pumps();
    const auto t0 = Clock::now();
    view->StartFind(FindRequest{"nowhere", 0, 1, 1});
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    const bool said = !fixture.ui.Boxes().empty() && fixture.ui.Boxes().back().text == "String not found";
    std::printf("search of 1 MB of code that finds nothing: %.1f ms, %d lines pumped%s\n", ms,
                fixture.ui.Pumps() - pumps, said ? "" : " (no \"String not found\")");
    docTemplate.CloseAllDocuments(TRUE);
  }
  app.m_pMainWnd = nullptr;
  app.m_pRegisterCmd = nullptr;
  AfxSetResourceSet(nullptr);
  return 0;
}

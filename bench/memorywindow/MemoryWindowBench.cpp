// One paint of a data window after an update, as a break leaves it: the window's
// document updated (the failed mark cleared, pending changes sent), the data cache
// invalidated, then the view's paint of 60 rows of 32 bytes in hexadecimal and ASCII
// from 0x8000 into a device context of fixed metrics. From the scripted emulator over USB
// (read block 1920) and from the simulator, bound from the folder the first argument
// names.
#include <benchmark/benchmark.h>

#include "DataMemoryFamily.h"
#include "TargetBench.h"
#include "common/SimulatorBench.h"
#include "memory/MemoryViews.h"
#include "platform/ui/Dc.h"
#include "resources/VexoResourceSet.h"
#include "shell/DclLimits.h"

namespace {

struct DataWindow {
  CVexoResourceSet resources{StringLanguage::English};
  CMDIFrameWnd main;
  CMultiDocTemplate data{104, RUNTIME_CLASS(CDataDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CDataView)};
  CDataView* view = nullptr;

  DataWindow(CNqBaseApp& app, CDataMemoryAccess& memory) {
    AfxSetResourceSet(&resources);
    DclLimits.dataEnd = 0xFFFF;
    app.m_pDataMem = &memory;
    main.LoadFrame(104);
    app.m_pMainWnd = &main;
    app.m_nFrameResourceId = 104;
    g_pDataTemplate = &data;
    LOGFONT font;
    font.lfHeight = -16;
    app.SetDataViewFont(font);
    app.OnViewData();
    POSITION pos = data.GetFirstDocPosition();
    CDocument* doc = data.GetNextDoc(pos);
    POSITION v = doc->GetFirstViewPosition();
    view = static_cast<CDataView*>(doc->GetNextView(v));
    view->CanvasResized(800, 60 * 16);
    MemoryLayout layout = view->Model().layout;
    layout.bytesPerRow = 32;
    view->ApplyLayout(layout);
    view->CanvasScrolled(SB_VERT, SB_THUMBPOSITION, 0x8000 / 32 * 16);
  }
  ~DataWindow() {
    data.CloseAllDocuments(TRUE);
    g_pDataTemplate = nullptr;
    g_nDataWindows = g_nDataSerial = 0;
    GetNqBaseApp()->m_pMainWnd = nullptr;
    AfxSetResourceSet(nullptr);
  }
  void paint(CDataMemoryAccess& memory) {
    view->GetDocument()->UpdateAllViews(nullptr);
    memory.InvalidateCache();
    CDC dc;
    view->OnDraw(&dc);
  }
};

void BM_MemoryWindowPaintEmulator(benchmark::State& state) {
  TargetBench bench(7);
  bench.useEmulator(7);
  g_dwReadBlockSize = g_dwWriteBlockSize = 1920;
  DataMemoryParts parts({});
  DataWindow window(bench.app(), *parts.data);
  for (auto _ : state) window.paint(*parts.data);
}
BENCHMARK(BM_MemoryWindowPaintEmulator)->Unit(benchmark::kMillisecond);

void BM_MemoryWindowPaintSimulator(benchmark::State& state) {
  TargetBench bench(4);
  if (!BindBenchSimulator(bench)) return state.SkipWithError("the simulator did not bind");
  DataMemoryParts parts({});
  DataWindow window(bench.app(), *parts.data);
  for (auto _ : state) window.paint(*parts.data);
}
BENCHMARK(BM_MemoryWindowPaintSimulator)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunSimulatorBenchmarks(argc, argv); }

// The trace window on a full trace memory of 262,144 records: saving them all as a trace
// text file (with disassembly, and with source lines), painting one window of rows and
// one page scroll with its paint. The records walk a small program of C lines.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "TraceFixture.h"
#include "breaktrace/TraceView.h"
#include "platform/ui/Dc.h"

namespace {

constexpr DWORD kRecords = 0x40000;

// Instructions two bytes apart over 0x100-0x1FF, every third record a data cycle.
std::vector<CTraceRecord> fullTrace() {
  std::vector<CTraceRecord> all(kRecords);
  for (DWORD i = 0; i < kRecords; ++i)
    all[i] = J5Record(0x100 + (i % 128) * 2, static_cast<BYTE>(i), 0xF000 + (i & 0xFF), static_cast<BYTE>(i >> 3), 0,
                      i % 3 != 2);
  return all;
}

struct Bench : TraceFixture {
  Bench() {
    memory.records = fullTrace();
    memory.overflow = 1;
  }
};

void saveAll(benchmark::State& state, BOOL disassembly) {
  Bench b;
  auto doc = b.document();
  auto dasm = std::make_unique<TableDasm>();
  for (DWORD at = 0x100; at < 0x200; at += 2) dasm->place(at, {0xFE8F});
  doc->SetDisassembler(std::move(dasm));
  const std::string path = b.path("full.log");
  for (auto _ : state) {
    if (doc->SaveTraceFile(path.c_str(), 0, kRecords - 1, kRecords, disassembly) != 1) state.SkipWithError("save");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRecords);
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}

void BM_SaveFullTraceDisassembly(benchmark::State& state) { saveAll(state, TRUE); }
BENCHMARK(BM_SaveFullTraceDisassembly)->Unit(benchmark::kMillisecond);

void BM_SaveFullTraceSource(benchmark::State& state) { saveAll(state, FALSE); }
BENCHMARK(BM_SaveFullTraceSource)->Unit(benchmark::kMillisecond);

struct Window : Bench {
  CMDIFrameWnd main;
  CMultiDocTemplate trace{104, RUNTIME_CLASS(CTraceDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CTraceView)};
  CTraceView* view = nullptr;
  Window() {
    main.LoadFrame(104);
    app().m_pMainWnd = &main;
    app().m_nFrameResourceId = 104;
    g_pTraceTemplate = &trace;
    app().OnViewTrace();
    POSITION pos = trace.GetFirstDocPosition();
    CDocument* doc = trace.GetNextDoc(pos);
    POSITION v = doc->GetFirstViewPosition();
    view = static_cast<CTraceView*>(doc->GetNextView(v));
    view->GetDocument()->SetSource(&memory);
    view->OnSize(0, 1000, 50 * 14);
    doc->UpdateAllViews(nullptr, 0);
  }
  ~Window() {
    trace.CloseAllDocuments(TRUE);
    g_pTraceTemplate = nullptr;
    g_nTraceWindows = g_nTraceSerial = 0;
    app().m_pMainWnd = nullptr;
  }
};

void BM_PaintFullTrace(benchmark::State& state) {
  Window w;
  for (auto _ : state) {
    CRecordingDC dc;
    w.view->OnDraw(&dc);
    benchmark::DoNotOptimize(w.view->PaintedRows().size());
  }
}
BENCHMARK(BM_PaintFullTrace)->Unit(benchmark::kMillisecond);

void BM_PageScrollFullTrace(benchmark::State& state) {
  Window w;
  UINT code = SB_PAGEUP;
  for (auto _ : state) {
    // Up and back down keeps every page fresh to the cache's window of records.
    if (w.view->ScrollPos() == 0) code = SB_PAGEDOWN;
    if (w.view->ScrollPos() >= w.view->ScrollMax() - w.view->PageHeight()) code = SB_PAGEUP;
    w.view->OnVScroll(code, 0, nullptr);
    CRecordingDC dc;
    w.view->OnDraw(&dc);
    benchmark::DoNotOptimize(w.view->PaintedRows().size());
  }
}
BENCHMARK(BM_PageScrollFullTrace)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

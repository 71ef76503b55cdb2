// The source window on a generated source of 1,000,000 lines (50 MB): opening it, asking
// its last line first and a random line, scrolling the window by one line, and painting
// 100 rows of a program with 1000 breakpoints whose lines each cover 64 KB of code.
#include <benchmark/benchmark.h>

#include <fstream>
#include <random>

#include "AppFixture.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Frame.h"
#include "source/SourceDoc.h"
#include "source/SourceView.h"
#include "target/BreakCollections.h"
#include "target/TargetResources.h"

namespace {

constexpr int kLines = 1000000;

// 49 characters and LF a line.
const std::string& bigFile(const AppFixture& f) {
  // A function-local static, so the file is written at the first call and later benchmarks reuse
  // it. The stream is closed as the lambda returns, which means the whole text is on disk before a
  // caller sees the path.
  static const std::string path = [&] {
    const std::string p = f.path("big.c");
    std::ofstream out(p, std::ios::binary);
    char line[64];
    for (int i = 0; i < kLines; ++i) {
      // The format yields 50 characters and a line feed; cutting at 49 drops one trailing blank
      // and that feed, and the next statement puts the feed back. Seven digits hold even the
      // largest i + 1, 1000000, so each line is exactly 50 bytes.
      std::snprintf(line, sizeof line, "    value_%07d = compute(value_%07d, 42);   \n", i, i + 1);
      out << std::string(line).substr(0, 49) << '\n';
    }
    return p;
  }();
  return path;
}

AppFixture& fixture() {
  // Built on first use and then shared by the benchmarks, so what one of them sets in the
  // application is still there for the next.
  static AppFixture f;
  return f;
}

void BM_OpenLargeFile(benchmark::State& state) {
  // Fetched before the loop, to keep the writing of the file out of the measured time.
  const std::string& path = bigFile(fixture());
  for (auto _ : state) {
    CSourceDoc doc("u", path.c_str());
    benchmark::DoNotOptimize(doc.GetTotalLines());
  }
}
BENCHMARK(BM_OpenLargeFile)->Unit(benchmark::kMillisecond);

// Times a single GetLine on a document that has not been asked for a line before. The line number
// is drawn while the clock stands still, so the cost of the callback does not count.
void askFresh(benchmark::State& state, const std::function<int()>& line) {
  const std::string& path = bigFile(fixture());
  for (auto _ : state) {
    state.PauseTiming();
    auto doc = std::make_unique<CSourceDoc>("u", path.c_str());
    const int n = line();
    state.ResumeTiming();
    CString text;
    doc->GetLine(n, 8, text);
    benchmark::DoNotOptimize(text.GetLength());
    state.PauseTiming();
    // Destroyed by hand while the clock is stopped; left to the end of the scope, the closing
    // would be timed. The clock must run again afterwards, because the next iteration begins by
    // pausing it.
    doc.reset();
    state.ResumeTiming();
  }
}

void BM_LastLineFirst(benchmark::State& state) {
  askFresh(state, [] { return kLines - 1; });
}
// Every look-up opens the file afresh, untimed: a fixed count keeps the run short once
// the look-up itself takes microseconds.
constexpr int kFreshOpens = 50;
BENCHMARK(BM_LastLineFirst)->Unit(benchmark::kMicrosecond)->Iterations(kFreshOpens);

void BM_RandomLineFirst(benchmark::State& state) {
  // A fixed seed, created anew in each run of the function, makes every run ask the same lines.
  // The remainder lies in 0 to 999999, the same numbering in which kLines - 1 is the last line.
  std::mt19937 random(7);
  askFresh(state, [&] { return static_cast<int>(random() % kLines); });
}
BENCHMARK(BM_RandomLineFirst)->Unit(benchmark::kMicrosecond)->Iterations(kFreshOpens);

struct Window {
  CMDIFrameWnd main;
  CMultiDocTemplate docTemplate{104, RUNTIME_CLASS(CSourceDoc), RUNTIME_CLASS(CMDIChildWnd),
                                RUNTIME_CLASS(CSourceView)};
  CSourceView* view = nullptr;
  // The order matters: the main frame is loaded and made the application's main window before the
  // template creates a document and its child frame, and the view can be fetched once that frame
  // exists. The height is a multiple of the view's own line height, so rows is what fits.
  explicit Window(int rows) {
    main.LoadFrame(104);
    fixture().app->m_pMainWnd = &main;
    g_pSourceTemplate = &docTemplate;
    CDocument* doc = docTemplate.CreateNewDocument();
    CFrameWnd* frame = docTemplate.CreateNewFrame(doc);
    frame->LoadFrame(104);
    docTemplate.InitialUpdateFrame(frame, doc);
    view = static_cast<CSourceView*>(frame->GetActiveView());
    view->CanvasResized(800, rows * view->GetLineHeight());
  }
  // Documents are closed while the template and main window are still registered; then both
  // pointers are cleared, since the objects they name are members that die with this one.
  ~Window() {
    docTemplate.CloseAllDocuments(TRUE);
    g_pSourceTemplate = nullptr;
    fixture().app->m_pMainWnd = nullptr;
  }
  // A new recording context for each paint keeps the recorded items from piling up over the
  // iterations.
  void paint() {
    CRecordingDC dc;
    view->OnDraw(&dc);
    benchmark::DoNotOptimize(dc.Record().items.size());
  }
};

void BM_ScrollOneLine(benchmark::State& state) {
  Window w(40);
  w.view->ShowFile("u", bigFile(fixture()).c_str());
  w.view->ScrollToLine(kLines / 2, TRUE, FALSE);
  // One paint before the loop leaves the first drawing after the jump to the middle out of the
  // figures. From there the window has about 500000 lines to scroll down.
  w.paint();
  for (auto _ : state) {
    w.view->OnVScroll(SB_LINEDOWN, 0, nullptr);
    w.paint();
  }
}
BENCHMARK(BM_ScrollOneLine)->Unit(benchmark::kMicrosecond);

void BM_PaintRowsWithBreakpoints(benchmark::State& state) {
  AppFixture& f = fixture();
  const std::string path = f.path("marks.c");
  {
    // The inner scope closes the stream, so the file is complete before the view opens it.
    std::ofstream out(path);
    for (int i = 0; i < 200; ++i) out << "    step(" << i << ");\n";
  }
  // Each line covers 64 KB of code; 1000 breakpoints spread over the whole range.
  QuarnJ5& dbg = f.app->m_DbgInfo;
  dbg.reStartDbgInfo("/nonexistent/bench.abs");
  dbg.startUnit("u");
  dbg.setFileInfo(1, 200, "marks.c");
  dbg.setContent(0, 200 * 0x10000 - 1);
  for (int i = 0; i < 200; ++i) dbg.setAsmLineNo(1, static_cast<DWORD>(i + 1), static_cast<DWORD>(i) * 0x10000);
  dbg.endUnit();
  dbg.endDbgInfo();
  CPermBrkPointCollection breakpoints;
  for (int i = 0; i < 1000; ++i)
    breakpoints.AddTail(CPermBrkPointNode(CCodeAddress(static_cast<DWORD>(i) * 0x3000 + 2 * i), nullptr, 2, i % 2, 0));
  g_pPermBrkPoints = &breakpoints;
  g_dwCodeEnd = 0xFFFFFF;
  {
    // The window lives in its own scope so that it is gone before the global pointer to the local
    // breakpoint list is cleared.
    Window w(100);
    w.view->ShowFile("u", "marks.c");
    for (auto _ : state) w.paint();
  }
  g_pPermBrkPoints = nullptr;
}
BENCHMARK(BM_PaintRowsWithBreakpoints)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// The source window's source-level steps on the simulator, as the user gives them: Vexo
// started headless on the simulator, examples/c/call.c (built with its debug
// information) loaded, then, again and again from main's first line, Step over each line
// of main, and Step in from main's first line until the program counter has no line. Each
// instruction step of a line waits 30 ms of the steady clock before it polls, as in the
// program; the figures are the steps a second, the polls a step took and the time a step
// spent other than in those waits.
// bench_sourcestep <program folder with the simulator, the chip files and call.abs> [seconds]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/ui/ScriptedUiService.h"
#include "app/VexoApp.h"
#include "shell/DclLimits.h"
#include "source/SourceMapping.h"
#include "source/SourceView.h"
#include "target/AnlyExpVexo.h"
#include "target/ExecutionCommand.h"
#include "target/RegisterCommand.h"

namespace {

using Clock = std::chrono::steady_clock;

// The test service on the steady clock: its waits take their time, and the step's polls
// (its waits of 30 ms) are counted.
class CSteadyUiService : public CScriptedUiService {
 public:
  uint64_t NowMs() override {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_start).count());
  }
  void WaitMs(int ms) override {
    if (ms == 30) ++polls;
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
  long polls = 0;

 private:
  Clock::time_point m_start = Clock::now();
};

struct Session {
  CSteadyUiService ui;
  CVexoApp app{{"/NTD"}};
  CSourceView* view = nullptr;
  DWORD main = 0;

  bool start(const std::string& folder) {
    app.m_strProgramFolder = folder + "/";
    if (!app.InitInstance()) return false;
    const DWORD options = LOAD_CONTENT | LOAD_SYMBOLS | LOAD_DEBUG_INFO | LOAD_CLEAR_SYMBOLS | LOAD_RESET;
    frame().LoadProgramFile((std::filesystem::path(folder) / "call.abs").string(), options,
                            CCodeAddress(DclLimits.codeStart), CCodeAddress(g_dwCodeEnd), FALSE);
    POSITION pos = g_pSourceTemplate->GetFirstDocPosition();
    CDocument* doc = pos ? g_pSourceTemplate->GetNextDoc(pos) : nullptr;
    POSITION v = doc ? doc->GetFirstViewPosition() : nullptr;
    view = v ? dynamic_cast<CSourceView*>(doc->GetNextView(v)) : nullptr;
    main = g_pAnlyExp->ExpAddress("_main", pc()) ? static_cast<DWORD>(g_pAnlyExp->GetAddress()) : 0;
    return frame().m_nLoadResult == 1 && view && main;
  }
  ~Session() {
    if (app.m_pMainWnd) app.m_pMainWnd->DestroyWindow();
    AfxPumpPostedMessages();
    app.ExitInstance();
  }
  CMainFrame& frame() { return *app.GetMainFrame(); }
  DWORD pc() {
    CPcAddress address;
    app.m_pRegisterCmd->GetPC(address);
    return address.GetLinear();
  }
  bool hasLine() {
    SourceLocation where;
    return FindSourceLine(app.m_DbgInfo, pc(), &where);
  }
  // Reset, then a run to main's first address, the frame's timer polling it.
  bool toMain() {
    frame().RunCommand(32799);
    CExecutionCommand::GetTmpBrkPointCollection()->AddTail(CTmpBrkPointNode(CCodeAddress(main), 1, 1, 1));
    frame().RunCommand(32802);
    while (app.m_bRunning) {
      ui.WaitMs(10);
      AfxRunDueTimers();
    }
    return pc() == main;
  }
};

// Steps from main's first line until the step leaves main (over) or the lines (in), again
// from main, for the seconds given; the figures of the steps alone.
bool timeSteps(Session& s, bool over, double seconds) {
  long steps = 0, polls = 0;
  Clock::duration stepping{};
  while (std::chrono::duration<double>(stepping).count() < seconds) {
    if (!s.toMain()) return std::fprintf(stderr, "the run to main did not stop there\n"), false;
    for (int n = 0; n < 200 && s.hasLine(); ++n) {
      const long before = s.ui.polls;
      const auto t0 = Clock::now();
      over ? s.view->OnStepOver() : s.view->OnStepIn();
      stepping += Clock::now() - t0;
      polls += s.ui.polls - before;
      ++steps;
      if (over && (s.pc() < s.main || !s.hasLine())) break;
    }
  }
  const double total = std::chrono::duration<double>(stepping).count();
  std::printf("step %s: %.1f steps/s, %.2f polls a step, %.2f ms of work a step (%ld steps)\n", over ? "over" : "in",
              steps / total, static_cast<double>(polls) / steps, (total - polls * 0.030) * 1000 / steps, steps);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return std::fprintf(stderr, "usage: bench_sourcestep folder [seconds]\n"), 2;
  const double seconds = argc > 2 ? std::atof(argv[2]) : 10;
  const std::filesystem::path config = std::filesystem::path(argv[1]) / "config";
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  Session s;
  if (!s.start(argv[1])) return std::fprintf(stderr, "Vexo did not start on call.abs\n"), 2;
  return timeSteps(s, true, seconds) && timeSteps(s, false, seconds) ? 0 : 1;
}

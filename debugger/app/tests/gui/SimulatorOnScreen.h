// The fixture the window smoke tests share: Vexo on the simulator under the test display,
// the simulator bound and started, and examples/c/call.c (built with /SD by Tarn, Kasmo
// and Trel with the run-time library) loaded through the absolute-file reader with its
// debug information. Step moves the target through the target command layer and then
// updates every window document with no hint, as the break handling does, for windows
// that are tested before the run commands that refresh them exist.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "AppFixture.h"
#include "../SessionFolder.h"
#include "app/VexoApp.h"
#include "frame/ViewFrames.h"
#include "platform/ui/ToolkitTesting.h"
#include "platform/ui/WxBackend.h"
#include "shell/DclLimits.h"
#include "source/SourceDoc.h"
#include "source/SourceMapping.h"
#include "source/SourceView.h"
#include "target/AnlyExpVexo.h"
#include "quarn/QuarnJ5.h"
#include "target/BreakCollections.h"
#include "target/ExecutionCommand.h"
#include "target/RegisterCommand.h"

struct SimulatorOnScreen {
  SessionFolder folder{std::getenv("VEXO_SIM_TEST_FOLDER"), 4, true, true, "M610", {"call.abs"}};
  CToolkitSession toolkit;
  AppFixture f;
  CVexoApp* app = nullptr;
  bool ready = false;

  // traceMemory: the simulator's target information offers its trace memory;
  // beforeStart may change the session's files before the start-up reads them.
  explicit SimulatorOnScreen(bool traceMemory = false,
                             const std::function<void(const std::filesystem::path&)>& beforeStart = nullptr) {
    std::filesystem::copy_file(VEXO_CALL_PROGRAM, folder.folder / "call.abs");
    if (traceMemory) enableSimulatorTrace();
    if (beforeStart) beforeStart(folder.folder);
    // Readable screenshots: black on white.
    f.ui.SetSysColor(COLOR_WINDOWTEXT, 0x000000);
    f.ui.SetSysColor(COLOR_WINDOW, 0xFFFFFF);
    f.app.reset();
    auto vexo = std::make_unique<CVexoApp>(std::vector<std::string>{"/NTD"});
    vexo->m_strProgramFolder = folder.folder.string() + "/";
    app = vexo.get();
    f.app = std::move(vexo);
    ready = app->InitInstance() && RunUntilIdle(&frame()) && load();
  }
  ~SimulatorOnScreen() {
    if (app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
    RunUntilIdle();
    app->ExitInstance();
  }
  CMainFrame& frame() { return *app->GetMainFrame(); }

  // count steps into (or over) calls, each to its end, then the windows' refresh.
  bool Step(int count = 1, bool over = false) {
    for (int i = 0; i < count; ++i) {
      CExecutionCommand& exec = over ? app->m_pExecCmd->StepOver() : app->m_pExecCmd->StepIn();
      if (exec.m_wStatus & TARGET_COMM_FAILED) return false;
      // The simulator steps on its own thread: polled as the frame's timer polls it.
      if (!RunUntil([&] { return app->m_pExecCmd->CheckBreakAfterStep().IsBreakDetected(); }, 30000)) return false;
    }
    RefreshWindows();
    return RunUntilIdle(&frame());
  }
  // The program counter at main's first instruction, as Change program counter puts it
  // (the start-up code before it clears memory for thousands of steps).
  bool PutPcAtMain() {
    DWORD mainAddress = 0;
    if (!FindMainAddress(app->m_DbgInfo, &mainAddress)) return false;
    app->m_pRegisterCmd->SetPC(CPcAddress(mainAddress & 0xFFFF, static_cast<BYTE>(mainAddress >> 16)));
    return app->m_pRegisterCmd->IsOk();
  }
  // Runs to the first instruction of the function, as a break there leaves the windows.
  bool RunToFunction(const char* name) {
    const funcBlkInfo* function = app->m_DbgInfo.getFuncInfo(name);
    if (!function) return false;
    CExecutionCommand::GetTmpBrkPointCollection()->AddTail(CTmpBrkPointNode(CCodeAddress(function->startAdr), 1, 1, 1));
    if (!frame().RunCommand(32802)) return false;
    return RunUntil([&] { return !app->m_bRunning; }) && RunUntilIdle(&frame());
  }
  // The first view of the template's first document; null when there is none.
  static CView* FirstViewOf(CMultiDocTemplate* docTemplate) {
    POSITION pos = docTemplate ? docTemplate->GetFirstDocPosition() : nullptr;
    CDocument* doc = pos ? docTemplate->GetNextDoc(pos) : nullptr;
    POSITION v = doc ? doc->GetFirstViewPosition() : nullptr;
    return v ? doc->GetNextView(v) : nullptr;
  }
  // The 0-based line of the view's document that holds the text (column: where in it, as
  // the view expands tabs); -1 when none does.
  static int LineOf(CSourceView& view, const std::string& text, int* column = nullptr) {
    CSourceDoc* doc = view.GetDocument();
    for (int i = 0; i < doc->GetTotalLines(); ++i) {
      CString line;
      doc->GetLine(i, view.GetTabWidth(), line);
      const size_t at = line.str().find(text);
      if (at == std::string::npos) continue;
      if (column) *column = static_cast<int>(at);
      return i;
    }
    return -1;
  }
  // call.c beside the program, as the chain left it, and View > Source: the source
  // window's view, or null.
  CView* OpenCallSource() {
    std::filesystem::copy_file(std::string(J5_SOURCE_DIR) + "/examples/c/call.c", folder.folder / "call.c");
    ChooseNativeMenuItem(frame(), 32786);
    return RunUntilIdle(&frame()) ? FirstViewOf(g_pSourceTemplate) : nullptr;
  }
  // The address the evaluator gives the symbol in the program counter's scope; 0 when it
  // finds none.
  DWORD AddressOf(const char* symbol) {
    CPcAddress pc;
    app->m_pRegisterCmd->GetPC(pc);
    return g_pAnlyExp->ExpAddress(symbol, pc.GetLinear()) ? static_cast<DWORD>(g_pAnlyExp->GetAddress()) : 0;
  }
  static void RefreshWindows() {
    UpdateDocumentsOf({g_pWatchTemplate, g_pRegisterTemplate, g_pRegister2Template, g_pSfrTemplate, g_pDataTemplate,
                       g_pCodeTemplate, g_pGeneralTemplate, g_pTraceTemplate, g_pTraceSimTemplate, g_pStatusTemplate,
                       g_pStatusAshlingTemplate, g_pStatusSimTemplate, g_pStatusPvW27IceTemplate, g_pDasmTemplate,
                       g_pSourceTemplate, g_pStackTemplate});
  }

 private:
  void enableSimulatorTrace() {
    const std::filesystem::path trg = folder.folder / "M610.TRG";
    std::ifstream in(trg, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    in.close();
    const std::string from = "[SIMFUNC]\nTRACE=DISABLE", to = "[SIMFUNC]\nTRACE=ENABLE";
    const std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    std::ofstream(trg, std::ios::binary | std::ios::trunc) << text;
  }
  bool load() {
    const DWORD options = LOAD_CONTENT | LOAD_SYMBOLS | LOAD_DEBUG_INFO | LOAD_CLEAR_SYMBOLS | LOAD_CLEAR_BREAKPOINTS |
                          LOAD_RESET | LOAD_CLEAR_TRACE;
    frame().LoadProgramFile((folder.folder / "call.abs").string(), options, CCodeAddress(DclLimits.codeStart),
                            CCodeAddress(g_dwCodeEnd), FALSE);
    return frame().m_nLoadResult == 1 && app->m_bDebugInfoLoaded && RunUntilIdle(&frame());
  }
};

// The code windows behind the scripted emulator, with the image of DasmImage.h in code
// memory: a main frame, the source and disassembly templates, and a source window on
// main.c. Each instruction step takes the next run of the emulator's script, whose stop
// moves the program counter, so a scripted sequence of steps walks through code.
//
// main.c: line 3 is 0x0200-0x0207 (a call at 0x0204), line 4 0x0208-0x020F, line 5 two
// ranges 0x0210-0x021F and 0x0230-0x0237 (line 6 between), line 7 0x0238-0x02FF, the
// called function's lines 8 at 0x0300 and 9 at 0x0308. 0x0700 has code but no line; the
// data memory starts at 0x0800.
#pragma once

#include <fstream>
#include <functional>
#include <optional>

#include "DasmBench.h"
#include "ExecBench.h"
#include "FakeIceRegisters.h"
#include "FakeIceRun.h"
#include "SourceFixture.h"
#include "frame/MainFrame.h"
#include "platform/ui/Dc.h"
#include "resources/VexoStrings.h"
#include "source/DasmView.h"
#include "source/SourceDoc.h"
#include "source/SourceView.h"
#include "target/ExecutionCommand.h"

// The scripted service, with an action at each pump of the step's waits.
struct PumpingUi : CScriptedUiService {
  std::function<void(int)> onPump;
  void PumpPending() override {
    CScriptedUiService::PumpPending();
    if (onPump) onPump(Pumps());
  }
};

// The unit of main.c with its line records, the file of that many lines.
inline SourceUnitRecord MainUnit(DWORD fileLines) {
  return {"main",
          {{"main.c", fileLines}},
          {{1, 3, 0x200}, {1, 4, 0x208}, {1, 5, 0x210}, {1, 6, 0x220}, {1, 5, 0x230}, {1, 7, 0x238}, {1, 8, 0x300},
           {1, 9, 0x308}},
          0x200,
          0x3FF};
}

struct StepBench : dasm::DasmBench {
  ExecLists lists;
  PumpingUi ui;
  CMainFrame frame;
  CMultiDocTemplate sourceTemplate{104, RUNTIME_CLASS(CSourceDoc), RUNTIME_CLASS(CMDIChildWnd),
                                   RUNTIME_CLASS(CSourceView)};
  CMultiDocTemplate dasmTemplate{104, RUNTIME_CLASS(CDasmDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CDasmView)};
  CRegisterCommand registers;
  std::optional<CExecutionCommand> exec;
  CSourceView* view = nullptr;

  explicit StepBench(int kind) {
    useEmulator(kind);
    app().m_nIceType = kind;
    exec.emplace();
    app().m_nFrameResourceId = 104;
    frame.LoadFrame(104);
    app().m_pMainWnd = &frame;
    app().m_pRegisterCmd = &registers;
    app().m_pExecCmd = &*exec;
    g_pSourceTemplate = &sourceTemplate;
    g_pDasmTemplate = &dasmTemplate;
    g_strProgramPath = f.path("prog.abs").c_str();
    std::string text;
    for (int i = 1; i <= 12; ++i) text += "line " + std::to_string(i) + "\n";
    std::ofstream(f.dir / "main.c") << text;
    app().m_DbgInfo.m_maxAddress = 0xFFFFFF;
    LoadSourceUnits(app().m_DbgInfo, {MainUnit(12)});
    run().stepMovesPc = true;
    view = openSource();
  }
  ~StepBench() {
    sourceTemplate.CloseAllDocuments(TRUE);
    dasmTemplate.CloseAllDocuments(TRUE);
    g_pSourceTemplate = g_pDasmTemplate = nullptr;
    g_nSourceWindows = g_nDasmWindows = g_nDasmSerial = 0;
    g_strProgramPath.Empty();
    app().m_pMainWnd = nullptr;
    app().m_pRegisterCmd = nullptr;
    app().m_pExecCmd = nullptr;
  }
  CSourceView* openSource() {
    CDocument* doc = sourceTemplate.CreateNewDocument();
    CFrameWnd* child = sourceTemplate.CreateNewFrame(doc);
    if (!child->LoadFrame(104)) return nullptr;
    sourceTemplate.InitialUpdateFrame(child, doc);
    ++g_nSourceWindows;
    auto* source = static_cast<CSourceView*>(child->GetActiveView());
    source->CanvasResized(600, 12 * source->GetLineHeight());
    return source;
  }
  FakeRunModel& run() { return ice.model<FakeRunModel>(); }
  void setPc(DWORD pc) {
    ice.model<FakeRegisterModel>().pc = pc;
    g_bPcStale = 1;
  }
  DWORD pc() {
    CPcAddress address;
    registers.GetPC(address);
    return address.GetLinear();
  }
  void script(const std::vector<FakeRun>& runs) {
    for (const FakeRun& r : runs) run().script.push_back(r);
  }
  // The first disassembly window, drawn at 20 lines (the cursor's address comes with
  // the drawing).
  CDasmView* firstDasm() {
    POSITION pos = dasmTemplate.GetFirstDocPosition();
    CDocument* doc = pos ? dasmTemplate.GetNextDoc(pos) : nullptr;
    POSITION v = doc ? doc->GetFirstViewPosition() : nullptr;
    auto* dasm = v ? static_cast<CDasmView*>(doc->GetNextView(v)) : nullptr;
    if (dasm) {
      dasm->CanvasResized(400, 20 * dasm->LineHeight());
      CRecordingDC dc;
      dasm->OnDraw(&dc);
    }
    return dasm;
  }
  std::vector<std::string> boxTexts() const {
    std::vector<std::string> out;
    for (const auto& box : ui.Boxes()) out.push_back(box.text);
    return out;
  }
};

// A run that stops at the address after its polls.
inline FakeRun stopAt(DWORD pc, int runningPolls = 0) {
  return FakeRun{runningPolls, FakeBreakReport{pc, pc, 0, 0, 0, 0, 0}};
}

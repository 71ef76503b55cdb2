// What the status window's tests stand on: a target that answers as recorded and counts
// what it was asked to do, and the four status windows opened headless through View >
// Status over a main frame, with the program's resources, the dialogs answered by the
// test and stand-in code windows that note the addresses they were asked to show.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "frame/ViewFrames.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Frame.h"
#include "resources/VexoResourceSet.h"
#include "status/StatusLines.h"
#include "status/StatusViews.h"

struct RecordedTarget : CStatusTarget {
  CPcAddress pc;
  std::map<DWORD, std::string> symbols;
  DWORD executionTime = 0;
  CCycleCount cycles;
  DWORD tracePointer = 0;
  BOOL traceOverflow = FALSE;
  std::vector<DWORD> causes;
  CCodeAddress breakAddress;
  CoverageCounts coverage;
  // What the window did.
  int causeReads = 0;
  int coverageCounts = 0;
  int traceClears = 0;
  std::vector<DWORD> cycleWrites;

  CPcAddress ProgramCounter() override { return pc; }
  CString SymbolAt(DWORD linear) override {
    auto it = symbols.find(linear);
    return it == symbols.end() ? CString() : CString(it->second);
  }
  DWORD ExecutionTime() override { return executionTime; }
  CCycleCount CycleCounter() override { return cycles; }
  void WriteCycleCounter(DWORD count) override {
    cycleWrites.push_back(count);
    cycles.m_dwCount = count;
  }
  void TracePointer(DWORD* pointer, BOOL* overflow) override {
    *pointer = tracePointer;
    *overflow = traceOverflow;
  }
  void ClearTracePointer() override {
    ++traceClears;
    tracePointer = 0;
  }
  std::vector<DWORD> BreakCauses() override { return causes; }
  void ReadBreakCauses() override { ++causeReads; }
  CCodeAddress BreakAddress() override { return breakAddress; }
  CoverageCounts CountCoverage(DWORD, DWORD) override {
    ++coverageCounts;
    return coverage;
  }
};

class CShowingDoc : public CDocument {
  DECLARE_DYNCREATE(CShowingDoc)
};

// A code window that notes what it was asked to show.
class CShowingView : public CView, public CCodeAddressView {
  DECLARE_DYNCREATE(CShowingView)
 public:
  void ShowCodeAddress(DWORD address) override { shown.push_back(address); }
  static inline std::vector<DWORD> shown;
};

// Frames whose windows keep their placement as the toolkit's do (a move sets the normal
// rectangle), for the placements and records; with them no dialog can be made.
class PlacedFrames : public CWindowBackend {
 public:
  std::unique_ptr<CFramePeer> CreateFramePeer(CFrameWnd* frame) override;
  std::unique_ptr<CDialogPeer> CreateDialogPeer(CDialog*, const DialogDef&, CWnd*) override { return nullptr; }
  std::unique_ptr<CChildFramePeer> CreateChildFramePeer(CMDIChildWnd* child, CMDIFrameWnd* frame) override;
};

struct StatusWindows {
  AppFixture f;
  PlacedFrames placedFrames;
  CVexoResourceSet resources{StringLanguage::English};
  CMDIFrameWnd main;
  CMultiDocTemplate plain{104, RUNTIME_CLASS(CStatusDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CStatusDialogView)};
  CMultiDocTemplate ashling{104, RUNTIME_CLASS(CStatusDoc), RUNTIME_CLASS(CMDIChildWnd),
                            RUNTIME_CLASS(CStatusDialogViewAshling)};
  CMultiDocTemplate sim{104, RUNTIME_CLASS(CStatusDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CStatusDialogViewSim)};
  CMultiDocTemplate w27{104, RUNTIME_CLASS(CStatusDoc), RUNTIME_CLASS(CMDIChildWnd),
                        RUNTIME_CLASS(CStatusDialogViewPvW27ICE)};
  CMultiDocTemplate source{104, RUNTIME_CLASS(CShowingDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CShowingView)};
  CMultiDocTemplate dasm{104, RUNTIME_CLASS(CShowingDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CShowingView)};
  RecordedTarget target;
  // Each dialog the window runs is handed to the answer, whose result is the dialog's:
  // by default its own modal run, which the scripted service answers (OK, unless the
  // test queued another button), recording "dialog <id> <caption>".
  std::function<INT_PTR(CDialog&)> answer = [](CDialog& dialog) { return dialog.DoModal(); };

  explicit StatusWindows(bool withPlacements = false);
  ~StatusWindows();

  // View > Status with the target kind: the window's view, or null.
  CStatusFormView* open(int iceType);
  CStatusFormView* view() const;
  std::vector<std::string> boxes() const;
  // The dialogs the scripted service answered, by template id.
  std::vector<UINT> dialogs() const;

  static inline StatusWindows* s_current = nullptr;
};

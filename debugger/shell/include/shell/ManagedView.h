// What view management asks of the views of the debugger's windows: a view applies the
// placement record of its kind (a multi-window kind's record, or a window placement for
// the single-window kinds), the views of the memory, disassembly, SFR, trace and stack
// windows take the sizing border off their frame while the target runs, the stack view
// shows the stack from the stack pointer and the watch view lays out its tabs. Each view
// class derives from the faces it answers.
#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "platform/ui/DocView.h"

template <class Record>
class CPlacedView {
 public:
  virtual ~CPlacedView() = default;
  virtual void RestorePlacement(Record placement) = 0;
};

// A view whose window the project file keeps: it writes its one record to the project's
// stream; 1 when written (or when it has nothing to write), any other value fails the save.
class CProjectRecordView {
 public:
  virtual ~CProjectRecordView() = default;
  virtual int WriteProjectRecord(std::ostream& out) = 0;
  // Why the last write refused, for the save's message; empty when it did not.
  virtual std::string ProjectRecordFailure() const { return {}; }
};

class CFrameRunningView {
 public:
  virtual ~CFrameRunningView() = default;
  virtual void SetFrameRunning(BOOL running) = 0;
};

// The data and disassembly views: before a run or a step they read their memory again.
class CRunStartView {
 public:
  virtual ~CRunStartView() = default;
  virtual void UpdateView() = 0;
};

class CStackRefreshView {
 public:
  virtual ~CStackRefreshView() = default;
  virtual void RefreshFromSp() = 0;
};

// The views whose font is a font setting: the Format page's Apply has them take it anew
// from the application (and the colours they read as they draw).
class CFontView {
 public:
  virtual ~CFontView() = default;
  virtual void ApplyFont() = 0;
};

class CWatchLayoutView {
 public:
  virtual ~CWatchLayoutView() = default;
  virtual void LayoutTabs() = 0;
};

// The status window as the other windows, the run control and the macro commands refresh
// it: its program counter line, the trace counter line, every line, and (the simulator's
// and the W27 emulator's windows) the coverage line. The simulator's window also counts
// its coverage afresh, and the W27 emulator's colours its "Calc." button by whether its
// figure is fresh (1, blue) or out of date (2, red) and disables the button while the
// target runs. The refresh after a break or a step reads nothing the poll read already.
class CStatusRefreshView {
 public:
  virtual ~CStatusRefreshView() = default;
  virtual void UpdatePc() = 0;
  virtual void UpdateTraceCounter() = 0;
  virtual void UpdateAll() = 0;
  virtual void UpdateCoverage() {}
  virtual void UpdateAllWithCoverage() {}
  virtual void SetCoverageColor(BYTE) {}
  virtual void EnableCoverageCalc(BOOL) {}
};

// --- The status windows: the first view of every status document of the four kinds.
void ForStatusViews(const std::function<void(CView&, CStatusRefreshView&)>& action);
void UpdateStatusPc();
void UpdateStatusTraceCounter();
void UpdateStatusAll();
// The coverage line after the range changed (the simulator's and the W27 emulator's).
void UpdateStatusCoverage();
// The W27 emulator's "Calc." in the colour of its state: 1 fresh, 2 out of date.
void SetStatusCoverageColor(BYTE state);
// A run started: timer 0x8022 every 100 ms on each status window, "Calc." disabled and
// its figure out of date (the run adds executed marks).
void StartStatusTimers();
// A run ended, at a break or abandoned: the timers stopped and "Calc." enabled again.
void StopStatusTimers();
// The executed marks were cleared, by the target's reset or otherwise: the W27
// emulator's coverage figure is out of date.
void MarkStatusCoverageStale();

// The watch window as the run commands switch it to its real-time tab (index 4).
class CWatchTabSwitch {
 public:
  virtual ~CWatchTabSwitch() = default;
  // Shows the tab's page: FALSE when the window has no such tab.
  virtual BOOL SelectWatchTab(int index) = 0;
};

// The real-time RAM monitor as run control and the break refill it: its cells from the
// application's image (the rows made anew when asked).
class CRealtimeRamListView {
 public:
  virtual ~CRealtimeRamListView() = default;
  virtual void UpdateList(BOOL deleteRows) = 0;
};

// A code window that shows a code address on request: the source window's Disassembly
// command asks the disassembly window, the disassembly window's Move to source window
// asks the source window (neither library knows the other).
class CCodeAddressView {
 public:
  virtual ~CCodeAddressView() = default;
  virtual void ShowCodeAddress(DWORD address) = 0;
};

// The first view of the template's first document, its frame made the active child;
// null when the template has no document.
CView* ActivateFirstViewOf(CMultiDocTemplate* docTemplate);

// A window's Replicate: a new document and frame of the template, made visible; the
// frame's active view, or null when either cannot be made.
CView* OpenReplicaWindow(CMultiDocTemplate* docTemplate, UINT frameResourceId);
// The copy's frame lies 10 pixels right of and below the original's.
void OffsetReplicaPlacement(WINDOWPLACEMENT& placement);

// The fixed-size windows (register, status): the frame moved to the placement's position
// with the size it has now.
void ApplyPlacementKeepingSize(CFrameWnd* frame, WINDOWPLACEMENT placement);

// Sizing border and maximise box (0x50000) of the view's frame: off while running.
void SetFrameRunningStyle(CView& view, BOOL running);

// The watch window as the register and SFR windows hand it items: an expression for its
// add-item dialog (caller kind 3 starts the dialog on "&Assembly"), or an item built
// already, added to the active tab.
class CWatchItemNode;
class CWatchItemSink {
 public:
  virtual ~CWatchItemSink() = default;
  virtual void AddWatchItem(const CString& expression, int callerKind) = 0;
  virtual void AddWatchItemNode(const CWatchItemNode& item) = 0;
};

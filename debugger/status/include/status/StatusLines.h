// The status window's lines, computed without a window. Four views show them, one per
// group of target kinds: each has its form, its lines from top to bottom and the order in
// which its refreshes rebuild them. A line's text comes from the target's answers
// (CStatusTarget) and a few settings of the application and the window (StatusContext);
// a line that gives no text keeps the one it shows.
#pragma once

#include <optional>
#include <vector>

#include "platform/afx/CString.h"
#include "target/CoverageCount.h"
#include "target/CycleCounterCommand.h"
#include "target/TargetAddress.h"

enum class StatusKind { Plain, Ashling, PvW27Ice, Sim };
enum class StatusLine { Pc, Timer, Time, CycleCounter, TraceCounter, BreakStatus, Frequency, Coverage };

struct StatusForm {
  StatusKind kind;
  UINT formId;
  UINT menuId;
  BYTE recordType;
  std::vector<StatusLine> lines;      // top to bottom
  std::vector<StatusLine> updateAll;  // the order of a full refresh
  // The lines a view's own update, its first showing and a restored placement build
  // after the break status.
  std::vector<StatusLine> further;
};

const StatusForm& StatusFormOf(StatusKind kind);
// The kinds 3 and 7 show the window with a cycle counter, 8 the W27 emulator's, 4 the
// simulator's, every other the standard one.
StatusKind StatusKindOfTarget(int iceType);
// The value list box of each line on every form.
UINT StatusListBoxId(StatusLine line);
// The line whose value list box has the id, on the kind's form.
std::optional<StatusLine> StatusLineOfListBox(StatusKind kind, UINT id);

// What the window asks of the target: its reads, and the two writes of its actions.
class CStatusTarget {
 public:
  virtual ~CStatusTarget() = default;
  virtual CPcAddress ProgramCounter() = 0;
  // The name of the code symbol whose value is the address; empty when there is none.
  virtual CString SymbolAt(DWORD linear) = 0;
  // The last run's execution time, in units of 100 microseconds.
  virtual DWORD ExecutionTime() = 0;
  virtual CCycleCount CycleCounter() = 0;
  virtual void WriteCycleCounter(DWORD count) = 0;
  virtual void TracePointer(DWORD* pointer, BOOL* overflow) = 0;
  virtual void ClearTracePointer() = 0;
  // The causes of the last stop as the target layer holds them, and read anew.
  virtual std::vector<DWORD> BreakCauses() = 0;
  virtual void ReadBreakCauses() = 0;
  virtual CCodeAddress BreakAddress() = 0;
  virtual CoverageCounts CountCoverage(DWORD first, DWORD last) = 0;
};

// What the lines take of the application and of the window.
struct StatusContext {
  int iceType = 0;
  int debugMode = 0;       // the window's copy, taken when it was made
  bool moving = false;     // the target runs or steps
  bool hasTrace = false;
  DWORD simFrequency = 0;  // Hz
  DWORD coverageStart = 0;
  DWORD coverageEnd = 0;
  CoverageCounts calculated;  // the W27 emulator window's figure of its last "Calc."
};

// The line's text, or nothing when the line keeps its text (the lines of the target's
// state while it runs or steps, the trace counter in a reduced debug mode).
std::optional<CString> StatusLineText(StatusKind kind, StatusLine line, const StatusContext& context,
                                      CStatusTarget& target);

// "0 sec", "1.500000 msec", "01:30.500000", "1:02:5.250000": seconds in the unit that
// fits, minutes and hours before them.
CString StatusTimeText(double seconds);
// The short name of a break cause; the simulator's window knows causes 0 to 13 only.
const char* StatusCauseText(DWORD cause, StatusKind kind);
// "_main (00:0100H)" with the symbol at the address, else "00:0100H".
CString StatusAddressText(DWORD linear, const CString& symbol);

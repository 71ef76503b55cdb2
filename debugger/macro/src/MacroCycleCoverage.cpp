// DCC and CCC: the target's cycle counter; DCV and SCV: the coverage of the loaded program
// over the measuring range, and the range itself.
#include "frame/ViewFrames.h"
#include "log/LogView.h"
#include "macro/MacroJ5Base.h"
#include "macrorun/MacroBodyFamilies.h"
#include "macrorun/MacroLog.h"
#include "platform/Text.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/CoverageCount.h"
#include "target/CycleCounterCommand.h"
#include "target/ExecutedMemoryAccess.h"

namespace {

// Four bodies report and change two measurements: the target's cycle counter, read and written
// through the counter command object, and the code coverage range kept as a start and end in the
// application object. Setting the range rounds it to whole words, stores it and then refreshes the
// count, the marks and the status display; showing it counts afresh over the stored range. Both
// ends at zero mean that no range is set. The last function enters the bodies in the table under
// their codes.
constexpr int kCodeDcc = 206, kCodeCcc = 207, kCodeDcv = 920, kCodeScv = 921;
constexpr int kKindValue = 317, kKindStart = 320, kKindEnd = 321;

CNqBaseApp& app() { return *GetNqBaseApp(); }

void displayCycleCounter(CMainFrame& frame, MacroInfo&) {
  CCycleCount count;
  // A failed read has been reported by the target layer; the line shows what came.
  if (CCycleCounterCommand* counter = app().m_pCycleCounterCmd) CycleCounterRead(*counter, &count);
  std::string line = platform::format("\r\n Cycle Counter : %u", static_cast<unsigned>(count.m_dwCount));
  if (count.m_bOverflow) line += " (Overflow)";
  MacroLogText(frame, line);
}

void changeCycleCounter(CMainFrame&, MacroInfo& info) {
  if (info.params.IsEmpty()) return;
  CCycleCount count;
  // With several values the last one wins, and the cast keeps its low 32 bits.
  for (int i = 0; i < info.params.GetSize(); ++i)
    if (info.params[i].kind == kKindValue) count.m_dwCount = static_cast<DWORD>(info.params[i].value);
  if (CCycleCounterCommand* counter = app().m_pCycleCounterCmd) CycleCounterWrite(*counter, count);
  UpdateStatusAll();
}

void displayCoverage(CMainFrame& frame, MacroInfo&) {
  CNqBaseApp& a = app();
  if (!frame.m_pLogView) return;
  std::string line = "\r\nCoverage     : -";
  // A range stored by setCoverage is never mistaken for the unset state, because its end is always
  // odd: the smallest one is 0 to 1.
  if (a.m_nCoverageStart != 0 || a.m_nCoverageEnd != 0)
    line = "\r\nCoverage     : " +
           CoverageText(CountCoverage(a, a.m_nCoverageStart, a.m_nCoverageEnd), a.m_nCoverageStart, a.m_nCoverageEnd)
               .str();
  frame.m_pLogView->AppendLog(CString(line));
  const std::string& program = g_strProgramPath.str();
  MacroLogText(frame, program.empty() ? "\r\nProgram File : -" : "\r\nProgram File : " + program);
}

void setCoverage(CMainFrame& frame, MacroInfo& info) {
  CNqBaseApp& a = app();
  if (info.params.IsEmpty()) {
    MacroLogText(frame, a.m_nCoverageStart == 0 && a.m_nCoverageEnd == 0
                            ? "\r\nSetting of Coverage : -"
                            : platform::format("\r\nSetting of Coverage : %XH - %XH", static_cast<unsigned>(a.m_nCoverageStart),
                                               static_cast<unsigned>(a.m_nCoverageEnd)));
    return;
  }
  DWORD start = 0;
  for (int i = 0; i < info.params.GetSize(); ++i) {
    const MacroParam& param = info.params[i];
    const DWORD address = static_cast<DWORD>(param.value);
    if (param.kind == kKindStart) {
      if (!a.IsExecutableAddress(address)) return MacroLogError(frame, IDS_REGION_REFUSED);
      if (address > g_dwCodeEnd) return MacroLogError(frame, IDS_ADDRESS_OUT_OF_RANGE);
      // Rounds down to an even address, as the end is rounded up to an odd one: 101H to 104H
      // becomes 100H to 105H. The start stays in a local until an end arrives, so a refused pair
      // leaves the stored range as it was.
      start = address & ~1u;
    } else if (param.kind == kKindEnd) {
      if (address > g_dwCodeEnd) return MacroLogError(frame, IDS_ADDRESS_OUT_OF_RANGE);
      const DWORD end = address | 1u;
      if (end < start) return MacroLogError(frame, IDS_START_ABOVE_END);
      // Both ends are stored before the recount and the refreshes that follow.
      a.m_nCoverageStart = start;
      a.m_nCoverageEnd = end;
      a.UpdateCoverageCount(TRUE);
      if (a.m_pEmuSystemCmd) a.m_pEmuSystemCmd->InvalidateMarks();
      UpdateStatusCoverage();
    }
  }
}

}  // namespace

void AddCycleAndCoverageBodies(MacroBodyTable& bodies) {
  bodies[kCodeDcc] = displayCycleCounter;
  bodies[kCodeCcc] = changeCycleCounter;
  bodies[kCodeDcv] = displayCoverage;
  bodies[kCodeScv] = setCoverage;
}

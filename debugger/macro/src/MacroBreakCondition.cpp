// SBC: shows the break conditions of the target, or sets or clears one of them. The
// items a target kind has differ: the trace count only where the kind has no on-chip
// debug (kinds other than 5, 7 and 8), one external signal on kinds 2 and 3 and two on
// 7 and 8, power down and the N/A area accesses everywhere but on kind 5.
//
// A set works on the host-side word and sends it once at the end; the trace count and
// the signal edges reach the target at once. A refused item ends the command before the
// send, but what earlier items changed stays in the host-side word for the next send.
#include <initializer_list>
#include <string>

#include "frame/MainFrame.h"
#include "macro/MacroJ5Base.h"
#include "macrorun/MacroLog.h"
#include "platform/Text.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/ExecutionCommand.h"
#include "target/TraceMemoryCommand.h"

namespace {

enum SbcKind : int {
  kKindAll = 200,
  kKindTraceCount = 220,
  kKindExternal = 221,
  kKindExternal2 = 222,
  kKindPowerDown = 223,
  kKindBreakpoints = 224,
  kKindRomNa = 225,
  kKindRamNa = 226,
  kKindTraceCountValue = 227,
  kKindExternalDown = 228,
  kKindExternalUp = 229,
  kKindExternal2Down = 230,
  kKindExternal2Up = 231,
  kKindClear = 261,
};

// The trace memory's records: the largest trace count.
constexpr ULONGLONG kTraceRecords = 0x40000;

CNqBaseApp& app() { return *GetNqBaseApp(); }
CExecutionCommand& exec() { return *app().m_pExecCmd; }

bool kindIs(std::initializer_list<int> kinds) {
  for (int k : kinds)
    if (app().m_nIceType == k) return true;
  return false;
}
bool hasTwoSignals() { return kindIs({7, 8}); }
bool hasTraceCount() { return !kindIs({5, 7, 8}); }

const char* enableText(int bit) { return bit ? "Enable" : "Disable"; }

std::string signalState(int channel, WORD bit) {
  if (!exec().GetBreakConditionBit(bit)) return "Disable";
  return exec().GetExternalBreakEdge(channel) == 0 ? "High -> Low" : "Low -> High";
}

void showConditions(CMainFrame& frame) {
  auto line = [&](const char* label, const std::string& state) { MacroLogText(frame, label + state); };
  if (hasTraceCount()) {
    if (exec().GetBreakConditionBit(BREAK_ON_TRACE_COUNT)) {
      DWORD count = 0;
      if (app().m_pTraceMemCmd) app().m_pTraceMemCmd->GetTraceOverflow(&count);
      line("\r\nTrace count : ", "Enable");
      line("\r\n  Trace count value : ", platform::format("%ld", static_cast<long>(count)));
    } else {
      line("\r\nTrace count : ", "Disable");
    }
  }
  if (hasTwoSignals()) {
    line("\r\nExternal signal : ", signalState(1, BREAK_EXTERNAL_1));
    line("\r\nExternal2 signal : ", signalState(2, BREAK_EXTERNAL_2));
  } else if (kindIs({2, 3})) {
    line("\r\nExternal signal : ", signalState(1, BREAK_EXTERNAL_1));
  }
  if (!kindIs({5})) line("\r\nPower down : ", enableText(exec().GetBreakConditionBit(BREAK_ON_POWER_DOWN)));
  line("\r\nBreakpoint : ", enableText(exec().GetBreakConditionBit(BREAK_POINTS_ENABLED)));
  if (kindIs({5})) return;
  line("\r\nROM N/A area access : ", enableText(exec().GetBreakConditionBit(BREAK_ON_ROM_NA_ACCESS)));
  line("\r\nRAM N/A area access : ", enableText(exec().GetBreakConditionBit(BREAK_ON_RAM_NA_ACCESS)));
}

BYTE currentEdge(int channel) { return static_cast<BYTE>(exec().GetExternalBreakEdge(channel)); }

// One item: 0 when done, else the message it is refused with.
UINT setItem(const MacroParam& p, int state) {
  CExecutionCommand& e = exec();
  switch (p.kind) {
    case kKindAll:
      if (hasTraceCount()) e.SetBreakConditionBit(BREAK_ON_TRACE_COUNT, state);
      if (kindIs({2, 3, 7, 8})) e.SetBreakConditionBit(BREAK_EXTERNAL_1, state);
      if (hasTwoSignals()) e.SetBreakConditionBit(BREAK_EXTERNAL_2, state);
      if (!kindIs({5})) {
        e.SetBreakConditionBit(BREAK_ON_POWER_DOWN, state);
        e.SetBreakConditionBit(BREAK_ON_ROM_NA_ACCESS, state);
        e.SetBreakConditionBit(BREAK_ON_RAM_NA_ACCESS, state);
      }
      e.SetBreakConditionBit(BREAK_POINTS_ENABLED, state);
      return 0;
    case kKindTraceCount:
      if (!hasTraceCount()) return IDS_MACRO_INVALID_OPTION;
      e.SetBreakConditionBit(BREAK_ON_TRACE_COUNT, state);
      return 0;
    case kKindTraceCountValue:
      if (!app().m_bHasTrace) return IDS_MACRO_INVALID_OPTION;
      if (p.value > kTraceRecords) return IDS_VALUE_OUT_OF_RANGE;
      if (app().m_pTraceMemCmd) app().m_pTraceMemCmd->SetTraceOverflow(static_cast<DWORD>(p.value));
      return 0;
    case kKindExternal:
      if (kindIs({4, 5})) return IDS_MACRO_INVALID_OPTION;
      e.SetBreakConditionBit(BREAK_EXTERNAL_1, state);
      return 0;
    case kKindExternal2:
      if (!hasTwoSignals()) return IDS_MACRO_INVALID_OPTION;
      e.SetBreakConditionBit(BREAK_EXTERNAL_2, state);
      return 0;
    case kKindPowerDown:
      if (kindIs({4, 5})) return IDS_MACRO_INVALID_OPTION;
      e.SetBreakConditionBit(BREAK_ON_POWER_DOWN, state);
      return 0;
    case kKindBreakpoints:
      e.SetBreakConditionBit(BREAK_POINTS_ENABLED, state);
      return 0;
    case kKindRomNa:
    case kKindRamNa:
      if (kindIs({5})) return IDS_MACRO_INVALID_OPTION;
      e.SetBreakConditionBit(p.kind == kKindRomNa ? BREAK_ON_ROM_NA_ACCESS : BREAK_ON_RAM_NA_ACCESS, state);
      return 0;
    case kKindExternalDown:
    case kKindExternalUp: {
      if (kindIs({4, 5})) return IDS_MACRO_INVALID_OPTION;
      const BYTE edge = p.kind == kKindExternalUp;
      if (hasTwoSignals())
        e.SetExternalBreakEdges(edge, currentEdge(2));
      else
        e.SetExternalBreakEdge(edge);
      return 0;
    }
    case kKindExternal2Down:
    case kKindExternal2Up:
      if (!hasTwoSignals()) return IDS_MACRO_INVALID_OPTION;
      e.SetExternalBreakEdges(currentEdge(1), p.kind == kKindExternal2Up);
      return 0;
    default:
      return 0;
  }
}

}  // namespace

void CMainFrame::MacroBreakCondition(MacroParams& params) {
  if (params.GetSize() == 0) {
    showConditions(*this);
    return;
  }
  int state = 1;
  for (int i = 0; i < params.GetSize(); ++i) {
    if (params[i].kind == kKindClear) {
      state = 0;
      continue;
    }
    if (const UINT refusal = setItem(params[i], state)) {
      MacroLogError(*this, refusal);
      return;
    }
  }
  exec().SendBreakConditions();
}

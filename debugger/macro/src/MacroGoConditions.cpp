// The break conditions of a G run: the parameters read into the target layer's lists.
#include "MacroGoConditions.h"

#include <algorithm>
#include <cstdint>

#include "macro/MacroJ5Base.h"
#include "macrorun/MacroAddressChecks.h"
#include "macrorun/MacroLog.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/ExecutionCommand.h"
#include "target/RegisterCommand.h"

namespace {

enum GoKind : int {
  kKindTimeOutValue = 317,
  kKindStart = 318,
  kKindCount = 351,
  kKindBreak = 352,
  kKindDm1 = 420,
  kKindDm2 = 421,
  kKindDmAnd = 422,
  kKindDmOr = 423,
  kKindTimeOut = 711,
};

// Break modes of the break parameters.
constexpr DWORD kModeAddress = 1, kModeDataMatch = 2, kModeBoth = 3;

CNqBaseApp& app() { return *GetNqBaseApp(); }

bool nextIs(const MacroParams& params, int i, int kind) { return i + 1 < params.GetSize() && params[i + 1].kind == kind; }

// The data-match record of this run: the one that headed the list with its switches off,
// or a fresh one counting once.
CDataMatchStatusNode runRecord(const MacroGoBreakState& saved) {
  CDataMatchStatusNode record;
  if (saved.dataMatch) {
    record = *saved.dataMatch;
  } else {
    record.m_dwMatchCount[0] = 1;
    record.m_dwCountValue[0] = 1;
    record.m_bAnd = 0;
  }
  record.m_bPcMatch = record.m_bRamMatch1 = record.m_bRamMatch2 = 0;
  record.m_bPassCount[0] = record.m_bPassCountAvailable[0] = 0;
  return record;
}

// The parameters read into the run's conditions; false when one was refused (logged).
class GoParameters {
 public:
  GoParameters(CMainFrame& frame, CDataMatchStatusNode& record) : m_frame(frame), m_record(record) {}

  bool read(MacroParams& params) {
    for (int i = 0; i < params.GetSize(); ++i) {
      const MacroParam& p = params[i];
      bool ok = true;
      switch (p.kind) {
        case kKindStart: ok = start(p.value); break;
        case kKindBreak: ok = breakAddress(params, i); break;
        case kKindDm1: case kKindDm2: case kKindDmOr: case kKindDmAnd: ok = dataMatch(params, i); break;
        case kKindTimeOut: timeOut(params, i); break;
        default: break;
      }
      if (!ok) return false;
    }
    return true;
  }

  DWORD mode() const { return m_mode; }

 private:
  bool start(ULONGLONG value) {
    if (!CheckMacroGoAddress(m_frame, value)) return false;
    app().m_pRegisterCmd->SetPC(CPcAddress(static_cast<DWORD>(value) & 0xFFFF, static_cast<BYTE>(value >> 16)));
    return true;
  }

  bool breakAddress(MacroParams& params, int& i) {
    if (!CheckMacroGoAddress(m_frame, params[i].value)) return false;
    const DWORD address = static_cast<DWORD>(params[i].value);
    DWORD count = 1;
    if (nextIs(params, i, kKindCount)) {
      if (!app().m_bHasPassCountBreak) {
        MacroLogError(m_frame, IDS_MACRO_NO_PASS_COUNT);
        return false;
      }
      if (!readCount(params[++i].value, count)) return false;
    }
    CTmpBrkPointCollection* list = CExecutionCommand::GetTmpBrkPoint2();
    list->RemoveAll();
    list->AddTail(CTmpBrkPointNode(CCodeAddress(address), count, count, 1));
    m_record.m_bPcMatch = 1;
    m_mode = kModeAddress;
    return true;
  }

  bool dataMatch(MacroParams& params, int& i) {
    const int kind = params[i].kind;
    const bool one = kind != kKindDm2, two = kind != kKindDm1;
    if (one && CExecutionCommand::GetRamDataMatchBrk1()->IsEmpty()) {
      MacroLogError(m_frame, IDS_MACRO_DATAMATCH1_UNDEFINED);
      return false;
    }
    if (two && CExecutionCommand::GetRamDataMatchBrk2()->IsEmpty()) {
      MacroLogError(m_frame, IDS_MACRO_DATAMATCH2_UNDEFINED);
      return false;
    }
    m_record.m_bRamMatch1 = one;
    m_record.m_bRamMatch2 = two;
    if (kind == kKindDmOr || kind == kKindDmAnd) m_record.m_bAnd = kind == kKindDmAnd;
    if (kind != kKindDmAnd && nextIs(params, i, kKindCount)) {
      DWORD count = 0;
      if (!readCount(params[++i].value, count)) return false;
      m_record.m_dwMatchCount[0] = m_record.m_dwCountValue[0] = count;
      m_record.m_bPassCount[0] = m_record.m_bPassCountAvailable[0] = 1;
    }
    m_mode = m_mode == kModeAddress ? kModeBoth : kModeDataMatch;
    return true;
  }

  // The grammar gives the option's kind twice before the value: the second one, which
  // the value follows, arms the limit. A count beyond the counter is the longest limit.
  void timeOut(MacroParams& params, int i) {
    if (!nextIs(params, i, kKindTimeOutValue) || params[i + 1].value > 0xFFFFFFFF) return;
    app().m_bRunLimit = 1;
    app().m_nRunLimitTicks = static_cast<int32_t>(std::min<ULONGLONG>(params[i + 1].value, INT32_MAX));
  }

  bool readCount(ULONGLONG value, DWORD& count) {
    if (value < 1 || value > 65535) {
      MacroLogError(m_frame, IDS_MACRO_COUNT_RANGE);
      return false;
    }
    count = static_cast<DWORD>(value);
    return true;
  }

  CMainFrame& m_frame;
  CDataMatchStatusNode& m_record;
  DWORD m_mode = 0;
};

}  // namespace

MacroGoBreakState MacroGoBreakState::save() {
  MacroGoBreakState state;
  if (CTmpBrkPointCollection* list = CExecutionCommand::GetTmpBrkPoint2(); !list->IsEmpty())
    state.addressBreak = list->GetHead();
  if (CDataMatchStatusCollection* list = CExecutionCommand::GetDataMatchStatus(); !list->IsEmpty())
    state.dataMatch = list->GetHead();
  state.mode = app().m_pExecCmd->m_nBreakMode;
  return state;
}

void MacroGoBreakState::restore() const {
  if (addressBreak) {
    CExecutionCommand::GetTmpBrkPoint2()->RemoveAll();
    CExecutionCommand::GetTmpBrkPoint2()->AddTail(*addressBreak);
  }
  if (dataMatch) {
    CExecutionCommand::GetDataMatchStatus()->RemoveAll();
    CExecutionCommand::GetDataMatchStatus()->AddTail(*dataMatch);
  }
  app().m_pExecCmd->SetBreakMode(mode);
}

std::optional<MacroGoBreakState> EnterMacroGoConditions(CMainFrame& frame, MacroParams& params) {
  const MacroGoBreakState saved = MacroGoBreakState::save();
  CDataMatchStatusNode record = runRecord(saved);
  GoParameters conditions(frame, record);
  if (!conditions.read(params)) return std::nullopt;
  CExecutionCommand::GetDataMatchStatus()->RemoveAll();
  CExecutionCommand::GetDataMatchStatus()->AddTail(record);
  app().m_pExecCmd->SetBreakMode(conditions.mode());
  return saved;
}

void DisarmMacroRunLimit() {
  app().m_bRunLimit = 0;
  app().m_nRunLimitTicks = 0;
}

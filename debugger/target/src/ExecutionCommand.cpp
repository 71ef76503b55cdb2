// Run control, the flush of pending changes and the break polls.
#include "target/ExecutionCommand.h"

#include "Gamtel.h"
#include "resources/VexoStrings.h"
#include "target/CacheMarks.h"

namespace {

constexpr BYTE kStateRunning = 0, kStateStopped = 1;
constexpr int kSimStillRunning = 1;

int targetKind() { return GetNqBaseApp()->m_nIceType; }

// The simulator's start of a run that only the emulator's start needs.
int noEmulatorStart(CGamtel&, WORD*) { return 0; }

// Each node goes out as one value of the command's write unit.
template <class List>
bool sendChanges(CExecutionCommand& command, List* list, WORD memoryKind) {
  if (!list || list->IsEmpty()) return true;
  for (POSITION pos = list->GetHeadPosition(); pos;) {
    const auto& node = list->GetNext(pos);
    const uint32_t value = node.m_nValue;
    const DWORD address = node.m_Address.GetLinear();
    if (!command.CallEmulator([&](CGamtel& ice, WORD* status) {
          return ice.mem_wr(memoryKind, address, command.m_nWriteUnit, 1, &value, status);
        }))
      return false;
  }
  list->RemoveAll();
  return true;
}

void markStopped() {
  g_bDataCacheStale = g_bRegistersModified = g_bGeneralCacheStale = g_bTraceCacheStale = 1;
  g_bPcStale = g_bRegisterImageStale = g_bExecutedMarksStale = 1;
}

void markReset() {
  if (g_pBrkStatList) g_pBrkStatList->RemoveAll();
  g_bDataCacheStale = g_bGeneralCacheStale = g_bRegistersModified = 1;
  g_bPcStale = g_bRegisterImageStale = g_bExecutedMarksStale = 1;
}

}  // namespace

CExecutionCommand::CExecutionCommand() {
  const CNqBaseApp* app = GetNqBaseApp();
  const int kind = app ? app->m_nIceType : 4;
  if (kind == 5 || IsOnChipKind(kind)) m_wBreakConditions |= BREAK_POINTS_ENABLED;
}

bool CExecutionCommand::FlushPendingChanges() {
  SetStatus(TARGET_OK);
  if (IsSimulator()) return true;
  bool sent = true;
  if (GetNqBaseApp()->m_nDebugMode == 0)
    sent = sendChanges(*this, g_pChangeCodeMem, 0x3001) && sendChanges(*this, g_pChangeGeneralMem, 0x3021);
  if (sent) sent = sendChanges(*this, g_pChangeDataMem, 0x3011);
  if (!sent) SetStatus(TARGET_COMM_FAILED);
  return sent;
}

// The simulator's starter gives false where the simulator has no such start, or where
// the simulator refused it (the status and message are then the result check's): the
// target stays stopped.
template <class Emulator, class Simulator>
CExecutionCommand& CExecutionCommand::launch(Emulator emulator, Simulator simulator) {
  SetStatus(TARGET_OK);
  if (IsSimulator()) {
    if (!simulator(Sim())) return *this;
  } else if (!CallEmulator(emulator)) {
    return *this;
  }
  SetStatus(TARGET_RUNNING);
  return *this;
}

template <class Emulator, class Simulator>
CExecutionCommand& CExecutionCommand::start(Emulator emulator, Simulator simulator) {
  return FlushPendingChanges() ? launch(emulator, simulator) : *this;
}

// A failed send of the break conditions has shown its message; the start goes on.
CExecutionCommand& CExecutionCommand::Go() {
  if (!FlushPendingChanges()) return *this;
  SendBreakConditions();
  PrepareBreakParameters();
  const BOOL clear = GetNqBaseApp()->m_bClearTimerOnRun;
  return launch([&](CGamtel& ice, WORD* s) { return ice.go(ToEmuBreakParam(m_BreakParam), clear, s); },
               [&](CNqBaseApp::SimEntryPoints& sim) { return CallSimulator(sim.SimStart_Break, ToSimBreakParam(m_BreakParam)); });
}

CExecutionCommand& CExecutionCommand::GoBreak(WORD savedCode) {
  if (!FlushPendingChanges()) return *this;
  SendBreakConditions();
  PrepareBreakParameters();
  return launch([&](CGamtel& ice, WORD* s) { return ice.go_brk(savedCode, ToEmuBreakParam(m_BreakParam), s); },
               [&](CNqBaseApp::SimEntryPoints& sim) {
                 return CallSimulator(sim.SimStart_Restart, savedCode, ToSimBreakParam(m_BreakParam));
               });
}

// The simulator has no on-chip starts of its own: the run takes the break record as Go
// does, and a run to an address makes the address its address break, met at its first pass.
CExecutionCommand& CExecutionCommand::simulatorRun(const DWORD* stopAt) {
  if (!FlushPendingChanges()) return *this;
  SendBreakConditions();
  PrepareBreakParameters();
  if (stopAt) {
    m_BreakParam.dwAddress = *stopAt;
    m_BreakParam.wPassCount = 1;
    m_BreakParam.byEnables |= 1;
  }
  return launch(noEmulatorStart, [&](CNqBaseApp::SimEntryPoints& sim) {
    return CallSimulator(sim.SimStart_Break, ToSimBreakParam(m_BreakParam));
  });
}

CExecutionCommand& CExecutionCommand::GoQov() {
  if (IsSimulator()) return simulatorRun(nullptr);
  return start([](CGamtel& ice, WORD* s) { return ice.go_qov(s); }, [](CNqBaseApp::SimEntryPoints&) { return false; });
}

CExecutionCommand& CExecutionCommand::GoQovToAddress(DWORD address) {
  if (IsSimulator()) return simulatorRun(&address);
  return start([=](CGamtel& ice, WORD* s) { return ice.go_qov_brkadr(address, s); },
               [](CNqBaseApp::SimEntryPoints&) { return false; });
}

CExecutionCommand& CExecutionCommand::StepIn() {
  m_wSimStepsLeft = 0;
  return start([](CGamtel& ice, WORD* s) { return ice.stpin(s); },
               [this](CNqBaseApp::SimEntryPoints& sim) { return CallSimulator(sim.StepIn); });
}

// The simulator steps one instruction at a time: the step poll starts the next one until
// the count is done, so the caller polls the steps as one. No steps cannot be started.
CExecutionCommand& CExecutionCommand::StepInCount(WORD count) {
  m_wSimStepsLeft = 0;
  if (IsSimulator() && count == 0) {
    SetStatus(TARGET_OK);
    GetNqBaseApp()->ShowMessageId(IDS_VALUE_OUT_OF_RANGE, MB_ICONSTOP | MB_SYSTEMMODAL, static_cast<UINT>(-1));
    return SetStatus(TARGET_ERROR), *this;
  }
  return start([=](CGamtel& ice, WORD* s) { return ice.stpin_inst(count, s); },
               [&](CNqBaseApp::SimEntryPoints& sim) {
                 if (!CallSimulator(sim.StepIn)) return false;
                 m_wSimStepsLeft = static_cast<WORD>(count - 1);
                 return true;
               });
}

// The simulator steps over one instruction: it takes no count.
CExecutionCommand& CExecutionCommand::StepOver() {
  m_wSimStepsLeft = 0;
  return start([](CGamtel& ice, WORD* s) { return ice.stpover(s); },
               [this](CNqBaseApp::SimEntryPoints& sim) { return CallSimulator(sim.StepOver); });
}

CExecutionCommand& CExecutionCommand::StepOverCount(WORD count) {
  return start([=](CGamtel& ice, WORD* s) { return ice.stpover_inst(count, s); },
               [this](CNqBaseApp::SimEntryPoints& sim) { return CallSimulator(sim.StepOver); });
}

template <class Emulator, class Simulator>
CExecutionCommand& CExecutionCommand::reset(Emulator emulator, Simulator simulator, bool marksAll) {
  if (!FlushPendingChanges()) return *this;
  if (IsSimulator() ? !simulator(Sim()) : !emulator()) return *this;
  if (marksAll) markReset();
  else g_bPcStale = 1;
  return *this;
}

CExecutionCommand& CExecutionCommand::Reset(int mode) {
  return reset(
      [&] { return mode != 0 || CallEmulator([](CGamtel& ice, WORD* s) { return ice.reset(s); }); },
      [this](CNqBaseApp::SimEntryPoints& sim) { return CallSimulator(sim.SimReset); }, true);
}

// Mode 2 restarts the emulator itself, which answers no more: its result is not looked at.
CExecutionCommand& CExecutionCommand::ResetSystem(BYTE mode) {
  return reset(
      [&] {
        if (!g_pGamtel) return true;
        WORD statusWord = 0;
        BYTE reply = 0;
        const int linkResult = g_pGamtel->reset_system(mode, &statusWord, &reply);
        if (mode == 2) return true;
        CheckResult(linkResult, statusWord, &reply);
        return IsOk();
      },
      [](CNqBaseApp::SimEntryPoints&) { return true; }, true);
}

CExecutionCommand& CExecutionCommand::ResetForRun(int) {
  return reset([&] { return CallEmulator([](CGamtel& ice, WORD* s) { return ice.reset(s); }); },
               [this](CNqBaseApp::SimEntryPoints& sim) { return CallSimulator(sim.SimReset); }, false);
}

CExecutionCommand& CExecutionCommand::Terminate() {
  SetStatus(TARGET_OK);
  m_wSimStepsLeft = 0;
  if (!IsSimulator()) CallEmulator([](CGamtel& ice, WORD* s) { return ice.term(s); });
  else CallSimulator(Sim().SimStop);
  return *this;
}

void CExecutionCommand::PrepareBreakParameters() {
  m_BreakParam = BuildBreakParameters(CurrentBreakSources(targetKind(), m_nBreakMode));
}

// On kinds 7 and 8 a running target pushes its break report; a poll that finds none
// means the target still runs.
bool CExecutionCommand::readGoReport(BreakReport& r) {
  if (IsSimulator()) {
    auto check = Sim().CheckBreakGo;
    DWORD first = 0;
    const int32_t result = check ? check(&r.state, &first, &r.pc, &r.breakStatus, &r.addressPassLeft, &r.dataPassLeft1) : -2;
    // Here 1 means the run goes on; any other failure is no report of a break.
    if (result == kSimStillRunning) r.state = kStateRunning;
    else if (!CheckSimResult(result)) return false;
    r.breakAddress = r.pc;
    r.detail = 0;
    r.hasDataPassLeft2 = false;
    return true;
  }
  if (!g_pGamtel) {
    SetStatus(TARGET_COMM_FAILED);
    return false;
  }
  WORD statusWord = 0;
  const bool pushed = IsOnChipKind(targetKind()) && GetNqBaseApp()->m_bRunning;
  const int linkResult =
      pushed ? g_pGamtel->go_brkchk_int(&statusWord, &r.state, &r.pc, &r.breakAddress, &r.breakStatus, &r.detail,
                                        &r.addressPassLeft, &r.dataPassLeft1, &r.dataPassLeft2)
             : g_pGamtel->go_brkchk(&statusWord, &r.state, &r.pc, &r.breakAddress, &r.breakStatus, &r.detail,
                                    &r.addressPassLeft, &r.dataPassLeft1, &r.dataPassLeft2);
  if (pushed && linkResult == 0) {
    r.state = kStateRunning;
    r.pc = m_PcAddress.GetLinear();
    r.detail = m_dwBreakDetail;
    return true;
  }
  CheckResult(linkResult, statusWord);
  return IsOk();
}

bool CExecutionCommand::readStepReport(BreakReport& r) {
  if (IsSimulator()) {
    auto check = Sim().CheckBreakStep;
    DWORD first = 0;
    const int32_t result = check ? check(&r.state, &first, &r.pc, &r.breakStatus) : -2;
    if (result == kSimStillRunning) r.state = kStateRunning;
    else if (!CheckSimResult(result)) return false;
    r.breakAddress = r.pc;
    r.detail = 0;
    return true;
  }
  return CallEmulator([&](CGamtel& ice, WORD* s) {
    return ice.stp_brkchk(s, &r.state, &r.pc, &r.breakAddress, &r.breakStatus, &r.detail);
  });
}

void CExecutionCommand::takeStop(const BreakReport& r, bool keepPassCount, bool withPassCounts) {
  SetStatus(TARGET_BREAK);
  m_dwBreakDetail = r.detail;
  m_PcAddress = CCodeAddress(r.pc);
  m_BreakAddress = CCodeAddress(r.breakAddress);
  m_dwBreakStatus = r.breakStatus;
  if (withPassCounts) {
    if (!keepPassCount) m_wAddressPassLeft = r.addressPassLeft;
    const CDataMatchStatusNode* record =
        g_pDataMatchStatus && !g_pDataMatchStatus->IsEmpty() ? &g_pDataMatchStatus->GetHead() : nullptr;
    if (record && record->m_bPassCountAvailable[0] == 1) m_wDataPassLeft1 = r.dataPassLeft1;
    if (record && record->m_bPassCountAvailable[1] == 1 && r.hasDataPassLeft2) m_wDataPassLeft2 = r.dataPassLeft2;
  }
  if (g_pBrkStatList) g_pBrkStatList->ReadFromTarget();
  markStopped();
}

CExecutionCommand& CExecutionCommand::CheckBreakAfterGo(BOOL keepPassCount) {
  SetStatus(TARGET_OK);
  BreakReport r;
  if (!readGoReport(r)) return *this;
  if (r.state == kStateRunning) {
    SetStatus(TARGET_RUNNING);
    m_dwBreakDetail = r.detail;
    m_PcAddress = CCodeAddress(r.pc);
  } else if (r.state == kStateStopped) {
    takeStop(r, keepPassCount != 0, true);
  }
  return *this;
}

CExecutionCommand& CExecutionCommand::CheckBreakAfterStep() {
  SetStatus(TARGET_OK);
  BreakReport r;
  if (!readStepReport(r)) return *this;
  if (r.state == kStateStopped && m_wSimStepsLeft > 0) {
    --m_wSimStepsLeft;
    if (CallSimulator(Sim().StepIn)) SetStatus(TARGET_RUNNING);
    else m_wSimStepsLeft = 0;
    return *this;
  }
  if (r.state == kStateRunning) SetStatus(TARGET_RUNNING);
  else if (r.state == kStateStopped) takeStop(r, true, false);
  return *this;
}

CExecutionCommand& CExecutionCommand::ReadBreakResult(CBreakResult* result) {
  result->m_PcAddress = m_PcAddress;
  result->m_BreakAddress = m_BreakAddress;
  result->m_dwBreakDetail = m_dwBreakDetail;
  result->m_dwBreakStatus = m_dwBreakStatus;
  result->m_dwAddressPassLeft = m_wAddressPassLeft;
  result->m_dwDataPassLeft1 = m_wDataPassLeft1;
  result->m_dwDataPassLeft2 = m_wDataPassLeft2;
  return *this;
}

CExecutionCommand& CExecutionCommand::ReadBreakAddress(CCodeAddress* address) {
  *address = m_BreakAddress;
  return *this;
}

CExecutionCommand& CExecutionCommand::ReadPcAddress(CCodeAddress* address) {
  *address = m_PcAddress;
  return *this;
}

CExecutionCommand& ExecGo(CExecutionCommand& command) { return command.Go(); }
CExecutionCommand& ExecGoBreak(CExecutionCommand& command, WORD savedCode) { return command.GoBreak(savedCode); }
CExecutionCommand& ExecGoQov(CExecutionCommand& command) { return command.GoQov(); }
CExecutionCommand& ExecGoQovToAddress(CExecutionCommand& command, DWORD address) {
  return command.GoQovToAddress(address);
}
CExecutionCommand& ExecStepIn(CExecutionCommand& command) { return command.StepIn(); }
CExecutionCommand& ExecStepInCount(CExecutionCommand& command, WORD count) { return command.StepInCount(count); }
CExecutionCommand& ExecStepOver(CExecutionCommand& command) { return command.StepOver(); }
CExecutionCommand& ExecStepOverCount(CExecutionCommand& command, WORD count) { return command.StepOverCount(count); }
CExecutionCommand& ExecReset(CExecutionCommand& command, int mode) { return command.Reset(mode); }
CExecutionCommand& ExecResetSystem(CExecutionCommand& command, BYTE mode) { return command.ResetSystem(mode); }
CExecutionCommand& ExecResetForRun(CExecutionCommand& command, int mode) { return command.ResetForRun(mode); }
CExecutionCommand& ExecTerminate(CExecutionCommand& command) { return command.Terminate(); }
CExecutionCommand& ExecCheckBreakAfterGo(CExecutionCommand& command, BOOL keepPassCount) {
  return command.CheckBreakAfterGo(keepPassCount);
}
CExecutionCommand& ExecCheckBreakAfterStep(CExecutionCommand& command) { return command.CheckBreakAfterStep(); }

CTargetManipulator<CExecutionCommand, WORD> ExecGoBreakWith(WORD savedCode) { return {ExecGoBreak, savedCode}; }
CTargetManipulator<CExecutionCommand, DWORD> ExecGoQovToAddressWith(DWORD address) {
  return {ExecGoQovToAddress, address};
}
CTargetManipulator<CExecutionCommand, WORD> ExecStepInCountWith(WORD count) { return {ExecStepInCount, count}; }
CTargetManipulator<CExecutionCommand, WORD> ExecStepOverCountWith(WORD count) { return {ExecStepOverCount, count}; }
CTargetManipulator<CExecutionCommand, int> ExecResetWith(int mode) { return {ExecReset, mode}; }
CTargetManipulator<CExecutionCommand, BYTE> ExecResetSystemWith(BYTE mode) { return {ExecResetSystem, mode}; }
CTargetManipulator<CExecutionCommand, int> ExecResetForRunWith(int mode) { return {ExecResetForRun, mode}; }
CTargetManipulator<CExecutionCommand, BOOL> ExecCheckBreakAfterGoWith(BOOL keepPassCount) {
  return {ExecCheckBreakAfterGo, keepPassCount};
}

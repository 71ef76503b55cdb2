// The breakpoints of a step over a call. Stepping over a call runs the called code whole,
// code the user does not step through: the enabled breakpoints are set for that one
// step as a run sets them, so the step ends at the first one the call meets, and they
// are cleared when the step has ended. A step over any other instruction runs nothing
// more than itself and sets none.
//
// The simulator and the in-circuit emulators get the enabled breakpoints as Execute sends
// them, leaving out the one at the program counter: the step starts on it, and its break
// code would stop the step before it ran. The on-chip and newer emulators prepare them as
// for a run (a breakpoint at the program counter becomes a hardware one there).
#include <optional>

#include "frame/MainFrame.h"
#include "isa/J5Isa.h"
#include "shell/NqBaseApp.h"
#include "target/DasmVexo.h"
#include "target/ExecutionCommand.h"
#include "target/RegisterCommand.h"

namespace {

CNqBaseApp& app() { return *GetNqBaseApp(); }

bool preparedLikeARun(const CNqBaseApp& a) {
  return a.m_nDebugMode == 0 && (a.m_nIceType == 5 || a.m_nIceType == 7 || a.m_nIceType == 8);
}

// BL, to an address or through a register: the one instruction whose step over runs more.
bool callAt(DWORD pc) {
  CDasmVexo dasm(&app().m_DbgInfo);
  WORD word = 0;
  if (!dasm.ReadCodeWord(pc, &word)) return false;
  const j5isa::Row* row = j5isa::instructionEncoding().rowOfWord(word);
  return row && row->mnemonic == "BL";
}

bool anyEnabled(const CPermBrkPointCollection& list) {
  for (POSITION pos = list.GetHeadPosition(); pos;)
    if (list.GetNext(pos).IsEnabled()) return true;
  return false;
}

// As a run of this debug mode decides: the break conditions' bit, or in the reduced
// modes a target with breakpoints at all.
bool breakpointsTakePart(CNqBaseApp& a) {
  if (a.m_nDebugMode != 0) return a.m_nHwBreakLimit != 0;
  a.m_pExecCmd->ReadBreakConditions();
  return a.m_pExecCmd->GetBreakConditionBit(BREAK_POINTS_ENABLED) == 1;
}

// Arming and disarming happen between instruction steps, while the target stands still:
// they read and write it as a run's start and break do, which the stepping flag of a
// source-level or counted step would keep from the emulator's memory. The busy flag keeps
// the commands out meanwhile, as it does while a run's start prepares its breakpoints.
class StandingStill {
 public:
  explicit StandingStill(CNqBaseApp& a)
      : m_stepping(a.m_bStepping), m_busy(a.m_bBusy), m_wasStepping(a.m_bStepping), m_wasBusy(a.m_bBusy) {
    m_stepping = 0;
    m_busy = 1;
  }
  ~StandingStill() {
    m_stepping = m_wasStepping;
    m_busy = m_wasBusy;
  }
  StandingStill(const StandingStill&) = delete;
  StandingStill& operator=(const StandingStill&) = delete;

 private:
  BOOL &m_stepping, &m_busy;
  const BOOL m_wasStepping, m_wasBusy;
};

}  // namespace

// Nothing is read from the target while no breakpoint is enabled.
void CMainFrame::ArmStepBreakpoints() {
  CNqBaseApp& a = app();
  const CPermBrkPointCollection* list = CExecutionCommand::GetPermBrkPoint();
  if (m_stepBreakpoints != StepBreakpoints::None || !list || !a.m_pExecCmd || !a.m_pRegisterCmd || !anyEnabled(*list))
    return;
  StandingStill still(a);
  CPcAddress at;
  if (!a.m_pRegisterCmd->GetPC(at).IsOk() || !callAt(at.GetLinear())) return;
  const DWORD pc = at.GetLinear();
  if (preparedLikeARun(a)) {
    if (PrepareBreakpointsForRun(at))
      m_stepBreakpoints = StepBreakpoints::Prepared;
    else
      UndoRunRecordsOfAbandonedStart();
    return;
  }
  if (!breakpointsTakePart(a)) return;
  m_StepBreakpointsSent.RemoveAll();
  for (POSITION pos = list->GetHeadPosition(); pos;) {
    CPermBrkPointNode node = list->GetNext(pos);
    // Size 0 until the target takes it: a copy keeps what an earlier run left in it.
    node.m_wSize = 0;
    if (node.IsEnabled() && node.m_Address.GetLinear() != pc) m_StepBreakpointsSent.AddTail(node);
  }
  if (m_StepBreakpointsSent.IsEmpty()) return;
  m_StepBreakpointsSent.SetAllToTarget();
  // Only those the target set are cleared again: clearing puts their saved code back.
  for (POSITION pos = m_StepBreakpointsSent.GetHeadPosition(); pos;) {
    const POSITION here = pos;
    if (m_StepBreakpointsSent.GetNext(pos).m_wSize != 2) m_StepBreakpointsSent.RemoveAt(here);
  }
  if (!m_StepBreakpointsSent.IsEmpty()) m_stepBreakpoints = StepBreakpoints::Sent;
}

void CMainFrame::DisarmStepBreakpoints() {
  if (m_stepBreakpoints == StepBreakpoints::None) return;
  StandingStill still(app());
  const StepBreakpoints armed = m_stepBreakpoints;
  m_stepBreakpoints = StepBreakpoints::None;
  if (armed == StepBreakpoints::Prepared) RestoreBreakpointsAfterRun();
  if (armed != StepBreakpoints::Sent) return;
  m_StepBreakpointsSent.ClearAllFromTarget();
  m_StepBreakpointsSent.RemoveAll();
}

// The program counter and the break conditions are read only when an enabled breakpoint
// exists: a counted step on an emulator pays nothing more without one.
BOOL CMainFrame::IsAtBreakpoint() {
  CNqBaseApp& a = app();
  const CPermBrkPointCollection* list = CExecutionCommand::GetPermBrkPoint();
  std::optional<DWORD> pc;
  for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;) {
    const CPermBrkPointNode& node = list->GetNext(pos);
    if (!node.IsEnabled()) continue;
    if (!pc) {
      CPcAddress at;
      if (!a.m_pRegisterCmd || !a.m_pRegisterCmd->GetPC(at).IsOk()) return FALSE;
      pc = at.GetLinear();
    }
    if (node.m_Address.GetLinear() == *pc) return a.m_pExecCmd && breakpointsTakePart(a);
  }
  return FALSE;
}

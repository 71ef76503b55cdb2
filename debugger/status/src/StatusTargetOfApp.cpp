// The status window's target: the application's command objects and debug information.
// An object the target layer did not make (no trace memory, no cycle counter) answers
// with the preset values the window shows for a failed read.
#include "status/StatusTargetOfApp.h"

#include "target/ExecutionCommand.h"
#include "target/RegisterCommand.h"
#include "target/TargetResources.h"
#include "target/TraceMemoryCommand.h"

namespace {

// The symbols the window names an address by: code labels and functions.
constexpr DWORD kCodeSymbols = 0x240001;

}  // namespace

CPcAddress CStatusTargetOfApp::ProgramCounter() {
  CPcAddress pc;
  if (m_app.m_pRegisterCmd) m_app.m_pRegisterCmd->GetPC(pc);
  return pc;
}

CString CStatusTargetOfApp::SymbolAt(DWORD linear) {
  if (!m_app.m_DbgInfo.findFirstSymValue(linear, kCodeSymbols)) return CString();
  return m_app.m_DbgInfo.getSymValueInfo().name;
}

DWORD CStatusTargetOfApp::ExecutionTime() {
  CBreakResult result;
  if (m_app.m_pExecCmd) m_app.m_pExecCmd->ReadBreakResult(&result);
  return result.m_dwBreakDetail;
}

CCycleCount CStatusTargetOfApp::CycleCounter() {
  CCycleCount count;
  if (m_app.m_pCycleCounterCmd) CycleCounterRead(*m_app.m_pCycleCounterCmd, &count);
  return count;
}

// A command object of its own, as the change dialog's caller has.
void CStatusTargetOfApp::WriteCycleCounter(DWORD count) {
  CCycleCounterCommand command;
  CCycleCount value;
  value.m_dwCount = count;
  CycleCounterWrite(command, value);
}

void CStatusTargetOfApp::TracePointer(DWORD* pointer, BOOL* overflow) {
  if (m_app.m_pTraceMemCmd) TraceMemGetPointer(*m_app.m_pTraceMemCmd, pointer, overflow);
}

void CStatusTargetOfApp::ClearTracePointer() {
  if (m_app.m_pTraceMemCmd) m_app.m_pTraceMemCmd->ClearTrace();
}

std::vector<DWORD> CStatusTargetOfApp::BreakCauses() {
  std::vector<DWORD> causes;
  if (g_pBrkStatList)
    for (POSITION pos = g_pBrkStatList->GetHeadPosition(); pos;) causes.push_back(g_pBrkStatList->GetNext(pos).m_dwCause);
  return causes;
}

void CStatusTargetOfApp::ReadBreakCauses() {
  if (g_pBrkStatList) g_pBrkStatList->ReadFromTarget();
}

CCodeAddress CStatusTargetOfApp::BreakAddress() {
  CCodeAddress address;
  if (m_app.m_pExecCmd) m_app.m_pExecCmd->ReadBreakAddress(&address);
  return address;
}

CoverageCounts CStatusTargetOfApp::CountCoverage(DWORD first, DWORD last) {
  return ::CountCoverage(m_app, first, last);
}

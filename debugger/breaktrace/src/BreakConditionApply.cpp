// OK of the break-condition dialogs, second half: the checked plan written into the
// break lists, the switches and the trace count sent, the break mode set, and the texts
// kept in the application's histories.
#include "breaktrace/BreakConditionDialogs.h"
#include "shell/NqBaseApp.h"
#include "target/ExecutionCommand.h"
#include "target/TraceMemoryCommand.h"

namespace {

CNqBaseApp& app() { return *GetNqBaseApp(); }

template <class List, class Node>
void replaceWith(List* list, const Node& node) {
  if (!list) return;
  list->RemoveAll();
  list->AddTail(node);
}

}  // namespace

void CBreakConditionFields::apply(const BreakConditionPlan& plan) {
  CNqBaseApp& a = app();
  if (m_bAddressBreak) replaceWith(CExecutionCommand::GetTmpBrkPoint2(), plan.pc);
  if (m_Channel[0].on && ChannelCount() > 0) replaceWith(CExecutionCommand::GetRamDataMatchBrk1(), plan.channel[0]);
  if (m_Channel[1].on && ChannelCount() > 1) replaceWith(CExecutionCommand::GetRamDataMatchBrk2(), plan.channel[1]);
  replaceWith(CExecutionCommand::GetDataMatchStatus(), plan.status);
  if (!m_pExecCmd) return;
  if (a.m_bHasTrace) {
    if (m_bTraceCountBreak && a.m_pTraceMemCmd) a.m_pTraceMemCmd->SetTraceOverflow(plan.traceCount);
    m_pExecCmd->SetBreakConditionBit(BREAK_ON_TRACE_COUNT, m_bTraceCountBreak);
  }
  SendExternalBreaks();
  m_pExecCmd->SetBreakConditionBit(BREAK_ON_POWER_DOWN, m_bPowerDown);
  m_pExecCmd->SetBreakConditionBit(BREAK_ON_ROM_NA_ACCESS, m_bRomNa);
  m_pExecCmd->SetBreakConditionBit(BREAK_ON_RAM_NA_ACCESS, m_bRamNa);
  m_pExecCmd->SendBreakConditions();
  const bool ram = ChannelCount() > 0 && (m_Channel[0].on || m_Channel[1].on);
  m_pExecCmd->SetBreakMode((m_bAddressBreak ? 1 : 0) | (ram ? 2 : 0));
  keepHistories();
}

// External break 1 alone: its edge is sent only while it is switched on.
void CBreakConditionFields::SendExternalBreaks() {
  if (!app().m_bHasExtBreak) return;
  if (m_bExtBreak1) m_pExecCmd->SetExternalBreakEdge(m_nEdge1 == 1 ? 1 : 0);
  m_pExecCmd->SetBreakConditionBit(BREAK_EXTERNAL_1, m_bExtBreak1);
}

void CBreakConditionFields::keepHistories() {
  auto keep = [](const CString& text, void (CNqBaseApp::*add)(const CString&)) {
    if (!text.IsEmpty()) (app().*add)(text);
  };
  keep(m_strTraceCount, &CNqBaseApp::AddConditionHistory4);
  keep(m_strBreakAddress, &CNqBaseApp::AddAddressHistory);
  for (int ch = 0; ch < ChannelCount(); ++ch) keep(m_Channel[ch].address, &CNqBaseApp::AddAddressHistory);
  for (int ch = 0; ch < ChannelCount(); ++ch) keep(m_Channel[ch].data, &CNqBaseApp::AddConditionHistory2);
  for (int ch = 0; ch < ChannelCount(); ++ch) {
    keep(m_Channel[ch].addressMask, &CNqBaseApp::AddConditionHistory3);
    keep(m_Channel[ch].dataMask, &CNqBaseApp::AddConditionHistory3);
  }
  keep(m_strPassCount, &CNqBaseApp::AddConditionHistory1);
  if (ChannelCount() > 0) keep(m_Channel[0].matchCount, &CNqBaseApp::AddConditionHistory1);
}

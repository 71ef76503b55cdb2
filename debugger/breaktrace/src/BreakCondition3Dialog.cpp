// What the per-channel dialog does apart from the two-channel one: a pass count for each
// channel on its own, and both external breaks of kinds 7 and 8 read and sent together.
#include "breaktrace/BreakConditionDialogs.h"
#include "shell/NqBaseApp.h"
#include "target/ExecutionCommand.h"

namespace {

CNqBaseApp& app() { return *GetNqBaseApp(); }
bool isNewerEmulator() { return app().m_nIceType == 7 || app().m_nIceType == 8; }

}  // namespace

bool CBreakCondition3Dialog::ReadsExternalBreak() const { return app().m_bHasExtBreak || isNewerEmulator(); }

bool CBreakCondition3Dialog::IsPassCountUsable(int channel) const {
  return m_Channel[channel].on && !m_Channel[channel].IsWord();
}

void CBreakCondition3Dialog::ReadExternalBreaks() {
  CBreakConditionFields::ReadExternalBreaks();
  if (!isNewerEmulator()) return;
  m_bExtBreak2 = m_pExecCmd->IsExternalBreakEnabled(2);
  m_nEdge2 = m_pExecCmd->GetExternalBreakEdge(2) == 0 ? 0 : 1;
}

// Kinds 7 and 8 take both inputs in one command, the edge of an input that is off as 0.
void CBreakCondition3Dialog::SendExternalBreaks() {
  if (!isNewerEmulator()) return CBreakConditionFields::SendExternalBreaks();
  m_pExecCmd->SetExternalBreakEnable(m_bExtBreak1, m_bExtBreak2);
  const BYTE edge1 = m_bExtBreak1 && m_nEdge1 == 1 ? 1 : 0, edge2 = m_bExtBreak2 && m_nEdge2 == 1 ? 1 : 0;
  m_pExecCmd->SetExternalBreakEdges(edge1, edge2);
}

// Kind 5 has no second channel: its count box stays empty whatever the record holds.
int CBreakCondition3Dialog::ShownCountChannels() const { return isNewerEmulator() ? 2 : 1; }

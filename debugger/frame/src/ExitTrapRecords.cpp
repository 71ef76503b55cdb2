// The exit trap: the run's breakpoint changes as the profile keeps them while the
// debugger is closed with the target running, and their reading back after the resumed
// start's project read, so that the list the project kept gets undone as the closed
// run's break would have undone it.
#include "frame/MainFrame.h"
#include "shell/NqBaseApp.h"

namespace {

ExitTrapNode toProfile(const CPermBrkPointNode& node) {
  ExitTrapNode out;
  out.segment = node.m_Address.m_nSegment;
  out.offset = node.m_Address.m_dwOffset;
  out.attribute = node.m_Address.m_wKind;
  out.size = node.m_wSize;
  for (int i = 0; i < 5; ++i) out.instruction[i] = node.m_abTargetNumber[i];
  out.settingType = node.m_bEnable == 1;
  out.breakPointType = node.m_nType == 1;
  return out;
}

CPermBrkPointNode fromProfile(const ExitTrapNode& in) {
  CPermBrkPointNode node;
  node.m_Address = CCodeAddress(in.segment, in.offset, in.attribute);
  node.m_wSize = in.size;
  for (int i = 0; i < 5; ++i) node.m_abTargetNumber[i] = in.instruction[i];
  node.m_bEnable = in.settingType ? 1 : 0;
  node.m_nType = in.breakPointType ? 1 : 0;
  return node;
}

}  // namespace

ExitTraps CMainFrame::GetExitTraps() const {
  ExitTraps traps;
  traps.node1Flag = m_bExitNode1;
  traps.node1 = toProfile(m_ExitNode1);
  traps.node2Flag = m_bExitNode2;
  traps.node2 = toProfile(m_ExitNode2);
  traps.node2EraseFlag = m_bExitNode2Erase;
  traps.node3 = toProfile(m_ExitNode3);
  return traps;
}

void CMainFrame::RestoreExitTraps(const ExitTraps& traps) {
  m_bExitNode1 = traps.node1Flag;
  m_ExitNode1 = fromProfile(traps.node1);
  m_bExitNode2 = traps.node2Flag;
  m_ExitNode2 = fromProfile(traps.node2);
  m_bExitNode2Erase = traps.node2EraseFlag;
  m_ExitNode3 = fromProfile(traps.node3);
}

void CMainFrame::RestoreExitTrapsFromProfile() { RestoreExitTraps(ReadExitTraps(*GetNqBaseApp())); }

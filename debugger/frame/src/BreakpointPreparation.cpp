// The run's breakpoints on the on-chip and newer emulators: before the go the permanent
// list is rearranged for that one run (hardware breakpoints the emulator holds, software
// breakpoints patched into the flash as 0FFH 0FEH over the code word), and at the break
// the code words go back and the list gets its former types. Each change is kept in the
// frame, so that a close while running can save it for the next start.
//
// Flash is never left erased: a block is read whole into the image before it is written,
// the target layer erases each block only with its content in hand and writes it right
// after, and a failure keeps the block's mark so that the next run or break finishes it.
#include <algorithm>
#include <string>
#include <vector>

#include "frame/MainFrame.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/CodeMemoryAccess.h"
#include "target/ExecutionCommand.h"
#include "target/GeneralMemoryAccess.h"

namespace {

CNqBaseApp& app() { return *GetNqBaseApp(); }

bool enabledSoftware(const CPermBrkPointNode& node) { return node.IsEnabled() && node.m_nType == 0; }

// The breakpoints the emulator's breakpoint set is given: the enabled hardware ones.
int hardwareBreakpointsToSend(const CPermBrkPointCollection& list) {
  int count = 0;
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    const CPermBrkPointNode& node = list.GetNext(pos);
    count += node.IsEnabled() && node.m_nType == 1;
  }
  return count;
}

// The record in the list equal to the one given (linear address and size), if any.
CPermBrkPointNode* findEqual(CPermBrkPointCollection& list, const CPermBrkPointNode& wanted) {
  POSITION pos = list.Find(wanted);
  return pos ? &list.GetAt(pos) : nullptr;
}

// The record taken out, given the type and appended again; the copy.
CPermBrkPointNode retype(CPermBrkPointCollection& list, CPermBrkPointNode node, DWORD type) {
  list.Remove(node);
  node.m_nType = type;
  list.SetAt(node);
  return node;
}

// An undo changes only a record the list still holds: a list read from a project may lack
// it, and the user's list gains nothing from the undo.
void retypeIfThere(CPermBrkPointCollection& list, const CPermBrkPointNode& record, DWORD type) {
  if (const CPermBrkPointNode* there = findEqual(list, record)) retype(list, *there, type);
}

std::vector<CPermBrkPointNode> softwareBreaksOfSegment(const CPermBrkPointCollection& list, int segment) {
  std::vector<CPermBrkPointNode> found;
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    const CPermBrkPointNode& node = list.GetNext(pos);
    if (enabledSoftware(node) && node.m_Address.m_nSegment == segment) found.push_back(node);
  }
  return found;
}

bool readBlock(int segment, const CCodeAddress& start, DWORD size, CCodeByteCell* image) {
  CNqBaseApp& a = app();
  if (segment == 0) return a.m_pCodeMem->ReadBlock(start, size, image, WINDOW_FORWARD, TRUE).IsOk();
  return a.m_pGeneralMem->ReadBlock(CGeneralAddress(start.GetLinear()), size, image, 0).IsOk();
}

bool finishOwedWrite(int segment, DWORD size) {
  CNqBaseApp& a = app();
  if (segment == 0) return a.m_pCodeMem->SendModifiedBlocks(size) != FALSE;
  return a.m_pGeneralMem->SendModifiedBlocks(size, size) != 0;
}

// The image put over the block's flash: the target layer reads back what the whole
// blocks need, then erases and writes each in turn.
bool writeBlock(int segment, const CCodeAddress& start, DWORD size, CCodeByteCell* image) {
  CNqBaseApp& a = app();
  if (segment == 0) {
    if (!a.m_pCodeMem->LoadFlashBlock(start, size, image, FALSE).IsOk()) return false;
  } else if (!a.m_pGeneralMem->LoadFlashBlock(CGeneralAddress(start.GetLinear()), size, image, FALSE).IsOk()) {
    return false;
  }
  return finishOwedWrite(segment, size);
}

void reportUnrestoredSegment(int segment) {
  std::string text = app().LoadResourceString(IDS_BREAK_CODE_NOT_RESTORED).str();
  if (std::size_t at = text.find("%1"); at != std::string::npos) text.replace(at, 2, std::to_string(segment));
  app().ShowMessage(text.c_str(), MB_ICONSTOP | MB_SYSTEMMODAL, static_cast<UINT>(-1));
}

}  // namespace

bool CMainFrame::EnterRunToRecord(CPermBrkPointCollection& list) {
  CTmpBrkPointCollection* runTo = CExecutionCommand::GetTmpBrkPointCollection();
  if (!runTo || runTo->IsEmpty()) return false;
  m_ExitNode3.m_nType = 1;
  m_ExitNode3.m_Address = runTo->GetHead().m_Address;
  m_ExitNode3.m_wSize = 2;
  m_ExitNode3.m_abTargetNumber[0] = 0xFF;
  m_ExitNode3.m_abTargetNumber[1] = 0xFE;
  const CPermBrkPointNode* there = findEqual(list, m_ExitNode3);
  if (!there) {
    list.SetAt(m_ExitNode3);
    return false;
  }
  m_bExitNode2Erase = 1;
  if (there->m_nType != 0) return false;
  m_ExitNode2 = retype(list, *there, 1);
  m_bExitNode2 = 1;
  return true;
}

CMainFrame::RunBreakpointState CMainFrame::SaveRunBreakpointState(const CPermBrkPointCollection& list) const {
  return {list, m_ExitNode1, m_ExitNode2, m_ExitNode3, m_bExitNode1, m_bExitNode2, m_bExitNode2Erase};
}

void CMainFrame::RestoreRunBreakpointState(CPermBrkPointCollection& list, const RunBreakpointState& state) {
  list.RemoveAll();
  list.AddTail(state.list);
  m_ExitNode1 = state.node1;
  m_ExitNode2 = state.node2;
  m_ExitNode3 = state.node3;
  m_bExitNode1 = state.node1Flag;
  m_bExitNode2 = state.node2Flag;
  m_bExitNode2Erase = state.node2EraseFlag;
}

// The emulator holds at most m_nHwBreakLimit hardware breakpoints (0: no limit is known),
// and the run's own records can add two to the user's. A software breakpoint at the
// run-to address needs no hardware when it is patched (breakpoints valid): it stops the
// run there anyway, so it stays software. A run that still needs more is refused before
// anything is sent or patched, with the list and the records as they were.
BOOL CMainFrame::KeepWithinHardwareLimit(CPermBrkPointCollection& list, bool record2Retyped,
                                         const RunBreakpointState& before) {
  const int limit = app().m_nHwBreakLimit;
  if (limit <= 0 || hardwareBreakpointsToSend(list) <= limit) return TRUE;
  if (record2Retyped) {
    retype(list, m_ExitNode2, 0);
    m_ExitNode2 = before.node2;
    m_bExitNode2 = before.node2Flag;
    if (hardwareBreakpointsToSend(list) <= limit) return TRUE;
  }
  RestoreRunBreakpointState(list, before);
  app().ShowMessageId(IDS_MACRO_HW_BREAK_LIMIT, MB_ICONEXCLAMATION, static_cast<UINT>(-1));
  return FALSE;
}

BOOL CMainFrame::PrepareBreakpointsForRun(const CCodeAddress& pc) {
  CNqBaseApp& a = app();
  CPermBrkPointCollection& list = *CExecutionCommand::GetPermBrkPoint();
  a.m_pExecCmd->ReadBreakConditions();
  const bool valid = a.m_pExecCmd->GetBreakConditionBit(BREAK_POINTS_ENABLED) == 1;
  CTmpBrkPointCollection* runTo = CExecutionCommand::GetTmpBrkPointCollection();
  if (!valid && (!runTo || runTo->IsEmpty())) return TRUE;
  // Blocks a failed restoration left patched get their code back first: read again now,
  // they would give the break instructions as the code to keep.
  if (!RestorePatchedBlocks()) return FALSE;
  const RunBreakpointState before = SaveRunBreakpointState(list);
  if (valid) {
    CPermBrkPointNode atPc;
    atPc.m_Address = pc;
    atPc.m_wSize = 2;
    if (const CPermBrkPointNode* there = findEqual(list, atPc); there && enabledSoftware(*there)) {
      m_ExitNode1 = retype(list, *there, 1);
      m_bExitNode1 = 1;
    }
  } else {
    for (POSITION pos = list.GetHeadPosition(); pos;) {
      const CPermBrkPointNode& node = list.GetNext(pos);
      if (node.m_nType != 1) continue;
      m_ExitNode1 = retype(list, node, 0);
      m_bExitNode1 = 1;
      break;
    }
  }
  const bool record2Retyped = EnterRunToRecord(list);
  if (!KeepWithinHardwareLimit(list, valid && record2Retyped, before)) return FALSE;
  list.SetAllToEmulator();
  if (list.m_Command.m_wStatus != 0) return FALSE;
  return valid ? PatchSoftwareBreakpoints() : TRUE;
}

BOOL CMainFrame::PatchSoftwareBreakpoints() {
  bool wanted[kPatchSegments] = {};
  PlanSoftwareBreakBlocks(wanted);
  for (int s = 0; s < kPatchSegments; ++s)
    if (wanted[s] && !RewriteBlock(s, true)) return FALSE;
  return TRUE;
}

BOOL CMainFrame::RestorePatchesOfClosedRun() {
  bool wanted[kPatchSegments] = {};
  PlanSoftwareBreakBlocks(wanted);
  for (int s = 0; s < kPatchSegments; ++s) m_bBlockPatched[s] = wanted[s];
  return RestorePatchedBlocks();
}

void CMainFrame::PlanSoftwareBreakBlocks(bool wanted[kPatchSegments]) {
  CNqBaseApp& a = app();
  CPermBrkPointCollection& list = *CExecutionCommand::GetPermBrkPoint();
  DWORD lowest[kPatchSegments], highest[kPatchSegments];
  for (int s = 0; s < kPatchSegments; ++s) {
    m_BlockStart[s] = CCodeAddress(0);
    m_BlockSize[s] = 0;
    m_bBlockPatched[s] = 0;
    lowest[s] = 0xFFFFFF;
    highest[s] = 0;
  }
  // A software breakpoint above segment 15 has no block: it is sent nowhere and the run
  // does not stop there.
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    const CPermBrkPointNode& node = list.GetNext(pos);
    const int s = node.m_Address.m_nSegment;
    if (!enabledSoftware(node) || s >= kPatchSegments) continue;
    wanted[s] = true;
    lowest[s] = std::min(lowest[s], node.m_Address.GetLinear());
    highest[s] = std::max(highest[s], node.m_Address.GetLinear());
  }
  const DWORD blockSize = a.m_dwFlashBlockSize ? a.m_dwFlashBlockSize : kBlockImageCells;
  for (int s = 0; s < kPatchSegments; ++s) {
    if (!wanted[s]) continue;
    const DWORD start = lowest[s] / blockSize * blockSize;
    const DWORD end = highest[s] / blockSize * blockSize + blockSize - 1;
    m_BlockStart[s] = CCodeAddress(start);
    m_BlockSize[s] = std::min(end - start + 1, kBlockImageCells);
    // The last 512 bytes of the code flash are the emulator's own.
    if (s == 0 && start <= a.m_dwFlashEnd && end >= a.m_dwLastBlockStart) m_BlockSize[s] -= 0x200;
  }
}

// One block read into the image, the code words under its software breakpoints saved in
// the records and 0FFH 0FEH put there (patch), or the saved words put back where the
// flash holds 0FFH 0FEH (a record whose word was never patched keeps the flash as it is);
// then written, unless nothing was to be put back.
BOOL CMainFrame::RewriteBlock(int segment, bool patch) {
  CWaitCursor wait;
  CPermBrkPointCollection& list = *CExecutionCommand::GetPermBrkPoint();
  const CCodeAddress& start = m_BlockStart[segment];
  const DWORD size = m_BlockSize[segment];
  CCodeByteCell* image = m_BlockImage.data();
  // What a failed write left with the target layer goes out first.
  if (m_bBlockWriteOwed[segment]) {
    if (!finishOwedWrite(segment, size)) return FALSE;
    m_bBlockWriteOwed[segment] = 0;
  }
  if (!readBlock(segment, start, size, image)) return FALSE;
  bool changed = patch;
  for (CPermBrkPointNode node : softwareBreaksOfSegment(list, segment)) {
    const DWORD k = node.m_Address.GetLinear() - start.GetLinear();
    if (k + 1 >= size) continue;  // in the reserved top: never written
    if (patch) {
      node.m_wSize = 2;
      node.m_abTargetNumber[0] = image[k].m_nValue;
      node.m_abTargetNumber[1] = image[k + 1].m_nValue;
      list.Remove(node);
      list.SetAt(node);
      image[k].m_nValue = 0xFF;
      image[k + 1].m_nValue = 0xFE;
    } else if (image[k].m_nValue == 0xFF && image[k + 1].m_nValue == 0xFE) {
      image[k].m_nValue = node.m_abTargetNumber[0];
      image[k + 1].m_nValue = node.m_abTargetNumber[1];
      changed = true;
    }
  }
  if (!changed) return TRUE;
  // From here the block holds the saved words or owes them: the mark tells the break.
  m_bBlockPatched[segment] = 1;
  if (writeBlock(segment, start, size, image)) return TRUE;
  m_bBlockWriteOwed[segment] = 1;
  return FALSE;
}

BOOL CMainFrame::RestorePatchedBlocks() {
  for (int s = 0; s < kPatchSegments; ++s) {
    if (!m_bBlockPatched[s]) continue;
    // The mark goes only with the code back: a failed block is done by the next try.
    if (!RewriteBlock(s, false)) {
      reportUnrestoredSegment(s);
      return FALSE;
    }
    m_bBlockPatched[s] = 0;
  }
  return TRUE;
}

BOOL CMainFrame::RestoreBreakpointsAfterRun() {
  CNqBaseApp& a = app();
  CPermBrkPointCollection& list = *CExecutionCommand::GetPermBrkPoint();
  a.m_pExecCmd->ReadBreakConditions();
  const bool valid = a.m_pExecCmd->GetBreakConditionBit(BREAK_POINTS_ENABLED) == 1;
  BOOL restored = TRUE;
  if (valid) {
    restored = RestorePatchedBlocks();
    if (m_bOneRunBreakAdded) {
      if (!list.IsEmpty()) list.RemoveTail();
      m_bOneRunBreakAdded = 0;
    }
  }
  CTmpBrkPointCollection* runTo = CExecutionCommand::GetTmpBrkPointCollection();
  const bool hadRunTo = runTo && !runTo->IsEmpty();
  if (hadRunTo) runTo->RemoveAll();
  UndoRunRecords(list, valid, hadRunTo);
  return restored;
}

void CMainFrame::UndoRunRecords(CPermBrkPointCollection& list, bool valid, bool runToRecords) {
  if (valid && m_bExitNode1) {
    retypeIfThere(list, m_ExitNode1, 0);
    m_bExitNode1 = 0;
  }
  if (!runToRecords) return;
  if (!findEqual(list, m_ExitNode3) || m_bExitNode2Erase) {
    m_bExitNode2Erase = 0;
    if (m_bExitNode2) {
      retypeIfThere(list, m_ExitNode2, 0);
      m_bExitNode2 = 0;
    }
  } else {
    list.Remove(m_ExitNode3);
  }
  if (m_bExitNode1) {
    retypeIfThere(list, m_ExitNode1, 1);
    m_bExitNode1 = 0;
  }
  // Record 3 is spent: kept as it was, a later undo (a resumed start's, after a run with
  // no run-to address) would take a breakpoint the user set there for it.
  m_ExitNode3.m_wSize = 0;
}

void CMainFrame::UndoRunRecordsOfAbandonedStart() {
  CNqBaseApp& a = app();
  a.m_pExecCmd->ReadBreakConditions();
  CTmpBrkPointCollection* runTo = CExecutionCommand::GetTmpBrkPointCollection();
  UndoRunRecords(*CExecutionCommand::GetPermBrkPoint(), a.m_pExecCmd->GetBreakConditionBit(BREAK_POINTS_ENABLED) == 1,
                 runTo && !runTo->IsEmpty());
}

void CMainFrame::UndoExitTrapsOfResumedRun() {
  CNqBaseApp& a = app();
  a.m_pExecCmd->ReadBreakConditions();
  UndoRunRecords(*CExecutionCommand::GetPermBrkPoint(), a.m_pExecCmd->GetBreakConditionBit(BREAK_POINTS_ENABLED) == 1,
                 true);
  RestorePatchesOfClosedRun();
}

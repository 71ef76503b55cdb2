// Physical-segment memory of program loads and comparisons: a load goes into the general
// memory object's segment images, which its download sends (rewriting flash blocks on a
// flash target); reads through the same object.
#include <vector>

#include "files/TargetProgramMemory.h"
#include "shell/NqBaseApp.h"

WORD CGeneralProgramMemory::WriteCells(CCodeAddress first, DWORD count, const CCodeByteCell* cells) {
  std::vector<CCodeByteCell> copy(cells, cells + count);
  return m_memory.LoadBlock(CGeneralAddress(first.GetLinear()), count, copy.data()).m_wStatus;
}

DWORD CGeneralProgramMemory::GetStagedByteCount() const { return m_memory.GetDirtyByteCount(); }

BOOL CGeneralProgramMemory::SendStaged(DWORD total, DWORD sentBefore) {
  return m_memory.SendImages(total, total - sentBefore) == 1;
}

CString CGeneralProgramMemory::TakeSkippedText() {
  CString text;
  m_memory.GetLoadReport(text);
  return text;
}

void CGeneralProgramMemory::PrepareCompare() {
  m_memory.FlushChanges();
  m_memory.InvalidateCache();
}

BOOL CGeneralProgramMemory::CheckArea(CCodeAddress* address) {
  CGeneralAddress general(address->GetLinear());
  BOOL usable = GetNqBaseApp()->CheckGeneralArea(&general);
  address->m_wKind = general.m_wKind;
  return usable;
}

WORD CGeneralProgramMemory::ReadByte(CCodeAddress address, BYTE* value) {
  CCodeByteCell cell;
  WORD status = m_memory.Seek(CGeneralAddress(address.GetLinear())).ReadByte(cell).m_wStatus;
  *value = cell.m_nValue;
  return status;
}

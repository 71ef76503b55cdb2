// The program memory face over the code and data memory access objects.
#include "files/TargetProgramMemory.h"

#include "shell/NqBaseApp.h"
#include "target/TargetConnection.h"

WORD CCodeProgramMemory::WriteCells(CCodeAddress first, DWORD count, const CCodeByteCell* cells) {
  std::vector<CCodeByteCell> copy(cells, cells + count);
  return m_memory.LoadBlock(first, count, copy.data()).m_wStatus;
}

DWORD CCodeProgramMemory::GetStagedByteCount() const {
  DWORD first = m_memory.GetDirtyStart(), last = m_memory.GetDirtyEnd();
  return first == 0xFFFF || last < first ? 0 : last - first + 1;
}

BOOL CCodeProgramMemory::SendStaged(DWORD total, DWORD) { return m_memory.SendLoadedData(total); }

CString CCodeProgramMemory::TakeSkippedText() {
  CString text;
  m_memory.GetSkippedRangesText(text);
  return text;
}

void CCodeProgramMemory::PrepareCompare() {
  m_memory.FlushChanges();
  m_memory.InvalidateCache();
}

BOOL CCodeProgramMemory::CheckArea(CCodeAddress* address) { return GetNqBaseApp()->CheckCodeArea(address); }

WORD CCodeProgramMemory::ReadByte(CCodeAddress address, BYTE* value) {
  CCodeByteCell cell;
  WORD status = m_memory.Seek(address).ReadByte(cell).m_wStatus;
  *value = cell.m_nValue;
  return status;
}

WORD CDataProgramMemory::WriteCells(CCodeAddress first, DWORD count, const CCodeByteCell* cells) {
  std::vector<CByteCell> bytes;
  bytes.reserve(count);
  for (DWORD i = 0; i < count; ++i) bytes.emplace_back(cells[i].m_nValue, cells[i].m_dwAttribute);
  return m_memory.LoadBlock(CDataAddress(first.GetLinear()), count, bytes.data()).m_wStatus;
}

void CDataProgramMemory::PrepareCompare() {
  m_memory.FlushChanges();
  m_memory.InvalidateCache();
}

BOOL CDataProgramMemory::CheckArea(CCodeAddress* address) {
  CDataAddress data(address->GetLinear());
  BOOL usable = GetNqBaseApp()->IsDataRamArea(&data);
  address->m_wKind = data.m_wKind;
  return usable;
}

WORD CDataProgramMemory::ReadByte(CCodeAddress address, BYTE* value) {
  CByteCell cell;
  WORD status = m_memory.Seek(CDataAddress(address.GetLinear())).ReadByte(cell).m_wStatus;
  *value = cell.m_nValue;
  return status;
}

CTargetProgramMemories::CTargetProgramMemories(CNqBaseApp& app)
    : CTargetProgramMemories(*app.m_pCodeMem, *app.m_pGeneralMem, *app.m_pDataMem) {}

CTargetProgramMemories::CTargetProgramMemories(CCodeMemoryAccess& code, CGeneralMemoryAccess& general,
                                               CDataMemoryAccess& data)
    : m_code(code), m_general(general), m_data(data) {
  m_memories.code = &m_code;
  m_memories.general = &m_general;
  m_memories.data = &m_data;
  m_memories.writeBlock = g_dwWriteBlockSize;
  m_memories.reloadDataCache = [&data] { data.InvalidateCache(); };
}

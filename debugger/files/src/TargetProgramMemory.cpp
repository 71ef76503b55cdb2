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

// The areas whose bytes are program bytes: system and user code, code data, tables and
// the mask option.
BOOL CCodeProgramMemory::CheckArea(CCodeAddress* address) {
  DWORD attribute = MAP_NA;
  CODERANGE range;
  CTargetCommand::FindCodeMapRange(*address, &attribute, &range);
  address->m_wKind = static_cast<WORD>(attribute);
  switch (attribute) {
    case MAP_SYSTEM_CODE: case MAP_USER_CODE: case MAP_SYSTEM_CODE_DATA: case MAP_USER_CODE_DATA:
    case MAP_SYSTEM_CODE_TABLE: case MAP_USER_CODE_TABLE: case MAP_MASK_OPTION:
      return TRUE;
    default:
      return FALSE;
  }
}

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

// RAM, and the ROM window; the SFR area only on the simulator, where reading it has no
// side effects.
BOOL CDataProgramMemory::CheckArea(CCodeAddress* address) {
  DWORD attribute = MAP_NA;
  CDataMemMapNode range;
  CTargetCommand::FindDataMapRange(CDataAddress(address->GetLinear()), &attribute, &range);
  address->m_wKind = static_cast<WORD>(attribute);
  switch (attribute) {
    case MAP_SYSTEM_DATA: case MAP_USER_DATA: case MAP_ROM_WINDOW:
      return TRUE;
    case MAP_SFR:
      return m_memory.IsSimulator();
    default:
      return FALSE;
  }
}

WORD CDataProgramMemory::ReadByte(CCodeAddress address, BYTE* value) {
  CByteCell cell;
  WORD status = m_memory.Seek(CDataAddress(address.GetLinear())).ReadByte(cell).m_wStatus;
  *value = cell.m_nValue;
  return status;
}

CTargetProgramMemories::CTargetProgramMemories(CNqBaseApp& app)
    : CTargetProgramMemories(*app.m_pCodeMem, *app.m_pDataMem) {}

CTargetProgramMemories::CTargetProgramMemories(CCodeMemoryAccess& code, CDataMemoryAccess& data)
    : m_code(code), m_data(data) {
  m_memories.code = &m_code;
  m_memories.general = &m_general;
  m_memories.data = &m_data;
  m_memories.writeBlock = g_dwWriteBlockSize;
  m_memories.reloadDataCache = [&data] { data.InvalidateCache(); };
}

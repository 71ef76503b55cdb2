#include "files/TargetDataImageMemory.h"

#include <vector>

#include "shell/NqBaseApp.h"

namespace {

// The data and SFR objects take bytes in their own cell type.
std::vector<CByteCell> dataCells(DWORD count, const CCodeByteCell* cells) {
  std::vector<CByteCell> out(count);
  for (DWORD i = 0; i < count; ++i) out[i] = CByteCell(cells[i].m_nValue, cells[i].m_dwAttribute);
  return out;
}

template <class Memory, class Address, class Cell>
WORD readOne(Memory& memory, Address address, BYTE* value) {
  Cell cell;
  memory.Seek(address).ReadByte(cell);
  *value = cell.m_nValue;
  return memory.m_wStatus;
}

}  // namespace

CTargetDataImageMemory::CTargetDataImageMemory(CNqBaseApp& app)
    : m_app(app), m_data(*app.m_pDataMem), m_pGeneral(app.m_pGeneralMem), m_pSfr(app.m_pSfrMem) {}

BOOL CTargetDataImageMemory::IsDataRamArea(CDataAddress* address) { return m_app.IsDataRamArea(address); }

BOOL CTargetDataImageMemory::CheckGeneralArea(CGeneralAddress* address) {
  return m_pGeneral && m_app.CheckGeneralArea(address);
}

void CTargetDataImageMemory::PrepareGeneralRead() {
  if (!m_pGeneral) return;
  m_pGeneral->FlushChanges();
  m_pGeneral->InvalidateCache();
}

WORD CTargetDataImageMemory::ReadDataByte(CDataAddress address, BYTE* value) {
  return readOne<CDataMemoryAccess, CDataAddress, CByteCell>(m_data, address, value);
}

WORD CTargetDataImageMemory::ReadGeneralByte(CGeneralAddress address, BYTE* value) {
  if (!m_pGeneral) return TARGET_ERROR;
  return readOne<CGeneralMemoryAccess, CGeneralAddress, CCodeByteCell>(*m_pGeneral, address, value);
}

WORD CTargetDataImageMemory::ReadSfrByte(CDataAddress address, BYTE* value) {
  if (!m_pSfr) return TARGET_ERROR;
  return readOne<CSfrMemoryAccess, CDataAddress, CByteCell>(*m_pSfr, address, value);
}

DWORD CTargetDataImageMemory::GetWriteBlockLimit() const { return g_dwWriteBlockSize; }

WORD CTargetDataImageMemory::WriteDataCells(CDataAddress first, DWORD count, const CCodeByteCell* cells) {
  std::vector<CByteCell> bytes = dataCells(count, cells);
  return m_data.LoadBlock(first, count, bytes.data()).m_wStatus;
}

WORD CTargetDataImageMemory::WriteGeneralCells(CGeneralAddress first, DWORD count, const CCodeByteCell* cells) {
  if (!m_pGeneral) return TARGET_ERROR;
  std::vector<CCodeByteCell> copy(cells, cells + count);
  return m_pGeneral->LoadDataBlock(first, count, copy.data()).m_wStatus;
}

WORD CTargetDataImageMemory::WriteIcdCells(CGeneralAddress first, DWORD count, const CCodeByteCell* cells) {
  if (!m_pGeneral) return TARGET_ERROR;
  std::vector<CCodeByteCell> copy(cells, cells + count);
  return m_pGeneral->LoadIcdBlock(first, count, copy.data()).m_wStatus;
}

WORD CTargetDataImageMemory::WriteFpgaCells(CDataAddress first, DWORD count, const CCodeByteCell* cells) {
  std::vector<CByteCell> bytes = dataCells(count, cells);
  return m_data.WriteFpgaBlock(first, count, bytes.data()).m_wStatus;
}

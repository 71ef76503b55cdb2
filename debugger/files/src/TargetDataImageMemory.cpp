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
    : CTargetDataImageMemory(app, *app.m_pDataMem, *app.m_pGeneralMem, *app.m_pSfrMem) {}

BOOL CTargetDataImageMemory::IsDataRamArea(CDataAddress* address) { return m_app.IsDataRamArea(address); }

BOOL CTargetDataImageMemory::CheckGeneralArea(CGeneralAddress* address) { return m_app.CheckGeneralArea(address); }

void CTargetDataImageMemory::PrepareGeneralRead() {
  m_general.FlushChanges();
  m_general.InvalidateCache();
}

WORD CTargetDataImageMemory::ReadDataByte(CDataAddress address, BYTE* value) {
  return readOne<CDataMemoryAccess, CDataAddress, CByteCell>(m_data, address, value);
}

WORD CTargetDataImageMemory::ReadGeneralByte(CGeneralAddress address, BYTE* value) {
  return readOne<CGeneralMemoryAccess, CGeneralAddress, CCodeByteCell>(m_general, address, value);
}

WORD CTargetDataImageMemory::ReadSfrByte(CDataAddress address, BYTE* value) {
  return readOne<CSfrMemoryAccess, CDataAddress, CByteCell>(m_sfr, address, value);
}

DWORD CTargetDataImageMemory::GetWriteBlockLimit() const { return g_dwWriteBlockSize; }

WORD CTargetDataImageMemory::WriteDataCells(CDataAddress first, DWORD count, const CCodeByteCell* cells) {
  std::vector<CByteCell> bytes = dataCells(count, cells);
  return m_data.LoadBlock(first, count, bytes.data()).m_wStatus;
}

WORD CTargetDataImageMemory::WriteGeneralCells(CGeneralAddress first, DWORD count, const CCodeByteCell* cells) {
  std::vector<CCodeByteCell> copy(cells, cells + count);
  return m_general.LoadDataBlock(first, count, copy.data()).m_wStatus;
}

WORD CTargetDataImageMemory::WriteIcdCells(CGeneralAddress first, DWORD count, const CCodeByteCell* cells) {
  std::vector<CCodeByteCell> copy(cells, cells + count);
  return m_general.LoadIcdBlock(first, count, copy.data()).m_wStatus;
}

WORD CTargetDataImageMemory::WriteFpgaCells(CDataAddress first, DWORD count, const CCodeByteCell* cells) {
  std::vector<CByteCell> bytes = dataCells(count, cells);
  return m_data.WriteFpgaBlock(first, count, bytes.data()).m_wStatus;
}

/*
 * Answers area queries from two attribute maps and computes the bytes read from the address, so
 * reads do not see what was written. The four cell writers differ in the label they pass to
 * write(), which logs the block and stores its bytes in one shared map; an address written as two
 * kinds keeps the later byte.
 */
#include "FakeDataImageMemory.h"

#include "platform/Text.h"

// The first area that holds the address wins, both ends included; 0 means that no area does.
WORD FakeDataImageMemory::attributeOf(const std::vector<Area>& map, DWORD linear) {
  for (const Area& area : map)
    if (linear >= area.first && linear <= area.last) return area.attribute;
  return 0;
}

BOOL FakeDataImageMemory::IsDataRamArea(CDataAddress* address) {
  WORD attribute = attributeOf(dataMap, address->GetLinear());
  if (attribute == 0) return FALSE;
  // The kind is stored even if the answer is then FALSE, as for 4096 without the simulator; an
  // address in no area keeps its old kind.
  address->m_wKind = attribute;
  if (attribute == 4096) return simulator;
  return attribute == 8 || attribute == 16 || attribute == 8192;
}

BOOL FakeDataImageMemory::CheckGeneralArea(CGeneralAddress* address) {
  WORD attribute = attributeOf(generalMap, address->GetLinear());
  address->m_wKind = attribute;
  switch (attribute) {
    case 2: case 4: case 8: case 16: case 32: case 64: case 128: case 256: case 1024:
      return TRUE;
    default:
      return FALSE;
  }
}

WORD FakeDataImageMemory::ReadDataByte(CDataAddress address, BYTE* value) {
  if (address.GetLinear() == failReadAt) return 2;
  *value = DataByte(address.GetLinear());
  return 0;
}

WORD FakeDataImageMemory::ReadGeneralByte(CGeneralAddress address, BYTE* value) {
  if (address.GetLinear() == failReadAt) return 2;
  *value = GeneralByte(address.GetLinear());
  return 0;
}

WORD FakeDataImageMemory::ReadSfrByte(CDataAddress address, BYTE* value) {
  if (address.GetLinear() == failReadAt) return 2;
  *value = SfrByte(address.GetLinear());
  return 1;  // a good read of the emulator's SFR memory may carry bit 0
}

WORD FakeDataImageMemory::write(const char* kind, DWORD first, DWORD count, const CCodeByteCell* cells) {
  blocks.push_back(platform::format("%s %06X+%u", kind, static_cast<unsigned>(first), static_cast<unsigned>(count)));
  // The block is already logged when it is refused, and failWriteAt is compared with its start
  // alone: 0x110 does not stop a block of 32 bytes at 0x100.
  if (first == failWriteAt) return 20;
  for (DWORD i = 0; i < count; ++i) written[first + i] = cells[i].m_nValue;
  return 0;
}

WORD FakeDataImageMemory::WriteDataCells(CDataAddress first, DWORD count, const CCodeByteCell* cells) {
  return write("data", first.GetLinear(), count, cells);
}

WORD FakeDataImageMemory::WriteGeneralCells(CGeneralAddress first, DWORD count, const CCodeByteCell* cells) {
  return write("general", first.GetLinear(), count, cells);
}

WORD FakeDataImageMemory::WriteIcdCells(CGeneralAddress first, DWORD count, const CCodeByteCell* cells) {
  return write("icd", first.GetLinear(), count, cells);
}

WORD FakeDataImageMemory::WriteFpgaCells(CDataAddress first, DWORD count, const CCodeByteCell* cells) {
  return write("fpga", first.GetLinear(), count, cells);
}

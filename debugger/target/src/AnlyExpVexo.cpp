// The evaluator's memory reads: bytes of one space through the memory access object that
// serves it, after the area checks of the application.
#include "target/AnlyExpVexo.h"

#include "target/CodeMemoryAccess.h"
#include "target/DataMemoryAccess.h"
#include "target/GeneralMemoryAccess.h"
#include "target/SfrMap.h"
#include "target/SfrMemoryAccess.h"

namespace {

constexpr int kMaxBytes = 8;

// The evaluator's memory spaces.
enum Space : int {
  SPACE_CODE = 0, SPACE_DATA = 1, SPACE_BIT = 2, SPACE_NUMBER = 5, SPACE_NVDATA = 8, SPACE_NVBIT = 9,
  SPACE_TABLE = 10, SPACE_TBIT = 11, SPACE_NONE = 12,
};

// A positioning or read status that still delivers: 0, or the end of a range.
bool delivers(WORD status) { return status == TARGET_OK || (status & 1) != 0; }

bool oneOf(DWORD attribute, std::initializer_list<DWORD> allowed) {
  for (DWORD a : allowed)
    if (attribute == a) return true;
  return false;
}

struct Bytes {
  CCodeByteCell cells[kMaxBytes];
  std::uint64_t value(int count) const {
    std::uint64_t v = 0;
    for (int i = 0; i < count; ++i) v |= std::uint64_t{cells[i].m_nValue} << (8 * i);
    return v;
  }
};

// Positions the object, then reads bytes until one read does not give status 0.
template <class Memory, class Address, class Cell>
bool readFrom(Memory* memory, const Address& address, int count, Bytes& out) {
  if (!memory || !delivers(memory->Seek(address).m_wStatus)) return false;
  for (int i = 0; i < count; ++i) {
    Cell cell;
    memory->ReadByte(cell);
    out.cells[i].m_nValue = cell.m_nValue;
    if (!memory->IsOk()) break;
  }
  return true;
}

bool readCode(DWORD linear, int count, Bytes& out) {
  CCodeAddress checked(linear);
  checked.m_wKind = 0;  // an address that no range holds stores no attribute
  if (!GetNqBaseApp()->CheckCodeArea(&checked) || !oneOf(checked.m_wKind, {0x2, 0x4, 0x80, 0x100, 0x400})) return false;
  return readFrom<CCodeMemoryAccess, CCodeAddress, CCodeByteCell>(GetNqBaseApp()->m_pCodeMem, CCodeAddress(linear),
                                                                   count, out);
}

bool readGeneral(DWORD linear, int count, Bytes& out) {
  CGeneralAddress checked(linear);
  checked.m_wKind = 0;
  if (!GetNqBaseApp()->CheckGeneralArea(&checked) ||
      !oneOf(checked.m_wKind, {0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x80, 0x100, 0x400}))
    return false;
  return readFrom<CGeneralMemoryAccess, CGeneralAddress, CCodeByteCell>(GetNqBaseApp()->m_pGeneralMem,
                                                                         CGeneralAddress(linear), count, out);
}

bool readDataUnchecked(DWORD linear, int count, Bytes& out) {
  return readFrom<CDataMemoryAccess, CDataAddress, CByteCell>(GetNqBaseApp()->m_pDataMem, CDataAddress(linear), count,
                                                              out);
}

// An SFR is read only where the device definition gives it a readable access.
bool readSfr(DWORD linear, int count, Bytes& out) {
  CNqBaseApp& app = *GetNqBaseApp();
  const CSfrMapNode* sfr = app.m_pSfrAreaInfo ? app.m_pSfrAreaInfo->FindByOffset(linear & 0xFFFF) : nullptr;
  if (!sfr || !(sfr->m_wValue & (SFR_BYTE_READ | SFR_WORD_READ))) return false;
  return readFrom<CSfrMemoryAccess, CDataAddress, CByteCell>(app.m_pSfrMem, CDataAddress(linear), count, out) &&
         delivers(app.m_pSfrMem->m_wStatus);
}

bool readData(DWORD linear, int count, Bytes& out) {
  CDataAddress checked(linear);
  checked.m_wKind = 0;
  GetNqBaseApp()->IsDataRamArea(&checked);
  if (checked.m_wKind == MAP_SFR) return readSfr(linear, count, out);
  if (oneOf(checked.m_wKind, {MAP_SYSTEM_DATA, MAP_USER_DATA, MAP_ROM_WINDOW})) return readDataUnchecked(linear, count, out);
  return false;
}

bool isBitSpace(int space) { return space == SPACE_BIT || space == SPACE_NVBIT || space == SPACE_TBIT; }

bool readSpace(int space, DWORD address, int count, Bytes& out) {
  if (address >= 0x10000 && !isBitSpace(space)) return readGeneral(address, count, out);
  const DWORD byte = address >> 3;
  switch (space) {
    case SPACE_CODE: case SPACE_TABLE: return readCode(address, count, out);
    case SPACE_DATA: case SPACE_NUMBER: case SPACE_NVDATA: case SPACE_NONE: return readData(address, count, out);
    case SPACE_BIT: case SPACE_NVBIT: return byte >= 0x10000 ? readGeneral(byte, count, out) : readData(byte, count, out);
    case SPACE_TBIT: return byte >= 0x10000 ? readGeneral(byte, count, out) : readCode(byte, count, out);
    default: return false;  // EDATA, EBIT, CBIT and XDATA are not readable
  }
}

}  // namespace

int CAnlyExpVexo::ReadSpaceValue(int space, DWORD address, int size, std::uint64_t* value) {
  Bytes bytes;
  if (size < 1 || size > kMaxBytes || !readSpace(space, address, size, bytes)) return 0;
  *value = bytes.value(size);
  return 1;
}

int CAnlyExpVexo::ReadMemoryBytes(int kind, DWORD address, int size, std::uint64_t* value) {
  if (kind == 3) return ReadRegister(static_cast<int>(address), value);
  if (size < 1 || size > kMaxBytes) return 0;
  Bytes bytes;
  bool read = false;
  if (kind == 0) read = address < 0x10000 ? readCode(address, size, bytes) : readGeneral(address, size, bytes);
  if (kind == 1) read = address < 0x10000 ? readData(address, size, bytes) : readGeneral(address, size, bytes);
  if (kind == 2) read = readDataUnchecked(address, size, bytes);
  if (!read) return 0;
  *value = bytes.value(size);
  return 1;
}

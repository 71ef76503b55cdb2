#include "target/DasmVexo.h"

#include "target/CodeMemoryAccess.h"
#include "target/GeneralMemoryAccess.h"

namespace {

// A step succeeds with status 0 or one with bit 0 set (the end of a range).
bool readable(WORD status) { return status == TARGET_OK || (status & 1) != 0; }

// Positions the object and reads two bytes, each step readable.
template <class Memory, class Address>
bool readTwoBytes(Memory* memory, Address address, CCodeByteCell (&cells)[2]) {
  if (!memory || !readable(memory->Seek(address).m_wStatus)) return false;
  for (CCodeByteCell& cell : cells)
    if (!readable(memory->ReadByte(cell).m_wStatus)) return false;
  return true;
}

// Label searches in order, first hit wins: local, public, user, segment and common,
// reserved symbols; the low bits select the symbol types CODE and TABLE.
constexpr DWORD kLocalLabels = 0x80101;
constexpr DWORD kOtherLabels[] = {0x40101, 0x200101, 0x30101, 0x100101};

}  // namespace

// Segment 0 lies in code memory, the higher segments in general memory.
BOOL CDasmVexo::ReadCodeWord(DWORD address, WORD* word) {
  CCodeByteCell cells[2];
  const bool read = address < 0x10000 ? readTwoBytes(GetNqBaseApp()->m_pCodeMem, CCodeAddress(address), cells)
                                      : readTwoBytes(GetNqBaseApp()->m_pGeneralMem, CGeneralAddress(address), cells);
  if (!read) return FALSE;
  *word = static_cast<WORD>(cells[0].m_nValue | cells[1].m_nValue << 8);
  return TRUE;
}

int CDasmVexo::StepBackward(DWORD& address) {
  if (address < 2) return 0;
  if (address >= 4 && Disassemble(address - 4) && GetUsedCodeNum() == 2) {
    address -= 4;
    return 4;
  }
  address -= 2;
  return 2;
}

WORD CDasmVexo::StepForward(DWORD& address) {
  const WORD step = address != 0 && Disassemble(address) ? static_cast<WORD>(GetUsedCodeNum() * 2) : WORD{2};
  address += step;
  return step;
}

CString CDasmVexo::SymbolLabel(CAsmDbgInfo& store, DWORD linear) {
  if (store.findFirstSymValue(linear, kLocalLabels)) {
    const CString name = store.getSymValueInfo().name;
    const CString unit = store.findAsmUnitName(linear) ? store.getUnitName() : CString();
    return unit + "::" + name + ": ";
  }
  for (DWORD mask : kOtherLabels)
    if (store.findFirstSymValue(linear, mask)) return store.getSymValueInfo().name + ": ";
  return "  ";
}

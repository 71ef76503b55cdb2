#include "target/DasmVexo.h"

#include "target/CodeMemoryAccess.h"
#include "target/GeneralReads.h"

namespace {

// A step succeeds with status 0 or one with bit 0 set (the end of a range).
bool readable(WORD status) { return status == TARGET_OK || (status & 1) != 0; }

}  // namespace

BOOL CDasmVexo::ReadCodeWord(DWORD address, WORD* word) {
  CCodeByteCell cells[2];
  if (address < 0x10000) {
    CCodeMemoryAccess* code = GetNqBaseApp()->m_pCodeMem;
    if (!code || !readable(code->Seek(CCodeAddress(address)).m_wStatus)) return FALSE;
    for (CCodeByteCell& cell : cells)
      if (!readable(code->ReadByte(cell).m_wStatus)) return FALSE;
  } else if (!readable(ReadGeneralBytes(CGeneralAddress(address), 2, cells))) {
    return FALSE;
  }
  *word = static_cast<WORD>(cells[0].m_nValue | cells[1].m_nValue << 8);
  return TRUE;
}

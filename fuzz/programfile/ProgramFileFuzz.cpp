#include "ProgramFileFuzz.h"

#include <cstdlib>

#include "../DebuggerFuzzApp.h"
#include "files/ProgramFileLoaders.h"
#include "files/ProgramFileVerifiers.h"

WORD FuzzProgramMemory::WriteCells(CCodeAddress first, DWORD count, const CCodeByteCell* cells) {
  // A block never holds more than the pending block's cells, nor crosses a segment.
  if (count > 4097 || first.m_dwOffset + count > 0x10000) std::abort();
  for (DWORD i = 0; i < count; ++i) m_nStaged += cells[i].m_nValue & 1;
  return first.m_dwOffset == 0x4000 ? 20 : 0;
}

BOOL FuzzProgramMemory::SendStaged(DWORD, DWORD) {
  BOOL ok = m_nStaged % 5 != 4;
  m_nStaged = 0;
  return ok;
}

BOOL FuzzProgramMemory::CheckArea(CCodeAddress* address) {
  address->m_wKind = (address->m_dwOffset & 0x8000) ? 8 : 2;
  return (address->m_dwOffset & 0xF000) != 0x7000;
}

WORD FuzzProgramMemory::ReadByte(CCodeAddress address, BYTE* value) {
  *value = static_cast<BYTE>(address.m_dwOffset * 7);
  return address.m_dwOffset == 0x6000 ? 2 : 0;
}

void FuzzProgramFile(const std::string& name, const std::uint8_t* bytes, std::size_t size, bool sRecords,
                     bool verify) {
  std::string path = WriteFuzzInput(name, bytes, size);
  // The symbol file is the input again: symbol lines, " $" and records all meet both readers.
  if (sRecords && !verify) WriteFuzzInput("fuzz.sym", bytes, size);
  // One application for the whole run (making one costs more than most inputs); nothing a
  // load leaves in it but the symbols, which go before each input.
  static std::unique_ptr<CNqBaseApp> app = MakeFuzzApp();
  app->m_DbgInfo.delSymbolAll();
  FuzzProgramMemory code, general;
  // Small blocks make the pieces of long records; the first byte chooses the range and flags.
  ProgramMemories memories{&code, &general, nullptr, size > 0 && (bytes[0] & 1) ? 3u : 895u, [] {}};
  CCodeAddress start(size > 1 && (bytes[1] & 1) ? 0x100 : 0), end(size > 1 && (bytes[1] & 2) ? 0x1FFFF : 0xFFFFF);
  unsigned flags = size > 2 && (bytes[2] & 1) ? LOAD_SYMBOLS : LOAD_CONTENT | LOAD_SYMBOLS | LOAD_CLEAR_SYMBOLS;
  int result;
  if (verify && sRecords)
    result = CSRecordFileVerifier(path, start, end, memories).Verify();
  else if (verify)
    result = CHexFileVerifier(path, start, end, memories).Verify();
  else if (sRecords)
    result = CSRecordFileLoader(path, flags, start, end, memories).Load();
  else
    result = CHexFileLoader(path, flags, start, end, memories).Load();
  if (result != 0 && result != 1) std::abort();
}

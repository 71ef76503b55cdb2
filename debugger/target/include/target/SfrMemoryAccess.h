// The one object through which the debugger reads and writes the special function
// registers: the data memory of the map's SFR ranges (attribute 0x1000). The stream style
// of the data memory object, over the same cache table, of which it owns the SFR area's
// entries; it adds words (low byte first), refuses every address outside an SFR range
// (status 4, the address unchanged) and writes at once, after which every cached SFR
// byte and the register image are out of date.
#pragma once

#include "target/EmulatorMemory.h"
#include "target/TargetCommand.h"
#include "target/TargetResources.h"

class CSfrMemoryAccess : public CTargetCommand {
 public:
  CSfrMemoryAccess();
  CSfrMemoryAccess(const CSfrMemoryAccess&) = delete;
  CSfrMemoryAccess& operator=(const CSfrMemoryAccess&) = delete;

  CSfrMemoryAccess& Seek(CDataAddress address);
  CSfrMemoryAccess& GetAddress(CDataAddress& address);
  CSfrMemoryAccess& ReadByte(CByteCell& cell);
  // The word's high byte is fetched too when it is not loaded; at offset 0xFFFF it is
  // offset 0 of the next segment.
  CSfrMemoryAccess& ReadWord(CMemWord& word);
  CSfrMemoryAccess& WriteByte(CByteCell cell);
  CSfrMemoryAccess& WriteWord(CMemWord word);
  CSfrMemoryAccess& PeekByte(CByteCell& cell);
  CSfrMemoryAccess& PokeByte(CByteCell cell);

  void PlaceWindow(DWORD offset);
  // Also while the target runs: the SFR window reads its window again with Refresh.
  void FetchWindow();
  BOOL InvalidateCache();
  CSfrMemoryAccess& Refresh();
  void SetWindowMode(DWORD mode) { m_nWindowMode = mode; }
  DWORD GetWindowMode() const { return m_nWindowMode; }

  DWORD GetWindowSize() const { return m_nWindowSize; }

 private:
  static constexpr WORD kKind = 0x3011;
  CMemCacheEntry& entry(DWORD linear) { return g_pDataCacheTable[linear & 0xFFFF]; }
  static bool isSfr(DWORD linear, CDataMemMapNode* range = nullptr);
  // The SFR check and the stale mark of a read; FALSE (status 4) outside the SFR area.
  bool prepareRead();
  bool ensureLoaded(DWORD linear);
  bool readByteAt(DWORD linear, BYTE& value);
  bool write(const BYTE* bytes, DWORD count);
  void advance(DWORD step);

  DWORD m_nWindowMode = WINDOW_CENTRED;
  DWORD m_nWindowSize = 0;
  [[maybe_unused]] DWORD m_nFirstOffset = 0;
  DWORD m_nLastOffset = 0xFFFF;
  DWORD m_nWindowStart = 0;
  DWORD m_nWindowEnd = 0;
  CDataAddress m_Address;
};

CSfrMemoryAccess& SfrMemSeek(CSfrMemoryAccess& memory, CDataAddress address);
CSfrMemoryAccess& SfrMemGetAddress(CSfrMemoryAccess& memory, CDataAddress& address);
CSfrMemoryAccess& SfrMemReadByte(CSfrMemoryAccess& memory, CByteCell& cell);
CSfrMemoryAccess& SfrMemReadWord(CSfrMemoryAccess& memory, CMemWord& word);
CSfrMemoryAccess& SfrMemWriteByte(CSfrMemoryAccess& memory, CByteCell cell);
CSfrMemoryAccess& SfrMemWriteWord(CSfrMemoryAccess& memory, CMemWord word);
CSfrMemoryAccess& SfrMemGetWindowMode(CSfrMemoryAccess& memory, DWORD& mode);
CSfrMemoryAccess& SfrMemSetWindowMode(CSfrMemoryAccess& memory, DWORD mode);

using SfrMemManipulator = CSfrMemoryAccess& (*)(CSfrMemoryAccess&);
CSfrMemoryAccess& SfrMemRefresh(CSfrMemoryAccess& memory);
inline CSfrMemoryAccess& ApplySfrMemManipulator(CSfrMemoryAccess& memory, SfrMemManipulator operation) {
  return operation(memory);
}

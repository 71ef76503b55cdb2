// The one object through which the debugger reads and writes the target's data memory,
// in the stream style of the code memory object: Seek, then bytes read or written at the
// current address, which advances. On an emulator the bytes come from a cache of the
// current segment in the data cache table, which the SFR object shares (the SFR area's
// entries are its own), and writes wait in the changed-data list until a read, a flush or
// half the write block size sends them; on the simulator every access goes to its data
// memory at once.
//
// What the data map refuses: outside the map and N/A, status 20; on the emulator a byte
// read in the SFR area too (20, the SFR object reads those); writes and block reads in
// the SFR area or the ROM window, status 4.
#pragma once

#include <vector>

#include "target/EmulatorMemory.h"
#include "target/MemoryMaps.h"
#include "target/TargetCommand.h"
#include "target/TargetResources.h"

class CDataMemoryAccess : public CTargetCommand {
 public:
  CDataMemoryAccess();
  ~CDataMemoryAccess();
  CDataMemoryAccess(const CDataMemoryAccess&) = delete;
  CDataMemoryAccess& operator=(const CDataMemoryAccess&) = delete;

  CDataMemoryAccess& Seek(CDataAddress address);
  CDataMemoryAccess& GetAddress(CDataAddress& address);
  CDataMemoryAccess& ReadByte(CByteCell& cell);
  CDataMemoryAccess& WriteByte(CByteCell cell);
  // Also SFR bytes, through the cache, on the emulator.
  CDataMemoryAccess& PeekByte(CByteCell& cell);
  // Written at once, past the changed-data list.
  CDataMemoryAccess& PokeByte(CByteCell cell);
  // One byte without the cache's windows: a byte not loaded is asked for alone.
  CByteCell ReadByteAt(CDataAddress address);

  // Reads up to count bytes from start, cut at the end of its map range; the window mode
  // becomes forward and stays so.
  CDataMemoryAccess& ReadBlock(CDataAddress start, DWORD count, CByteCell* cells);
  // Writes the cells from start up to the first range that may not be written (message
  // 7130 and status 20 when the block runs into one).
  CDataMemoryAccess& LoadBlock(CDataAddress start, DWORD count, CByteCell* cells);

  // The pending list: entry by entry, or in runs. A failure keeps what was not sent.
  CDataMemoryAccess& FlushChanges();
  CDataMemoryAccess& FlushBlock();

  // FALSE (nothing changed) while the target runs or steps. The SFR area's entries are
  // left to the SFR object.
  BOOL InvalidateCache();
  void PlaceWindow(DWORD offset);
  void FetchWindow();
  void SetWindowMode(DWORD mode) { m_nWindowMode = mode; }
  DWORD GetWindowMode() const { return m_nWindowMode; }
  CDataMemMapCollection* GetMemMap() { return g_pDataMemMap; }
  // The setting ranges of the map, from the target information file.
  CDataMemMapAtrCollection* GetMemMapAtr() { return g_pDataMemMapAtr; }
  // Set by the Mapping page once the map was sent: the cache is loaded anew before its
  // next use, and the mark cleared when that worked.
  static BOOL s_bMapChanged;
  BOOL FindRange(CDataAddress address, DATARANGE& range);

  // Fill, copy, search and the FPGA block. Fills and copy destinations keep out of N/A,
  // the SFR area and the ROM window; copy sources only out of N/A.
  CDataMemoryAccess& Fill(CByteCell value, DWORD count);
  CDataMemoryAccess& FillAll(CByteCell value);
  CDataMemoryAccess& FillRange(CDataAddress start, CDataAddress end, CByteCell value);
  CDataMemoryAccess& Clear();
  CDataMemoryAccess& Copy(CDataAddress source, CDataAddress destination, DWORD count);
  CDataMemoryAccess& CopyRange(DWORD first, DWORD last, DWORD destination);
  CDataMemoryAccess& WriteFpgaBlock(CDataAddress start, DWORD count, CByteCell* cells);
  CDataMemoryAccess& Search(const CByteCell* pattern, DWORD length, DWORD direction);
  BOOL MatchAt(const CByteCell* pattern, DWORD length, DWORD address, DWORD last);

  DWORD GetWindowSize() const { return m_nWindowSize; }

 private:
  static constexpr WORD kKind = 0x3011;
  static constexpr WORD kFpgaKind = 0x3025;
  CMemCacheEntry& entry(DWORD linear) { return g_pDataCacheTable[linear & 0xFFFF]; }
  BYTE currentSegment() const { return m_Address.m_nSegment; }
  static BOOL attributeOf(DWORD linear, DWORD& attribute, CDataMemMapNode* range = nullptr);
  void handleStale();
  void invalidateAndClearMark();
  bool ensureLoaded(DWORD linear);
  bool advance();
  void readHere(CByteCell& cell, bool sfrToo);
  bool peekAt(DWORD linear, BYTE& value, DWORD& attribute);
  bool writeHere(BYTE value, bool pending);
  void forgetWritten(DWORD first, DWORD count, DWORD attribute);
  void forgetEntries(DWORD first, DWORD count);
  bool fillChecked(DWORD first, DWORD last, BYTE value, bool checkArea);
  bool fillPart(DWORD first, DWORD last, BYTE value, bool moveCurrent);
  PatternPeek searchPeek(bool forward);
  // The readers of a search by direction: the cache on the emulator, blocks read from the
  // simulator (SimSearchBlocks.h) on the simulator.
  std::function<PatternPeek(bool)> searchPeeks();

  DWORD m_nWindowMode = WINDOW_CENTRED;
  DWORD m_nWindowSize = 0;
  DWORD m_nFirstOffset = 0;
  DWORD m_nLastOffset = 0xFFFF;
  DWORD m_nWindowStart = 0;
  DWORD m_nWindowEnd = 0;
  CDataAddress m_Address;
  int m_nCacheSegment = -1;  // the segment whose bytes the cache holds, -1 none yet
};

CDataMemoryAccess& DataMemSeek(CDataMemoryAccess& memory, CDataAddress address);
CDataMemoryAccess& DataMemGetAddress(CDataMemoryAccess& memory, CDataAddress& address);
CDataMemoryAccess& DataMemReadByte(CDataMemoryAccess& memory, CByteCell& cell);
CDataMemoryAccess& DataMemWriteByte(CDataMemoryAccess& memory, CByteCell cell);
CDataMemoryAccess& DataMemGetWindowMode(CDataMemoryAccess& memory, DWORD& mode);
CDataMemoryAccess& DataMemSetWindowMode(CDataMemoryAccess& memory, DWORD mode);

using DataMemManipulator = CDataMemoryAccess& (*)(CDataMemoryAccess&);
CDataMemoryAccess& DataMemFlush(CDataMemoryAccess& memory);
CDataMemoryAccess& DataMemClear(CDataMemoryAccess& memory);
inline CDataMemoryAccess& ApplyDataMemManipulator(CDataMemoryAccess& memory, DataMemManipulator operation) {
  return operation(memory);
}

// The one object through which the debugger reads and writes the target's code memory
// (segment 0). It works like a stream: Seek sets the current address, each byte or word
// access checks the address against the code memory map and advances. On an emulator the
// bytes come from a cache of the current segment, filled one window at a time, and
// writes wait in the changed-code list until a read, a flush or half the write block
// size sends them; on the simulator every access goes to its code memory at once.
//
// Refused addresses (outside the map, or in a range of N/A, CROM or test area) give
// status 20 and touch nothing. The cache holds the bytes of the current segment only:
// entry i is offset i of that segment; whatever lies in another segment is read from the
// target directly and never enters the cache.
//
// A debug mode other than 0 works without the target: reads serve the cache as it
// stands, a load keeps its bytes there, single writes only invalidate their entry.
//
// Loads put program bytes into image 0 of the application's program images and widen
// the dirty range; SendLoadedData then sends the dirty part range by range of the map,
// with the progress of the open loading box. Fills run inside the emulator; copies read
// the whole source before they write.
//
// Flash code (the code memory is flash on kinds 5, 7 and 8): every change becomes a
// rewrite of whole flash blocks from image 0. A block goes into the dirty range only with
// its whole content in the image: read back from the target first, or planned whole by a
// load. The reserved top of the last block is never read or written; the kept area below
// it is read once per image and written back with the last block; blocks that hold a
// read-only area are neither erased nor written. After a failed or stopped rewrite the
// image stays, and the next flush or download finishes it.
#pragma once

#include <memory>
#include <vector>

#include "platform/afx/CList.h"
#include "platform/afx/CString.h"
#include "target/AddressRanges.h"
#include "target/EmulatorMemory.h"
#include "target/MemoryMaps.h"
#include "target/ProgramTransfer.h"
#include "target/TargetCommand.h"
#include "target/TargetResources.h"

// Whether a code-map attribute may be read, written or filled through the object.
constexpr bool IsCodeAccessible(DWORD attribute) {
  return attribute != MAP_NA && attribute != MAP_CROM && attribute != MAP_TEST;
}

class CCodeMemoryAccess : public CTargetCommand {
 public:
  explicit CCodeMemoryAccess(int debugMode);
  ~CCodeMemoryAccess();
  CCodeMemoryAccess(const CCodeMemoryAccess&) = delete;
  CCodeMemoryAccess& operator=(const CCodeMemoryAccess&) = delete;

  // --- Stream operations.
  CCodeMemoryAccess& Seek(CCodeAddress address);
  CCodeMemoryAccess& GetAddress(CCodeAddress& address);
  CCodeMemoryAccess& ReadByte(CCodeByteCell& cell);
  // At the even address below an odd one; the current address stays even.
  CCodeMemoryAccess& ReadWord(CMemWord& word);
  CCodeMemoryAccess& WriteByte(CCodeByteCell cell);
  // Low byte first, at the even address below an odd one.
  CCodeMemoryAccess& WriteWord(CMemWord word);
  CCodeMemoryAccess& PeekByte(CCodeByteCell& cell);
  // Written at once, past the changed-code list.
  CCodeMemoryAccess& PokeByte(CCodeByteCell cell);

  // --- Blocks. ReadBlock reads the count from start into the cells' values in one
  // window (fetching only when fetch is set); ReadRange stops at the end of the start's
  // map range. Neither uses or moves the current address.
  CCodeMemoryAccess& ReadBlock(CCodeAddress start, DWORD count, CCodeByteCell* cells, DWORD mode, BOOL fetch);
  CCodeMemoryAccess& ReadRange(CCodeAddress start, DWORD count, CCodeByteCell* cells, DWORD mode);

  // --- Pending writes. FlushChanges sends the changed-code list entry by entry,
  // WriteThrough in runs of consecutive addresses. A failure keeps what was not sent,
  // so the user's edits are not lost; the status tells.
  CCodeMemoryAccess& FlushChanges();
  CCodeMemoryAccess& WriteThrough();

  // --- The cache. InvalidateCache: FALSE (nothing changed) while the target runs or
  // steps. PlaceWindow: the window for the byte at the offset of the current segment
  // (status 20 and no change where the map refuses it). FetchWindow: reads the window.
  BOOL InvalidateCache();
  void PlaceWindow(DWORD offset);
  void FetchWindow();
  void SetWindowMode(DWORD mode) { m_nWindowMode = mode; }
  DWORD GetWindowMode() const { return m_nWindowMode; }

  // The first map range holding the address: the range out and its attribute in the
  // address's kind word; FALSE and kind 1 when none holds it.
  BOOL FindRange(CCodeAddress& address, CCodeAddressRange& range);
  CCodeMemMapCollection* GetMemMap() { return g_pCodeMemMap; }
  // The setting ranges of the map, from the target information file.
  CCodeMemMapAtrCollection* GetMemMapAtr() { return g_pCodeMemMapAtr; }
  // Set by the Mapping page once the map was sent: the cache is loaded anew before its
  // next use, and the mark cleared when that worked.
  static BOOL s_bMapChanged;

  void SetFlashCode(BOOL flash) { m_bFlashCode = flash; }
  BOOL IsFlashCode() const { return m_bFlashCode; }
  // The byte a new program image is filled with (0xFF until set).
  CCodeMemoryAccess& SetFillValue(BYTE value) {
    m_nBlankValue = value;
    return *this;
  }
  void SetImageTable(BYTE** images) { m_ppImage = images; }
  void SetImageIndexTable(int32_t* index) { m_pImageIndex = index; }
  void SetImageCounter(BYTE* counter) { m_pImageCount = counter; }

  // --- Program image, load and download.
  // Puts the cells' values into image 0 and widens the dirty range; a start outside the
  // map gives message 7130 and status 20 and stores nothing.
  CCodeMemoryAccess& LoadBlock(CCodeAddress start, DWORD count, CCodeByteCell* cells);
  // Sends the dirty range, range by range of the map, with the progress of the open
  // loading box; TRUE when complete (the image is then gone). Stop confirmed: status 2,
  // FALSE, the image kept for a later download.
  BOOL SendLoadedData(DWORD total);
  BOOL SendRange(WORD first, WORD last);
  void UpdateProgress();
  // The ranges a load could not write, one line each; the list is emptied. An empty
  // list leaves the text as it was.
  void GetSkippedRangesText(CString& text);
  // Copies target bytes into image 0, so that a download writes them back unchanged.
  CCodeMemoryAccess& ReadProgramRange(DWORD first, DWORD count);

  // --- Flash code. LoadFlashBlock puts the cells into image 0 and widens the dirty range
  // to whole blocks, reading back first what those blocks need (record: a program load,
  // which reports the ranges it cannot write; clear for breakpoints and pending writes).
  CCodeMemoryAccess& LoadFlashBlock(CCodeAddress start, DWORD count, CCodeByteCell* cells, BOOL record);
  // Rewrites the blocks of the pending writes (and what a failed rewrite left owed); a
  // pending byte in the reserved top is dropped with status 20.
  CCodeMemoryAccess& FlushChangesToFlash();
  // Erases and writes the blocks of the dirty range: TRUE when all were, the image then
  // gone; FALSE with the status, the image kept.
  BOOL SendModifiedBlocks(DWORD total);
  BOOL SendLoadedDataFlash(DWORD total);
  // Writes [first, last] from the image as flash code, outside read-only areas and the
  // reserved top.
  BOOL SendRangeFlash(WORD first, WORD last);

  // --- Fill, copy and search (the inclusive ranges of the map that may be filled).
  CCodeMemoryAccess& Fill(CCodeByteCell value, DWORD count);
  CCodeMemoryAccess& FillWord(CMemWord value, DWORD count);
  CCodeMemoryAccess& FillAll(CCodeByteCell value);
  CCodeMemoryAccess& FillAllWord(CMemWord value);
  CCodeMemoryAccess& FillRange(CCodeAddress start, CCodeAddress end, CCodeByteCell value);
  CCodeMemoryAccess& FillRangeWord(CCodeAddress start, CCodeAddress end, CMemWord value);
  CCodeMemoryAccess& Clear();
  CCodeMemoryAccess& Copy(CCodeAddress source, CCodeAddress destination, DWORD count);
  CCodeMemoryAccess& CopyRange(DWORD first, DWORD last, DWORD destination);
  // Directions: 0 the whole code area forward, 1 from the current address forward, 2
  // from it backward, 3 the whole area backward. Found: the current address is the
  // match's first byte, status 0; not found: status 2.
  CCodeMemoryAccess& Search(const CCodeByteCell* pattern, DWORD length, DWORD direction);
  BOOL MatchAt(const CCodeByteCell* pattern, DWORD length, DWORD address, DWORD last);

  // --- The dirty range a program load arms and releases: a load that is to write the
  // whole code range, blank bytes included, sets it wide before the file's bytes come.
  void SetModifiedLow(DWORD offset) { m_dwDirtyStart = offset; }
  void SetModifiedHigh(DWORD offset) { m_dwDirtyEnd = offset; }
  // Drops image 0 (its index entry back to none), and the record of the flash blocks
  // read into it.
  void FreeLoadBuffer() { freeImage(); }
  void ClearLoadFlag();

  // What the download and the tests read.
  DWORD GetWindowSize() const { return m_nWindowSize; }
  DWORD GetDirtyStart() const { return m_dwDirtyStart; }
  DWORD GetDirtyEnd() const { return m_dwDirtyEnd; }

 private:
  // The emulator's memory kind: flash code or plain code memory.
  WORD kind() const { return m_bFlashCode ? 0x3027 : 0x3001; }
  bool emulatorOnline() const { return m_nDebugMode == 0; }
  CMemCacheEntry& entry(DWORD linear) { return g_pCodeCacheTable[linear & 0xFFFF]; }
  BYTE currentSegment() const { return m_Address.m_nSegment; }
  // The map attribute of the address; FALSE (attribute 1) outside the map.
  static BOOL attributeOf(DWORD linear, DWORD& attribute, CODERANGE* range = nullptr);
  // Invalidates the cache when the stale mark is set.
  void handleStale();
  // InvalidateCache with the mark cleared when it worked.
  void invalidateAndClearMark();
  // The entry of a byte of the current segment is loaded, fetching its window when the
  // target is online and it is not. FALSE with the status of a failed fetch.
  bool ensureLoaded(DWORD linear);
  void readHere(CCodeByteCell& cell);
  bool writeHere(const BYTE* bytes, DWORD count, bool pending);
  // Written bytes of the current segment take the attribute and are fetched again.
  void forgetWritten(DWORD first, DWORD count, DWORD attribute);
  // Moves the current address on by step within its segment: FALSE at the segment end.
  bool advance(DWORD step);
  // Pending writes of the emulator: recorded (status 20 when the list refuses the
  // address), and sent when the list reaches half the write block size.
  bool recordWrite(DWORD linear, BYTE value);
  void writeThroughAtThreshold();
  // Sends the list in list order, one command per entry or per run of consecutive
  // addresses; the entries sent leave the list, the others stay.
  void sendPending(bool inRuns);
  // Bytes that the cache does not hold (another segment), from the target or the
  // simulator straight into the cells; nothing on an emulator without the target.
  void readDirect(DWORD linear, DWORD count, CCodeByteCell* cells);
  void readBlockInSegment(DWORD first, DWORD count, CCodeByteCell* cells, BOOL fetch);
  // The value and map attribute of one byte, through the cache where it holds it.
  bool peekAt(DWORD linear, BYTE& value, DWORD& attribute);
  // The entries of the bytes of the current segment among count from first are to be
  // fetched again.
  void forgetEntries(DWORD first, DWORD count);
  void setWindow(DWORD start, DWORD end) { m_nWindowStart = start, m_nWindowEnd = end; }

  // Image and download.
  BYTE* imageZero(bool create);
  void freeImage();

  // Flash code.
  bool flashCase() const;
  // The application's flash geometry, copied; FALSE (status 4) when it tiles no segment.
  bool takeGeometry();
  DWORD blockOf(DWORD linear) const { return linear / m_dwBlockSize; }
  // The first address of the reserved top of the last block (its end + 1 without one).
  DWORD reservedTop() const;
  // The bytes of the block that may be read and written: all but the reserved top.
  DWORD readableSize(DWORD block) const;
  // Reads every block of [firstBlock, lastBlock] not yet in the image; a block the map
  // refuses keeps the image's bytes. FALSE with the status of a failed read.
  bool readBlocksBack(DWORD firstBlock, DWORD lastBlock);
  bool readDirtySpan(DWORD first, DWORD last);
  bool readKeptArea();
  // The bytes into the image, their entries to be fetched again, the dirty range widened
  // to whole blocks.
  void placeInImage(DWORD first, DWORD count, const BYTE* values);
  BOOL rewriteDirtyBlocks();
  bool rewritableBlock(DWORD block);
  bool writeFlashBlock(DWORD first, DWORD last);
  void dropFlashImage();

  // Fill.
  template <class Value>
  CCodeMemoryAccess& fillBlock(DWORD first, DWORD last, const Value& value, bool moveCurrent, bool reportEnd);
  bool fillOne(DWORD first, DWORD last, WORD unit, DWORD pattern, bool moveCurrent);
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
  CCodeAddress m_Address;
  int m_nCacheSegment = -1;  // the segment whose bytes the cache holds, -1 none yet
  DWORD m_nDebugMode = 0;
  BYTE m_nBlankValue = 0xFF;
  BYTE** m_ppImage = nullptr;
  int32_t* m_pImageIndex = nullptr;
  BYTE* m_pImageCount = nullptr;
  DWORD m_dwDirtyStart = 0xFFFF;
  DWORD m_dwDirtyEnd = 0;
  BOOL m_bFlashCode = 0;
  BOOL m_bKeptAreaRead = 0;
  DWORD m_dwLastBlockStart = 0;
  DWORD m_dwLastBlockEnd = 0;
  DWORD m_dwBlockSize = 0;
  DWORD m_dwTopReserved = 0;  // the reserved top of the last block, in bytes
  DWORD m_dwKeptSize = 0;     // the kept area below it
  std::unique_ptr<DWORD[]> m_pBlockRead;  // one flag per block of the segment: in the image
  BOOL m_bRewriteOwed = 0;                 // a rewrite failed or stopped; the image waits
  CList<CODERANGE> m_SkippedRanges;
  TransferProgress m_Progress;
};

// The chainable helpers: the member with one argument, the object back.
CCodeMemoryAccess& CodeMemSeek(CCodeMemoryAccess& memory, CCodeAddress address);
CCodeMemoryAccess& CodeMemGetAddress(CCodeMemoryAccess& memory, CCodeAddress& address);
CCodeMemoryAccess& CodeMemReadByte(CCodeMemoryAccess& memory, CCodeByteCell& cell);
CCodeMemoryAccess& CodeMemReadWord(CCodeMemoryAccess& memory, CMemWord& word);
CCodeMemoryAccess& CodeMemWriteByte(CCodeMemoryAccess& memory, CCodeByteCell cell);
CCodeMemoryAccess& CodeMemWriteWord(CCodeMemoryAccess& memory, CMemWord word);
CCodeMemoryAccess& CodeMemGetWindowMode(CCodeMemoryAccess& memory, DWORD& mode);
CCodeMemoryAccess& CodeMemSetWindowMode(CCodeMemoryAccess& memory, DWORD mode);

// The manipulators of the views: the list sent, and all of code memory cleared.
using CodeMemManipulator = CCodeMemoryAccess& (*)(CCodeMemoryAccess&);
CCodeMemoryAccess& CodeMemFlush(CCodeMemoryAccess& memory);
CCodeMemoryAccess& CodeMemClear(CCodeMemoryAccess& memory);
inline CCodeMemoryAccess& ApplyCodeMemManipulator(CCodeMemoryAccess& memory, CodeMemManipulator operation) {
  return operation(memory);
}

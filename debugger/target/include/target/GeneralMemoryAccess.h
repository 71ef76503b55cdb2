// The one object through which the debugger reads and writes general memory: the
// physical segments 1 and higher (linear addresses 0x10000 and up). It works like the
// code memory object: Seek sets the current address, each byte or word access checks the
// address against the general memory map and advances within its segment. On an
// emulator the bytes come from the object's own cache, filled one window at a time, and
// writes wait in the changed-general list until a read, a flush or half the write block
// size sends them; on the simulator every access goes to its memory at once.
//
// The memory kind of each byte follows its map range: data memory (0x3011) for the
// data-type attributes (8, 16, 32, 64), general memory (0x3021) for the others, general
// flash (0x302B) instead in flash mode. N/A, CROM and test areas are never read or
// written: status 20 (21 at the end of a segment for reads). In flash mode (kinds 5, 7
// and 8) every change becomes a rewrite of whole flash blocks from the segment images:
// a block enters a slot's dirty range only with its whole content in the image (read
// back first, or planned whole by a load), each block is written right after its erase,
// blocks that hold a read-only area are left alone, and after a failure the images stay
// for the next flush or download.
//
// Cache layouts. Segment mode (debug mode 0): one entry per offset of the cached segment;
// every operation that reaches a byte of another segment first switches the cache to
// it, so no entry ever stands for another segment's byte. Whole-memory mode (any other
// debug mode, no target behind code memory): entry L - 0x10000 for the byte at L, all
// segments at once; code-type ranges are never fetched, data-type ranges are.
#pragma once

#include <memory>
#include <vector>

#include "platform/afx/CList.h"
#include "target/AddressRanges.h"
#include "target/EmulatorMemory.h"
#include "target/MemoryMaps.h"
#include "target/ProgramTransfer.h"
#include "target/TargetCommand.h"
#include "target/TargetResources.h"

// The attributes whose bytes are never read, written or filled.
constexpr bool IsGeneralUsable(DWORD attribute) {
  return attribute != MAP_NA && attribute != MAP_CROM && attribute != MAP_TEST;
}
// The attributes whose bytes live in data memory.
constexpr bool IsDataTypeAttribute(DWORD attribute) {
  return attribute == MAP_SYSTEM_DATA || attribute == MAP_USER_DATA || attribute == MAP_SYSTEM_CODE_DATA ||
         attribute == MAP_USER_CODE_DATA;
}

class CGeneralMemoryAccess : public CTargetCommand {
 public:
  // The cache of segment `segment` (segment mode, wholeMemory 0) or of segments 1 to
  // `segment` (whole-memory mode). A table that cannot be had: status 4, no cache.
  CGeneralMemoryAccess(BYTE segment, DWORD wholeMemory);
  // Sends what is pending (not in firmware update mode).
  ~CGeneralMemoryAccess();
  CGeneralMemoryAccess(const CGeneralMemoryAccess&) = delete;
  CGeneralMemoryAccess& operator=(const CGeneralMemoryAccess&) = delete;

  void SetFlashMode(BOOL flash) { m_bFlashMode = flash; }
  BOOL IsFlashMode() const { return m_bFlashMode; }
  void SetImageTable(BYTE** images) { m_ppImage = images; }
  void SetImageIndexTable(int32_t* index) { m_pImageIndex = index; }
  void SetImageCounter(BYTE* counter) { m_pImageCount = counter; }
  CGeneralMemMapCollection* GetMemMap() { return g_pGeneralMemMap; }
  // The setting ranges of the map, from the target information file.
  CGeneralMemMapAtrCollection* GetMemMapAtr() { return g_pGeneralMemMapAtr; }
  // Set by the Mapping page once the map was sent: the cache is loaded anew before its
  // next use, and the mark cleared when that worked.
  static BOOL s_bMapChanged;

  // --- Stream operations. Reads and writes advance by their size within the current
  // address's segment; the last byte of a segment reads with status 1 (21 refused) and
  // the address stays on it.
  // Sets the current address also where the map refuses it (status 20); a usable address
  // of another segment switches the cache to that segment.
  CGeneralMemoryAccess& Seek(CGeneralAddress address);
  CGeneralMemoryAccess& GetAddress(CGeneralAddress& address);
  CGeneralMemoryAccess& ReadByte(CCodeByteCell& cell);
  // At the even address below an odd one, which becomes the current address.
  CGeneralMemoryAccess& ReadWord(CMemWord& word);
  CGeneralMemoryAccess& PeekByte(CCodeByteCell& cell);
  // The byte or word at the address; the current address is neither used nor moved.
  CGeneralMemoryAccess& ReadByteAt(CGeneralAddress address, CCodeByteCell& cell);
  CGeneralMemoryAccess& ReadWordAt(CGeneralAddress address, CMemWord& word);
  CGeneralMemoryAccess& WriteByte(CCodeByteCell cell);
  // Low byte first, at the even address below an odd one.
  CGeneralMemoryAccess& WriteWord(CMemWord word);
  CGeneralMemoryAccess& WriteByteAt(CGeneralAddress address, CCodeByteCell cell);
  CGeneralMemoryAccess& WriteWordAt(CGeneralAddress address, CMemWord word);
  // Written to the target at once, past the pending list; no advance.
  CGeneralMemoryAccess& PokeByte(CCodeByteCell cell);
  void SetWindowMode(DWORD mode) { m_nWindowMode = mode; }
  DWORD GetWindowMode() const { return m_nWindowMode; }

  // Reads count bytes of one segment from the emulator straight into the cells' values:
  // no cache, no flush, attributes untouched. A block that leaves the start's segment, or
  // no cells: status 4; a start the map refuses: 20.
  CGeneralMemoryAccess& ReadBlock(CGeneralAddress start, DWORD count, CCodeByteCell* cells, DWORD unused);

  // --- Pending writes. WriteThrough sends one command per run of consecutive addresses of
  // one memory kind, FlushChanges one per byte, FlushChangesAsCode one per byte as general
  // memory. A failure keeps what was not sent, and the status tells.
  CGeneralMemoryAccess& WriteThrough();
  CGeneralMemoryAccess& FlushChanges();
  CGeneralMemoryAccess& FlushChangesAsCode();

  // --- The cache. InvalidateCache: FALSE (nothing changed) while the target runs or
  // steps; in whole-memory mode it marks only the data-type bytes unread. PlaceWindow: the window for the byte at the linear
  // address inside its map range and segment (status 20, no change, where the map
  // refuses it). FetchWindow: reads the window (status 2 while the target runs).
  BOOL InvalidateCache();
  void PlaceWindow(DWORD linear);
  void FetchWindow();
  // The first map range holding the address: the range out and the low 16 bits of its
  // attribute in the address's kind word; FALSE when none holds it.
  BOOL FindRange(CGeneralAddress& address, CGeneralAddressRange& range);

  // --- Segment images, load and download. A load puts program bytes into the image of
  // each segment it touches (a new image, blank 0xFF, takes the next slot) and widens the
  // slot's dirty range; SendImages then sends the dirty parts slot by slot, range by range
  // of the map, half the write block size a command, with the progress and Stop of the
  // open loading box.
  // A start in no map range: message 7130, status 20, nothing stored. Bytes in unusable
  // ranges are stored, never sent, and reported once.
  CGeneralMemoryAccess& LoadBlock(CGeneralAddress start, DWORD count, CCodeByteCell* cells);
  // 1 when every image went out (they are then released); 0 when a write failed or Stop
  // was confirmed (status 2): the images stay for a later download.
  int SendImages(DWORD total, DWORD part);
  int SendImageRange(DWORD first, DWORD last, DWORD slot);
  void UpdateProgress() { m_Progress.update(); }
  // The byte a new image is filled with (0xFF until set).
  CGeneralMemoryAccess& SetFillValue(BYTE value) {
    m_nBlankByte = value;
    return *this;
  }
  // --- The dirty range of an image slot as a program load arms and releases it.
  void SetSegmentModifiedStart(BYTE slot, DWORD offset) { m_adwDirtyLow[slot] = offset; }
  void SetSegmentModifiedEnd(BYTE slot, DWORD offset) { m_adwDirtyHigh[slot] = offset; }
  // Drops the slot's image (the segment that used it then has none) and its blocks read.
  void FreeSegmentBuffer(BYTE slot);
  // The bytes of the images' dirty ranges, over all slots: what a download sends.
  DWORD GetDirtyByteCount() const;
  // One line per unusable range the loads met, and the report emptied; an empty report
  // leaves the text as it was.
  void GetLoadReport(CString& text) { TakeReportText(m_LoadReport, text); }
  // Written to data memory at once, up to the first range that is not usable (message 7130
  // and status 20 when the block runs into one); the block must start in a data-type range.
  CGeneralMemoryAccess& LoadDataBlock(CGeneralAddress start, DWORD count, CCodeByteCell* cells);
  // Written to general memory at once, without a map check (emulator only).
  CGeneralMemoryAccess& LoadIcdBlock(CGeneralAddress start, DWORD count, CCodeByteCell* cells);

  // --- Flash mode. LoadFlashBlock puts the cells into the images and widens the dirty
  // ranges to whole blocks, reading back first what those blocks need (record: a program
  // load, which reports what it cannot write; clear for breakpoints and pending writes).
  CGeneralMemoryAccess& LoadFlashBlock(CGeneralAddress start, DWORD count, CCodeByteCell* cells, BOOL record);
  // Erase and write the dirty blocks of every slot: 1 when all were (the images are then
  // released), 0 with the status, the images kept. SendImagesFlash leaves data ranges
  // alone, as a program download does.
  int SendImagesFlash(DWORD total, DWORD part);
  int SendModifiedBlocks(DWORD total, DWORD part);
  int SendImageRangeFlash(DWORD first, DWORD last, DWORD slot);
  // Rewrite the blocks of the pending bytes (and what a failed rewrite left owed). A
  // pending byte in the reserved top of the code flash's last block, as general memory,
  // is dropped with status 20; the as-code form has no reserved top.
  CGeneralMemoryAccess& FlushChangesFlash();
  CGeneralMemoryAccess& FlushChangesFlashAsCode();

  // --- Fill, copy and search: only usable map ranges are filled, copied from or to, and
  // searched. Fills run inside the emulator (one start command per range piece, then
  // polls); in whole-memory mode they do nothing.
  // From the current address; the current address ends on the last byte filled, status 1
  // when that is the last byte of its segment.
  CGeneralMemoryAccess& Fill(CCodeByteCell value, DWORD count);
  // From the even address below the current one to an odd address.
  CGeneralMemoryAccess& FillWord(CMemWord value, DWORD count);
  CGeneralMemoryAccess& FillRange(CGeneralAddress first, CGeneralAddress last, CCodeByteCell value);
  CGeneralMemoryAccess& FillRangeWord(CGeneralAddress first, CGeneralAddress last, CMemWord value);
  // Every usable range whole. The current address ends after the last byte filled (on
  // the simulator on it); never status 1.
  CGeneralMemoryAccess& FillAll(CCodeByteCell value);
  CGeneralMemoryAccess& FillAllWord(CMemWord value);
  // The part of every usable range in the segment, which becomes the cached one; the
  // byte fill is polled every second.
  CGeneralMemoryAccess& FillSegment(BYTE segment, CCodeByteCell value);
  CGeneralMemoryAccess& FillSegmentWord(BYTE segment, CMemWord value);
  // Every data-type range whole, as data memory.
  CGeneralMemoryAccess& FillAllData(CCodeByteCell value);
  // Every usable range with 0; in whole-memory mode every cache entry becomes a loaded 0
  // of attribute 1 instead.
  CGeneralMemoryAccess& Clear();
  // Every byte from a usable range to a usable range; the whole source of each part is
  // read before it is written, so overlapping blocks copy the source's old bytes. The
  // current address ends on the last byte copied (on the simulator the first of each
  // part), status 1 when that is the last byte of its segment.
  CGeneralMemoryAccess& Copy(CGeneralAddress source, CGeneralAddress destination, DWORD count);
  CGeneralMemoryAccess& CopyRange(DWORD first, DWORD last, DWORD destination);
  // Directions: 0 the general area forward, 1 from the current address forward, 2 from it
  // backward, 3 the whole area backward. Found: the current address is the match's first
  // byte, status 0; not found (and on the simulator): status 2. A match may end on the
  // last address of the area.
  CGeneralMemoryAccess& Search(const CCodeByteCell* pattern, DWORD length, DWORD direction);
  // Whether the bytes from `address` hold the pattern, each at `last` at the latest.
  BOOL MatchAt(const CCodeByteCell* pattern, DWORD length, CGeneralAddress address, CGeneralAddress last);

  // What the tests and the views read.
  DWORD GetWindowSize() const { return m_nWindowSize; }
  BYTE GetCacheSegment() const { return m_nCacheSegment; }
  // The cache entry that stands for the byte at the linear address; null where none
  // does (another segment in segment mode, outside the table in whole-memory mode).
  const CMemCacheEntry* CacheEntryOf(DWORD linear) const;

 private:
  // The map range of the address: TRUE with its attribute (and range); FALSE, attribute
  // 1, when no range holds it.
  static BOOL attributeOf(DWORD linear, DWORD& attribute, GENERALRANGE* range = nullptr);
  WORD kindFor(DWORD attribute) const;
  WORD kindAt(DWORD linear) const;
  CMemCacheEntry* entry(DWORD linear);
  void setCachedSegment(BYTE segment);
  void switchSegment(BYTE segment);
  // Switches the cache to the segment of a byte about to be used (segment mode).
  void followSegment(DWORD linear);
  void handleStale();
  void invalidateAndClearMark();
  // The byte's entry is loaded, its window fetched when not. FALSE with the status of a
  // refusal or a failed fetch.
  bool ensureLoaded(DWORD linear);
  // The value and attribute of one byte as a read delivers it (status 20 refused).
  bool peekAt(DWORD linear, BYTE& value, DWORD& attribute);
  // The byte read at the address into the cell; FALSE when the read did not deliver.
  bool readAt(DWORD linear, CCodeByteCell& cell);
  bool readWordAt(DWORD linear, CMemWord& word);
  // Bytes written at the address; FALSE when the map refused it (status 20).
  bool writeAt(DWORD linear, const BYTE* bytes, DWORD count, bool pending);
  bool recordWrite(DWORD linear, BYTE value);
  void sendPending(const MemoryKindOf& kindOf, bool inRuns);
  // Moves the current address on by step within its segment: FALSE at the segment end.
  bool advance(DWORD step);
  bool atSegmentEnd() const { return (m_Address.m_dwOffset & 0xFFFF) == 0xFFFF; }
  // The entries of the bytes [first, last] that the cache holds are fetched again, with
  // the attribute when one is given.
  void forgetEntries(DWORD first, DWORD last, const DWORD* attribute = nullptr);
  bool simWrite(DWORD first, DWORD count, const BYTE* bytes);

  // Images.
  BYTE* imageOf(BYTE segment, bool create);
  void widenDirty(BYTE segment, DWORD firstOffset, DWORD lastOffset);
  void releaseImages();
  bool sendSlot(DWORD slot);
  // The transfer's progress from the part already done; shown at once when asked.
  void startProgress(DWORD total, DWORD part, bool show);
  // Writes cells to the target at once in pieces of half the write block size, the cache
  // following; FALSE when a command failed.
  bool writeBlockNow(DWORD first, DWORD count, const CCodeByteCell* cells, WORD kind);

  // Flash mode.
  bool flashPaths() const;
  bool takeGeometry(bool asCode);
  DWORD readableSize(DWORD block) const;
  bool readBlocksBack(BYTE segment, DWORD firstBlock, DWORD lastBlock);
  bool readDirtySpan(DWORD first, DWORD last);
  void placeInImages(DWORD first, DWORD count, const BYTE* values);
  CGeneralMemoryAccess& flushToFlash(bool asCode);
  int rewriteSlots(bool download);
  bool rewritableBlock(DWORD block, bool download) const;
  bool writeFlashBlock(DWORD first, DWORD last, DWORD slot, bool download);

  // Fill.
  enum class FillEnd { OnLast, AfterLast, Stays };
  CGeneralMemoryAccess& fillBlock(DWORD first, DWORD last, const FillPattern& pattern, FillEnd end, bool endTest);
  bool fillPiece(DWORD first, DWORD last, DWORD attribute, const FillPattern& pattern, WORD kind, int pollMs);
  CGeneralMemoryAccess& fillSegmentOf(BYTE segment, const FillPattern& pattern, int pollMs, bool simMovesCurrent);
  bool startFill();
  PatternPeek searchPeek(bool forward);
  // The readers of a search by direction: the cache on the emulator, blocks read from the
  // simulator (SimSearchBlocks.h) on the simulator.
  std::function<PatternPeek(bool)> searchPeeks();

  DWORD m_nWindowMode = WINDOW_CENTRED;
  std::unique_ptr<CMemCacheEntry[]> m_pCache;
  DWORD m_nWindowSize = 0;
  DWORD m_dwSegmentStart = 0;
  DWORD m_dwSegmentEnd = 0;
  DWORD m_nWindowStart = 0;
  DWORD m_nWindowEnd = 0;
  CGeneralAddress m_Address;
  BYTE m_nCacheSegment = 1;
  DWORD m_nCacheEntries = 0;
  DWORD m_bWholeMemory = 0;
  BYTE m_nBlankByte = 0xFF;
  int32_t* m_pImageIndex = nullptr;
  BYTE** m_ppImage = nullptr;
  BYTE* m_pImageCount = nullptr;
  DWORD m_adwDirtyLow[256];
  DWORD m_adwDirtyHigh[256];
  BOOL m_bFlashMode = 0;
  DWORD m_nFlashBlockSize = 0;
  DWORD m_dwReservedTop = 0;  // the reserved top as general memory, [top, end]; none when 0
  DWORD m_dwReservedEnd = 0;
  std::unique_ptr<DWORD[]> m_apBlockRead[256];  // by slot: one flag per block, in the image
  BOOL m_bRewriteOwed = 0;                      // a rewrite failed or stopped; the images wait
  CList<GENERALRANGE> m_LoadReport;
  TransferProgress m_Progress;
};

// The chainable helpers: the member with one argument, the object back.
CGeneralMemoryAccess& GeneralMemSeek(CGeneralMemoryAccess& memory, CGeneralAddress address);
CGeneralMemoryAccess& GeneralMemGetAddress(CGeneralMemoryAccess& memory, CGeneralAddress& address);
CGeneralMemoryAccess& GeneralMemReadByte(CGeneralMemoryAccess& memory, CCodeByteCell& cell);
CGeneralMemoryAccess& GeneralMemReadWord(CGeneralMemoryAccess& memory, CMemWord& word);
CGeneralMemoryAccess& GeneralMemWriteByte(CGeneralMemoryAccess& memory, CCodeByteCell cell);
CGeneralMemoryAccess& GeneralMemWriteWord(CGeneralMemoryAccess& memory, CMemWord word);
CGeneralMemoryAccess& GeneralMemGetWindowMode(CGeneralMemoryAccess& memory, DWORD& mode);
CGeneralMemoryAccess& GeneralMemSetWindowMode(CGeneralMemoryAccess& memory, DWORD mode);

// The manipulators: the pending list sent, and all of general memory cleared.
using GeneralMemManipulator = CGeneralMemoryAccess& (*)(CGeneralMemoryAccess&);
CGeneralMemoryAccess& GeneralMemFlush(CGeneralMemoryAccess& memory);
CGeneralMemoryAccess& GeneralMemClear(CGeneralMemoryAccess& memory);
inline CGeneralMemoryAccess& ApplyGeneralMemManipulator(CGeneralMemoryAccess& memory,
                                                        GeneralMemManipulator operation) {
  return operation(memory);
}

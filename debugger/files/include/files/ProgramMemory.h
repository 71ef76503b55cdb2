// What the program loaders, the verifiers and the savers need of target memory, the one
// face through which they reach it: code memory (linear addresses below 0x10000),
// physical-segment memory (segments 1 and higher) and data memory of the target command
// layer, each behind a CProgramMemory, gathered with the write block in ProgramMemories.
//
// Loading stages code and physical-segment bytes: each block of cells goes into the
// memory's image (areas of the map into which a program may not be loaded are left out and
// listed), and only a load that ends well sends what was staged. Data memory takes its
// bytes at once. Comparing reads byte by byte through the memory's cache after its pending
// changes were written out.
#pragma once

#include <functional>

#include "platform/afx/CString.h"
#include "target/TargetAddress.h"

class CProgramMemory {
 public:
  virtual ~CProgramMemory() = default;

  // --- Loading.
  // The byte that fills the gaps of a staged image.
  virtual void SetFillValue(BYTE fill) = 0;
  // Stages count cells from `first` (data memory: writes them at once); the status word,
  // 0 when done (20 when `first` is outside the memory map: message 7130, nothing
  // staged). A count of 0 does nothing.
  virtual WORD WriteCells(CCodeAddress first, DWORD count, const CCodeByteCell* cells) = 0;
  // Bytes from the first to the last staged address (of each segment), 0 when none.
  virtual DWORD GetStagedByteCount() const = 0;
  // Sends the staged bytes; `sentBefore` of `total` were sent by the other memory first
  // (the progress starts there). FALSE when a write failed.
  virtual BOOL SendStaged(DWORD total, DWORD sentBefore) = 0;
  // The areas that were left out, one line "%02XH:%04lXH - %02XH:%04lXH\n" each; the
  // list is emptied.
  virtual CString TakeSkippedText() = 0;

  // --- Comparing and reading back.
  // Writes the pending changes to the target and reloads the cache.
  virtual void PrepareCompare() = 0;
  // TRUE when the address lies in an area whose bytes may be compared; the area's map
  // attribute goes into the address's kind word.
  virtual BOOL CheckArea(CCodeAddress* address) = 0;
  // Reads one byte; the status word (0, or a status whose bit 0 is set, is a good read).
  virtual WORD ReadByte(CCodeAddress address, BYTE* value) = 0;
};

// The memories of one load or comparison, and what a load does with all of them.
struct ProgramMemories {
  CProgramMemory* code = nullptr;
  CProgramMemory* general = nullptr;
  // Non-volatile data of absolute files; the other loaders leave it unused.
  CProgramMemory* data = nullptr;
  // The most data bytes of one memory transfer the link allows.
  DWORD writeBlock = 895;
  // Called after a load with content: the data memory's cache reloads its window.
  std::function<void()> reloadDataCache;

  // The memory that stages a program byte at this linear address.
  CProgramMemory& ForProgram(DWORD linear) const { return linear < 0x10000 ? *code : *general; }
  // The most cells one staged block holds: the write block, at least 1 and at most the
  // 4097 cells the loaders gather.
  DWORD BlockLimit() const;
  void SetFillValue(BYTE fill) const;
  // Sends the staged code, then the staged physical-segment bytes, the progress reckoned
  // against both; FALSE when a send failed (nothing further is sent).
  BOOL SendStaged() const;
  // The skipped-area lines of code memory, then those of physical-segment memory.
  CString TakeSkippedText() const;
  void ReloadDataCache() const;
};

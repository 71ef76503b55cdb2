// What the program file loaders and verifiers need of target memory, the one face through
// which they reach it: the code memory (linear addresses below 0x10000) and the
// physical-segment memory (segments 1 and higher) of the target command layer.
//
// Loading stages: each block of cells goes into the memory's image (areas of the map
// into which a program may not be loaded are left out and listed), and only a load that
// ends well sends what was staged. Comparing reads byte by byte through the memory's
// cache after its pending changes were written out.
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
  // Stages count cells from `first`; the status word, 0 when staged (20 when `first` is
  // outside the memory map: message 7130, nothing staged).
  virtual WORD WriteCells(CCodeAddress first, DWORD count, const CCodeByteCell* cells) = 0;
  // Bytes from the first to the last staged address (of each segment), 0 when none.
  virtual DWORD GetStagedByteCount() const = 0;
  // Sends the staged bytes; `sentBefore` of `total` were sent by the other memory first
  // (the progress starts there). FALSE when a write failed.
  virtual BOOL SendStaged(DWORD total, DWORD sentBefore) = 0;
  // The areas that were left out, one line "%02XH:%04lXH - %02XH:%04lXH\n" each; the
  // list is emptied.
  virtual CString TakeSkippedText() = 0;

  // --- Comparing.
  // Writes the pending changes to the target and reloads the cache.
  virtual void PrepareCompare() = 0;
  // TRUE when the address lies in an area whose bytes may be compared; the area's map
  // attribute goes into the address's kind word.
  virtual BOOL CheckArea(CCodeAddress* address) = 0;
  // Reads one byte; the status word (0, or a status whose bit 0 is set, is a good read).
  virtual WORD ReadByte(CCodeAddress address, BYTE* value) = 0;
};

// The memories of one load or comparison.
struct ProgramMemories {
  CProgramMemory* code = nullptr;
  CProgramMemory* general = nullptr;
  // Called after a load with content: the data memory's cache reloads its window.
  std::function<void()> reloadDataCache;
};

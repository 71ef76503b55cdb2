// What the data image savers and loaders need of the target: the data memory (data
// segment 0), the physical-segment memory (segments 1 and higher) and the SFR memory of
// the target command layer, and the application's area checks of data addresses, which
// put the attribute of the map area that holds the address into its kind word.
#pragma once

#include "platform/afx/AfxTypes.h"
#include "target/TargetAddress.h"

class CDataImageMemory {
 public:
  virtual ~CDataImageMemory() = default;

  // --- Areas.
  // The data map's rule: TRUE in a data RAM area ("SD", "UD") or the ROM window; in the
  // device definition's SFR area (attribute 4096) only on the simulator.
  virtual BOOL IsDataRamArea(CDataAddress* address) = 0;
  // The physical-segment map's rule.
  virtual BOOL CheckGeneralArea(CGeneralAddress* address) = 0;

  // --- Reading. Each read gives the memory's status word: 0, or a status whose bit 0 is
  // set, is a good read.
  // Writes the physical-segment memory's pending changes out and reloads its cache.
  virtual void PrepareGeneralRead() = 0;
  virtual WORD ReadDataByte(CDataAddress address, BYTE* value) = 0;
  virtual WORD ReadGeneralByte(CGeneralAddress address, BYTE* value) = 0;
  virtual WORD ReadSfrByte(CDataAddress address, BYTE* value) = 0;

  // --- Writing, a block within one segment at a time; each gives the memory's status
  // word, 0 when written (the memory has shown its own message otherwise).
  // The largest block the link writes at once.
  virtual DWORD GetWriteBlockLimit() const = 0;
  virtual WORD WriteDataCells(CDataAddress first, DWORD count, const CCodeByteCell* cells) = 0;
  virtual WORD WriteGeneralCells(CGeneralAddress first, DWORD count, const CCodeByteCell* cells) = 0;
  // The emulator's target setting memory (ICD files) above data segment 0.
  virtual WORD WriteIcdCells(CGeneralAddress first, DWORD count, const CCodeByteCell* cells) = 0;
  // The emulator's FPGA memory.
  virtual WORD WriteFpgaCells(CDataAddress first, DWORD count, const CCodeByteCell* cells) = 0;
  // Sends the data memory's changed bytes.
  virtual void FlushDataChanges() = 0;
};

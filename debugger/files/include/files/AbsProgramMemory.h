// What a program loader asks of the target's memory access objects: code and
// physical-segment bytes are staged in page images (made on first use, filled with the
// fill byte) and sent in one pass at the end of a good load; data-memory bytes are
// written at once. Map areas into which no program may be loaded are left out of the
// staging and listed; the loader reports the list.
//
// The loaders see the memory objects only through this face, so that the target layer's
// code, data and physical-segment objects (or a test's stand-in) plug in behind it.
#pragma once

#include "platform/afx/CString.h"
#include "platform/ui/WinTypes.h"
#include "target/TargetAddress.h"

class CAbsProgramMemory {
 public:
  virtual ~CAbsProgramMemory() = default;

  // The most data bytes one memory transfer to the target may carry (895 until a
  // connection sets it).
  virtual DWORD GetWriteBlockLimit() const = 0;

  // The byte of newly made code and physical-segment page images (0xFF until set).
  virtual void SetFillValue(BYTE value) = 0;

  // Each writes count cells from the first address; a count of 0 does nothing. FALSE when
  // the memory refused the write (it has then shown its message, 7130).
  virtual BOOL LoadCodeBlock(CCodeAddress first, DWORD count, const CCodeByteCell* cells) = 0;
  virtual BOOL LoadGeneralBlock(CGeneralAddress first, DWORD count, const CCodeByteCell* cells) = 0;
  virtual BOOL WriteDataBlock(CDataAddress first, DWORD count, const CCodeByteCell* cells) = 0;

  // The staged code range (0xFFFF and 0 when nothing is staged), the number of physical
  // segments with a page image and, for segments 1 to that number, their staged offsets.
  virtual DWORD GetFirstWrittenAddress() const = 0;
  virtual DWORD GetLastWrittenAddress() const = 0;
  virtual BYTE GetWrittenSegmentCount() const = 0;
  virtual DWORD GetFirstWrittenOffset(BYTE segment) const = 0;
  virtual DWORD GetLastWrittenOffset(BYTE segment) const = 0;

  // Sends the staged bytes, the progress reckoned against the total of both parts; the
  // page images are freed. FALSE when a transfer failed.
  virtual BOOL SendCode(DWORD total) = 0;
  virtual BOOL SendGeneral(DWORD total, DWORD generalPart) = 0;

  // The ranges left out since the last call, one line "%02XH:%04lXH - %02XH:%04lXH\n"
  // each, into text; the list is emptied. Nothing left out leaves text unchanged.
  virtual void TakeCodeSkippedText(CString& text) = 0;
  virtual void TakeGeneralSkippedText(CString& text) = 0;

  // The data memory's cache window is read again after a load.
  virtual void ReloadDataCache() = 0;
};

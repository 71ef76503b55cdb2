// The instruction-executed marks of the target: which code words have run. The one object
// reads them for the source and disassembly windows, the coverage counts and the macro
// commands, and clears them. It keeps one mark per address in the process-wide image of
// the target resources, loads it a whole 64 KB segment at a time (only the segment's code
// ranges are asked for), and widens each executed word to its instruction: a data-segment
// prefix marks the word after it, the first word of a two-word instruction the second.
//
// Three forms load the marks: the simulator (one byte per address), the bit memory of
// kind 8 and of kind 7 when the application says so (eight words to a 32-bit element,
// read with mem_rd_ie), and the word memory of the other emulators (memory kind 0x3023,
// one element per address).
//
// g_bExecutedMarksStale (set whenever the target may have run) makes the next read drop
// every loaded mark; nothing is loaded or dropped while the target runs or steps, when
// reads give the marks as they stood. Without an image every operation gives status 4.
#pragma once

#include "target/CacheMarks.h"
#include "target/TargetCommand.h"

class CExecutedMemoryAccess : public CTargetCommand {
 public:
  // lastAddress: the last code address of the target, the image's highest entry used.
  explicit CExecutedMemoryAccess(DWORD lastAddress);

  // Status 20, the current address kept, when the address is not readable.
  CExecutedMemoryAccess& Seek(CCodeAddress address);
  // The mark (0 or 1) into the cell's value; the current address is untouched. Status
  // 20 outside the readable map, or that of a failed load (the cell then unwritten).
  CExecutedMemoryAccess& ReadMarkAt(CCodeAddress address, CCodeByteCell& cell);
  // The mark at the current address, which then steps on; status 1 at the last address.
  CExecutedMemoryAccess& ReadMarkAndAdvance(CCodeByteCell& cell);
  // The windows' form of ReadMarkAt: the executed flag into a byte cell.
  CExecutedMemoryAccess& ReadCodeWithPrefix(CCodeAddress address, CByteCell& cell);
  CExecutedMemoryAccess& ClearExecutedMemory();
  // 1 when the loaded marks were dropped, 0 while the target runs.
  int InvalidateMarks();
  // The marked addresses of an inclusive linear range, from the image as it stands.
  CExecutedMemoryAccess& CountExecutedAddresses(DWORD first, DWORD last, DWORD* count);

  CCodeAddress GetAddress() const { return m_Current; }

 private:
  enum class Form { Simulator, BitMemory, WordMemory };
  static Form form();
  bool HasImage();
  bool PlaceWindow(DWORD address);
  void FetchWindow();
  void LoadSegments(DWORD first, DWORD last);
  bool RawLoadSegment(DWORD segmentStart);
  bool ReadRange(DWORD first, DWORD last, Form form, BYTE* bytes, DWORD* elements);
  void WidenMarks(DWORD segmentStart);

  DWORD m_nWindowSize = 256;
  DWORD m_dwLastAddress;
  DWORD m_dwWindowStart = 0;
  DWORD m_dwWindowEnd = 255;
  CCodeAddress m_Current;
};

CExecutedMemoryAccess& ExecutedMemSeek(CExecutedMemoryAccess& memory, CCodeAddress address);
CExecutedMemoryAccess& ExecutedMemReadNext(CExecutedMemoryAccess& memory, CCodeByteCell& cell);

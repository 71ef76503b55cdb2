/*
 * Carries out the memory windows' fills and copies through the access objects of the three
 * memories. Written cells carry the attribute kFilled, except in the data copy, which is left to
 * the access object. Range ends are inclusive. Where bytes go out singly, a seek must come first
 * and a flush or write-through last.
 */
#include "memory/MemoryFillCopy.h"

#include <vector>

#include "shell/DclLimits.h"
#include "target/CodeMemoryAccess.h"
#include "target/DataMemoryAccess.h"
#include "target/GeneralMemoryAccess.h"

namespace {

constexpr DWORD kFilled = 0x20;

}  // namespace

// The value alone selects the width: 0x12 is repeated as a byte, 0x1234 as a word.
void FillCodeMemory(CCodeMemoryAccess& memory, DWORD value) {
  if (value > 0xFF)
    memory.FillAllWord(CMemWord(static_cast<WORD>(value), kFilled));
  else
    memory.FillAll(CCodeByteCell(static_cast<BYTE>(value), kFilled));
}

void FillDataMemory(CDataMemoryAccess& memory, DWORD value, bool belvoran) {
  const CByteCell byte(static_cast<BYTE>(value), kFilled);
  if (!belvoran) return (void)memory.FillAll(byte);
  // WriteByte takes no address, so the position is set once and moves on with each write.
  memory.Seek(CDataAddress(DclLimits.dataStart));
  for (DWORD at = DclLimits.dataStart; at <= DclLimits.dataEnd; ++at) memory.WriteByte(byte);
  // Hands over whatever the single writes have left in the block buffer.
  memory.FlushBlock();
}

void FillGeneralSegment(CGeneralMemoryAccess& memory, BYTE segment, DWORD value) {
  // The segment forms the upper half of the address: 2 gives 0x20000.
  memory.Seek(CGeneralAddress(DWORD{segment} << 16));
  if (value > 0xFF)
    memory.FillSegmentWord(segment, CMemWord(static_cast<WORD>(value), kFilled));
  else
    memory.FillSegment(segment, CCodeByteCell(static_cast<BYTE>(value), kFilled));
}

void CopyDataMemory(CDataMemoryAccess& memory, DWORD start, DWORD end, DWORD destination) {
  // The end belongs to the range, hence the added one: 0x100 to 0x10F is 16 bytes.
  memory.Copy(CDataAddress(start), CDataAddress(destination), end - start + 1);
}

void CopyGeneralMemory(CGeneralMemoryAccess& memory, DWORD start, DWORD end, DWORD destination) {
  // The source is read completely before the first write, so overlapping ranges still deliver the
  // original bytes.
  std::vector<BYTE> bytes;
  bytes.reserve(end - start + 1);
  for (DWORD at = start; at <= end; ++at) {
    CCodeByteCell cell;
    memory.ReadByteAt(CGeneralAddress(at), cell);
    bytes.push_back(cell.m_nValue);
  }
  // A write stops at the last byte of its segment: the next segment is sought afresh.
  DWORD at = destination;
  for (BYTE value : bytes) {
    // Copying four bytes to 0x1FFFE seeks twice, at 0x1FFFE and at 0x20000.
    if (at == destination || (at & 0xFFFF) == 0) memory.Seek(CGeneralAddress(at));
    memory.WriteByte(CCodeByteCell(value, kFilled));
    ++at;
  }
  memory.WriteThrough();
}

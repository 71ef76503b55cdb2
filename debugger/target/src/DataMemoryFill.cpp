// Fill, copy, search and the FPGA block of the data memory object. Fills and copy
// destinations keep out of N/A, the SFR area and the ROM window (CROM and test areas may
// be filled); copy sources keep out of N/A only.
#include <algorithm>
#include <vector>

#include "target/CacheMarks.h"
#include "target/DataMemoryAccess.h"
#include "target/DeviceAreas.h"
#include "target/SimSearchBlocks.h"
#include "target/TargetConnection.h"

namespace {

constexpr DWORD kEverything = 0xFFFFFFFF;

bool mayFill(DWORD attribute) { return attribute != MAP_NA && attribute != MAP_SFR && attribute != MAP_ROM_WINDOW; }
bool mayCopyFrom(DWORD attribute) { return attribute != MAP_NA; }
bool notAvailable(DWORD attribute) { return attribute == MAP_NA; }

// A range that may be filled must lie inside the device's data area.
bool mapInsideDataArea() {
  const DWORD areaStart = GetDclDataAreaStart().GetLinear(), areaEnd = GetDclDataAreaEnd().GetLinear();
  for (POSITION pos = g_pDataMemMap->GetHeadPosition(); pos;) {
    const CDataMemMapNode& range = g_pDataMemMap->GetNext(pos);
    const DWORD rs = range.start.GetLinear(), re = range.end.GetLinear();
    if (mayFill(range.attribute) && (rs > re || rs < areaStart || re > areaEnd)) return false;
  }
  return true;
}

}  // namespace

// One part [first, last] of one range: the emulator fills it itself, the simulator gets
// the bytes; with moveCurrent the current address ends on its last byte.
bool CDataMemoryAccess::fillPart(DWORD first, DWORD last, BYTE value, bool moveCurrent) {
  if (!FillTargetPiece(*this, kKind, first, last, FillPattern{FILL_BYTES, value},
                       [this](DWORD at, DWORD count, const BYTE* bytes) { return CallSimulator(Sim().WriteDataMemory, at, count, bytes); }))
    return false;
  if (moveCurrent) {
    const BYTE previous = currentSegment();
    m_Address = last;
    if (currentSegment() != previous && !IsSimulator()) invalidateAndClearMark();
  }
  DWORD attribute = MAP_NA;
  attributeOf(first, attribute);
  forgetWritten(first, last - first + 1, attribute);
  return true;
}

// Fill, FillAll and Clear refuse a map whose fillable ranges leave the device's data area
// (status 4, before anything is filled).
bool CDataMemoryAccess::fillChecked(DWORD first, DWORD last, BYTE value, bool checkArea) {
  if (!g_pDataMemMap) return false;
  if (checkArea && !mapInsideDataArea()) return SetStatus(TARGET_ERROR), false;
  // Only a range fill moves the current address along.
  return ForEachFillPart(*g_pDataMemMap, first, last, mayFill,
                         [&](DWORD from, DWORD to, DWORD) { return fillPart(from, to, value, !checkArea); });
}

CDataMemoryAccess& CDataMemoryAccess::Fill(CByteCell value, DWORD count) {
  SetStatus(TARGET_OK);
  if (count == 0 || !FlushChanges().IsOk()) return *this;
  const DWORD first = m_Address.GetLinear();
  fillChecked(first, first + count - 1, value.m_nValue, true);
  return *this;
}

CDataMemoryAccess& CDataMemoryAccess::FillAll(CByteCell value) {
  SetStatus(TARGET_OK);
  if (FlushChanges().IsOk()) fillChecked(0, kEverything, value.m_nValue, true);
  return *this;
}

CDataMemoryAccess& CDataMemoryAccess::FillRange(CDataAddress start, CDataAddress end, CByteCell value) {
  SetStatus(TARGET_OK);
  if (!FlushChanges().IsOk()) return *this;
  if (fillChecked(start.GetLinear(), end.GetLinear(), value.m_nValue, false) && m_Address.m_dwOffset == m_nLastOffset)
    SetStatus(TARGET_END);
  return *this;
}

// The simulator's fill stops before its end argument: it gets the end plus one, so the
// last byte of each range is cleared too.
CDataMemoryAccess& CDataMemoryAccess::Clear() {
  SetStatus(TARGET_OK);
  if (!FlushChanges().IsOk() || !g_pDataMemMap) return *this;
  if (!mapInsideDataArea()) return SetStatus(TARGET_ERROR), *this;
  ForEachFillPart(*g_pDataMemMap, 0, kEverything, mayFill, [this](DWORD first, DWORD last, DWORD) {
    if (IsSimulator()) return CallSimulator(Sim().FillMemoryJ5, kKind, first, last + 1, 1, 0);
    return fillPart(first, last, 0, false);
  });
  return *this;
}

// A copy whose every destination byte lies where nothing may be written says so (4)
// rather than report a copy that did not happen.
CDataMemoryAccess& CDataMemoryAccess::Copy(CDataAddress source, CDataAddress destination, DWORD count) {
  SetStatus(TARGET_OK);
  if (!FlushChanges().IsOk() || !g_pDataMemMap || count == 0) return *this;
  bool copied = false;
  ForEachCopyPart(*g_pDataMemMap, source.GetLinear(), destination.GetLinear(), count, mayFill, mayCopyFrom,
                  [&](DWORD first, DWORD last, DWORD to) { return copied = true, CopyRange(first, last, to).IsOk(); });
  if (!copied && IsOk()) SetStatus(TARGET_ERROR);
  return *this;
}

CDataMemoryAccess& CDataMemoryAccess::CopyRange(DWORD first, DWORD last, DWORD destination) {
  SetStatus(TARGET_OK);
  const DWORD count = last - first + 1;
  if (IsSimulator()) {
    std::vector<BYTE> bytes(count);
    if (CallSimulator(Sim().ReadDataMemory, first, count, bytes.data()))
      CallSimulator(Sim().WriteDataMemory, destination, count, bytes.data());
    return *this;
  }
  if (CopyEmulatorMemory(*this, kKind, first, last, destination)) forgetEntries(destination, count);
  return *this;
}

CDataMemoryAccess& CDataMemoryAccess::WriteFpgaBlock(CDataAddress start, DWORD count, CByteCell* cells) {
  SetStatus(TARGET_OK);
  if (count == 0 || !FlushChanges().IsOk() || IsSimulator()) return *this;
  std::vector<BYTE> bytes(count);
  for (DWORD i = 0; i < count; ++i) bytes[i] = cells[i].m_nValue;
  const DWORD first = start.GetLinear();
  WriteEmulatorMemory(*this, kFpgaKind, first, bytes.data(), count, std::max<DWORD>(g_dwWriteBlockSize / 2, 1));
  for (DWORD i = 0; g_pDataCacheTable && i < count; ++i) g_pDataCacheTable[(first + i) & 0xFFFF].m_bLoaded = 0;
  return *this;
}

PatternPeek CDataMemoryAccess::searchPeek(bool forward) {
  return DirectedPeek(m_nWindowMode, forward,
                      [this](DWORD at, BYTE& value, DWORD& attribute) { return peekAt(at, value, attribute); });
}

std::function<PatternPeek(bool)> CDataMemoryAccess::searchPeeks() {
  if (!IsSimulator()) return [this](bool forward) { return searchPeek(forward); };
  MemoryPeek blocks = BlockedPeek(MapRangeLookup<CDataMemMapNode>(attributeOf), [](DWORD a) { return !notAvailable(a); },
                                  [this](DWORD first, DWORD count, BYTE* bytes) {
                                    return CallSimulator(Sim().ReadDataMemory, first, count, bytes);
                                  });
  return [this, blocks](bool forward) { return DirectedPeek(m_nWindowMode, forward, blocks); };
}

CDataMemoryAccess& CDataMemoryAccess::Search(const CByteCell* pattern, DWORD length, DWORD direction) {
  SetStatus(TARGET_OK);
  if (!FlushChanges().IsOk()) return *this;
  if (!IsSimulator()) handleStale();
  SearchFromAddress(*this, m_Address, PatternBytes(pattern, length), direction, GetDclDataAreaStart().GetLinear(),
                    GetDclDataAreaEnd().GetLinear(), searchPeeks(), notAvailable);
  return *this;
}

BOOL CDataMemoryAccess::MatchAt(const CByteCell* pattern, DWORD length, DWORD address, DWORD last) {
  bool failed = false;
  return PatternMatchesAt(PatternBytes(pattern, length).data(), length, address, last, searchPeek(true), notAvailable,
                          failed);
}

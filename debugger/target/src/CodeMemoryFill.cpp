// Fill, copy and search of code memory. Each works only where the map allows it: fills
// and copy destinations in the ranges that may be written, copy sources also in CROM and
// test areas. Fills run inside the emulator; on the simulator they are block writes.
#include <algorithm>
#include <vector>

#include "target/CacheMarks.h"
#include "target/CodeMemoryAccess.h"
#include "target/DeviceAreas.h"
#include "target/SimSearchBlocks.h"
#include "target/TargetConnection.h"

namespace {

constexpr DWORD kEverything = 0xFFFFFFFF;

bool mayCopyFrom(DWORD attribute) { return attribute != MAP_NA; }
bool mayCopyTo(DWORD attribute) { return IsCodeAccessible(attribute); }
bool refused(DWORD attribute) { return !IsCodeAccessible(attribute); }

}  // namespace

// One range [first, last] of one map range: the emulator fills it itself and its cache
// entries are fetched again; the simulator gets the bytes. With moveCurrent the current
// address ends on the last byte.
bool CCodeMemoryAccess::fillOne(DWORD first, DWORD last, WORD unit, DWORD pattern, bool moveCurrent) {
  if (!FillTargetPiece(*this, kind(), first, last, FillPattern{unit, pattern},
                       [this](DWORD at, DWORD count, const BYTE* bytes) { return CallSimulator(Sim().WriteCodeMemory, at, count, bytes); }))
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

template <class Value>
CCodeMemoryAccess& CCodeMemoryAccess::fillBlock(DWORD first, DWORD last, const Value& value, bool moveCurrent,
                                                bool reportEnd) {
  const FillPattern fill = PatternOf(value);
  if (g_pCodeMemMap && !ForEachFillPart(*g_pCodeMemMap, first, last, mayCopyTo, [&](DWORD from, DWORD to, DWORD) {
        return fillOne(from, to, fill.unit, fill.value, moveCurrent);
      }))
    return *this;
  if (reportEnd && m_Address.m_dwOffset == m_nLastOffset) SetStatus(TARGET_END);
  return *this;
}

CCodeMemoryAccess& CCodeMemoryAccess::Fill(CCodeByteCell value, DWORD count) {
  SetStatus(TARGET_OK);
  if (!emulatorOnline() || count == 0 || !FlushChanges().IsOk()) return *this;
  const DWORD first = m_Address.GetLinear();
  return fillBlock(first, first + count - 1, value, true, true);
}

CCodeMemoryAccess& CCodeMemoryAccess::FillWord(CMemWord value, DWORD count) {
  SetStatus(TARGET_OK);
  if (!emulatorOnline() || count == 0 || !FlushChanges().IsOk()) return *this;
  const DWORD first = m_Address.GetLinear();
  return fillBlock(first & ~DWORD{1}, (first + count - 1) | 1, value, true, true);
}

CCodeMemoryAccess& CCodeMemoryAccess::FillAll(CCodeByteCell value) {
  SetStatus(TARGET_OK);
  if (!emulatorOnline() || !FlushChanges().IsOk()) return *this;
  return fillBlock(0, kEverything, value, IsSimulator(), false);
}

CCodeMemoryAccess& CCodeMemoryAccess::FillAllWord(CMemWord value) {
  SetStatus(TARGET_OK);
  if (!emulatorOnline() || !FlushChanges().IsOk()) return *this;
  return fillBlock(0, kEverything, value, IsSimulator(), false);
}

CCodeMemoryAccess& CCodeMemoryAccess::FillRange(CCodeAddress start, CCodeAddress end, CCodeByteCell value) {
  SetStatus(TARGET_OK);
  if (!emulatorOnline() || !FlushChanges().IsOk()) return *this;
  return fillBlock(start.GetLinear(), end.GetLinear(), value, true, true);
}

CCodeMemoryAccess& CCodeMemoryAccess::FillRangeWord(CCodeAddress start, CCodeAddress end, CMemWord value) {
  SetStatus(TARGET_OK);
  if (!emulatorOnline() || !FlushChanges().IsOk()) return *this;
  return fillBlock(start.GetLinear() & ~DWORD{1}, end.GetLinear() | 1, value, true, true);
}

// The simulator's fill stops before its end argument: it gets the end plus one, so the
// last byte of each range is cleared too.
CCodeMemoryAccess& CCodeMemoryAccess::Clear() {
  SetStatus(TARGET_OK);
  if (!emulatorOnline()) {
    for (DWORD i = 0; g_pCodeCacheTable && i < kCacheTableEntries; ++i) {
      g_pCodeCacheTable[i].m_Cell = CCodeByteCell(0, MAP_NA);
      g_pCodeCacheTable[i].m_bLoaded = 1;
    }
    return *this;
  }
  if (!FlushChanges().IsOk() || !g_pCodeMemMap) return *this;
  ForEachFillPart(*g_pCodeMemMap, 0, kEverything, mayCopyTo, [this](DWORD first, DWORD last, DWORD) {
    if (IsSimulator()) return CallSimulator(Sim().FillMemoryJ5, 0x3001, first, last + 1, 1, 0);
    return fillOne(first, last, m_nWriteUnit == 2 ? FILL_BYTES : FILL_WORDS, 0, false);
  });
  return *this;
}

CCodeMemoryAccess& CCodeMemoryAccess::Copy(CCodeAddress source, CCodeAddress destination, DWORD count) {
  SetStatus(TARGET_OK);
  if (!FlushChanges().IsOk() || !g_pCodeMemMap) return *this;
  ForEachCopyPart(*g_pCodeMemMap, source.GetLinear(), destination.GetLinear(), count, mayCopyTo, mayCopyFrom,
                  [this](DWORD first, DWORD last, DWORD to) { return CopyRange(first, last, to).IsOk(); });
  return *this;
}

// The whole source is read before anything is written, so overlapping ranges copy the
// source's old bytes.
CCodeMemoryAccess& CCodeMemoryAccess::CopyRange(DWORD first, DWORD last, DWORD destination) {
  SetStatus(TARGET_OK);
  const DWORD count = last - first + 1;
  std::vector<BYTE> bytes(count);
  if (IsSimulator()) {
    if (!CallSimulator(Sim().ReadCodeMemory, first, count, bytes.data()) ||
        !CallSimulator(Sim().WriteCodeMemory, destination, count, bytes.data()))
      return *this;
    m_Address = destination;
    if (m_Address.m_dwOffset == m_nLastOffset) SetStatus(TARGET_END);
    return *this;
  }
  if (!emulatorOnline()) {
    for (DWORD i = 0; i < count; ++i) bytes[i] = entry(first + i).m_Cell.m_nValue;
    for (DWORD i = 0; i < count; ++i) entry(destination + i).m_Cell.m_nValue = bytes[i];
    return *this;
  }
  if (!CopyEmulatorMemory(*this, kind(), first, last, destination)) return *this;
  forgetEntries(destination, count);
  return *this;
}

PatternPeek CCodeMemoryAccess::searchPeek(bool forward) {
  return DirectedPeek(m_nWindowMode, forward,
                      [this](DWORD at, BYTE& value, DWORD& attribute) { return peekAt(at, value, attribute); });
}

std::function<PatternPeek(bool)> CCodeMemoryAccess::searchPeeks() {
  if (!IsSimulator()) return [this](bool forward) { return searchPeek(forward); };
  MemoryPeek blocks = BlockedPeek(MapRangeLookup<CODERANGE>(attributeOf), IsCodeAccessible,
                                  [this](DWORD first, DWORD count, BYTE* bytes) {
                                    return CallSimulator(Sim().ReadCodeMemory, first, count, bytes);
                                  });
  return [this, blocks](bool forward) { return DirectedPeek(m_nWindowMode, forward, blocks); };
}

CCodeMemoryAccess& CCodeMemoryAccess::Search(const CCodeByteCell* pattern, DWORD length, DWORD direction) {
  SetStatus(TARGET_OK);
  if (!FlushChanges().IsOk()) return *this;
  SearchFromAddress(*this, m_Address, PatternBytes(pattern, length), direction, GetDclCodeAreaStart().GetLinear(),
                    GetDclCodeAreaEnd().GetLinear(), searchPeeks(), refused);
  return *this;
}

// A byte where the map refuses access matches any pattern byte; the pattern must end at
// the last address at the latest.
BOOL CCodeMemoryAccess::MatchAt(const CCodeByteCell* pattern, DWORD length, DWORD address, DWORD last) {
  bool failed = false;
  return PatternMatchesAt(PatternBytes(pattern, length).data(), length, address, last, searchPeek(true), refused,
                          failed);
}

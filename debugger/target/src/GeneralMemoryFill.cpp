// Fill, copy and search of general memory. Only usable map ranges are filled, copied from
// or to, and searched; each range piece goes to the target with its own memory kind. On
// the emulator a fill runs inside it; on the simulator it is a block write. Whole-memory
// mode fills nothing and copies inside the cache, by one rule: afterwards a read of any
// byte gives what the target holds (the cache itself for code-type memory, which has no
// target behind it in that mode).
#include <vector>

#include "target/CacheMarks.h"
#include "target/DeviceAreas.h"
#include "target/SimSearchBlocks.h"
#include "target/GeneralMemoryAccess.h"

namespace {

constexpr DWORD kEverything = 0xFFFFFFFF;
constexpr int kSegmentFillPollMs = 1000;

bool usable(DWORD attribute) { return IsGeneralUsable(attribute); }
bool refused(DWORD attribute) { return !IsGeneralUsable(attribute); }
bool dataType(DWORD attribute) { return IsDataTypeAttribute(attribute); }

}  // namespace

// The common start of the fills: nothing in whole-memory mode; the pending bytes first.
bool CGeneralMemoryAccess::startFill() {
  SetStatus(TARGET_OK);
  return !m_bWholeMemory && FlushChanges().IsOk();
}

// One piece of one map range; its cache entries are fetched again at the next read.
bool CGeneralMemoryAccess::fillPiece(DWORD first, DWORD last, DWORD attribute, const FillPattern& pattern, WORD kind,
                                     int pollMs) {
  if (!FillTargetPiece(*this, kind, first, last, pattern,
                       [this](DWORD at, DWORD count, const BYTE* bytes) { return simWrite(at, count, bytes); }, pollMs))
    return false;
  forgetEntries(first, last, &attribute);
  return true;
}

// The usable part of [first, last], range piece by range piece. Where the current
// address goes: on the last byte filled, after it (on the simulator on it), or nowhere.
CGeneralMemoryAccess& CGeneralMemoryAccess::fillBlock(DWORD first, DWORD last, const FillPattern& pattern, FillEnd end,
                                                      bool endTest) {
  if (!g_pGeneralMemMap) return *this;
  const bool filled = ForEachFillPart(*g_pGeneralMemMap, first, last, usable, [&](DWORD from, DWORD to, DWORD attr) {
    if (!fillPiece(from, to, attr, pattern, kindFor(attr), kFillPollMs)) return false;
    if (end == FillEnd::OnLast || (end == FillEnd::AfterLast && IsSimulator()))
      m_Address = to;
    else if (end == FillEnd::AfterLast)
      m_Address = to + 1;
    return true;
  });
  if (filled && endTest && atSegmentEnd()) SetStatus(TARGET_END);
  return *this;
}

CGeneralMemoryAccess& CGeneralMemoryAccess::Fill(CCodeByteCell value, DWORD count) {
  if (!startFill() || count == 0) return *this;
  const DWORD first = m_Address.GetLinear();
  return fillBlock(first, first + count - 1, PatternOf(value), FillEnd::OnLast, true);
}

CGeneralMemoryAccess& CGeneralMemoryAccess::FillWord(CMemWord value, DWORD count) {
  if (!startFill() || count == 0) return *this;
  const DWORD first = m_Address.GetLinear();
  return fillBlock(first & ~DWORD{1}, (first + count - 1) | 1, PatternOf(value), FillEnd::OnLast, true);
}

CGeneralMemoryAccess& CGeneralMemoryAccess::FillRange(CGeneralAddress first, CGeneralAddress last,
                                                      CCodeByteCell value) {
  if (!startFill()) return *this;
  return fillBlock(first.GetLinear(), last.GetLinear(), PatternOf(value), FillEnd::OnLast, true);
}

CGeneralMemoryAccess& CGeneralMemoryAccess::FillRangeWord(CGeneralAddress first, CGeneralAddress last,
                                                          CMemWord value) {
  if (!startFill()) return *this;
  return fillBlock(first.GetLinear() & ~DWORD{1}, last.GetLinear() | 1, PatternOf(value), FillEnd::OnLast, true);
}

CGeneralMemoryAccess& CGeneralMemoryAccess::FillAll(CCodeByteCell value) {
  if (!startFill()) return *this;
  return fillBlock(0, kEverything, PatternOf(value), FillEnd::AfterLast, false);
}

CGeneralMemoryAccess& CGeneralMemoryAccess::FillAllWord(CMemWord value) {
  if (!startFill()) return *this;
  return fillBlock(0, kEverything, PatternOf(value), FillEnd::AfterLast, false);
}

// The segment becomes the cached one, so its filled bytes are fetched again.
CGeneralMemoryAccess& CGeneralMemoryAccess::fillSegmentOf(BYTE segment, const FillPattern& pattern, int pollMs,
                                                          bool simMovesCurrent) {
  if (!startFill() || !g_pGeneralMemMap) return *this;
  if (!IsSimulator() && segment != m_nCacheSegment) switchSegment(segment);
  const DWORD base = DWORD{segment} << 16;
  ForEachFillPart(*g_pGeneralMemMap, base, base + 0xFFFF, usable, [&](DWORD from, DWORD to, DWORD attr) {
    if (!fillPiece(from, to, attr, pattern, kindFor(attr), pollMs)) return false;
    if (simMovesCurrent && IsSimulator()) m_Address = to;
    return true;
  });
  return *this;
}

CGeneralMemoryAccess& CGeneralMemoryAccess::FillSegment(BYTE segment, CCodeByteCell value) {
  return fillSegmentOf(segment, PatternOf(value), kSegmentFillPollMs, false);
}

CGeneralMemoryAccess& CGeneralMemoryAccess::FillSegmentWord(BYTE segment, CMemWord value) {
  return fillSegmentOf(segment, PatternOf(value), kFillPollMs, true);
}

// Data memory, whatever the flash mode; the filled bytes are fetched again like every
// other fill's.
CGeneralMemoryAccess& CGeneralMemoryAccess::FillAllData(CCodeByteCell value) {
  if (!startFill() || !g_pGeneralMemMap) return *this;
  ForEachFillPart(*g_pGeneralMemMap, 0, kEverything, dataType, [&](DWORD from, DWORD to, DWORD attr) {
    return fillPiece(from, to, attr, PatternOf(value), 0x3011, kFillPollMs);
  });
  return *this;
}

CGeneralMemoryAccess& CGeneralMemoryAccess::Clear() {
  SetStatus(TARGET_OK);
  if (m_bWholeMemory) {
    for (DWORD i = 0; i < m_nCacheEntries; ++i) {
      m_pCache[i].m_Cell = CCodeByteCell(0, MAP_NA);
      m_pCache[i].m_bLoaded = 1;
    }
    return *this;
  }
  if (!FlushChanges().IsOk() || !g_pGeneralMemMap) return *this;
  const FillPattern zero{m_nWriteUnit == 2 ? FILL_BYTES : FILL_WORDS, 0};
  ForEachFillPart(*g_pGeneralMemMap, 0, kEverything, usable, [&](DWORD from, DWORD to, DWORD attr) {
    return fillPiece(from, to, attr, zero, kindFor(attr), kFillPollMs);
  });
  return *this;
}

// A part that ends on the last byte of a segment ends the copy with status 1.
CGeneralMemoryAccess& CGeneralMemoryAccess::Copy(CGeneralAddress source, CGeneralAddress destination, DWORD count) {
  SetStatus(TARGET_OK);
  if (!FlushChanges().IsOk() || !g_pGeneralMemMap) return *this;
  ForEachCopyPart(*g_pGeneralMemMap, source.GetLinear(), destination.GetLinear(), count, usable, usable,
                  [this](DWORD first, DWORD last, DWORD to) { return CopyRange(first, last, to).IsOk(); });
  return *this;
}

// The whole source is read before anything is written, so overlapping ranges copy the
// source's old bytes; a failed read leaves the destination untouched. The status is the
// caller's until something sets it.
CGeneralMemoryAccess& CGeneralMemoryAccess::CopyRange(DWORD first, DWORD last, DWORD destination) {
  const DWORD count = last - first + 1;
  std::vector<BYTE> bytes(count);
  if (IsSimulator()) {
    if (!CallSimulator(Sim().ReadCodeMemory, first, count, bytes.data()) || !simWrite(destination, count, bytes.data()))
      return *this;
    m_Address = destination;
  } else if (!m_bWholeMemory) {
    if (!CopyEmulatorMemory(*this, kindAt(first), first, last, destination)) return *this;
    forgetEntries(destination, destination + count - 1);
    m_Address = destination + count - 1;
  } else {
    DWORD attribute = MAP_NA;
    for (DWORD i = 0; i < count; ++i)
      if (!peekAt(first + i, bytes[i], attribute)) return *this;
    for (DWORD i = 0; i < count; ++i)
      if (CMemCacheEntry* e = entry(destination + i)) e->m_Cell.m_nValue = bytes[i];
    // Data-type bytes are fetched from the target again; code-type ones keep the copy.
    forgetEntries(destination, destination + count - 1);
    m_Address = destination + count - 1;
  }
  if (atSegmentEnd()) SetStatus(TARGET_END);
  return *this;
}

PatternPeek CGeneralMemoryAccess::searchPeek(bool forward) {
  return DirectedPeek(m_nWindowMode, forward,
                      [this](DWORD at, BYTE& value, DWORD& attribute) { return peekAt(at, value, attribute); });
}

std::function<PatternPeek(bool)> CGeneralMemoryAccess::searchPeeks() {
  if (!IsSimulator()) return [this](bool forward) { return searchPeek(forward); };
  MemoryPeek blocks = BlockedPeek(MapRangeLookup<GENERALRANGE>(attributeOf), IsGeneralUsable,
                                  [this](DWORD first, DWORD count, BYTE* bytes) {
                                    return CallSimulator(Sim().ReadCodeMemory, first, count, bytes);
                                  });
  return [this, blocks](bool forward) { return DirectedPeek(m_nWindowMode, forward, blocks); };
}

CGeneralMemoryAccess& CGeneralMemoryAccess::Search(const CCodeByteCell* pattern, DWORD length, DWORD direction) {
  SetStatus(TARGET_OK);
  if (!FlushChanges().IsOk()) return *this;
  if (!IsSimulator()) handleStale();
  SearchFromAddress(*this, m_Address, PatternBytes(pattern, length), direction, g_GeneralAreaStart.GetLinear(),
                    g_GeneralAreaEnd.GetLinear(), searchPeeks(), refused);
  return *this;
}

BOOL CGeneralMemoryAccess::MatchAt(const CCodeByteCell* pattern, DWORD length, CGeneralAddress address,
                                   CGeneralAddress last) {
  bool failed = false;
  return PatternMatchesAt(PatternBytes(pattern, length).data(), length, address.GetLinear(), last.GetLinear(),
                          searchPeek(true), refused, failed);
}

// The cache of the general memory object: which entry stands for a byte, the switch to
// another segment, invalidation, the window placed around a byte and fetched from the
// emulator, and the direct block read.
//
// Segment mode keeps one invariant: every entry describes the cached segment. A switch
// therefore forgets every entry before the map marks them again, also while the target
// runs (when the marking waits for the stop), so a byte of the old segment never serves
// the new one.
#include <algorithm>

#include "target/CacheMarks.h"
#include "target/DeviceAreas.h"
#include "target/GeneralMemoryAccess.h"

namespace {

bool targetBusy() {
  const CNqBaseApp* app = GetNqBaseApp();
  return app->m_bRunning || app->m_bStepping;
}

constexpr DWORD segmentBase(BYTE segment) { return DWORD{segment} << 16; }
constexpr DWORD kFirstGeneral = 0x10000;

}  // namespace

const CMemCacheEntry* CGeneralMemoryAccess::CacheEntryOf(DWORD linear) const {
  if (!m_pCache) return nullptr;
  if (!m_bWholeMemory) return (linear >> 16) == m_nCacheSegment ? &m_pCache[linear & 0xFFFF] : nullptr;
  if (linear < kFirstGeneral || linear - kFirstGeneral >= m_nCacheEntries) return nullptr;
  return &m_pCache[linear - kFirstGeneral];
}

CMemCacheEntry* CGeneralMemoryAccess::entry(DWORD linear) { return const_cast<CMemCacheEntry*>(CacheEntryOf(linear)); }

// The window starts no lower than the device's general area.
void CGeneralMemoryAccess::setCachedSegment(BYTE segment) {
  m_nCacheSegment = segment;
  m_dwSegmentStart = segmentBase(segment);
  m_dwSegmentEnd = m_dwSegmentStart + 0xFFFF;
  m_nWindowStart = std::max(m_dwSegmentStart, g_GeneralAreaStart.GetLinear());
  m_nWindowEnd = m_nWindowStart + m_nWindowSize - 1;
}

void CGeneralMemoryAccess::switchSegment(BYTE segment) {
  setCachedSegment(segment);
  if (!m_bWholeMemory)
    for (DWORD i = 0; i < m_nCacheEntries; ++i) m_pCache[i].m_bLoaded = 0;
  invalidateAndClearMark();
}

void CGeneralMemoryAccess::followSegment(DWORD linear) {
  const BYTE segment = static_cast<BYTE>(linear >> 16);
  if (!m_bWholeMemory && !IsSimulator() && segment != m_nCacheSegment) switchSegment(segment);
}

BOOL CGeneralMemoryAccess::s_bMapChanged = 0;

void CGeneralMemoryAccess::invalidateAndClearMark() {
  if (!InvalidateCache()) return;
  g_bGeneralCacheStale = 0;
  s_bMapChanged = 0;
}

void CGeneralMemoryAccess::handleStale() {
  if (g_bGeneralCacheStale || s_bMapChanged) invalidateAndClearMark();
}

// The part of every range in the cached segment: unusable bytes count as loaded (never
// fetched), all others are to be fetched. In whole-memory mode only the data-type bytes
// of every segment are fetched again: the code-type ones hold what the load left, which
// no target keeps behind them.
BOOL CGeneralMemoryAccess::InvalidateCache() {
  if (targetBusy()) return FALSE;
  SetStatus(TARGET_OK);
  if (IsSimulator() || !g_pGeneralMemMap || !m_pCache) return TRUE;
  if (m_bWholeMemory) {
    for (DWORD segment = 1; segment <= m_nCacheEntries / 0x10000; ++segment)
      MarkSegmentByMap(*g_pGeneralMemMap, &m_pCache[(segment - 1) * 0x10000], static_cast<BYTE>(segment),
                       [](DWORD attribute) { return IsDataTypeAttribute(attribute) ? 0 : -1; });
    return TRUE;
  }
  MarkSegmentByMap(*g_pGeneralMemMap, m_pCache.get(), m_nCacheSegment,
                   [](DWORD attribute) { return IsGeneralUsable(attribute) ? 0 : 1; });
  return TRUE;
}

void CGeneralMemoryAccess::PlaceWindow(DWORD linear) {
  SetStatus(TARGET_OK);
  DWORD attribute = MAP_NA;
  GENERALRANGE range;
  if (!attributeOf(linear, attribute, &range) || !IsGeneralUsable(attribute))
    return (void)SetStatus(TARGET_OUTSIDE_MAP);
  const DWORD base = linear & ~DWORD{0xFFFF};
  const DWORD lo = std::max(range.start.GetLinear(), base), hi = std::min(range.end.GetLinear(), base + 0xFFFF);
  const CCacheWindow window = PlaceCacheWindow(lo, hi, linear, m_nWindowSize, m_nWindowMode);
  m_nWindowStart = window.start, m_nWindowEnd = window.end;
}

// Whole-memory mode has no target behind code-type memory: only data-type windows come
// from the emulator.
void CGeneralMemoryAccess::FetchWindow() {
  if (targetBusy()) return (void)SetStatus(TARGET_COMM_FAILED);
  SetStatus(TARGET_OK);
  if (IsSimulator() || !m_pCache || m_nWindowEnd < m_nWindowStart) return;
  DWORD attribute = MAP_NA;
  if (!attributeOf(m_nWindowStart, attribute) || attribute == MAP_NA) return;
  if (m_bWholeMemory && !IsDataTypeAttribute(attribute)) return;
  followSegment(m_nWindowStart);
  ReadEmulatorMemory(*this, kindFor(attribute), m_nWindowStart, m_nWindowEnd - m_nWindowStart + 1, g_dwReadBlockSize,
                     [this](DWORD at, BYTE value) {
                       if (CMemCacheEntry* e = entry(at)) e->m_Cell.m_nValue = value, e->m_bLoaded = 1;
                     });
}

// A byte the map refuses is never fetched: its entry serves as it stands.
bool CGeneralMemoryAccess::ensureLoaded(DWORD linear) {
  followSegment(linear);
  CMemCacheEntry* e = entry(linear);
  if (!e) return SetStatus(TARGET_OUTSIDE_MAP), false;
  DWORD attribute = MAP_NA;
  if (e->m_bLoaded || !attributeOf(linear, attribute) || !IsGeneralUsable(attribute)) return true;
  PlaceWindow(linear);
  if (IsOk()) FetchWindow();
  return IsOk();
}

bool CGeneralMemoryAccess::peekAt(DWORD linear, BYTE& value, DWORD& attribute) {
  attributeOf(linear, attribute);
  if (!IsGeneralUsable(attribute)) return true;
  if (IsSimulator()) return CallSimulator(Sim().ReadCodeMemory, linear, 1u, &value);
  if (!ensureLoaded(linear)) return false;
  value = entry(linear)->m_Cell.m_nValue;
  return true;
}

void CGeneralMemoryAccess::forgetEntries(DWORD first, DWORD last, const DWORD* attribute) {
  if (!m_pCache || m_nCacheEntries == 0 || last < first) return;
  const DWORD lowest = m_bWholeMemory ? kFirstGeneral : segmentBase(m_nCacheSegment);
  const DWORD highest = m_bWholeMemory ? kFirstGeneral + m_nCacheEntries - 1 : lowest + 0xFFFF;
  const DWORD from = std::max(first, lowest), to = std::min(last, highest);
  for (DWORD at = from; from <= to && at <= to; ++at) {
    CMemCacheEntry* e = entry(at);
    e->m_bLoaded = 0;
    if (attribute) e->m_Cell.m_dwAttribute = *attribute;
  }
}

CGeneralMemoryAccess& CGeneralMemoryAccess::ReadBlock(CGeneralAddress start, DWORD count, CCodeByteCell* cells,
                                                      DWORD) {
  SetStatus(TARGET_OK);
  const DWORD first = start.GetLinear();
  DWORD attribute = MAP_NA;
  if (!attributeOf(first, attribute) || !IsGeneralUsable(attribute)) return SetStatus(TARGET_OUTSIDE_MAP), *this;
  if (!cells || count > 0x10000 || (first & 0xFFFF) + count > 0x10000) return SetStatus(TARGET_ERROR), *this;
  ReadEmulatorMemory(*this, kindFor(attribute), first, count, g_dwReadBlockSize,
                     [&](DWORD at, BYTE value) { cells[at - first].m_nValue = value; });
  return *this;
}

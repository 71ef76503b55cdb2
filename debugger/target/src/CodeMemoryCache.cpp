// The cache of the code memory object: invalidation, the window placed around a byte and
// fetched from the emulator, and the block reads. The cache holds the bytes of one
// segment, m_nCacheSegment, which InvalidateCache makes the current one; a byte of any
// other segment is read from the target itself.
#include <algorithm>
#include <vector>

#include "target/CacheMarks.h"
#include "target/CodeMemoryAccess.h"
#include "target/TargetConnection.h"

namespace {

bool targetBusy() {
  const CNqBaseApp* app = GetNqBaseApp();
  return app->m_bRunning || app->m_bStepping;
}

constexpr DWORD segmentBase(BYTE segment) { return DWORD{segment} << 16; }

}  // namespace

BOOL CCodeMemoryAccess::s_bMapChanged = 0;

void CCodeMemoryAccess::invalidateAndClearMark() {
  if (!InvalidateCache()) return;
  g_bCodeCacheStale = 0;
  s_bMapChanged = 0;
}

void CCodeMemoryAccess::handleStale() {
  if (g_bCodeCacheStale || s_bMapChanged) invalidateAndClearMark();
}

// Every range that overlaps the current segment: its never-fetched bytes (N/A, CROM, test
// area) count as loaded, all others are to be fetched.
BOOL CCodeMemoryAccess::InvalidateCache() {
  if (targetBusy()) return FALSE;
  SetStatus(TARGET_OK);
  if (IsSimulator() || !g_pCodeMemMap || !g_pCodeCacheTable) return TRUE;
  MarkSegmentByMap(*g_pCodeMemMap, g_pCodeCacheTable, currentSegment(),
                   [](DWORD attribute) { return IsCodeAccessible(attribute) ? 0 : 1; });
  m_nCacheSegment = currentSegment();
  return TRUE;
}

void CCodeMemoryAccess::PlaceWindow(DWORD offset) {
  const DWORD base = segmentBase(currentSegment());
  DWORD attribute = MAP_NA;
  CODERANGE range;
  if (!attributeOf(base + offset, attribute, &range) || !IsCodeAccessible(attribute))
    return (void)SetStatus(TARGET_OUTSIDE_MAP);
  const DWORD lo = std::max(range.start.GetLinear(), base) - base;
  const DWORD hi = std::min(range.end.GetLinear(), base + 0xFFFF) - base;
  const CCacheWindow window = PlaceCacheWindow(lo, hi, offset, m_nWindowSize, m_nWindowMode);
  setWindow(window.start, window.end);
}

// The window holds offsets of the current segment.
void CCodeMemoryAccess::FetchWindow() {
  if (targetBusy()) return (void)SetStatus(TARGET_COMM_FAILED);
  SetStatus(TARGET_OK);
  if (IsSimulator() || !emulatorOnline() || m_nWindowEnd < m_nWindowStart) return;
  const DWORD base = segmentBase(currentSegment());
  FetchCacheWindow(*this, kind(), g_pCodeCacheTable, base + m_nWindowStart, base + m_nWindowEnd);
}

bool CCodeMemoryAccess::ensureLoaded(DWORD linear) {
  if (m_nCacheSegment != currentSegment() && !InvalidateCache()) return SetStatus(TARGET_COMM_FAILED), false;
  if (!emulatorOnline() || entry(linear).m_bLoaded) return true;
  PlaceWindow(linear & 0xFFFF);
  if (IsOk()) FetchWindow();
  return IsOk();
}

bool CCodeMemoryAccess::peekAt(DWORD linear, BYTE& value, DWORD& attribute) {
  attributeOf(linear, attribute);
  if (!IsCodeAccessible(attribute)) return true;
  if (IsSimulator()) return CallSimulator(Sim().ReadCodeMemory, linear, 1u, &value);
  if ((linear >> 16) != currentSegment()) {
    CCodeByteCell cell;
    readDirect(linear, 1, &cell);
    value = cell.m_nValue;
    return IsOk();
  }
  if (!ensureLoaded(linear)) return false;
  value = entry(linear).m_Cell.m_nValue;
  return true;
}

void CCodeMemoryAccess::forgetEntries(DWORD first, DWORD count) {
  if (IsSimulator() || !g_pCodeCacheTable) return;
  for (DWORD at = first; at - first < count; ++at)
    if ((at >> 16) == currentSegment()) entry(at).m_bLoaded = 0;
}

void CCodeMemoryAccess::forgetWritten(DWORD first, DWORD count, DWORD attribute) {
  if (IsSimulator() || !g_pCodeCacheTable) return;
  forgetEntries(first, count);
  for (DWORD at = first; at - first < count; ++at)
    if ((at >> 16) == currentSegment()) entry(at).m_Cell.m_dwAttribute = attribute;
}

void CCodeMemoryAccess::readDirect(DWORD linear, DWORD count, CCodeByteCell* cells) {
  if (IsSimulator()) {
    std::vector<BYTE> bytes(count);
    if (!CallSimulator(Sim().ReadCodeMemory, linear, count, bytes.data())) return;
    for (DWORD i = 0; i < count; ++i) cells[i].m_nValue = bytes[i];
    return;
  }
  if (!emulatorOnline()) return;
  if (targetBusy()) return (void)SetStatus(TARGET_COMM_FAILED);
  ReadEmulatorMemory(*this, kind(), linear, count, g_dwReadBlockSize,
                     [&](DWORD at, BYTE value) { cells[at - linear].m_nValue = value; });
}

// The block comes from the simulator's memory itself: the cache stands for no memory
// there. On the emulator its part in the current segment goes through the cache in one
// window, its parts in other segments straight into the cells.
CCodeMemoryAccess& CCodeMemoryAccess::ReadBlock(CCodeAddress start, DWORD count, CCodeByteCell* cells, DWORD mode,
                                                BOOL fetch) {
  SetStatus(TARGET_OK);
  DWORD attribute = MAP_NA;
  const DWORD first = start.GetLinear();
  if (!attributeOf(first, attribute) || !IsCodeAccessible(attribute)) return SetStatus(TARGET_OUTSIDE_MAP), *this;
  if (IsSimulator()) return readDirect(first, count, cells), *this;
  handleStale();
  m_nWindowMode = mode;
  for (DWORD done = 0; done < count && IsOk();) {
    const DWORD at = first + done;
    const DWORD part = std::min(count - done, 0x10000 - (at & 0xFFFF));
    if ((at >> 16) == currentSegment())
      readBlockInSegment(at, part, cells + done, fetch);
    else if (fetch)
      readDirect(at, part, cells + done);
    done += part;
  }
  return *this;
}

void CCodeMemoryAccess::readBlockInSegment(DWORD first, DWORD count, CCodeByteCell* cells, BOOL fetch) {
  if (m_nCacheSegment != currentSegment() && !InvalidateCache()) return (void)SetStatus(TARGET_COMM_FAILED);
  for (DWORD i = 0; i < count; ++i) {
    if (fetch && emulatorOnline() && !entry(first + i).m_bLoaded) {
      setWindow((first + i) & 0xFFFF, (first + count - 1) & 0xFFFF);
      FetchWindow();
      if (!IsOk()) return;
    }
    cells[i].m_nValue = entry(first + i).m_Cell.m_nValue;
  }
}

CCodeMemoryAccess& CCodeMemoryAccess::ReadRange(CCodeAddress start, DWORD count, CCodeByteCell* cells, DWORD mode) {
  SetStatus(TARGET_OK);
  if (!IsSimulator() && !FlushChanges().IsOk()) return *this;
  const DWORD first = start.GetLinear();
  DWORD attribute = MAP_NA;
  CODERANGE range;
  if (!attributeOf(first, attribute, &range) || !IsCodeAccessible(attribute))
    return SetStatus(TARGET_OUTSIDE_MAP), *this;
  count = std::min(count, range.end.GetLinear() - first + 1);
  if (IsSimulator()) return readDirect(first, count, cells), *this;
  handleStale();
  m_nWindowMode = mode;
  DWORD ignored = 0;
  for (DWORD i = 0; i < count; ++i)
    if (!peekAt(first + i, cells[i].m_nValue, ignored)) break;
  return *this;
}

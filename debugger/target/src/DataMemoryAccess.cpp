// The stream operations of the data memory object, its pending writes and its cache. The
// cache holds the bytes of one segment, m_nCacheSegment, which InvalidateCache makes the
// current one; a byte of another segment is read from the target itself.
#include "target/DataMemoryAccess.h"

#include <algorithm>

#include "target/CacheMarks.h"
#include "target/TargetConnection.h"

namespace {

// While this holds, the cache is neither marked anew nor filled: InvalidateCache returns FALSE,
// and FetchWindow and peekAt's direct read of another segment fail with a communication status.
// Bytes already loaded can still be served.
bool targetBusy() {
  const CNqBaseApp* app = GetNqBaseApp();
  return app->m_bRunning || app->m_bStepping;
}

// The status a write or a block read gets from the attribute: 20 where nothing is
// mapped, 4 in the SFR area and the ROM window, 0 where it may go on.
WORD writeRefusal(BOOL inMap, DWORD attribute) {
  if (!inMap || attribute == MAP_NA) return TARGET_OUTSIDE_MAP;
  if (attribute == MAP_SFR || attribute == MAP_ROM_WINDOW) return TARGET_ERROR;
  return TARGET_OK;
}

}  // namespace

// m_nWindowEnd is computed from m_nWindowSize, so the size must be declared first in the class:
// members are initialised in declaration order.
CDataMemoryAccess::CDataMemoryAccess()
    : m_nWindowSize(CacheWindowSize(g_dwReadBlockSize)), m_nWindowEnd(m_nWindowSize - 1) {}

CDataMemoryAccess::~CDataMemoryAccess() {
  if (!GetNqBaseApp()->m_bUpdateMode) FlushChanges();
}

// A failed lookup yields MAP_NA, so callers such as readHere and peekAt can ignore the result and
// test the attribute alone.
BOOL CDataMemoryAccess::attributeOf(DWORD linear, DWORD& attribute, CDataMemMapNode* range) {
  CDataMemMapNode found;
  if (!FindDataMapRange(CDataAddress(linear), &attribute, range ? range : &found)) {
    attribute = MAP_NA;
    return FALSE;
  }
  return TRUE;
}

// TRUE means only that the map holds a range there, which may itself be MAP_NA; on FALSE the
// caller's range is left as it was.
BOOL CDataMemoryAccess::FindRange(CDataAddress address, DATARANGE& range) {
  DWORD attribute = MAP_NA;
  CDataMemMapNode found;
  if (!attributeOf(address.GetLinear(), attribute, &found)) return FALSE;
  range.start = found.start, range.end = found.end;
  return TRUE;
}

// Moves within the segment only: at the last offset the address stays put and there is no carry
// into the next segment.
bool CDataMemoryAccess::advance() {
  if (m_Address.m_dwOffset >= m_nLastOffset) return false;
  ++m_Address.m_dwOffset;
  return true;
}

CDataMemoryAccess& CDataMemoryAccess::Seek(CDataAddress address) {
  SetStatus(TARGET_OK);
  const BYTE previous = currentSegment();
  m_Address = address;
  // If the target is busy the table keeps its old segment number, and ensureLoaded tries the
  // change again at the next read.
  if (address.m_nSegment != previous && !IsSimulator()) invalidateAndClearMark();
  DWORD attribute = MAP_NA;
  // Checked after the invalidation, which sets the status to OK and would wipe out this refusal.
  // The new address is kept even when refused.
  if (!attributeOf(address.GetLinear(), attribute) || attribute == MAP_NA) SetStatus(TARGET_OUTSIDE_MAP);
  return *this;
}

CDataMemoryAccess& CDataMemoryAccess::GetAddress(CDataAddress& address) {
  SetStatus(TARGET_OK);
  address = m_Address;
  return *this;
}

// The byte at the current address, its attribute also when refused. The pending writes
// go out first; a failure ends the read, so it never shows less than the user's edit.
void CDataMemoryAccess::readHere(CByteCell& cell, bool sfrToo) {
  SetStatus(TARGET_OK);
  const DWORD at = m_Address.GetLinear();
  DWORD attribute = MAP_NA;
  attributeOf(at, attribute);
  cell.m_dwAttribute = attribute;
  if (attribute == MAP_NA || (!sfrToo && !IsSimulator() && attribute == MAP_SFR))
    return (void)SetStatus(TARGET_OUTSIDE_MAP);
  if (!FlushChanges().IsOk()) return;
  // Comes after the flush has been checked, because InvalidateCache sets the status to OK and
  // would hide a failed flush.
  if (!IsSimulator()) handleStale();
  peekAt(at, cell.m_nValue, attribute);
}

// An unmapped byte still moves the stream on, so a caller can step across a hole, while a failed
// flush or read leaves the address alone. TARGET_END comes with a valid byte in the cell;
// TARGET_OUTSIDE_MAP_END does not.
CDataMemoryAccess& CDataMemoryAccess::ReadByte(CByteCell& cell) {
  readHere(cell, false);
  if (m_wStatus == TARGET_OUTSIDE_MAP) {
    if (!advance()) SetStatus(TARGET_OUTSIDE_MAP_END);
  } else if (IsOk() && !advance()) {
    SetStatus(TARGET_END);
  }
  return *this;
}

// Works on a copy, so outside the map the caller's cell keeps its value and its attribute. The
// address does not move.
CDataMemoryAccess& CDataMemoryAccess::PeekByte(CByteCell& cell) {
  CByteCell read = cell;
  readHere(read, true);
  if (m_wStatus != TARGET_OUTSIDE_MAP) cell = read;
  return *this;
}

// Leaves the current address alone and does not flush: on the emulator, a byte still waiting in
// the change list reads as the target holds it.
CByteCell CDataMemoryAccess::ReadByteAt(CDataAddress address) {
  SetStatus(TARGET_OK);
  CByteCell cell(0, MAP_NA);
  const DWORD at = address.GetLinear();
  DWORD attribute = MAP_NA;
  if (!attributeOf(at, attribute) || attribute == MAP_NA) return SetStatus(TARGET_OUTSIDE_MAP), cell;
  cell.m_dwAttribute = attribute;
  if (IsSimulator()) return CallSimulator(Sim().ReadDataMemory, at, 1u, &cell.m_nValue), cell;
  handleStale();
  // Both tests are needed because segments share the table by offset: 0x10020 and 0x20020 both use
  // entry 0x20.
  const bool cached = (at >> 16) == currentSegment() && m_nCacheSegment == currentSegment();
  if (cached && entry(at).m_bLoaded) return cell.m_nValue = entry(at).m_Cell.m_nValue, cell;
  ReadEmulatorMemory(*this, kKind, at, 1, 1, [&](DWORD, BYTE value) {
    cell.m_nValue = value;
    if (cached) entry(at).m_Cell.m_nValue = value;  // not loaded: a window still fetches it
  });
  return cell;
}

CDataMemoryAccess& CDataMemoryAccess::WriteByte(CByteCell cell) {
  // The end status is set only over an OK one, so a refusal at the last offset keeps its own code.
  if (writeHere(cell.m_nValue, true) && !advance() && IsOk()) SetStatus(TARGET_END);
  return *this;
}

CDataMemoryAccess& CDataMemoryAccess::PokeByte(CByteCell cell) {
  writeHere(cell.m_nValue, false);
  return *this;
}

// A refused address or a refusal of the change list (20) and the SFR area or ROM window
// (4) still let the stream advance; FALSE only when a command to the target failed.
bool CDataMemoryAccess::writeHere(BYTE value, bool pending) {
  SetStatus(TARGET_OK);
  const DWORD at = m_Address.GetLinear();
  DWORD attribute = MAP_NA;
  const BOOL inMap = attributeOf(at, attribute);
  if (const WORD refusal = writeRefusal(inMap, attribute)) return SetStatus(refusal), true;
  if (IsSimulator()) return CallSimulator(Sim().WriteDataMemory, at, 1u, &value);
  handleStale();
  // The cached byte is dropped even when the write is only queued: the next ReadByte flushes the
  // list first, then fetches the new value.
  forgetWritten(at, 1, attribute);
  if (!pending) return WriteEmulatorMemory(*this, kKind, at, &value, 1, 1);
  if (!g_pChangeDataMem || !g_pChangeDataMem->Record(CChangeDataMemoryNode(m_Address, value)))
    return SetStatus(TARGET_OUTSIDE_MAP), true;
  // With a write block size of 256, the list is sent when it reaches 128 entries.
  if (static_cast<DWORD>(g_pChangeDataMem->GetCount()) == g_dwWriteBlockSize / 2) FlushBlock();
  return IsOk();
}

CDataMemoryAccess& CDataMemoryAccess::FlushChanges() {
  SetStatus(TARGET_OK);
  if (!g_pChangeDataMem) return *this;
  // writeHere passes simulator bytes on at once, so whatever is in the list is discarded, not
  // sent.
  if (IsSimulator())
    g_pChangeDataMem->RemoveAll();
  else
    SendChangeList(*this, *g_pChangeDataMem, kKind, false);
  return *this;
}

CDataMemoryAccess& CDataMemoryAccess::FlushBlock() {
  SetStatus(TARGET_OK);
  if (g_pChangeDataMem && !IsSimulator()) SendChangeList(*this, *g_pChangeDataMem, kKind, true);
  return *this;
}

// Shared by all objects of the class. While set, it makes handleStale mark the cache anew.
BOOL CDataMemoryAccess::s_bMapChanged = 0;

void CDataMemoryAccess::invalidateAndClearMark() {
  // Both marks survive a refusal by a busy target, so a later handleStale repeats the attempt.
  if (!InvalidateCache()) return;
  g_bDataCacheStale = 0;
  s_bMapChanged = 0;
}

void CDataMemoryAccess::handleStale() {
  if (g_bDataCacheStale || s_bMapChanged) invalidateAndClearMark();
}

// N/A bytes are never fetched; the SFR area's entries belong to the SFR object.
BOOL CDataMemoryAccess::InvalidateCache() {
  if (targetBusy()) return FALSE;
  SetStatus(TARGET_OK);
  if (IsSimulator() || !g_pDataMemMap || !g_pDataCacheTable) return TRUE;
  MarkSegmentByMap(*g_pDataMemMap, g_pDataCacheTable, currentSegment(), [](DWORD attribute) {
    return attribute == MAP_NA ? 1 : attribute == MAP_SFR ? -1 : 0;
  });
  m_nCacheSegment = currentSegment();
  return TRUE;
}

// Clips the map range to the current segment and works in offsets: in segment 1, a range 0x0F000
// to 0x103FF gives lo 0 and hi 0x3FF. The window therefore stays inside one range and never
// reaches into an unmapped neighbour.
void CDataMemoryAccess::PlaceWindow(DWORD offset) {
  const DWORD base = DWORD{currentSegment()} << 16;
  DWORD attribute = MAP_NA;
  CDataMemMapNode range;
  if (!attributeOf(base + offset, attribute, &range) || attribute == MAP_NA) return (void)SetStatus(TARGET_OUTSIDE_MAP);
  const DWORD lo = std::max(range.start.GetLinear(), base) - base;
  const DWORD hi = std::min(range.end.GetLinear(), base + 0xFFFF) - base;
  const CCacheWindow window = PlaceCacheWindow(lo, hi, offset, m_nWindowSize, m_nWindowMode);
  m_nWindowStart = window.start, m_nWindowEnd = window.end;
}

void CDataMemoryAccess::FetchWindow() {
  if (targetBusy()) return (void)SetStatus(TARGET_COMM_FAILED);
  if (IsSimulator() || !g_pDataCacheTable) return;
  const DWORD base = DWORD{currentSegment()} << 16;
  FetchCacheWindow(*this, kKind, g_pDataCacheTable, base + m_nWindowStart, base + m_nWindowEnd);
}

// True means that the entry can be used. The status must be OK on entry, since it alone tells
// whether placing and fetching the window worked.
bool CDataMemoryAccess::ensureLoaded(DWORD linear) {
  if (m_nCacheSegment != currentSegment() && !InvalidateCache()) return SetStatus(TARGET_COMM_FAILED), false;
  if (entry(linear).m_bLoaded) return true;
  PlaceWindow(linear & 0xFFFF);
  if (IsOk()) FetchWindow();
  return IsOk();
}

bool CDataMemoryAccess::peekAt(DWORD linear, BYTE& value, DWORD& attribute) {
  attributeOf(linear, attribute);
  // Success with value untouched: a search can then skip the hole by its attribute instead of
  // stopping with an error.
  if (attribute == MAP_NA) return true;
  if (IsSimulator()) return CallSimulator(Sim().ReadDataMemory, linear, 1u, &value);
  // One byte is read past the cache, so a search that runs into another segment does not throw
  // away the current segment's entries.
  if ((linear >> 16) != currentSegment()) {
    if (targetBusy()) return SetStatus(TARGET_COMM_FAILED), false;
    return ReadEmulatorMemory(*this, kKind, linear, 1, 1, [&](DWORD, BYTE v) { value = v; });
  }
  if (!ensureLoaded(linear)) return false;
  value = entry(linear).m_Cell.m_nValue;
  return true;
}

void CDataMemoryAccess::forgetEntries(DWORD first, DWORD count) {
  if (IsSimulator() || !g_pDataCacheTable) return;
  // The distance is compared rather than an end address, so a block reaching the top of the
  // address space still ends: from 0xFFFFFFFE with count 2, first + count would wrap to 0.
  for (DWORD at = first; at - first < count; ++at)
    if ((at >> 16) == currentSegment()) entry(at).m_bLoaded = 0;
}

// One attribute serves the whole block, so the block must lie within a single map range, as a
// single byte and the parts given to fillPart do.
void CDataMemoryAccess::forgetWritten(DWORD first, DWORD count, DWORD attribute) {
  if (IsSimulator() || !g_pDataCacheTable) return;
  forgetEntries(first, count);
  for (DWORD at = first; at - first < count; ++at)
    if ((at >> 16) == currentSegment()) entry(at).m_Cell.m_dwAttribute = attribute;
}

// These functions forward to the methods and return the same object, so the caller can go on to
// test its status.
CDataMemoryAccess& DataMemSeek(CDataMemoryAccess& memory, CDataAddress address) { return memory.Seek(address); }
CDataMemoryAccess& DataMemGetAddress(CDataMemoryAccess& memory, CDataAddress& address) {
  return memory.GetAddress(address);
}
CDataMemoryAccess& DataMemReadByte(CDataMemoryAccess& memory, CByteCell& cell) { return memory.ReadByte(cell); }
CDataMemoryAccess& DataMemWriteByte(CDataMemoryAccess& memory, CByteCell cell) { return memory.WriteByte(cell); }
CDataMemoryAccess& DataMemGetWindowMode(CDataMemoryAccess& memory, DWORD& mode) {
  mode = memory.GetWindowMode();
  return memory;
}
CDataMemoryAccess& DataMemSetWindowMode(CDataMemoryAccess& memory, DWORD mode) {
  memory.SetWindowMode(mode);
  return memory;
}
CDataMemoryAccess& DataMemFlush(CDataMemoryAccess& memory) { return memory.FlushChanges(); }
// Zeroes the fillable data memory itself, not just the cache or the change list.
CDataMemoryAccess& DataMemClear(CDataMemoryAccess& memory) { return memory.Clear(); }

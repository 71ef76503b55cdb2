#include "target/SfrMemoryAccess.h"

#include <algorithm>

#include "target/CacheMarks.h"
#include "target/DeviceAreas.h"
#include "target/TargetConnection.h"

namespace {

bool targetBusy() {
  const CNqBaseApp* app = GetNqBaseApp();
  return app->m_bRunning || app->m_bStepping;
}

}  // namespace

CSfrMemoryAccess::CSfrMemoryAccess()
    : m_nWindowSize(CacheWindowSize(g_dwReadBlockSize)), m_nWindowEnd(m_nWindowSize - 1) {}

bool CSfrMemoryAccess::isSfr(DWORD linear, CDataMemMapNode* range) {
  DWORD attribute = MAP_NA;
  CDataMemMapNode found;
  return FindDataMapRange(CDataAddress(linear), &attribute, range ? range : &found) && attribute == MAP_SFR;
}

void CSfrMemoryAccess::advance(DWORD step) {
  if (m_Address.m_dwOffset + step <= m_nLastOffset)
    m_Address.m_dwOffset += step;
  else
    SetStatus(TARGET_END);
}

CSfrMemoryAccess& CSfrMemoryAccess::Seek(CDataAddress address) {
  SetStatus(TARGET_OK);
  if (!isSfr(address.GetLinear())) return SetStatus(TARGET_ERROR), *this;
  if (address.m_nSegment != m_Address.m_nSegment && InvalidateCache()) g_bRegistersModified = 0;
  m_Address = address;
  return *this;
}

CSfrMemoryAccess& CSfrMemoryAccess::GetAddress(CDataAddress& address) {
  SetStatus(TARGET_OK);
  address = m_Address;
  return *this;
}

bool CSfrMemoryAccess::prepareRead() {
  SetStatus(TARGET_OK);
  if (!isSfr(m_Address.GetLinear())) return SetStatus(TARGET_ERROR), false;
  if (g_bRegistersModified && InvalidateCache()) g_bRegistersModified = 0;
  return true;
}

bool CSfrMemoryAccess::ensureLoaded(DWORD linear) {
  if (entry(linear).m_bLoaded) return true;
  PlaceWindow(linear & 0xFFFF);
  if (IsOk()) FetchWindow();
  return IsOk();
}

// A byte of an SFR range of the current segment comes through the cache; any other (the
// high byte of a word beyond its range or segment) is asked for alone.
bool CSfrMemoryAccess::readByteAt(DWORD linear, BYTE& value) {
  if (IsSimulator()) return CallSimulator(Sim().ReadDataMemory, linear, 1u, &value);
  if ((linear >> 16) == m_Address.m_nSegment && isSfr(linear)) {
    if (!ensureLoaded(linear)) return false;
    value = entry(linear).m_Cell.m_nValue;
    return true;
  }
  return ReadEmulatorMemory(*this, kKind, linear, 1, 1, [&](DWORD, BYTE v) { value = v; });
}

CSfrMemoryAccess& CSfrMemoryAccess::PeekByte(CByteCell& cell) {
  if (!prepareRead() || !readByteAt(m_Address.GetLinear(), cell.m_nValue)) return *this;
  cell.m_dwAttribute = MAP_SFR;
  return *this;
}

CSfrMemoryAccess& CSfrMemoryAccess::ReadByte(CByteCell& cell) {
  if (PeekByte(cell).IsOk()) advance(1);
  return *this;
}

CSfrMemoryAccess& CSfrMemoryAccess::ReadWord(CMemWord& word) {
  if (!prepareRead()) return *this;
  const DWORD at = m_Address.GetLinear();
  BYTE low = 0, high = 0;
  if (!readByteAt(at, low) || !readByteAt(at + 1, high)) return *this;
  word.m_wValue = static_cast<WORD>(high << 8 | low);
  word.m_dwAttribute = MAP_SFR;
  advance(2);
  return *this;
}

// A failed write invalidates nothing and sets no mark.
bool CSfrMemoryAccess::write(const BYTE* bytes, DWORD count) {
  SetStatus(TARGET_OK);
  const DWORD at = m_Address.GetLinear();
  if (!isSfr(at)) return SetStatus(TARGET_ERROR), false;
  if (IsSimulator()) {
    if (!CallSimulator(Sim().WriteDataMemory, at, count, bytes)) return false;
  } else if (!WriteEmulatorMemory(*this, kKind, at, bytes, count, count))
    return false;
  InvalidateCache();
  g_bRegistersModified = 0;
  g_bRegisterImageStale = 1;
  SetStatus(TARGET_OK);
  return true;
}

CSfrMemoryAccess& CSfrMemoryAccess::PokeByte(CByteCell cell) {
  write(&cell.m_nValue, 1);
  return *this;
}

CSfrMemoryAccess& CSfrMemoryAccess::WriteByte(CByteCell cell) {
  if (write(&cell.m_nValue, 1)) advance(1);
  return *this;
}

CSfrMemoryAccess& CSfrMemoryAccess::WriteWord(CMemWord word) {
  const BYTE bytes[2] = {static_cast<BYTE>(word.m_wValue), static_cast<BYTE>(word.m_wValue >> 8)};
  if (write(bytes, 2)) advance(2);
  return *this;
}

void CSfrMemoryAccess::PlaceWindow(DWORD offset) {
  const DWORD base = DWORD{m_Address.m_nSegment} << 16;
  CDataMemMapNode range;
  if (!isSfr(base + offset, &range)) return (void)SetStatus(TARGET_ERROR);
  const DWORD lo = std::max(range.start.GetLinear(), base) - base;
  const DWORD hi = std::min(range.end.GetLinear(), base + 0xFFFF) - base;
  const CCacheWindow window = PlaceCacheWindow(lo, hi, offset, m_nWindowSize, m_nWindowMode);
  m_nWindowStart = window.start, m_nWindowEnd = window.end;
}

// Only the bytes a reply delivered become loaded.
void CSfrMemoryAccess::FetchWindow() {
  if (IsSimulator() || !g_pDataCacheTable) return;
  const DWORD base = DWORD{m_Address.m_nSegment} << 16;
  FetchCacheWindow(*this, kKind, g_pDataCacheTable, base + m_nWindowStart, base + m_nWindowEnd);
}

BOOL CSfrMemoryAccess::InvalidateCache() {
  if (targetBusy()) return FALSE;
  SetStatus(TARGET_OK);
  if (!g_pDataCacheTable) return TRUE;
  const DWORD first = GetDclSfrAreaStart().GetLinear(), last = GetDclSfrAreaEnd().GetLinear();
  for (DWORD at = first; at <= last && at - first < kCacheTableEntries; ++at) entry(at).m_bLoaded = 0;
  return TRUE;
}

CSfrMemoryAccess& CSfrMemoryAccess::Refresh() {
  SetStatus(TARGET_OK);
  FetchWindow();
  return *this;
}

CSfrMemoryAccess& SfrMemSeek(CSfrMemoryAccess& memory, CDataAddress address) { return memory.Seek(address); }
CSfrMemoryAccess& SfrMemGetAddress(CSfrMemoryAccess& memory, CDataAddress& address) {
  return memory.GetAddress(address);
}
CSfrMemoryAccess& SfrMemReadByte(CSfrMemoryAccess& memory, CByteCell& cell) { return memory.ReadByte(cell); }
CSfrMemoryAccess& SfrMemReadWord(CSfrMemoryAccess& memory, CMemWord& word) { return memory.ReadWord(word); }
CSfrMemoryAccess& SfrMemWriteByte(CSfrMemoryAccess& memory, CByteCell cell) { return memory.WriteByte(cell); }
CSfrMemoryAccess& SfrMemWriteWord(CSfrMemoryAccess& memory, CMemWord word) { return memory.WriteWord(word); }
CSfrMemoryAccess& SfrMemGetWindowMode(CSfrMemoryAccess& memory, DWORD& mode) {
  mode = memory.GetWindowMode();
  return memory;
}
CSfrMemoryAccess& SfrMemSetWindowMode(CSfrMemoryAccess& memory, DWORD mode) {
  memory.SetWindowMode(mode);
  return memory;
}
CSfrMemoryAccess& SfrMemRefresh(CSfrMemoryAccess& memory) { return memory.Refresh(); }

// The stream operations of the general memory object and its pending writes.
#include "target/GeneralMemoryAccess.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "target/CacheMarks.h"
#include "target/ChangeLists.h"

namespace {

constexpr DWORD segmentBase(BYTE segment) { return DWORD{segment} << 16; }

}  // namespace

CGeneralMemoryAccess::CGeneralMemoryAccess(BYTE segment, DWORD wholeMemory)
    : m_nWindowSize(CacheWindowSize(g_dwReadBlockSize)), m_bWholeMemory(wholeMemory) {
  if (!IsSimulator()) {
    m_nCacheEntries = wholeMemory ? DWORD{segment} * 0x10000 : 0x10000;
    m_pCache.reset(new (std::nothrow) CMemCacheEntry[m_nCacheEntries]);
    if (!m_pCache) {
      m_nCacheEntries = 0;
      SetStatus(TARGET_ERROR);
    }
    for (DWORD i = 0; i < m_nCacheEntries; ++i) m_pCache[i].m_Cell = CCodeByteCell(0, MAP_NA);
  }
  m_Address = segmentBase(segment);
  setCachedSegment(segment);
  std::fill(std::begin(m_adwDirtyLow), std::end(m_adwDirtyLow), 0xFFFF);
  std::fill(std::begin(m_adwDirtyHigh), std::end(m_adwDirtyHigh), 0);
}

CGeneralMemoryAccess::~CGeneralMemoryAccess() {
  if (!IsSimulator() && !GetNqBaseApp()->m_bUpdateMode) FlushChanges();
  releaseImages();
}

BOOL CGeneralMemoryAccess::attributeOf(DWORD linear, DWORD& attribute, GENERALRANGE* range) {
  GENERALRANGE found;
  if (FindGeneralMapRange(CGeneralAddress(linear), &attribute, range ? range : &found)) return TRUE;
  attribute = MAP_NA;
  return FALSE;
}

WORD CGeneralMemoryAccess::kindFor(DWORD attribute) const {
  if (IsDataTypeAttribute(attribute)) return 0x3011;
  return m_bFlashMode ? 0x302B : 0x3021;
}

WORD CGeneralMemoryAccess::kindAt(DWORD linear) const {
  DWORD attribute = MAP_NA;
  attributeOf(linear, attribute);
  return kindFor(attribute);
}

BOOL CGeneralMemoryAccess::FindRange(CGeneralAddress& address, CGeneralAddressRange& range) {
  DWORD attribute = MAP_NA;
  GENERALRANGE found;
  const BOOL inMap = attributeOf(address.GetLinear(), attribute, &found);
  if (inMap) range.start = found.start, range.end = found.end;
  address.m_wKind = static_cast<WORD>(attribute);
  return inMap;
}

bool CGeneralMemoryAccess::advance(DWORD step) {
  if ((m_Address.m_dwOffset & 0xFFFF) + step > 0xFFFF) return false;
  m_Address.m_dwOffset += step;
  return true;
}

CGeneralMemoryAccess& CGeneralMemoryAccess::Seek(CGeneralAddress address) {
  SetStatus(TARGET_OK);
  DWORD attribute = MAP_NA;
  const bool usable = attributeOf(address.GetLinear(), attribute) && IsGeneralUsable(attribute);
  if (usable && address.m_nSegment != m_nCacheSegment && !IsSimulator()) switchSegment(address.m_nSegment);
  m_Address = address;
  if (!usable) SetStatus(TARGET_OUTSIDE_MAP);
  return *this;
}

CGeneralMemoryAccess& CGeneralMemoryAccess::GetAddress(CGeneralAddress& address) {
  SetStatus(TARGET_OK);
  address = m_Address;
  return *this;
}

// The byte into the cell: on the emulator the pending writes go out first (a failure
// ends the read, so what it shows is never older than the user's own edit). A refused
// byte gives its attribute; a failed read leaves the cell as it was.
bool CGeneralMemoryAccess::readAt(DWORD linear, CCodeByteCell& cell) {
  SetStatus(TARGET_OK);
  DWORD attribute = MAP_NA;
  attributeOf(linear, attribute);
  if (!IsGeneralUsable(attribute)) {
    cell.m_dwAttribute = attribute;
    return SetStatus(TARGET_OUTSIDE_MAP), false;
  }
  BYTE value = 0;
  if (IsSimulator()) {
    if (!CallSimulator(Sim().ReadCodeMemory, linear, 1u, &value)) return false;
  } else {
    if (!FlushChanges().IsOk()) return false;
    handleStale();
    if (!ensureLoaded(linear)) return false;
    value = entry(linear)->m_Cell.m_nValue;
  }
  cell.m_nValue = value;
  cell.m_dwAttribute = attribute;
  return true;
}

CGeneralMemoryAccess& CGeneralMemoryAccess::ReadByte(CCodeByteCell& cell) {
  if (readAt(m_Address.GetLinear(), cell)) {
    if (!advance(1)) SetStatus(TARGET_END);
  } else if (m_wStatus == TARGET_OUTSIDE_MAP && !advance(1)) {
    SetStatus(TARGET_OUTSIDE_MAP_END);
  }
  return *this;
}

CGeneralMemoryAccess& CGeneralMemoryAccess::PeekByte(CCodeByteCell& cell) {
  readAt(m_Address.GetLinear(), cell);
  return *this;
}

CGeneralMemoryAccess& CGeneralMemoryAccess::ReadByteAt(CGeneralAddress address, CCodeByteCell& cell) {
  readAt(address.GetLinear(), cell);
  return *this;
}

// The word of an even address; its high byte is fetched too when the window that brought
// the low one ends there.
bool CGeneralMemoryAccess::readWordAt(DWORD linear, CMemWord& word) {
  SetStatus(TARGET_OK);
  DWORD attribute = MAP_NA;
  attributeOf(linear, attribute);
  word.m_dwAttribute = attribute;
  if (!IsGeneralUsable(attribute)) return SetStatus(TARGET_OUTSIDE_MAP), false;
  BYTE bytes[2] = {};
  if (IsSimulator()) {
    if (!CallSimulator(Sim().ReadCodeMemory, linear, 2u, bytes)) return false;
  } else {
    if (!FlushChanges().IsOk()) return false;
    handleStale();
    if (!ensureLoaded(linear) || !ensureLoaded(linear + 1)) return false;
    bytes[0] = entry(linear)->m_Cell.m_nValue, bytes[1] = entry(linear + 1)->m_Cell.m_nValue;
  }
  word.m_wValue = static_cast<WORD>(bytes[1] << 8 | bytes[0]);
  return true;
}

CGeneralMemoryAccess& CGeneralMemoryAccess::ReadWord(CMemWord& word) {
  m_Address.m_dwOffset &= ~DWORD{1};
  if (readWordAt(m_Address.GetLinear(), word)) {
    if (!advance(2)) SetStatus(TARGET_END);
  } else if (m_wStatus == TARGET_OUTSIDE_MAP && !advance(2)) {
    SetStatus(TARGET_OUTSIDE_MAP_END);
  }
  return *this;
}

CGeneralMemoryAccess& CGeneralMemoryAccess::ReadWordAt(CGeneralAddress address, CMemWord& word) {
  readWordAt(address.GetLinear() & ~DWORD{1}, word);
  return *this;
}

CGeneralMemoryAccess& CGeneralMemoryAccess::WriteByte(CCodeByteCell cell) {
  const bool usable = writeAt(m_Address.GetLinear(), &cell.m_nValue, 1, true);
  if (!advance(1) && usable && IsOk()) SetStatus(TARGET_END);
  return *this;
}

CGeneralMemoryAccess& CGeneralMemoryAccess::WriteWord(CMemWord word) {
  m_Address.m_dwOffset &= ~DWORD{1};
  const BYTE bytes[2] = {static_cast<BYTE>(word.m_wValue), static_cast<BYTE>(word.m_wValue >> 8)};
  const bool usable = writeAt(m_Address.GetLinear(), bytes, 2, true);
  if (!advance(2) && usable && IsOk()) SetStatus(TARGET_END);
  return *this;
}

CGeneralMemoryAccess& CGeneralMemoryAccess::WriteByteAt(CGeneralAddress address, CCodeByteCell cell) {
  writeAt(address.GetLinear(), &cell.m_nValue, 1, true);
  return *this;
}

CGeneralMemoryAccess& CGeneralMemoryAccess::WriteWordAt(CGeneralAddress address, CMemWord word) {
  const BYTE bytes[2] = {static_cast<BYTE>(word.m_wValue), static_cast<BYTE>(word.m_wValue >> 8)};
  writeAt(address.GetLinear() & ~DWORD{1}, bytes, 2, true);
  return *this;
}

CGeneralMemoryAccess& CGeneralMemoryAccess::PokeByte(CCodeByteCell cell) {
  writeAt(m_Address.GetLinear(), &cell.m_nValue, 1, false);
  return *this;
}

// Bytes at the address: the simulator's memory at once; on the emulator into the pending
// list or, for a poke, straight to the target. FALSE only when the map refuses the
// address (status 20); the change list's refusal gives 20 too, and a code-type byte in
// whole-memory mode, which has no target behind it, 4.
bool CGeneralMemoryAccess::writeAt(DWORD linear, const BYTE* bytes, DWORD count, bool pending) {
  SetStatus(TARGET_OK);
  DWORD attribute = MAP_NA;
  attributeOf(linear, attribute);
  if (!IsGeneralUsable(attribute)) return SetStatus(TARGET_OUTSIDE_MAP), false;
  if (IsSimulator()) return simWrite(linear, count, bytes);
  handleStale();
  followSegment(linear);
  forgetEntries(linear, linear + count - 1, &attribute);
  if (m_bWholeMemory && !IsDataTypeAttribute(attribute)) return SetStatus(TARGET_ERROR), true;
  if (!pending && !flashPaths())
    return WriteEmulatorMemory(*this, kindFor(attribute), linear, bytes, count, count), true;
  for (DWORD i = 0; i < count; ++i)
    if (!recordWrite(linear + i, bytes[i])) return true;
  // Flash takes no single byte: a poke rewrites its block at once.
  if (!pending) return FlushChangesFlash(), true;
  if (static_cast<DWORD>(g_pChangeGeneralMem->GetCount()) >= g_dwWriteBlockSize / 2) WriteThrough();
  return true;
}

bool CGeneralMemoryAccess::recordWrite(DWORD linear, BYTE value) {
  CGeneralAddress address(linear);
  address.m_wKind = m_Address.m_wKind;
  if (g_pChangeGeneralMem && g_pChangeGeneralMem->Record(CChangeGeneralMemoryNode(address, value))) return true;
  SetStatus(TARGET_OUTSIDE_MAP);
  return false;
}

bool CGeneralMemoryAccess::simWrite(DWORD first, DWORD count, const BYTE* bytes) {
  if (first < 0x100000) return CallSimulator(Sim().WriteCodeMemory, first, count, bytes);
  return CallSimulator(Sim().WriteDataMemory, first, count, bytes);
}

// Each pending byte goes out with the memory kind of its map range. Flash mode sends the
// bytes as general flash memory.
CGeneralMemoryAccess& CGeneralMemoryAccess::WriteThrough() {
  if (flashPaths()) return FlushChangesFlash();
  SetStatus(TARGET_OK);
  sendPending([this](DWORD linear) { return kindAt(linear); }, true);
  return *this;
}

CGeneralMemoryAccess& CGeneralMemoryAccess::FlushChanges() {
  if (flashPaths()) return FlushChangesFlash();
  SetStatus(TARGET_OK);
  sendPending([this](DWORD linear) { return kindAt(linear); }, false);
  return *this;
}

CGeneralMemoryAccess& CGeneralMemoryAccess::FlushChangesAsCode() {
  if (flashPaths()) return FlushChangesFlashAsCode();
  SetStatus(TARGET_OK);
  sendPending([this](DWORD) { return kindFor(MAP_USER_CODE); }, false);
  return *this;
}

// The simulator's writes never wait; whatever an earlier target left is dropped.
void CGeneralMemoryAccess::sendPending(const MemoryKindOf& kindOf, bool inRuns) {
  if (!g_pChangeGeneralMem) return;
  if (IsSimulator()) return g_pChangeGeneralMem->RemoveAll();
  SendChangeList(*this, *g_pChangeGeneralMem, kindOf, inRuns);
}

CGeneralMemoryAccess& GeneralMemSeek(CGeneralMemoryAccess& memory, CGeneralAddress address) {
  return memory.Seek(address);
}
CGeneralMemoryAccess& GeneralMemGetAddress(CGeneralMemoryAccess& memory, CGeneralAddress& address) {
  return memory.GetAddress(address);
}
CGeneralMemoryAccess& GeneralMemReadByte(CGeneralMemoryAccess& memory, CCodeByteCell& cell) {
  return memory.ReadByte(cell);
}
CGeneralMemoryAccess& GeneralMemReadWord(CGeneralMemoryAccess& memory, CMemWord& word) { return memory.ReadWord(word); }
CGeneralMemoryAccess& GeneralMemWriteByte(CGeneralMemoryAccess& memory, CCodeByteCell cell) {
  return memory.WriteByte(cell);
}
CGeneralMemoryAccess& GeneralMemWriteWord(CGeneralMemoryAccess& memory, CMemWord word) {
  return memory.WriteWord(word);
}
CGeneralMemoryAccess& GeneralMemGetWindowMode(CGeneralMemoryAccess& memory, DWORD& mode) {
  mode = memory.GetWindowMode();
  return memory;
}
CGeneralMemoryAccess& GeneralMemSetWindowMode(CGeneralMemoryAccess& memory, DWORD mode) {
  memory.SetWindowMode(mode);
  return memory;
}
CGeneralMemoryAccess& GeneralMemFlush(CGeneralMemoryAccess& memory) { return memory.FlushChanges(); }
CGeneralMemoryAccess& GeneralMemClear(CGeneralMemoryAccess& memory) { return memory.Clear(); }

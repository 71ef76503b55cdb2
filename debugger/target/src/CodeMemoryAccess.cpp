// The stream operations of the code memory object and its pending writes.
#include "target/CodeMemoryAccess.h"

#include <vector>

#include "Gamtel.h"
#include "target/CacheMarks.h"
#include "target/TargetConnection.h"

CCodeMemoryAccess::CCodeMemoryAccess(int debugMode)
    : m_nWindowSize(CacheWindowSize(g_dwReadBlockSize)),
      m_nWindowEnd(m_nWindowSize - 1),
      m_nDebugMode(static_cast<DWORD>(debugMode)) {}

CCodeMemoryAccess::~CCodeMemoryAccess() {
  if (!GetNqBaseApp()->m_bUpdateMode) FlushChanges();
  if (m_ppImage) freeImage();
}

BOOL CCodeMemoryAccess::attributeOf(DWORD linear, DWORD& attribute, CODERANGE* range) {
  CODERANGE found;
  if (!FindCodeMapRange(CCodeAddress(linear), &attribute, range ? range : &found)) {
    attribute = MAP_NA;
    return FALSE;
  }
  return TRUE;
}

BOOL CCodeMemoryAccess::FindRange(CCodeAddress& address, CCodeAddressRange& range) {
  DWORD attribute = MAP_NA;
  CODERANGE found;
  const BOOL inMap = attributeOf(address.GetLinear(), attribute, &found);
  if (inMap) range.start = found.start, range.end = found.end;
  address.m_wKind = static_cast<WORD>(attribute);
  return inMap;
}

bool CCodeMemoryAccess::advance(DWORD step) {
  if (m_Address.m_dwOffset + step > m_nLastOffset) return false;
  m_Address.m_dwOffset += step;
  return true;
}

CCodeMemoryAccess& CCodeMemoryAccess::Seek(CCodeAddress address) {
  SetStatus(TARGET_OK);
  const BYTE previous = currentSegment();
  m_Address = address;
  // Also for a refused address: the cache must keep to the current segment.
  if (address.m_nSegment != previous && !IsSimulator()) invalidateAndClearMark();
  DWORD attribute = MAP_NA;
  if (!attributeOf(address.GetLinear(), attribute) || !IsCodeAccessible(attribute)) SetStatus(TARGET_OUTSIDE_MAP);
  return *this;
}

CCodeMemoryAccess& CCodeMemoryAccess::GetAddress(CCodeAddress& address) {
  SetStatus(TARGET_OK);
  address = m_Address;
  return *this;
}

CCodeMemoryAccess& CCodeMemoryAccess::ReadByte(CCodeByteCell& cell) {
  readHere(cell);
  if (m_wStatus == TARGET_OUTSIDE_MAP) {
    if (!advance(1)) SetStatus(TARGET_OUTSIDE_MAP_END);
  } else if (IsOk() && !advance(1)) {
    SetStatus(TARGET_END);
  }
  return *this;
}

CCodeMemoryAccess& CCodeMemoryAccess::PeekByte(CCodeByteCell& cell) {
  CCodeByteCell read = cell;
  readHere(read);
  if (m_wStatus != TARGET_OUTSIDE_MAP) cell = read;
  return *this;
}

// The byte at the current address into the cell, with its attribute also when refused.
// On the emulator the pending writes go out first: a failure ends the read, so what it
// shows is never older than the user's own edit.
void CCodeMemoryAccess::readHere(CCodeByteCell& cell) {
  SetStatus(TARGET_OK);
  const DWORD at = m_Address.GetLinear();
  DWORD attribute = MAP_NA;
  attributeOf(at, attribute);
  cell.m_dwAttribute = attribute;
  if (!IsCodeAccessible(attribute)) return (void)SetStatus(TARGET_OUTSIDE_MAP);
  if (!IsSimulator()) {
    if (!FlushChanges().IsOk()) return;
    handleStale();
  }
  peekAt(at, cell.m_nValue, attribute);
}

CCodeMemoryAccess& CCodeMemoryAccess::ReadWord(CMemWord& word) {
  SetStatus(TARGET_OK);
  m_Address.m_dwOffset &= ~DWORD{1};
  const DWORD at = m_Address.GetLinear();
  DWORD attribute = MAP_NA;
  attributeOf(at, attribute);
  if (!IsCodeAccessible(attribute)) {
    SetStatus(advance(2) ? TARGET_OUTSIDE_MAP : TARGET_OUTSIDE_MAP_END);
    word.m_dwAttribute = attribute;
    return *this;
  }
  BYTE low = 0, high = 0;
  if (IsSimulator()) {
    BYTE bytes[2] = {};
    if (!CallSimulator(Sim().ReadCodeMemory, at, 2u, bytes)) return *this;
    low = bytes[0], high = bytes[1];
  } else {
    if (!FlushChanges().IsOk()) return *this;
    handleStale();
    // The high byte may lie beyond the window that brought the low one.
    if (!ensureLoaded(at) || !ensureLoaded(at + 1)) return *this;
    low = entry(at).m_Cell.m_nValue, high = entry(at + 1).m_Cell.m_nValue;
  }
  word.m_wValue = static_cast<WORD>(high << 8 | low);
  word.m_dwAttribute = attribute;
  if (!advance(2)) SetStatus(TARGET_END);
  return *this;
}

CCodeMemoryAccess& CCodeMemoryAccess::WriteByte(CCodeByteCell cell) {
  if (writeHere(&cell.m_nValue, 1, true) && !advance(1) && IsOk()) SetStatus(TARGET_END);
  return *this;
}

CCodeMemoryAccess& CCodeMemoryAccess::PokeByte(CCodeByteCell cell) {
  writeHere(&cell.m_nValue, 1, false);
  return *this;
}

CCodeMemoryAccess& CCodeMemoryAccess::WriteWord(CMemWord word) {
  m_Address.m_dwOffset &= ~DWORD{1};
  const BYTE bytes[2] = {static_cast<BYTE>(word.m_wValue), static_cast<BYTE>(word.m_wValue >> 8)};
  if (writeHere(bytes, 2, true) && !advance(2) && IsOk()) SetStatus(TARGET_END);
  return *this;
}

// Bytes at the current address: the simulator's memory at once; on the emulator into the
// pending list, or, for a poke, straight to the target. A write the object cannot carry
// out says so: a refused address or the change list's refusal gives 20, an emulator
// without the target 4. FALSE only when a command to the target failed.
bool CCodeMemoryAccess::writeHere(const BYTE* bytes, DWORD count, bool pending) {
  SetStatus(TARGET_OK);
  const DWORD at = m_Address.GetLinear();
  DWORD attribute = MAP_NA;
  attributeOf(at, attribute);
  if (!IsCodeAccessible(attribute)) return SetStatus(TARGET_OUTSIDE_MAP), true;
  if (IsSimulator()) return CallSimulator(Sim().WriteCodeMemory, at, count, bytes);
  handleStale();
  forgetWritten(at, count, attribute);
  if (!emulatorOnline()) return SetStatus(TARGET_ERROR), true;
  if (!pending && !flashCase()) return WriteEmulatorMemory(*this, kind(), at, bytes, count, count);
  for (DWORD i = 0; i < count; ++i)
    if (!recordWrite(at + i, bytes[i])) return true;
  // Flash takes no single byte: a poke rewrites its block at once.
  if (!pending) return FlushChangesToFlash().IsOk();
  writeThroughAtThreshold();
  return IsOk();
}

bool CCodeMemoryAccess::recordWrite(DWORD linear, BYTE value) {
  if (g_pChangeCodeMem && g_pChangeCodeMem->Record(CChangeCodeMemoryNode(CCodeAddress(linear), value))) return true;
  SetStatus(TARGET_OUTSIDE_MAP);
  return false;
}

// Exactly at the threshold: a word write that steps over it leaves the list to the next
// flush.
void CCodeMemoryAccess::writeThroughAtThreshold() {
  if (static_cast<DWORD>(g_pChangeCodeMem->GetCount()) == g_dwWriteBlockSize / 2) WriteThrough();
}

CCodeMemoryAccess& CCodeMemoryAccess::FlushChanges() {
  if (flashCase()) return FlushChangesToFlash();
  SetStatus(TARGET_OK);
  sendPending(false);
  return *this;
}

CCodeMemoryAccess& CCodeMemoryAccess::WriteThrough() {
  if (flashCase()) return FlushChangesToFlash();
  SetStatus(TARGET_OK);
  sendPending(true);
  return *this;
}

void CCodeMemoryAccess::sendPending(bool inRuns) {
  if (IsSimulator() || !emulatorOnline() || !g_pChangeCodeMem) return;
  SendChangeList(*this, *g_pChangeCodeMem, kind(), inRuns);
}

CCodeMemoryAccess& CodeMemSeek(CCodeMemoryAccess& memory, CCodeAddress address) { return memory.Seek(address); }
CCodeMemoryAccess& CodeMemGetAddress(CCodeMemoryAccess& memory, CCodeAddress& address) {
  return memory.GetAddress(address);
}
CCodeMemoryAccess& CodeMemReadByte(CCodeMemoryAccess& memory, CCodeByteCell& cell) { return memory.ReadByte(cell); }
CCodeMemoryAccess& CodeMemReadWord(CCodeMemoryAccess& memory, CMemWord& word) { return memory.ReadWord(word); }
CCodeMemoryAccess& CodeMemWriteByte(CCodeMemoryAccess& memory, CCodeByteCell cell) { return memory.WriteByte(cell); }
CCodeMemoryAccess& CodeMemWriteWord(CCodeMemoryAccess& memory, CMemWord word) { return memory.WriteWord(word); }
CCodeMemoryAccess& CodeMemGetWindowMode(CCodeMemoryAccess& memory, DWORD& mode) {
  mode = memory.GetWindowMode();
  return memory;
}
CCodeMemoryAccess& CodeMemSetWindowMode(CCodeMemoryAccess& memory, DWORD mode) {
  memory.SetWindowMode(mode);
  return memory;
}
CCodeMemoryAccess& CodeMemFlush(CCodeMemoryAccess& memory) { return memory.FlushChanges(); }
CCodeMemoryAccess& CodeMemClear(CCodeMemoryAccess& memory) { return memory.Clear(); }

// Fill, copy and search of code memory. Each works only where the map allows it: fills
// and copy destinations in the ranges that may be written, copy sources also in CROM and
// test areas. Fills run inside the emulator; on the simulator they are block writes.
#include "target/CodeMemoryAccess.h"

#include <algorithm>
#include <vector>

#include "target/CacheMarks.h"
#include "target/DeviceAreas.h"
#include "target/TargetConnection.h"

namespace {

constexpr DWORD kEverything = 0xFFFFFFFF;

// The pattern of a fill: its unit and value, and its bytes from an even address on.
struct FillPattern {
  WORD unit;
  DWORD value;
  BYTE at(DWORD linear) const { return unit == FILL_BYTES ? static_cast<BYTE>(value) : (value >> (8 * (linear & 1))) & 0xFF; }
};

FillPattern patternOf(const CCodeByteCell& cell) { return {FILL_BYTES, cell.m_nValue}; }
FillPattern patternOf(const CMemWord& word) { return {FILL_WORDS, word.m_wValue}; }

}  // namespace

// One range [first, last] of one map range: the emulator fills it itself and its cache
// entries are fetched again; the simulator gets the bytes. With moveCurrent the current
// address ends on the last byte.
bool CCodeMemoryAccess::fillOne(DWORD first, DWORD last, WORD unit, DWORD pattern, bool moveCurrent) {
  const FillPattern fill{unit, pattern};
  if (IsSimulator()) {
    std::vector<BYTE> bytes(last - first + 1);
    for (DWORD i = 0; i < bytes.size(); ++i) bytes[i] = fill.at(first + i);
    Sim().WriteCodeMemory(first, static_cast<uint32_t>(bytes.size()), bytes.data());
  } else if (!FillEmulatorMemory(*this, kind(), first, last, unit, pattern)) {
    return false;
  }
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
  const FillPattern fill = patternOf(value);
  for (POSITION pos = g_pCodeMemMap ? g_pCodeMemMap->GetHeadPosition() : nullptr; pos;) {
    const CODERANGE& range = g_pCodeMemMap->GetNext(pos);
    const DWORD from = std::max(range.start.GetLinear(), first), to = std::min(range.end.GetLinear(), last);
    if (!IsCodeAccessible(range.attribute) || from > to) continue;
    if (!fillOne(from, to, fill.unit, fill.value, moveCurrent)) return *this;
  }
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
  if (!FlushChanges().IsOk()) return *this;
  for (POSITION pos = g_pCodeMemMap ? g_pCodeMemMap->GetHeadPosition() : nullptr; pos;) {
    const CODERANGE& range = g_pCodeMemMap->GetNext(pos);
    if (!IsCodeAccessible(range.attribute)) continue;
    const DWORD first = range.start.GetLinear(), last = range.end.GetLinear();
    if (IsSimulator()) {
      Sim().FillMemoryJ5(0x3001, first, last + 1, 1, 0);
    } else if (!fillOne(first, last, m_nWriteUnit == 2 ? FILL_BYTES : FILL_WORDS, 0, false)) {
      return *this;
    }
  }
  return *this;
}

CCodeMemoryAccess& CCodeMemoryAccess::Copy(CCodeAddress source, CCodeAddress destination, DWORD count) {
  SetStatus(TARGET_OK);
  if (!FlushChanges().IsOk() || count == 0 || !g_pCodeMemMap) return *this;
  const DWORD d0 = destination.GetLinear(), dL = d0 + count - 1, delta = d0 - source.GetLinear();
  for (POSITION to = g_pCodeMemMap->GetHeadPosition(); to;) {
    const CODERANGE& r1 = g_pCodeMemMap->GetNext(to);
    const DWORD ds = std::max(r1.start.GetLinear(), d0), de = std::min(r1.end.GetLinear(), dL);
    if (!IsCodeAccessible(r1.attribute) || ds > de) continue;
    for (POSITION from = g_pCodeMemMap->GetHeadPosition(); from;) {
      const CODERANGE& r2 = g_pCodeMemMap->GetNext(from);
      const DWORD s2 = std::max(r2.start.GetLinear(), ds - delta), e2 = std::min(r2.end.GetLinear(), de - delta);
      if (r2.attribute == MAP_NA || s2 > e2) continue;
      if (CopyRange(s2, e2, s2 + delta).m_wStatus != TARGET_OK) return *this;
    }
  }
  return *this;
}

// The whole source is read before anything is written, so overlapping ranges copy the
// source's old bytes.
CCodeMemoryAccess& CCodeMemoryAccess::CopyRange(DWORD first, DWORD last, DWORD destination) {
  SetStatus(TARGET_OK);
  const DWORD count = last - first + 1;
  std::vector<BYTE> bytes(count);
  if (IsSimulator()) {
    Sim().ReadCodeMemory(first, count, bytes.data());
    Sim().WriteCodeMemory(destination, count, bytes.data());
    m_Address = destination;
    if (m_Address.m_dwOffset == m_nLastOffset) SetStatus(TARGET_END);
    return *this;
  }
  const DWORD piece = std::max<DWORD>(g_dwWriteBlockSize / 2, 1);
  if (emulatorOnline()) {
    if (!ReadEmulatorMemory(*this, kind(), first, count, piece, [&](DWORD at, BYTE v) { bytes[at - first] = v; }) ||
        !WriteEmulatorMemory(*this, kind(), destination, bytes.data(), count, piece))
      return *this;
  } else {
    for (DWORD i = 0; i < count; ++i) bytes[i] = entry(first + i).m_Cell.m_nValue;
    for (DWORD i = 0; i < count; ++i) entry(destination + i).m_Cell.m_nValue = bytes[i];
    return *this;
  }
  forgetEntries(destination, count);
  return *this;
}

CCodeMemoryAccess& CCodeMemoryAccess::Search(const CCodeByteCell* pattern, DWORD length, DWORD direction) {
  SetStatus(TARGET_OK);
  if (!FlushChanges().IsOk()) return *this;
  if (IsSimulator() || length == 0) return SetStatus(TARGET_COMM_FAILED), *this;
  const DWORD areaStart = GetDclCodeAreaStart().GetLinear(), areaEnd = GetDclCodeAreaEnd().GetLinear();
  const DWORD here = m_Address.GetLinear();
  const bool forward = direction <= 1;
  const DWORD from = direction == 0 ? areaStart : direction == 3 ? areaEnd : here;
  const DWORD to = forward ? areaEnd : areaStart;
  if (forward ? from > to : from < to) return SetStatus(TARGET_COMM_FAILED), *this;
  for (DWORD at = from;; forward ? ++at : --at) {
    m_nWindowMode = forward ? WINDOW_FORWARD : WINDOW_BACKWARD;
    BYTE value = 0;
    DWORD attribute = MAP_NA;
    if (!peekAt(at, value, attribute)) return *this;
    if (IsCodeAccessible(attribute) && value == pattern[0].m_nValue &&
        (length == 1 || MatchAt(pattern + 1, length - 1, at + 1, forward ? to : areaEnd))) {
      m_Address = at;
      return SetStatus(TARGET_OK), *this;
    }
    if (!IsOk()) return *this;
    if (at == to) break;
  }
  return SetStatus(TARGET_COMM_FAILED), *this;
}

// A byte where the map refuses access matches any pattern byte; the pattern must end at
// the last address at the latest.
BOOL CCodeMemoryAccess::MatchAt(const CCodeByteCell* pattern, DWORD length, DWORD address, DWORD last) {
  if (IsSimulator()) return TRUE;
  m_nWindowMode = WINDOW_FORWARD;
  for (DWORD i = 0; i < length; ++i, ++address) {
    if (address > last) return FALSE;
    BYTE value = 0;
    DWORD attribute = MAP_NA;
    if (!peekAt(address, value, attribute)) return FALSE;
    if (IsCodeAccessible(attribute) && value != pattern[i].m_nValue) return FALSE;
  }
  return TRUE;
}

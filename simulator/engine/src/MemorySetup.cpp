// The memory layout: the code and data ranges that the debugger sets, the windows of the
// memory plug-in's banks that follow from them, the ROM window and the default code.
//
// Code and data addresses from 0x10000 up share the general bank, so its window is the
// larger of the two ranges' parts above 0xFFFF (rule G below keeps that when one shrinks).
// A failed size call clears every window: all memory is then refused until a valid size
// is set, rather than left half-configured.
#include <algorithm>

#include "engine/Sivromain.h"

namespace {

constexpr uint32_t kCodeLimit = 0xFFFFF;
constexpr uint32_t kDataLimit = 0xFFFFFF;
constexpr uint32_t kSegment0Last = 0xFFFF;

}  // namespace

bool CSivromain::isEmptyWindow(uint16_t space) const {
  uint32_t first = 1, last = 0;
  m_api.mem.GetRange(space, &first, &last);
  return first > last;
}

void CSivromain::setWindow(uint16_t space, uint32_t first, uint32_t last) {
  if (space == sim::kSpaceExecutedMarks) {
    if (m_api.dbg.SetIERange) m_api.dbg.SetIERange(first, last);
    return;
  }
  m_api.mem.SetRange(space, first, last);
}

void CSivromain::clearLayout(bool includeMarks) {
  setWindow(sim::kSpaceCode, 0, 0);
  setWindow(sim::kSpaceGeneral, 0, 0);
  setWindow(sim::kSpaceData, 0, 0);
  if (includeMarks) setWindow(sim::kSpaceExecutedMarks, 0, 0);
  m_nCodeFirst = m_nCodeLast = 0;
  m_nDataFirst = m_nDataLast = 0;
}

// Rule G: when the range being set was the one reaching further, the general window
// shrinks to the other range's part above 0xFFFF (at least one byte).
void CSivromain::applyGeneralRule(uint32_t previousLast, uint32_t otherLast) {
  if (previousLast <= otherLast) return;
  setWindow(sim::kSpaceGeneral, 0, std::max<uint32_t>(otherLast, sim::kGeneralBase) - sim::kGeneralBase);
}

void CSivromain::InitSetting() {
  if (hasRangeApi() && isEmptyWindow(sim::kSpaceCode)) {
    setWindow(sim::kSpaceCode, 0, kSegment0Last);
    setWindow(sim::kSpaceGeneral, 0, kCodeLimit - sim::kGeneralBase);
    setWindow(sim::kSpaceExecutedMarks, 0, kCodeLimit);
    m_nCodeFirst = 0;
    m_nCodeLast = kCodeLimit;
    if (apiLogOn()) logCodeRange(" InitSetting:");
  }
  if (hasRangeApi() && isEmptyWindow(sim::kSpaceData)) {
    setWindow(sim::kSpaceData, 0, kSegment0Last);
    setWindow(sim::kSpaceGeneral, 0, kDataLimit - sim::kGeneralBase);
    m_nDataFirst = 0;
    m_nDataLast = kDataLimit;
    if (apiLogOn()) logDataRange(" InitSetting:");
  }
  if (m_nRomLast < m_nRomFirst) {
    m_nRomFirst = 0;
    m_nRomLast = 0x7FFF;
    if (apiLogOn()) logRomWindow(" InitSetting:");
  }
  if (m_nDefaultCode < 0) m_SetCodeMemoryDefaultCode(0xFFFF);
  m_bSettingsApplied = true;
}

int32_t CSivromain::m_SetCodeMemorySize(uint32_t first, uint32_t last) { return setMemorySize(true, first, last); }

int32_t CSivromain::m_SetDataMemorySize(uint32_t first, uint32_t last) { return setMemorySize(false, first, last); }

// Code and data sizes follow one rule, each with its own limit, bank and range, and the
// other side's range in the general window's rules; only code has marks to size.
int32_t CSivromain::setMemorySize(bool code, uint32_t first, uint32_t last) {
  if (!hasRangeApi()) return sim::kSimNoEntryPoint;
  dropAllPredecoded();  // a bank window change can hide or show code
  uint32_t limit = code ? kCodeLimit : kDataLimit;
  uint32_t& ownFirst = code ? m_nCodeFirst : m_nDataFirst;
  uint32_t& ownLast = code ? m_nCodeLast : m_nDataLast;
  uint32_t otherLast = code ? m_nDataLast : m_nCodeLast;
  int32_t result = last < first ? sim::kSimOutOfRange
                   : first > limit || last > limit ? sim::kSimAboveLimit
                                                    : sim::kSimOk;
  if (result != sim::kSimOk) {
    clearLayout(code);
  } else {
    first &= ~1u;
    last = std::max(last | 1u, kSegment0Last);
    bool generalEmpty = isEmptyWindow(sim::kSpaceGeneral);
    setWindow(code ? sim::kSpaceCode : sim::kSpaceData, first, kSegment0Last);
    if (last > kSegment0Last && otherLast < last)
      setWindow(sim::kSpaceGeneral, 0, last - sim::kGeneralBase);
    else if (last == kSegment0Last && generalEmpty)
      setWindow(sim::kSpaceGeneral, 0, 0);
    else
      applyGeneralRule(ownLast, otherLast);
    if (code) setWindow(sim::kSpaceExecutedMarks, first, last);
    ownFirst = first;
    ownLast = last;
  }
  if (apiLogOn()) code ? logCodeRange(" Result:") : logDataRange(" Result:");
  return result;
}

int32_t CSivromain::m_SetRomWindowSize(uint32_t first, uint32_t last) {
  int32_t result = sim::kSimOk;
  if (last < first || first > kSegment0Last || last > kSegment0Last) {
    m_nRomFirst = m_nRomLast = 0;
    result = sim::kSimOutOfRange;
  } else if (first == 0 && last == 0) {
    m_nRomFirst = m_nRomLast = 0;
  } else {
    m_nRomFirst = first & ~1u;
    m_nRomLast = last | 1u;
  }
  if (apiLogOn()) logRomWindow(" Result:");
  return result;
}


// Writes the default code over a bank's window: low byte at even, high byte at odd
// addresses, so that every whole word of the window reads as the code. Byte by byte
// through the plug-in a window of 16 MB cost most of a run's start, hence its fill, which
// only marks the blocks it covers whole.
void CSivromain::fillWithDefaultCode(uint16_t space) {
  uint32_t first = 1, last = 0;
  m_api.mem.GetRange(space, &first, &last);
  dropAllPredecoded();
  if (first > last) return;
  uint64_t end = (last & 1u) ? uint64_t{last} + 1 : last;
  if (end <= first) return;
  if (m_api.mem.FillWordVal &&
      m_api.mem.FillWordVal(space, first, static_cast<uint32_t>(end - 1), static_cast<uint16_t>(m_nDefaultCode)) == 0)
    return;
  uint8_t low = static_cast<uint8_t>(m_nDefaultCode), high = static_cast<uint8_t>(m_nDefaultCode >> 8);
  for (uint64_t address = first; address < end; ++address)
    m_api.mem.SetVal(space, static_cast<uint32_t>(address), (address & 1u) ? high : low);
}

int32_t CSivromain::m_SetCodeMemoryDefaultCode(uint16_t code) {
  m_nDefaultCode = code;
  if (!hasRangeApi() || !m_api.mem.SetVal) return sim::kSimNoEntryPoint;
  if (isEmptyWindow(sim::kSpaceCode)) {
    setWindow(sim::kSpaceCode, 0, kSegment0Last);
    setWindow(sim::kSpaceGeneral, 0, kCodeLimit - sim::kGeneralBase);
    m_nCodeFirst = 0;
    m_nCodeLast = kCodeLimit;
  }
  fillWithDefaultCode(sim::kSpaceCode);
  fillWithDefaultCode(sim::kSpaceGeneral);
  return sim::kSimOk;
}

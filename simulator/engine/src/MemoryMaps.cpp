// The three memory maps (code, data, general), kept by the memory plug-in: up to 16
// ranges each with an attribute. The engine reads three meanings into the attributes: 0
// (or no entry) is unmapped, 7 and 8 in the general map are slow memory; the others are
// the debugger's. Setting a map also sizes the memory to what the map covers.
//
// Also here: the fill of a bank or of the instruction-executed marks, and the marks'
// reads and counting range.
#include <algorithm>

#include "engine/Sivromain.h"

namespace {

constexpr uint16_t kMapEntries = 16;

// Attributes each map accepts, one bit per value.
constexpr uint32_t kCodeAttributes = 0x1F | 0xF80;  // 0-4, 7-11
constexpr uint32_t kDataAttributes = 0x1F | 0x3000;  // 0-4, 12, 13

bool acceptsAttribute(uint16_t space, uint8_t attribute) {
  uint32_t accepted = space == sim::kSpaceData ? kDataAttributes : kCodeAttributes;
  return attribute < 32 && (accepted >> attribute & 1);
}

}  // namespace

int32_t CSivromain::setMapping(uint16_t space, uint16_t count, const uint32_t* first, const uint32_t* last,
                               const uint8_t* attribute, uint32_t& lastMapped) {
  const sim::MemApi& mem = m_api.mem;
  if (count < 1 || count > kMapEntries) return sim::kSimFailed;
  if (!mem.SetCount || !mem.SetStartAddress || !mem.SetEndAddress || !mem.SetAttribute) return sim::kSimNoEntryPoint;
  if (!first || !last || !attribute) return sim::kSimFailed;
  // A refused map leaves the one in place whole: every range is checked before any is set.
  for (uint16_t i = 0; i < count; ++i)
    if (last[i] < first[i] || !acceptsAttribute(space, attribute[i])) return sim::kSimFailed;
  dropAllPredecoded();  // predecoded words know whether their address is mapped
  m_bDataAttributesValid = false;
  mem.SetCount(space, count);
  for (uint16_t i = 0; i < count; ++i) {
    mem.SetStartAddress(space, i, first[i]);
    mem.SetEndAddress(space, i, last[i]);
    mem.SetAttribute(space, i, attribute[i]);
    if (attribute[i] != 0) lastMapped = last[i];
  }
  return sim::kSimOk;
}

int32_t CSivromain::m_SetMappingMIO(uint16_t count, const uint32_t* first, const uint32_t* last,
                                    const uint8_t* attribute) {
  ensureSettings();
  uint32_t mapped = 0xFFFF;
  if (int32_t result = setMapping(sim::kSpaceCode, count, first, last, attribute, mapped)) return result;
  return m_SetCodeMemorySize(0, mapped);
}

int32_t CSivromain::m_SetMappingPIO(uint16_t count, const uint32_t* first, const uint32_t* last,
                                    const uint8_t* attribute) {
  ensureSettings();
  uint32_t mapped = 0xFFFF;
  if (int32_t result = setMapping(sim::kSpaceData, count, first, last, attribute, mapped)) return result;
  return m_SetDataMemorySize(0, mapped) == sim::kSimNoEntryPoint ? sim::kSimNoEntryPoint : sim::kSimOk;
}

int32_t CSivromain::m_SetMappingGIO(uint16_t count, const uint32_t* first, const uint32_t* last,
                                    const uint8_t* attribute) {
  ensureSettings();
  uint32_t mapped = 0xFFFFF;
  if (int32_t result = setMapping(sim::kSpaceGeneral, count, first, last, attribute, mapped)) return result;
  int32_t code = m_SetCodeMemorySize(0, std::min<uint32_t>(mapped, 0xFFFFF));
  int32_t data = m_SetDataMemorySize(0, mapped);
  return code == sim::kSimNoEntryPoint || data == sim::kSimNoEntryPoint ? sim::kSimNoEntryPoint : sim::kSimOk;
}

int32_t CSivromain::getMapping(uint16_t space, uint16_t* count, uint32_t* first, uint32_t* last,
                               uint8_t* attribute) {
  const sim::MemApi& mem = m_api.mem;
  if (!mem.GetCount || !mem.GetStartAddress || !mem.GetEndAddress || !mem.GetAttribute) return sim::kSimNoEntryPoint;
  if (!count || !first || !last || !attribute) return sim::kSimFailed;
  uint8_t entries = 0;
  mem.GetCount(space, &entries);
  *count = std::min<uint16_t>(entries, kMapEntries);
  for (uint16_t i = 0; i < *count; ++i) {
    mem.GetStartAddress(space, i, &first[i]);
    mem.GetEndAddress(space, i, &last[i]);
    mem.GetAttribute(space, i, &attribute[i]);
  }
  return sim::kSimOk;
}

int32_t CSivromain::m_GetMappingMIO(uint16_t* count, uint32_t* first, uint32_t* last, uint8_t* attribute) {
  return getMapping(sim::kSpaceCode, count, first, last, attribute);
}

int32_t CSivromain::m_GetMappingPIO(uint16_t* count, uint32_t* first, uint32_t* last, uint8_t* attribute) {
  return getMapping(sim::kSpaceData, count, first, last, attribute);
}

int32_t CSivromain::m_GetMappingGIO(uint16_t* count, uint32_t* first, uint32_t* last, uint8_t* attribute) {
  return getMapping(sim::kSpaceGeneral, count, first, last, attribute);
}

uint8_t CSivromain::checkMapping(uint16_t space, uint32_t address) {
  const sim::MemApi& mem = m_api.mem;
  if (!mem.GetCount || !mem.GetStartAddress || !mem.GetEndAddress || !mem.GetAttribute) return 0;
  uint8_t entries = 0;
  mem.GetCount(space, &entries);
  for (uint8_t i = 0; i < std::min<uint8_t>(entries, kMapEntries); ++i) {
    uint32_t first = 1, last = 0;
    uint8_t attribute = 0;
    mem.GetStartAddress(space, i, &first);
    mem.GetEndAddress(space, i, &last);
    if (first <= address && address <= last) {
      mem.GetAttribute(space, i, &attribute);
      return attribute;
    }
  }
  return 0;
}

uint8_t CSivromain::CheckCodeMapping(uint32_t address) {
  return checkMapping(address < sim::kGeneralBase ? sim::kSpaceCode : sim::kSpaceGeneral, address);
}

uint8_t CSivromain::CheckDataMapping(uint32_t address) {
  return checkMapping(address < sim::kGeneralBase ? sim::kSpaceData : sim::kSpaceGeneral, address);
}

bool CSivromain::IsRomWinRange_GMem(uint32_t address) {
  uint8_t attribute = CheckDataMapping(address);
  return attribute == 7 || attribute == 8;
}

// Repeats the pattern (low byte first) from `first` while below `end`; the last repetition
// may pass `end`. Bytes outside the bank's window are refused by the bank and skipped, so
// only the repetitions that can reach the window are written.
int32_t CSivromain::m_FillMemoryJ5(uint16_t space, uint32_t first, uint32_t end, uint16_t size, uint32_t pattern) {
  bool marks = space == sim::kSpaceExecutedMarks;
  if (marks ? !m_api.dbg.GetIERange || !m_api.dbg.SetIEVal : !m_api.mem.GetRange || !m_api.mem.SetVal)
    return sim::kSimNoEntryPoint;
  if (size < 1 || size > 4) return sim::kSimFailed;
  if (space != sim::kSpaceData) dropAllPredecoded();
  uint32_t windowFirst = 1, windowLast = 0;
  if (marks)
    m_api.dbg.GetIERange(&windowFirst, &windowLast);
  else
    m_api.mem.GetRange(space, &windowFirst, &windowLast);
  if (windowFirst > windowLast) return sim::kSimFailed;
  uint64_t at = first;
  if (windowFirst > first) at += (uint64_t{windowFirst} - first) / size * size;
  for (; at < end && at <= windowLast; at += size) {
    for (uint16_t k = 0; k < size; ++k) {
      uint8_t byte = static_cast<uint8_t>(pattern >> (8 * k));
      uint32_t address = static_cast<uint32_t>(at + k);
      if (at + k > UINT32_MAX) break;
      marks ? m_api.dbg.SetIEVal(address, byte) : m_api.mem.SetVal(space, address, byte);
    }
  }
  return sim::kSimOk;
}

int32_t CSivromain::m_ReadIEMemory(uint32_t address, uint32_t count, uint8_t* buffer) {
  ensureSettings();
  if (!m_api.dbg.GetIEVal) return sim::kSimNoEntryPoint;
  if (count == 0 || !buffer) return sim::kSimFailed;
  for (uint32_t i = 0; i < count; ++i) {
    uint64_t at = uint64_t{address} + i;
    if (at < m_nCodeFirst || at > m_nCodeLast) return sim::kSimOutOfRange;
    if (int32_t result = m_api.dbg.GetIEVal(static_cast<uint32_t>(at), &buffer[i])) return result;
  }
  return sim::kSimOk;
}

int32_t CSivromain::m_SetIECntAddress(uint32_t first, uint32_t last, uint32_t* count) {
  ensureSettings();
  if (!m_api.dbg.GetIEVal) return sim::kSimNoEntryPoint;
  m_nIECountFirst = std::max(first, m_nCodeFirst);
  m_nIECountLast = std::min(last, m_nCodeLast);
  if (!count) return sim::kSimOk;
  *count = 0;
  for (uint64_t at = m_nIECountFirst; at <= m_nIECountLast; ++at) {
    uint8_t mark = 0;
    if (m_api.dbg.GetIEVal(static_cast<uint32_t>(at), &mark) == 0 && mark == 1) ++*count;
  }
  return sim::kSimOk;
}

// Predecoded program words and the core's data access. A fetch looks its word up by
// segment and offset; the first fetch of an address reads the word and the one after it
// from the code bank (segment 0) or the general bank and keeps the decoded operation.
// Every write that reaches code memory drops the entries that read the written byte, and
// a change of the code map drops them all, since an entry also holds whether its address
// is mapped.
#include <algorithm>
#include <cstdlib>
#include <new>

#include "CoreOps.h"
#include "CoreTrace.h"
#include "engine/Sivromain.h"

namespace {

constexpr uint8_t kBreakOnUnmappedFetch = 0x10;
constexpr uint8_t kBreakOnUnmappedData = 0x20;

}  // namespace

void* PredecodedSegment::operator new(std::size_t size) {
  void* segment = std::calloc(1, size);
  if (!segment) throw std::bad_alloc();
  return segment;
}

void PredecodedSegment::operator delete(void* segment) noexcept { std::free(segment); }

// The short way of a data access needs the memory plug-in and skips what ReadDMemory and
// WriteDMemory add: the ROM window, DSR, and the unmapped-data break, which is armed only
// during a run with that break enabled and is then checked against the cached data map.
void CSivromain::chooseDataAccess() {
  m_bDirectData = m_api.mem.GetVal && m_api.mem.SetVal;
  m_bCheckUnmapped = false;
  if (m_nSimRun != kRunning || !m_api.dbg.GetBreakCondition) return;
  uint16_t condition = 0;
  m_api.dbg.GetBreakCondition(&condition);
  m_bCheckUnmapped = (condition & kBreakOnUnmappedData) != 0;
}

// The data map of segment 0 by address, built on first use after a map change (the
// build kept out of line, so that the core's every access looks it up inline). Entries
// are filled last to first, so that the first entry covering an address wins.
void CSivromain::buildDataAttributes() {
  m_dataAttributes.assign(0x10000, 0);
  const sim::MemApi& mem = m_api.mem;
  uint8_t entries = 0;
  if (mem.GetCount && mem.GetStartAddress && mem.GetEndAddress && mem.GetAttribute)
    mem.GetCount(sim::kSpaceData, &entries);
  for (int i = std::min<int>(entries, 16) - 1; i >= 0; --i) {
    uint32_t first = 1, last = 0;
    uint8_t attribute = 0;
    mem.GetStartAddress(sim::kSpaceData, i, &first);
    mem.GetEndAddress(sim::kSpaceData, i, &last);
    mem.GetAttribute(sim::kSpaceData, i, &attribute);
    for (uint32_t a = first; a <= std::min<uint32_t>(last, 0xFFFF); ++a) m_dataAttributes[a] = attribute;
  }
  m_bDataAttributesValid = true;
}

inline uint8_t CSivromain::dataAttribute(uint16_t address) {
  if (!m_bDataAttributesValid) buildDataAttributes();
  return m_dataAttributes[address];
}

inline bool CSivromain::directData(uint16_t address) {
  return m_bDirectData && !IsRomWinRange(address) &&
         (!m_bCheckUnmapped || dataAttribute(address) != 0);
}

uint16_t CSivromain::codeWord(uint32_t address) {
  uint16_t word = 0;
  if (!m_api.mem.GetWordVal) return word;
  if (address < sim::kGeneralBase)
    m_api.mem.GetWordVal(sim::kSpaceCode, address, &word);
  else
    m_api.mem.GetWordVal(sim::kSpaceGeneral, address - sim::kGeneralBase, &word);
  return word;
}

PredecodedWord& CSivromain::decodeAt(uint32_t segment, uint16_t offset) {
  std::unique_ptr<PredecodedSegment>& words = m_predecoded[segment & 15];
  if (!words) words.reset(new PredecodedSegment);
  PredecodedWord& entry = words->words[offset >> 1];
  const uint32_t address = segment << 16 | offset;
  const CoreOp& op = coreOp(codeWord(address));
  entry.op = &op;
  entry.second = op.words > 1 ? codeWord(segment << 16 | static_cast<uint16_t>(offset + 2)) : 0;
  entry.cycles = op.cycles[m_description.family & 1][m_nMemoryModel ? 1 : 0];
  entry.words = op.words;
  entry.watch = static_cast<uint8_t>((CheckCodeMapping(address) == 0 ? kWatchUnmapped : 0) |
                                     (m_bAddressBreakArmed && address == m_nAddressBreak ? kWatchAddressBreak : 0));
  entry.run = op.run;
  return entry;
}

bool CSivromain::fetchUnmapped() {
  if (m_nSimRun != kRunning || !m_api.dbg.GetBreakCondition) return false;
  uint16_t condition = 0;
  m_api.dbg.GetBreakCondition(&condition);
  if (!(condition & kBreakOnUnmappedFetch)) return false;
  m_nSimRun = kUnmappedFetchBreak;
  m_bEvents = true;
  return true;
}

void CSivromain::dropPredecoded(uint64_t address) {
  if (address > 0xFFFFF) return;
  const std::unique_ptr<PredecodedSegment>& words = m_predecoded[address >> 16];
  if (!words) return;
  const unsigned index = static_cast<unsigned>(address & 0xFFFF) >> 1;
  words->words[index].run = nullptr;
  words->words[(index - 1) & 0x7FFF].run = nullptr;  // a two-word instruction just before
}

void CSivromain::dropAllPredecoded() {
  for (std::unique_ptr<PredecodedSegment>& words : m_predecoded) words.reset();
}

inline void CSivromain::recordAccess(uint32_t address, uint8_t byte, bool write) { m_access->add(address, byte, write); }

// General memory under a DSR prefix: the physical address DSR:address, with its waits.
// The accesses are kept for the trace and the data breaks while they are on.
uint8_t CSivromain::coreReadByte(uint16_t address) {
  uint8_t byte = 0;
  uint32_t physical = address;
  if (m_nDsrPrefix == 1 && m_nDSR != 0) {
    physical = uint32_t{m_nDSR} << 16 | address;
    AddGeneralMemoryWait(physical);
    if (m_api.mem.GetVal) m_api.mem.GetVal(sim::kSpaceGeneral, physical - sim::kGeneralBase, &byte);
  } else if (directData(address)) {
    m_api.mem.GetVal(sim::kSpaceData, address, &byte);
  } else {
    ReadDMemory(address, &byte);
  }
  if (m_bRecordAccess) recordAccess(physical, byte, false);
  return byte;
}

void CSivromain::coreWriteByte(uint16_t address, uint8_t byte) {
  if (m_bRecordAccess) recordAccess(m_nDsrPrefix == 1 && m_nDSR != 0 ? uint32_t{m_nDSR} << 16 | address : address, byte,
                                    true);
  if (m_nDsrPrefix == 1 && m_nDSR != 0) {
    const uint32_t physical = uint32_t{m_nDSR} << 16 | address;
    AddGeneralMemoryWait(physical);
    if (m_api.mem.SetVal) m_api.mem.SetVal(sim::kSpaceGeneral, physical - sim::kGeneralBase, byte);
    dropPredecoded(physical);
    return;
  }
  if (address != sim::kDsrAddress && (address & 0xFFFE) != 0xF008 && directData(address)) {
    m_api.mem.SetVal(sim::kSpaceData, address, byte);
    return;
  }
  WriteDMemory(address, byte);
}

uint16_t CSivromain::coreReadWord(uint16_t address) {
  address &= 0xFFFE;
  const uint8_t low = coreReadByte(address);
  return static_cast<uint16_t>(coreReadByte(static_cast<uint16_t>(address + 1)) << 8 | low);
}

void CSivromain::coreWriteWord(uint16_t address, uint16_t word) {
  address &= 0xFFFE;
  coreWriteByte(address, static_cast<uint8_t>(word));
  coreWriteByte(static_cast<uint16_t>(address + 1), static_cast<uint8_t>(word >> 8));
}

// Code and data memory as the debugger and the core reach it. Addresses up to 0xFFFF are
// segment 0 (the code or the data bank); from 0x10000 up both reach the general bank at
// the address - 0x10000. Data addresses in the ROM window read the code bank, cannot be
// written, and owe one wait cycle each.
//
// Range faults give 2 at the offending byte; the bytes before it stay written.
#include <algorithm>
#include <cstdio>

#include "engine/Sivromain.h"

namespace {

constexpr uint32_t kSegment0Last = 0xFFFF;
constexpr uint8_t kBreakOnUnmappedData = 0x20;
constexpr int32_t kUnmappedAccess = 1;  // the access was refused and the break requested

}  // namespace

namespace {

// Calls step(address) for each byte address of the block, with the address widened so
// that it cannot wrap; the first non-zero result ends the walk. `done` counts the bytes
// that passed.
template <typename Step>
int32_t walkBytes(uint32_t address, uint32_t count, uint32_t& done, Step step) {
  for (done = 0; done < count; ++done)
    if (int32_t result = step(uint64_t{address} + done, done)) return result;
  return sim::kSimOk;
}

// One byte of a block that must lie in the range [first, last]: below 0x10000 through
// `segment0`, above through `general`; 2 outside the range.
template <typename Segment0, typename General>
int32_t rangedByte(uint64_t at, uint32_t first, uint32_t last, Segment0 segment0, General general) {
  if (at < first || at > last) return sim::kSimOutOfRange;
  return at <= kSegment0Last ? segment0() : general();
}

}  // namespace

int32_t CSivromain::generalByte(uint64_t address, uint8_t* read, const uint8_t* write) {
  uint32_t offset = static_cast<uint32_t>(address - sim::kGeneralBase);
  if (write) dropPredecoded(address);
  int32_t result = read ? m_api.mem.GetVal(sim::kSpaceGeneral, offset, read)
                        : m_api.mem.SetVal(sim::kSpaceGeneral, offset, *write);
  return result == 0 ? sim::kSimOk : sim::kSimOutOfRange;
}

int32_t CSivromain::m_WriteCodeMemory(uint32_t address, uint32_t count, const uint8_t* bytes) {
  ensureSettings();
  if (!m_api.mem.SetVal || !m_api.mem.GetVal) return sim::kSimNoEntryPoint;
  if (count > 0 && !bytes) return sim::kSimFailed;
  uint32_t written = 0;
  int32_t result = walkBytes(address, count, written, [&](uint64_t at, uint32_t i) {
    return rangedByte(
        at, m_nCodeFirst, m_nCodeLast,
        [&] {
          dropPredecoded(at);
          return m_api.mem.SetVal(sim::kSpaceCode, static_cast<uint32_t>(at), bytes[i]) ? sim::kSimOutOfRange : 0;
        },
        [&] { return generalByte(at, nullptr, &bytes[i]); });
  });
  if (apiLogOn()) logWrite(sim::kSpaceCode, address, written);
  return result;
}

int32_t CSivromain::m_ReadCodeMemory(uint32_t address, uint32_t count, uint8_t* buffer) {
  ensureSettings();
  if (!m_api.mem.GetVal) return sim::kSimNoEntryPoint;
  if (count > 0 && !buffer) return sim::kSimFailed;
  uint32_t read = 0;
  return walkBytes(address, count, read, [&](uint64_t at, uint32_t i) -> int32_t {
    if (at > kSegment0Last) return generalByte(at, &buffer[i], nullptr);
    return m_api.mem.GetVal(sim::kSpaceCode, static_cast<uint32_t>(at), &buffer[i]);  // the bank's -1
  });
}

int32_t CSivromain::m_ReadDataMemory(uint32_t address, uint32_t count, uint8_t* buffer) {
  ensureSettings();
  if (!m_api.mem.GetVal) return sim::kSimNoEntryPoint;
  if (count > 0 && !buffer) return sim::kSimFailed;
  uint32_t read = 0;
  return walkBytes(address, count, read, [&](uint64_t at, uint32_t i) {
    return rangedByte(
        at, m_nDataFirst, m_nDataLast, [&] { return ReadDMemory(static_cast<uint32_t>(at), &buffer[i]); },
        [&] { return generalByte(at, &buffer[i], nullptr); });
  });
}

int32_t CSivromain::m_WriteDataMemory(uint32_t address, uint32_t count, const uint8_t* bytes) {
  ensureSettings();
  if (!m_api.mem.SetVal) return sim::kSimNoEntryPoint;
  if (count > 0 && !bytes) return sim::kSimFailed;
  uint32_t written = 0;
  int32_t result = walkBytes(address, count, written, [&](uint64_t at, uint32_t i) {
    return rangedByte(
        at, m_nDataFirst, m_nDataLast, [&] { return WriteDMemory(static_cast<uint32_t>(at), bytes[i]); },
        [&] { return generalByte(at, nullptr, &bytes[i]); });
  });
  if (apiLogOn()) logWrite(sim::kSpaceData, address, written);
  return result;
}

int32_t CSivromain::m_WriteBitDataMemory(uint32_t address, uint8_t bit, uint8_t value) {
  ensureSettings();
  uint8_t byte = 0;
  int32_t read = m_ReadDataMemory(address, 1, &byte);
  if (read == sim::kSimNoEntryPoint) return read;
  if (read != sim::kSimOk) return sim::kSimOutOfRange;
  uint8_t mask = static_cast<uint8_t>(1u << (bit & 7));
  byte = (value & 1) ? byte | mask : byte & ~mask;
  if (m_nLogState == 2) {  // the cycle log marks the debugger's bit writes
    char mark[64];
    std::snprintf(mark, sizeof mark, "----- WriteBitDataMemory : %04X.%d <- %d -----\n", address, bit, value);
    writeCycleLogMark(mark);
  }
  return m_WriteDataMemory(address, 1, &byte);
}

// The ROM window is slower than data memory; a W27 core reads the second byte of an odd
// word together with the first, so that byte costs nothing more.
void CSivromain::oweRomWindowWait(bool oddWordSecond) {
  if (oddWordSecond && m_description.family == 1) return;
  ++m_nWaitCycles;
  m_bWaitFlag = m_bEvents = true;
}

void CSivromain::AddGeneralMemoryWait(uint32_t address) {
  int32_t owed = static_cast<int32_t>(m_description.generalWaitCycles) + (IsRomWinRange_GMem(address) ? 1 : 0);
  if (owed == 0) return;
  m_nWaitCycles += owed;
  m_bWaitFlag = m_bEvents = true;
}

// During a run, with the break on unmapped data enabled, an access to an address that no
// map entry covers requests that break instead of reaching memory.
bool CSivromain::unmappedAccess(uint32_t address) {
  if (m_nSimRun != kRunning || !m_api.dbg.GetBreakCondition) return false;
  uint16_t condition = 0;
  m_api.dbg.GetBreakCondition(&condition);
  if (!(condition & kBreakOnUnmappedData) || CheckDataMapping(address) != 0) return false;
  return true;
}

int32_t CSivromain::ReadDMemory(uint32_t address, uint8_t* byte, bool oddWordSecond) {
  ensureSettings();
  if (!m_api.mem.GetVal) return sim::kSimNoEntryPoint;
  if (!byte) return sim::kSimFailed;
  int32_t result;
  if (IsRomWinRange(address)) {
    result = m_api.mem.GetVal(sim::kSpaceCode, address, byte);
    oweRomWindowWait(oddWordSecond);
  } else {
    result = m_api.mem.GetVal(sim::kSpaceData, address, byte);
  }
  if (unmappedAccess(address)) return kUnmappedAccess;
  return result;
}

int32_t CSivromain::WriteDMemory(uint32_t address, uint8_t byte, bool oddWordSecond) {
  ensureSettings();
  if (!m_api.mem.SetVal) return sim::kSimNoEntryPoint;
  if (IsRomWinRange(address)) {
    oweRomWindowWait(oddWordSecond);
    return sim::kSimOk;
  }
  if (unmappedAccess(address)) return kUnmappedAccess;
  if (address == sim::kDsrAddress) m_nDSR = byte;
  if ((address & ~1u) == 0xF008) m_bStandbyDirty = m_bEvents = true;  // the core looks at its next cycle
  return m_api.mem.SetVal(sim::kSpaceData, address, byte);
}

int32_t CSivromain::ReadWordDMemory(uint32_t address, uint16_t* word) {
  if (!word) return sim::kSimFailed;
  uint8_t low = 0, high = 0;
  if (int32_t result = ReadDMemory(address, &low)) return result;
  if (int32_t result = ReadDMemory(address + 1, &high, (address & 1) != 0)) return result;
  *word = static_cast<uint16_t>(high << 8 | low);
  return sim::kSimOk;
}

int32_t CSivromain::WriteWordDMemory(uint32_t address, uint16_t word) {
  if (int32_t result = WriteDMemory(address, static_cast<uint8_t>(word))) return result;
  return WriteDMemory(address + 1, static_cast<uint8_t>(word >> 8), (address & 1) != 0);
}

// The API log of a write: the segment-0 part from its bank, the part above from the
// general bank.
void CSivromain::logWrite(uint16_t segment0Space, uint32_t address, uint32_t count) {
  if (count == 0) return;
  uint64_t last = uint64_t{address} + count - 1;
  if (address <= kSegment0Last)
    logWrittenBytes(segment0Space, 0, address, static_cast<uint32_t>(std::min<uint64_t>(last, kSegment0Last)),
                    kSegment0Last);
  if (last > kSegment0Last) {
    uint32_t first = std::max(address, sim::kGeneralBase) - sim::kGeneralBase;
    uint32_t generalFirst = 1, generalLast = 0;
    if (m_api.mem.GetRange) m_api.mem.GetRange(sim::kSpaceGeneral, &generalFirst, &generalLast);
    logWrittenBytes(sim::kSpaceGeneral, sim::kGeneralBase, first, static_cast<uint32_t>(last - sim::kGeneralBase),
                    generalLast);
  }
}

// The API log: with the log state 1 the set-up and memory-writing members record their
// effect on standard output, numbers in hexadecimal.
#include <algorithm>
#include <cstdio>

#include "engine/Sivromain.h"

int32_t CSivromain::m_LogStart() {
  m_nLogState = 1;
  return sim::kSimOk;
}

void CSivromain::logWindowLine(const char* label, uint16_t space) const {
  uint32_t first = 0, last = 0;
  if (m_api.mem.GetRange) m_api.mem.GetRange(space, &first, &last);
  std::printf("%s%X  End: %X\n", label, first, last);
}

void CSivromain::logCodeRange(const char* heading) const {
  std::printf("%s\n Code Range: %X - %X\n", heading, m_nCodeFirst, m_nCodeLast);
  logWindowLine(" CMem Start: ", sim::kSpaceCode);
  logWindowLine(" GMem Start: ", sim::kSpaceGeneral);
  std::fflush(stdout);
}

void CSivromain::logDataRange(const char* heading) const {
  std::printf("%s\n Data Range: %X - %X\n", heading, m_nDataFirst, m_nDataLast);
  logWindowLine(" DMem Start: ", sim::kSpaceData);
  logWindowLine(" GMem Start: ", sim::kSpaceGeneral);
  std::fflush(stdout);
}

void CSivromain::logRomWindow(const char* heading) const {
  std::printf("%s\n RomWindow Range: %X - %X\n", heading, m_nRomFirst, m_nRomLast);
  std::fflush(stdout);
}

// Dumps a bank from 16 bytes below `first` to 16 above `last`, kept inside 0 to `end`;
// `base` is the bank's first address in the caller's address space (0 or 0x10000), so
// that lines break where the caller's addresses end in 0xF.
void CSivromain::logWrittenBytes(uint16_t space, uint32_t base, uint32_t first, uint32_t last, uint32_t end) {
  if (!m_api.mem.GetVal || last < first) return;
  uint32_t from = first >= 16 ? first - 16 : 0;
  uint32_t to = std::min<uint64_t>(uint64_t{last} + 16, end);
  for (uint64_t address = from; address <= to; ++address) {
    uint8_t byte = 0;
    m_api.mem.GetVal(space, static_cast<uint32_t>(address), &byte);
    std::printf("%02X ", byte);
    if (((address + base) & 0xF) == 0xF) std::printf("\n");
  }
  std::printf("\n");
  std::fflush(stdout);
}

#include "breaktrace/TraceRows.h"

#include "platform/Text.h"

bool IsInterruptCycle(const CTraceRecord& record, bool w27) {
  return w27 ? (record.m_nAccessForm & 1) != 0 : record.m_nAccess != 0;
}

bool IsFirstCycle(const CTraceRecord& record, bool w27) {
  return w27 ? (record.m_nAccessForm & 2) != 0 : record.m_nCycle != 0;
}

namespace {

std::string dataColumn(const CTraceRecord& r, bool w27) {
  if (!w27) return platform::format("%02X   ", r.m_nData);
  switch (r.m_nAccessForm & 0xC0) {
    case 0x00: return platform::format("%04X  ", r.m_wDataWord);
    case 0x40: return platform::format("%02X    ", r.m_wDataWord >> 8);
    case 0x80: return platform::format("%02X    ", r.m_wDataWord & 0xFF);
    default: return "      ";
  }
}

}  // namespace

std::string TraceFixedColumns(const CTraceRecord& r, bool w27) {
  const unsigned psw = r.m_nPsw;
  std::string row = platform::format("%X:%04X  %02X ", r.m_dwPc >> 16, r.m_dwPc & 0xFFFF, psw);
  for (int bit = 7; bit >= 2; --bit) row += static_cast<char>('0' + ((psw >> bit) & 1));
  row += platform::format("%X  ", psw & 3);
  row += platform::format(w27 ? "%02X:%04X " : "%02X:%04X  ", r.m_dwRamAddress >> 16, r.m_dwRamAddress & 0xFFFF);
  return row + dataColumn(r, w27);
}

std::string TraceProbeText(const CTraceRecord& record, bool simulator) {
  return simulator ? "**" : platform::format("%02X", record.m_nProbe);
}

std::string TraceWindowRow(const CTraceRecord& record, bool w27) {
  return TraceFixedColumns(record, w27) + platform::format("%02X ", record.m_nProbe);
}

std::string TraceFileRow(DWORD location, const CTraceRecord& record, bool w27, bool simulator) {
  return platform::format("%06lu  ", static_cast<unsigned long>(location)) + TraceFixedColumns(record, w27) +
         TraceProbeText(record, simulator) + "  ";
}

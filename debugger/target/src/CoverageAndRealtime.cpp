// Two application services on the target layer: the coverage count over the
// instruction-executed marks, and the range that the real-time RAM monitor samples.
#include <algorithm>
#include <cstring>

#include "target/ExecutedMemoryAccess.h"
#include "target/ExecutionCommand.h"
#include "target/MemoryMaps.h"
#include "target/TargetResources.h"

namespace {

constexpr DWORD kMonitoredBytes = 0x4000;

// The data memory range: the first start and the last end of the data map's ranges,
// N/A, SFR and ROM window ranges left out.
bool dataMemoryRange(DATARANGE* range) {
  bool found = false;
  if (!g_pDataMemMap) return false;
  for (POSITION pos = g_pDataMemMap->GetHeadPosition(); pos;) {
    const CDataMemMapNode& node = g_pDataMemMap->GetNext(pos);
    if (node.attribute == MAP_NA || node.attribute == MAP_SFR || node.attribute == MAP_ROM_WINDOW) continue;
    if (!found) range->start = node.start;
    range->end = node.end;
    found = true;
  }
  return found;
}

// The last data RAM range of the physical-segment map over the segment, clipped to it.
bool segmentRamRange(BYTE segment, DATARANGE* range) {
  bool found = false;
  const DWORD first = DWORD{segment} << 16, last = first + 0xFFFF;
  if (!g_pGeneralMemMap) return false;
  for (POSITION pos = g_pGeneralMemMap->GetHeadPosition(); pos;) {
    const GENERALRANGE& node = g_pGeneralMemMap->GetNext(pos);
    const DWORD start = node.start.GetLinear(), end = node.end.GetLinear();
    if ((node.attribute != MAP_SYSTEM_DATA && node.attribute != MAP_SYSTEM_CODE_DATA) || end < first || start > last)
      continue;
    range->start = CDataAddress(start < first ? 0 : start & 0xFFFF);
    range->end = CDataAddress(end > last ? 0xFFFF : end & 0xFFFF);
    found = true;
  }
  return found;
}

}  // namespace

void CNqBaseApp::UpdateCoverageCount(BOOL bRead) {
  if (!m_bHasExecutedMemory) return;
  CTargetCommand check;
  if (!bRead) {
    if (m_nIceType == 4) check.CallSimulatorIfBound(m_pfnSim.SetIECntAddress, m_nCoverageStart, m_nCoverageEnd, nullptr);
    return;
  }
  DWORD count = 0;
  if (m_nIceType == 4) {
    // A count the simulator did not give leaves the shown one.
    if (!check.CallSimulatorIfBound(m_pfnSim.SetIECntAddress, m_nCoverageStart, m_nCoverageEnd, &count)) return;
  } else if (m_pEmuSystemCmd) {
    // The count is taken from the image: every segment of the range is loaded first.
    CCodeByteCell cell;
    for (DWORD a = m_nCoverageStart; a <= std::min<DWORD>(m_nCoverageEnd, 0xFFFFF); ++a)
      m_pEmuSystemCmd->ReadMarkAt(CCodeAddress(a), cell);
    m_pEmuSystemCmd->CountExecutedAddresses(m_nCoverageStart, m_nCoverageEnd, &count);
  }
  m_nCoverageCount = count;
}

BOOL CNqBaseApp::SetRealTimeRamSegment(BYTE segment) {
  DATARANGE range;
  if (!(segment == 0 ? dataMemoryRange(&range) : segmentRamRange(segment, &range))) return FALSE;
  m_nRealTimeSegment = segment;
  if (range.end.GetLinear() - range.start.GetLinear() > kMonitoredBytes)
    range.end = CDataAddress(range.start.GetLinear() + kMonitoredBytes - 1);
  m_RealTimeRange = range;
  if (m_pExecCmd && !m_pExecCmd->TestStatusBit100())
    m_pExecCmd->SetRealtimeSegment(segment, static_cast<WORD>(range.start.GetLinear()),
                                   static_cast<WORD>(range.end.GetLinear()));
  {
    std::lock_guard<std::mutex> lock(m_RealtimeImageLock);
    std::memset(m_abRealTimeSample, 0, sizeof m_abRealTimeSample);
  }
  if (s_onRealtimeAreaChanged) s_onRealtimeAreaChanged();
  return TRUE;
}

// The real-time RAM sampling of the main frame: one block of the monitored area and the
// real-time watch values per step, into the application's image and value table, which
// the real-time RAM monitor and the real-time watch copy out under the same lock. A step
// that fails changes nothing (image, values and position stay); the busy flag keeps a
// step out of every other target exchange and the other way round.
#include <algorithm>
#include <vector>

#include "Gamtel.h"
#include "frame/MainFrame.h"
#include "frame/RealtimeSampling.h"
#include "shell/NqBaseApp.h"
#include "target/ExecutionCommand.h"
#include "target/TargetResources.h"

namespace {

constexpr int kWatchValues = 8;

// The busy flag for the life of one step.
class BusyStep {
 public:
  explicit BusyStep(CNqBaseApp& app) : m_app(app) { m_app.m_bBusy = 1; }
  ~BusyStep() { m_app.m_bBusy = 0; }

 private:
  CNqBaseApp& m_app;
};

// One request per real-time watch entry (at most eight): its size code and linear address.
std::vector<ADRSINF_2> watchRequests() {
  std::vector<ADRSINF_2> requests;
  for (POSITION pos = g_pWatchRamList ? g_pWatchRamList->GetHeadPosition() : nullptr;
       pos && requests.size() < kWatchValues;) {
    const CWatchRamNode& node = g_pWatchRamList->GetNext(pos);
    requests.push_back({static_cast<uint8_t>(node.m_nWidthCode), node.m_Address.GetLinear()});
  }
  return requests;
}

// The value table's record: byte 0 the size code, bytes 4 to 7 the value, low byte first.
void storeWatchValue(BYTE (&record)[8], const RTWCHRDDATA& value) {
  std::fill(std::begin(record), std::end(record), BYTE{0});
  record[0] = value.bySize;
  for (int i = 0; i < 4; ++i) record[4 + i] = static_cast<BYTE>(value.dwValue >> (8 * i));
}

}  // namespace

BOOL CMainFrame::SampleRealtimeRamBlock() {
  CNqBaseApp& a = *GetNqBaseApp();
  if (a.m_bBusy || !a.m_pExecCmd) return TRUE;
  BusyStep busy(a);
  const RealtimeBlock block = PlanRealtimeBlock(m_dwRealtimeSampleAddr, a.GetRealtimeRamArea());
  const std::vector<ADRSINF_2> requests = watchRequests();
  const auto count = static_cast<BYTE>(requests.size());
  std::vector<BYTE> bytes(block.length, 0);
  RTWCHRDDATA values[kWatchValues] = {};
  WORD got = 0;
  BYTE valueCount = 0;
  CExecutionCommand& exec = *a.m_pExecCmd;
  if (!exec.ReadRealtimeRam(static_cast<WORD>(block.start), block.length, count, requests.data(), &got, bytes.data(),
                            &valueCount, values)
           .IsOk())
    return FALSE;
  // A stopped emulator gives its RAM through the plain read; the real-time one holds
  // what the run left.
  std::size_t filled = std::min<std::size_t>(got, block.length);
  if (!a.m_bRunning && !CTargetCommand::IsSimulator()) {
    if (exec.ReadRealtimeRamBlock(block.start, block.length, bytes.data()) != 1) return FALSE;
    filled = block.length;
  }
  {
    std::lock_guard<std::mutex> lock(a.m_RealtimeImageLock);
    std::copy_n(bytes.begin(), filled, a.m_abRealTimeSample + block.start);
    const int taken = std::min<int>(std::min(valueCount, count), kWatchValues);
    for (int i = 0; i < taken; ++i) storeWatchValue(a.m_RealtimeWatchValues[i], values[i]);
  }
  m_dwRealtimeSampleAddr = block.next;
  return TRUE;
}

BOOL CMainFrame::RefreshRealtimeRamAll() {
  CNqBaseApp& a = *GetNqBaseApp();
  if (a.m_bBusy) return TRUE;
  const DWORD first = PlanRealtimeBlock(0, a.GetRealtimeRamArea()).start;
  // A pass ends where it began: at the area's start, whatever position it started from.
  m_dwRealtimeSampleAddr = 0;
  do {
    if (!SampleRealtimeRamBlock()) return FALSE;
  } while (m_dwRealtimeSampleAddr != first);
  return TRUE;
}

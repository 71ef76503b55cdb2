// The target's area lists: the ROM windows and the EEPROM execution list.
#include "target/AreaLists.h"

#include <vector>

#include "Gamtel.h"
#include "target/ListEdits.h"

namespace {

constexpr uint16_t kEepromReplyCapacity = 256;
constexpr uint8_t kWatchedRange = 1;  // the attribute code of a watched range
// Continuation replies are followed this far at most: an emulator that always announces
// more must not hold the debugger.
constexpr int kMostEepromReplies = 256;

}  // namespace

void CRomWinCollection::AddOrReplace(const CRomWinNode& window) {
  ReplaceFirstOrAppend(*this, window,
                       [&](const CRomWinNode& node) { return node.start == window.start && node.end == window.end; });
}

void CEepromExeMapCollection::ReadFromTarget() {
  m_Command.SetStatus(TARGET_OK);
  RemoveAll();
  if (CTargetCommand::IsSimulator()) return;
  std::vector<MAPDATA> ranges(kEepromReplyCapacity);
  uint8_t continuation = 0, more = 0;
  for (int reply = 0; reply < kMostEepromReplies; ++reply) {
    uint16_t count = 0;
    if (!m_Command.CallEmulator([&](CGamtel& ice, WORD* status) {
          return ice.eebit_rd(continuation, status, &more, &count, ranges.data(), kEepromReplyCapacity);
        }))
      return;
    if (count > kEepromReplyCapacity) return m_Command.ReportBadReply();
    for (uint16_t i = 0; i < count; ++i)
      if (ranges[i].byAttribute == kWatchedRange)
        AddTail(CEepromExeMapNode(CGeneralAddress(ranges[i].dwStart), CGeneralAddress(ranges[i].dwEnd)));
    if (more == 0) return;
    continuation = 1;
  }
  m_Command.ReportBadReply();
}

void CEepromExeMapCollection::WriteToTarget() {
  m_Command.SetStatus(TARGET_OK);
  if (CTargetCommand::IsSimulator()) return;
  if (!m_Command.CallEmulator([](CGamtel& ice, WORD* status) { return ice.eebit_clr(status); })) return;
  for (POSITION pos = GetHeadPosition(); pos;) {
    const CEepromExeMapNode& node = GetNext(pos);
    const MAPDATA range{node.start.GetLinear(), node.end.GetLinear(), kWatchedRange};
    if (!m_Command.CallEmulator([&](CGamtel& ice, WORD* status) { return ice.eebit_wr(1, &range, status); })) return;
  }
}

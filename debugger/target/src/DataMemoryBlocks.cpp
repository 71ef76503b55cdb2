// The block read and the block load of the data memory object: the read stays inside the
// map range of its start; the load writes up to the first range that may not be written.
#include <algorithm>
#include <vector>

#include "target/DataMemoryAccess.h"
#include "target/ProgramTransfer.h"
#include "target/TargetConnection.h"

namespace {

bool mayLoad(DWORD attribute) {
  return attribute != MAP_NA && attribute != MAP_CROM && attribute != MAP_TEST && attribute != MAP_SFR &&
         attribute != MAP_ROM_WINDOW;
}

// How many bytes from first a load may write: up to the first range that holds the
// running address and may not be written (refused set), or all of them.
DWORD loadableCount(DWORD first, DWORD count, bool& refused) {
  DWORD at = first;
  const DWORD last = first + count - 1;
  refused = false;
  for (POSITION pos = g_pDataMemMap ? g_pDataMemMap->GetHeadPosition() : nullptr; pos;) {
    const CDataMemMapNode& range = g_pDataMemMap->GetNext(pos);
    if (!range.Contains(at)) continue;
    if (!mayLoad(range.attribute)) return refused = true, at - first;
    if (last <= range.end.GetLinear()) return count;
    at = range.end.GetLinear() + 1;
  }
  return count;
}

}  // namespace

CDataMemoryAccess& CDataMemoryAccess::ReadBlock(CDataAddress start, DWORD count, CByteCell* cells) {
  SetStatus(TARGET_OK);
  const DWORD first = start.GetLinear();
  DWORD attribute = MAP_NA;
  CDataMemMapNode range;
  const BOOL inMap = attributeOf(first, attribute, &range);
  if (!inMap || attribute == MAP_NA) return SetStatus(TARGET_OUTSIDE_MAP), *this;
  if (attribute == MAP_SFR || attribute == MAP_ROM_WINDOW) return SetStatus(TARGET_ERROR), *this;
  if (!FlushChanges().IsOk()) return *this;
  if (!IsSimulator()) handleStale();
  m_nWindowMode = WINDOW_FORWARD;
  count = std::min(count, range.end.GetLinear() - first + 1);
  if (IsSimulator()) {
    std::vector<BYTE> bytes(count);
    if (!CallSimulator(Sim().ReadDataMemory, first, count, bytes.data())) return *this;
    for (DWORD i = 0; i < count; ++i) cells[i].m_nValue = bytes[i];
    return *this;
  }
  DWORD ignored = 0;
  for (DWORD i = 0; i < count; ++i)
    if (!peekAt(first + i, cells[i].m_nValue, ignored)) break;
  return *this;
}

// The part before a range that may not be written still goes out: the user sees 7130
// and status 20, as the loaders expect.
CDataMemoryAccess& CDataMemoryAccess::LoadBlock(CDataAddress start, DWORD count, CByteCell* cells) {
  SetStatus(TARGET_OK);
  if (count == 0) return *this;
  const DWORD first = start.GetLinear();
  DWORD attribute = MAP_NA;
  bool refused = !attributeOf(first, attribute);
  const DWORD loadable = refused ? 0 : loadableCount(first, count, refused);
  if (refused) ShowLoadRefused();
  std::vector<BYTE> bytes(loadable);
  for (DWORD i = 0; i < loadable; ++i) bytes[i] = cells[i].m_nValue;
  if (!IsSimulator()) handleStale();
  if (loadable > 0 && FlushChanges().IsOk()) {
    if (IsSimulator()) {
      if (!CallSimulator(Sim().WriteDataMemory, first, loadable, bytes.data())) return *this;
    } else {
      // Also after a failure: the pieces sent before it changed the target.
      WriteEmulatorMemory(*this, kKind, first, bytes.data(), loadable, std::max<DWORD>(g_dwWriteBlockSize / 2, 1));
      forgetEntries(first, loadable);
    }
  }
  if (refused) SetStatus(TARGET_OUTSIDE_MAP);
  return *this;
}

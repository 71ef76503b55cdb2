// The RAM data-match conditions, the break-condition records and the sync-out points.
#include "target/ConditionLists.h"

#include <tuple>

#include "resources/VexoStrings.h"
#include "target/ListEdits.h"
#include "target/MemoryMaps.h"
#include "target/TargetResources.h"

namespace {

constexpr UINT kNoHelp = static_cast<UINT>(-1);

// Attributes of the general map under which a RAM condition cannot watch.
constexpr DWORD kNotRamInGeneralMap = MAP_NA | MAP_SYSTEM_CODE | MAP_USER_CODE | MAP_CROM | MAP_MASK_OPTION | MAP_TEST;

template <class Map>
bool anyRangeHolds(const Map* map, DWORD linear, DWORD refused) {
  if (!map) return false;
  for (POSITION pos = map->GetHeadPosition(); pos;) {
    const auto& node = map->GetNext(pos);
    if (node.Contains(linear) && (node.attribute & refused) == 0) return true;
  }
  return false;
}

bool isUsableRamAddress(const CDataAddress& address) {
  return anyRangeHolds(g_pDataMemMap, address.GetLinear(), MAP_NA) ||
         anyRangeHolds(g_pGeneralMemMap, address.GetLinear(), kNotRamInGeneralMap);
}

auto orderKey(const CTriggerNode& point) { return std::make_tuple(point.m_Address.GetLinear(), point.m_dwSubKey); }

}  // namespace

void CRamDataMatchBrkCollection::AddChecked(const CRamDataMatchBrkNode& condition) {
  if (isUsableRamAddress(condition.m_Address)) return (void)AddTail(condition);
  GetNqBaseApp()->ShowMessageId(IDS_RAM_ADDRESS_OUT_OF_RANGE, MB_ICONEXCLAMATION, kNoHelp);
}

void CRamDataMatchBrkCollection::Remove(const CRamDataMatchBrkNode& condition) { RemoveFirstEqual(*this, condition); }

void CDataMatchStatusCollection::Remove(const CDataMatchStatusNode& record) { RemoveFirstEqual(*this, record); }

void CSyncOutTriggerCollection::AddSorted(CTriggerNode point) {
  point.m_Address.m_dwOffset &= 0xFFFE;
  for (POSITION pos = GetHeadPosition(); pos;) {
    POSITION here = pos;
    const auto key = orderKey(GetNext(pos));
    if (key == orderKey(point)) return SetAt(here, point);
    if (key > orderKey(point)) return (void)InsertBefore(here, point);
  }
  AddTail(point);
}

void CSyncOutTriggerCollection::Remove(CTriggerNode point) {
  point.m_Address.m_dwOffset &= 0xFFFE;
  RemoveFirstEqual(*this, point);
}

int CSyncOutTriggerCollection::RemoveOutsideCode() {
  int removed = 0;
  for (POSITION pos = GetHeadPosition(); pos;) {
    POSITION here = pos;
    if (!LiesInNonCodeRange(GetNext(pos).m_Address)) continue;
    RemoveAt(here);
    removed = 1;
  }
  return removed;
}

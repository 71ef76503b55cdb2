// The ends of the usable spaces, from the three memory maps.
#include <algorithm>

#include "shell/NqBaseApp.h"
#include "target/MemoryMaps.h"
#include "target/TargetResources.h"

namespace {

// The end of the last range of the map whose attribute the test accepts, 0 for none.
template <class Map>
DWORD lastEnd(const Map* map, bool (*accept)(DWORD)) {
  DWORD end = 0;
  for (POSITION pos = map ? map->GetHeadPosition() : nullptr; pos;) {
    const auto& range = map->GetNext(pos);
    if (accept(range.attribute)) end = range.end.GetLinear();
  }
  return end;
}

bool codeUsable(DWORD a) { return a != MAP_NA && a != MAP_CROM && a != MAP_TEST; }
bool dataUsable(DWORD a) { return a != MAP_NA; }

}  // namespace

DWORD DataMapLastAddress() { return lastEnd(g_pDataMemMap, dataUsable); }

void UpdateMapEnds() {
  g_dwCodeMapEnd = lastEnd(g_pCodeMemMap, codeUsable);
  g_dwDataMapEnd = DataMapLastAddress();
  // A chip without segments has a physical-segment map of one N/A range: the code map's
  // end is then the code end, not 0 (which would refuse every address).
  const DWORD generalEnd = lastEnd(g_pGeneralMemMap, codeUsable);
  g_dwCodeEnd = generalEnd != 0 ? std::min<DWORD>(generalEnd, 0xFFFFF) : g_dwCodeMapEnd;
  g_dwGeneralMapEnd = g_dwCodeEnd;
}

// The frame's memory bounds: the span of the usable parts of the data map and of the
// physical-segment map's data ranges, for the commands that load and save RAM images.
#include "frame/MainFrame.h"
#include "target/GeneralMemoryAccess.h"
#include "target/TargetResources.h"

namespace {

// The lowest start and the highest end over the ranges that accept takes; FALSE, the
// outputs untouched, when it takes none.
template <class Map, class Address>
bool spanOf(const Map* map, bool (*accept)(DWORD), Address& low, Address& high) {
  bool any = false;
  for (POSITION pos = map ? map->GetHeadPosition() : nullptr; pos;) {
    const auto& range = map->GetNext(pos);
    if (!accept(range.attribute)) continue;
    if (!any || range.start < low) low = range.start;
    if (!any || range.end > high) high = range.end;
    any = true;
  }
  return any;
}

bool dataRam(DWORD a) { return a != MAP_NA && a != MAP_SFR && a != MAP_ROM_WINDOW; }
bool mapped(DWORD a) { return a != MAP_NA; }
bool dataType(DWORD a) { return IsDataTypeAttribute(a); }

}  // namespace

void CMainFrame::GetDataRamBounds(DATARANGE& range) {
  range.start = CDataAddress(0), range.end = CDataAddress(0);
  spanOf(g_pDataMemMap, dataRam, range.start, range.end);
}

void CMainFrame::GetDataMapBounds(DATARANGE& range) {
  range.start = CDataAddress(0), range.end = CDataAddress(0);
  spanOf(g_pDataMemMap, mapped, range.start, range.end);
}

int CMainFrame::GetPhysicalSegmentBounds(DWORD& low, DWORD& high) {
  CGeneralAddress first, last;
  if (!spanOf(g_pGeneralMemMap, dataType, first, last)) return 0;
  low = first.GetLinear(), high = last.GetLinear();
  return 1;
}

int CMainFrame::GetHighestRamAddress(DWORD& high) {
  CDataAddress first, last;
  if (!spanOf(g_pDataMemMap, dataType, first, last)) return 0;
  high = last.GetLinear();
  return 1;
}

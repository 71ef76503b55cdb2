// The application's quiet area checks on the memory maps: each stores the attribute of
// the range that holds the address in the address's kind word.
#include <initializer_list>

#include "target/DeviceAreas.h"
#include "target/MemoryMaps.h"
#include "target/TargetResources.h"

namespace {

bool oneOf(DWORD attribute, std::initializer_list<DWORD> allowed) {
  for (DWORD a : allowed)
    if (attribute == a) return true;
  return false;
}

// Every range that holds the address gives the kind word its attribute; the first whose
// attribute is allowed answers TRUE.
template <class Map, class Address>
BOOL checkArea(const Map* map, Address* address, std::initializer_list<DWORD> allowed) {
  if (!map) return FALSE;
  const DWORD linear = address->GetLinear();
  for (POSITION pos = map->GetHeadPosition(); pos;) {
    const auto& range = map->GetNext(pos);
    if (!range.Contains(linear)) continue;
    address->m_wKind = static_cast<WORD>(range.attribute);
    if (oneOf(range.attribute, allowed)) return TRUE;
  }
  return FALSE;
}

}  // namespace

BOOL CNqBaseApp::CheckCodeArea(CCodeAddress* address) {
  return checkArea(g_pCodeMemMap, address, {0x2, 0x4, 0x20, 0x40, 0x80, 0x100, 0x400});
}

BOOL CNqBaseApp::CheckGeneralArea(CGeneralAddress* address) {
  return checkArea(g_pGeneralMemMap, address, {0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x80, 0x100, 0x400});
}

// An SFR address answers for the simulator only; a ROM window range counts as RAM.
BOOL CNqBaseApp::IsDataRamArea(CDataAddress* address) {
  const DWORD linear = address->GetLinear();
  if (GetDclSfrAreaStart().GetLinear() <= linear && linear <= GetDclSfrAreaEnd().GetLinear()) {
    address->m_wKind = MAP_SFR;
    return m_nIceType == 4;
  }
  return checkArea(g_pDataMemMap, address, {0x8, 0x10, 0x2000});
}

/*
 * Keeps an editable copy of the code, data and general memory maps, so that changes can be tried
 * out and are sent to the target only on Commit. Load copies the shared maps and their setting
 * ranges into plain vectors and must run before the rest is of use. SetRange and Reset change the
 * copies and mark the kind as changed; Commit writes the marked kinds through the shared maps and
 * reads back what the target holds when it refuses. The free functions translate attributes and
 * addresses to and from the texts shown.
 */
#include "settings/MapEditModel.h"

#include <algorithm>
#include <iterator>
#include <type_traits>

#include "platform/Text.h"
#include "target/TargetResources.h"

namespace {

struct AttributeRow {
  DWORD value;
  const char* name;
  bool code, data, general;  // offered for the kind's areas
};
// Each value is a single bit, so a set of allowed attributes fits in one mask. Row order is the
// order in which attributes are offered, and the names serve as keys in MapAttributeOfName, so
// they must stay distinct.
const AttributeRow kAttributes[] = {
    {0x0001, "N/A", true, true, true},
    {0x0002, "System Code", true, false, true},
    {0x0004, "User Code", true, false, true},
    {0x0008, "System Data", false, true, true},
    {0x0010, "User Data", false, true, true},
    {0x0020, "System Code & Data", false, false, true},
    {0x0040, "User Code & Data", false, false, true},
    {0x0080, "System Code & Table", true, false, true},
    {0x0100, "User Code & Table", true, false, true},
    {0x0200, "CROM", true, false, true},
    {0x0400, "Mask Option", true, false, true},
    {0x0800, "Test", true, false, true},
    {0x1000, "SFR", false, true, true},
    {0x2000, "ROM Window", false, true, false},
};

template <class Map>
using NodeOf = std::remove_cvref_t<decltype(std::declval<Map&>().GetHead())>;

// A null map gives no areas, so a kind whose shared map does not exist simply loads as empty.
template <class Map>
std::vector<MapArea> areasOf(const Map* map) {
  std::vector<MapArea> areas;
  for (POSITION pos = map ? map->GetHeadPosition() : nullptr; pos;) {
    const auto& node = map->GetNext(pos);
    areas.push_back({node.start.GetLinear(), node.end.GetLinear(), node.attribute});
  }
  return areas;
}

template <class Map>
void store(Map& map, const std::vector<MapArea>& areas) {
  using Node = NodeOf<Map>;
  using Address = decltype(Node::start);
  map.RemoveAll();
  for (const MapArea& a : areas) map.AddTail(Node(Address(a.start), Address(a.end), a.attribute));
}

template <class List>
std::vector<SettingRange> rangesOf(const List* list) {
  std::vector<SettingRange> ranges;
  for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;) {
    const auto& node = list->GetNext(pos);
    ranges.push_back({node.start.GetLinear(), node.end.GetLinear(), node.m_wSelectable, node.m_wDefault});
  }
  return ranges;
}

// The map as the target layer's edit leaves it.
template <class Map>
std::vector<MapArea> withRange(const std::vector<MapArea>& areas, const MapArea& range) {
  using Node = NodeOf<Map>;
  using Address = decltype(Node::start);
  // The edit runs on a temporary map, so the shared map stays untouched until Commit while the new
  // range still goes through the collection's own SetRange.
  Map map;
  store(map, areas);
  map.SetRange(Node(Address(range.start), Address(range.end), range.attribute));
  return areasOf(&map);
}

// The shared map of the kind takes the areas, is sent and, when refused, read back.
template <class Map>
bool send(Map* map, std::vector<MapArea>& areas) {
  if (!map) return false;
  store(*map, areas);
  map->WriteToTarget();
  if (map->m_Command.IsOk()) return true;
  // The shared map already holds the refused areas at this point; reading it back brings both it
  // and the caller's copy in line with the target.
  map->ReadFromTarget();
  areas = areasOf(map);
  return false;
}

}  // namespace

CString MapAttributeName(DWORD attribute) {
  for (const AttributeRow& row : kAttributes)
    if (row.value == attribute) return row.name;
  return "Unknown";
}

// Returns 0 for a name without a row, including the "Unknown" that MapAttributeName gives; 0 is
// not used as an attribute value.
DWORD MapAttributeOfName(const CString& name) {
  for (const AttributeRow& row : kAttributes)
    if (name == row.name) return row.value;
  return 0;
}

std::vector<DWORD> OfferedMapAttributes(int kind, WORD allowed) {
  std::vector<DWORD> offered;
  for (const AttributeRow& row : kAttributes) {
    const bool forKind = kind == kCodeMap ? row.code : kind == kDataMap ? row.data : row.general;
    // With allowed 0x0006 a code map is offered 0x0002 and 0x0004, while a data map is offered
    // nothing, since neither row is meant for it.
    if (forKind && (allowed & row.value)) offered.push_back(row.value);
  }
  return offered;
}

// The upper part is the segment: 0x1ABCD is shown as 01:ABCDH.
CString MapAddressText(DWORD linear) {
  return platform::format("%02X:%04XH", static_cast<unsigned>(linear >> 16), static_cast<unsigned>(linear & 0xFFFF)).c_str();
}

void CMapEditModel::Load() {
  m_areas[kCodeMap] = areasOf(g_pCodeMemMap);
  m_areas[kDataMap] = areasOf(g_pDataMemMap);
  m_areas[kGeneralMap] = areasOf(g_pGeneralMemMap);
  m_ranges[kCodeMap] = rangesOf(g_pCodeMemMapAtr);
  m_ranges[kDataMap] = rangesOf(g_pDataMemMapAtr);
  m_ranges[kGeneralMap] = rangesOf(g_pGeneralMemMapAtr);
  for (bool& changed : m_changed) changed = false;
}

// Gives the parts of the areas that lie inside one setting range, each with the index of its whole
// area in m_areas. An area 0000H to 7FFFH seen through a range 4000H to BFFFH comes out as 4000H
// to 7FFFH. An index outside the list, such as the -1 of SettingRangeHolding, gives an empty
// result.
std::vector<std::pair<MapArea, int>> CMapEditModel::AreasIn(int kind, int range) const {
  std::vector<std::pair<MapArea, int>> clipped;
  if (range < 0 || range >= static_cast<int>(m_ranges[kind].size())) return clipped;
  const SettingRange& r = m_ranges[kind][static_cast<size_t>(range)];
  for (size_t i = 0; i < m_areas[kind].size(); ++i) {
    const MapArea& a = m_areas[kind][i];
    // Both ends are inclusive, so areas that share just one address with the range are kept.
    if (a.end < r.start || a.start > r.end) continue;
    clipped.push_back({{std::max(a.start, r.start), std::min(a.end, r.end), a.attribute}, static_cast<int>(i)});
  }
  return clipped;
}

int CMapEditModel::SettingRangeHolding(int kind, DWORD address) const {
  for (size_t i = 0; i < m_ranges[kind].size(); ++i)
    if (m_ranges[kind][i].start <= address && address <= m_ranges[kind][i].end) return static_cast<int>(i);
  return -1;
}

void CMapEditModel::SetRange(int kind, DWORD start, DWORD end, DWORD attribute) {
  const MapArea range{start, end, attribute};
  std::vector<MapArea>& areas = m_areas[kind];
  if (kind == kCodeMap) areas = withRange<CCodeMemMapCollection>(areas, range);
  if (kind == kDataMap) areas = withRange<CDataMemMapCollection>(areas, range);
  if (kind == kGeneralMap) areas = withRange<CGeneralMemMapCollection>(areas, range);
  // The mark is set even when the edit leaves the areas as they were, so Commit will still send
  // the map.
  m_changed[kind] = true;
}

// Only addresses inside the setting ranges go back to their defaults. A kind without ranges is
// left alone and not marked as changed.
void CMapEditModel::Reset(int kind) {
  for (const SettingRange& range : m_ranges[kind]) SetRange(kind, range.start, range.end, range.defaultAttribute);
}

// One single area with a table attribute must hold the whole window; a window that runs across two
// adjoining areas does not fit, even if both have such an attribute.
bool CMapEditModel::RomWindowFits(DWORD start, DWORD end) const {
  for (const MapArea& a : m_areas[kCodeMap])
    if ((a.attribute == 0x0080 || a.attribute == 0x0100) && a.start <= start && end <= a.end) return true;
  return false;
}

// Returns the first kind with more than kMaxMapAreas areas, or -1; exactly that many is still
// allowed.
int CMapEditModel::OverfullMap() const {
  for (int kind = 0; kind < kMapKinds; ++kind)
    if (m_areas[kind].size() > static_cast<size_t>(kMaxMapAreas)) return kind;
  return -1;
}

void CMapEditModel::Commit(const std::function<void(int kind, bool accepted)>& afterSend) {
  for (int kind = 0; kind < kMapKinds; ++kind) {
    if (!m_changed[kind]) continue;
    bool accepted = false;
    if (kind == kCodeMap) accepted = send(g_pCodeMemMap, m_areas[kind]);
    if (kind == kDataMap) accepted = send(g_pDataMemMap, m_areas[kind]);
    if (kind == kGeneralMap) accepted = send(g_pGeneralMemMap, m_areas[kind]);
    // Cleared after a refusal too, so the same map is not sent again until it is edited. This
    // happens before afterSend, which therefore sees the final state of the kind.
    m_changed[kind] = false;
    afterSend(kind, accepted);
  }
}

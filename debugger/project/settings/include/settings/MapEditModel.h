// What the Mapping page edits: working copies of the three memory maps (code, data and
// the physical segments 1 and higher, by the page's kind index 0 to 2) beside the setting
// ranges of the target information file, which say where the user may change attributes
// and to what. Edits change only the copies and mark them; Commit sends the marked ones,
// and a map the target refuses is read back, so that the copies and the shared maps hold
// what the target holds.
#pragma once

#include <functional>
#include <vector>

#include "platform/afx/CString.h"
#include "platform/ui/WinTypes.h"

enum MapKind { kCodeMap = 0, kDataMap = 1, kGeneralMap = 2, kMapKinds = 3 };

// An area of a map, or a setting range, by linear addresses (both ends inclusive).
struct MapArea {
  DWORD start = 0;
  DWORD end = 0;
  DWORD attribute = 0;
  friend bool operator==(const MapArea&, const MapArea&) = default;
};
struct SettingRange {
  DWORD start = 0;
  DWORD end = 0;
  WORD allowed = 0;           // the attributes the user may choose there
  WORD defaultAttribute = 0;  // the one Reset gives the range
};

// The attribute's name ("N/A", "System Code" ... "ROM Window"), "Unknown" for any other value.
CString MapAttributeName(DWORD attribute);
// The attribute of a name, 0 for none.
DWORD MapAttributeOfName(const CString& name);
// The attributes a kind's areas may take that the mask allows, in the table's order.
std::vector<DWORD> OfferedMapAttributes(int kind, WORD allowed);
// Segment and offset as the page's lists show them: "%02X:%04XH".
CString MapAddressText(DWORD linear);
// At most this many areas go to the target per map.
constexpr int kMaxMapAreas = 16;

class CMapEditModel {
 public:
  // Copies of the target layer's maps and setting ranges as they stand.
  void Load();
  const std::vector<MapArea>& Areas(int kind) const { return m_areas[kind]; }
  const std::vector<SettingRange>& SettingRanges(int kind) const { return m_ranges[kind]; }
  // The areas that overlap the setting range, each clipped to it, with its area's index.
  std::vector<std::pair<MapArea, int>> AreasIn(int kind, int range) const;
  // The first setting range that holds the address; -1 when none does.
  int SettingRangeHolding(int kind, DWORD address) const;
  // The addresses take the attribute; the areas are cut, replaced and merged as the
  // target layer's maps do it.
  void SetRange(int kind, DWORD start, DWORD end, DWORD attribute);
  // Every setting range of the kind takes its default attribute.
  void Reset(int kind);
  bool IsChanged(int kind) const { return m_changed[kind]; }
  bool AnyChanged() const { return m_changed[0] || m_changed[1] || m_changed[2]; }
  // A data range may be a ROM window inside one code area of code and table.
  bool RomWindowFits(DWORD start, DWORD end) const;
  // The first kind whose map holds more areas than the target takes; -1 when none.
  int OverfullMap() const;
  // Sends each changed map, in kind order, through the shared map (status in
  // *accepted); a refused one is read back. afterSend runs after each send.
  void Commit(const std::function<void(int kind, bool accepted)>& afterSend);

 private:
  std::vector<MapArea> m_areas[kMapKinds];
  std::vector<SettingRange> m_ranges[kMapKinds];
  bool m_changed[kMapKinds] = {};
};

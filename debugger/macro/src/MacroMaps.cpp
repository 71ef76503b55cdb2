// MMAP, PMAP and GMAP: the code, data and physical-segment memory maps listed as the
// target holds them, or one range given an attribute.
//
// A change is made on a copy of the host's map and taken over only when the target has
// taken it (at most 16 ranges, and the write succeeded): the area checks never use a map
// the target lacks. A list read that fails leaves the host's map as it was.
#include <string>
#include <type_traits>

#include "frame/MainFrame.h"
#include "frame/ViewFrames.h"
#include "macro/MacroJ5Base.h"
#include "macrorun/MacroLog.h"
#include "platform/Text.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/CodeMemoryAccess.h"
#include "target/DataMemoryAccess.h"
#include "target/GeneralMemoryAccess.h"
#include "target/MemoryMaps.h"
#include "target/SfrMemoryAccess.h"
#include "target/TargetResources.h"

namespace {

constexpr int kKindStart = 320, kKindEnd = 321;
constexpr int kKindFirstAttribute = 300, kKindLastAttribute = 313;
constexpr int kMaxMapRanges = 16;

CNqBaseApp& app() { return *GetNqBaseApp(); }

// The attribute keyword's value: SC 300 to UCT 307 are 2 to 100H, N 308 is N/A, CROM 309
// to ROMWIN 313 are 200H to 2000H.
DWORD attributeOfKind(int kind) {
  if (kind == 308) return MAP_NA;
  if (kind < 308) return DWORD{2} << (kind - 300);
  return DWORD{0x200} << (kind - 309);
}

const char* attributeName(DWORD attribute) {
  switch (attribute) {
    case MAP_NA: return "N/A";
    case MAP_SYSTEM_CODE: return "System Code";
    case MAP_USER_CODE: return "User Code";
    case MAP_SYSTEM_DATA: return "System Data";
    case MAP_USER_DATA: return "User Data";
    case MAP_SYSTEM_CODE_DATA: return "System Code & Data";
    case MAP_USER_CODE_DATA: return "User Code & Data";
    case MAP_SYSTEM_CODE_TABLE: return "System Code & Table";
    case MAP_USER_CODE_TABLE: return "User Code & Table";
    case MAP_CROM: return "CROM";
    case MAP_MASK_OPTION: return "Mask Option";
    case MAP_TEST: return "Test";
    case MAP_SFR: return "SFR";
    case MAP_ROM_WINDOW: return "ROM Window";
    default: return "";
  }
}

// What differs between the three commands.
struct MapCommand {
  const char* title;
  DWORD roundBits;  // the start is rounded down and the end up over these bits
  DWORD low, high;  // the device definition's area
  bool general;     // the physical-segment map: its own echo, and the end's low limit
  void (*afterChange)();
};

// The code and physical-segment caches read again: code runs from either map.
void reloadCodeCaches() {
  CNqBaseApp& a = app();
  a.m_pCodeMem->InvalidateCache();
  if (a.m_pGeneralMem) a.m_pGeneralMem->InvalidateCache();
}

void afterCodeChange() {
  reloadCodeCaches();
  RedrawFirstViewsOf({g_pCodeTemplate});
  UpdateDocumentsOf({g_pDasmTemplate, g_pWatchTemplate, g_pStackTemplate});
}

void afterDataChange() {
  CNqBaseApp& a = app();
  a.m_pDataMem->InvalidateCache();
  if (a.m_pSfrMem) a.m_pSfrMem->InvalidateCache();
  UpdateDocumentsOf({g_pDataTemplate, g_pSfrTemplate, g_pWatchTemplate});
}

void afterGeneralChange() {
  reloadCodeCaches();
  UpdateDocumentsOf({g_pGeneralTemplate, g_pWatchTemplate, g_pDasmTemplate, g_pStackTemplate});
}

MapCommand codeCommand() {
  return {"\r\nCode memory mapping", 1, DclLimits.codeStart, DclLimits.codeEnd, false, afterCodeChange};
}
MapCommand dataCommand() {
  return {"\r\nData memory mapping", 0xFF, DclLimits.dataStart, DclLimits.dataEnd, false, afterDataChange};
}
MapCommand generalCommand() {
  return {"\r\nGeneral memory mapping", 0xFF, DclLimits.generalStart, DclLimits.generalEnd, true,
          afterGeneralChange};
}

template <class Map>
void listMap(CMainFrame& frame, const MapCommand& command, Map& map) {
  Map read;
  read.ReadFromTarget();
  if (read.m_Command.IsOk()) {
    map.RemoveAll();
    map.AddTail(read);
  }
  MacroLogText(frame, command.title);
  for (POSITION pos = read.GetHeadPosition(); pos;) {
    const auto& range = read.GetNext(pos);
    const DWORD start = range.start.GetLinear(), end = range.end.GetLinear();
    MacroLogText(frame, (command.general ? platform::format("\r\n%06XH - %06XH : ", start, end)
                                         : platform::format("\r\n%04XH - %04XH : ", start, end)) +
                            attributeName(range.attribute));
  }
}

// An address outside the device's area, echoed as the command echoes it.
void refuseAddress(CMainFrame& frame, const MapCommand& command, DWORD rounded, ULONGLONG given) {
  if (command.general)
    MacroLogError(frame, platform::format("\r\n%05XH : ", static_cast<DWORD>(given)), IDS_REGION_REFUSED);
  else
    MacroLogError(frame, platform::format("\r\n%04XH : ", rounded), IDS_ADDRESS_OUT_OF_RANGE);
}

struct MapRange {
  DWORD start = 0, end = 0, attribute = MAP_NA;
};

// The range and attribute of the parameters, rounded and checked; false when refused
// (logged).
bool readRange(CMainFrame& frame, const MapCommand& command, const MacroParams& params, MapRange& range) {
  for (int i = 0; i < params.GetSize(); ++i) {
    const MacroParam& p = params[i];
    const DWORD address = static_cast<DWORD>(p.value);
    if (p.kind >= kKindFirstAttribute && p.kind <= kKindLastAttribute) {
      range.attribute = attributeOfKind(p.kind);
    } else if (p.kind == kKindStart) {
      range.start = address & ~command.roundBits;
      if (range.start < command.low || range.start > command.high) return refuseAddress(frame, command, range.start, p.value), false;
    } else if (p.kind == kKindEnd) {
      range.end = address | command.roundBits;
      if (range.end > command.high || (command.general && range.end < command.low))
        return refuseAddress(frame, command, range.end, p.value), false;
      if (range.start > range.end) return MacroLogError(frame, IDS_START_ABOVE_END), false;
    }
  }
  return true;
}

template <class Map>
void changeMap(CMainFrame& frame, const MapCommand& command, const MacroParams& params, Map& map) {
  if (!app().m_bHasMapChange) return MacroLogError(frame, IDS_MACRO_INVALID_COMMAND);
  MapRange range;
  if (!readRange(frame, command, params, range)) return;
  using Node = std::remove_cvref_t<decltype(map.GetHead())>;
  using Address = decltype(Node::start);
  Map changed;
  changed.AddTail(map);
  changed.SetRange(Node(Address(range.start), Address(range.end), range.attribute));
  if (changed.GetCount() > kMaxMapRanges) return MacroLogError(frame, IDS_TOO_MANY_MAP_RANGES);
  changed.WriteToTarget();
  if (!changed.m_Command.IsOk()) return;
  map.RemoveAll();
  map.AddTail(changed);
  UpdateMapEnds();
  command.afterChange();
}

template <class Map>
void mapCommand(CMainFrame& frame, const MapCommand& command, MacroParams& params, Map* map) {
  if (!map) return;
  if (params.GetSize() == 0)
    listMap(frame, command, *map);
  else
    changeMap(frame, command, params, *map);
}

}  // namespace

void CMainFrame::MacroCodeMap(MacroParams& params) { mapCommand(*this, codeCommand(), params, g_pCodeMemMap); }

void CMainFrame::MacroDataMap(MacroParams& params) { mapCommand(*this, dataCommand(), params, g_pDataMemMap); }

void CMainFrame::MacroGeneralMap(MacroParams& params) {
  mapCommand(*this, generalCommand(), params, g_pGeneralMemMap);
}

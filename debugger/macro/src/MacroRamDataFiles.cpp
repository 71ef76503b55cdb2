// DLOD, DSAV and SFRSAV: data memory read from and written to RAM data files, the SFR save
// ranges of the target information on their own.
#include "frame/FileTransfers.h"
#include "macro/MacroJ5Base.h"
#include "macrorun/MacroAddressChecks.h"
#include "macrorun/MacroBodyFamilies.h"
#include "macrorun/MacroFileNames.h"
#include "macrorun/MacroLog.h"
#include "resources/VexoStrings.h"
#include "shell/DclLimits.h"
#include "shell/NqBaseApp.h"
#include "target/AreaLists.h"

namespace {

constexpr int kCodeLoadRamData = 404, kCodeSaveRamData = 405, kCodeSaveSfr = 409;
constexpr int kKindStart = 320;

DWORD valueOf(const MacroParam& param) { return static_cast<DWORD>(param.value); }

CString ramFileName(CString path) {
  if (!path.str().empty() && path.str().back() == '.') path += "ram";
  return path;
}

// The range a line gives, when it gives one: a start and the parameter after it.
bool lineRange(const CArray<MacroParam>& params, DWORD& start, DWORD& end) {
  bool given = false;
  for (int i = 1; i < params.GetSize(); ++i) {
    if (params[i].kind != kKindStart) continue;
    start = valueOf(params[i]);
    end = i + 1 < params.GetSize() ? valueOf(params[++i]) : 0;
    given = true;
  }
  return given;
}

bool rangeAccepted(CMainFrame& frame, DWORD start, DWORD end, DWORD lowest, DWORD highest) {
  return CheckMacroAddressWithin(frame, start, lowest, highest) && CheckMacroAddressWithin(frame, end, 0, highest) &&
         CheckMacroRangeOrder(frame, start, end);
}

// The line's file, listed as a recent file once it was saved.
void saveRamFile(CMainFrame& frame, const MacroInfo& info, DWORD start, DWORD end, BOOL rangeGiven, bool sfrOnly) {
  const CString path = MacroFilePath(frame.m_strMacroFolder, info.params[0].text);
  if (SaveRamDataToFile(path, start, end, CString(), rangeGiven, sfrOnly) == 1)
    RememberRecentFile(frame, ramFileName(path));
}

// DLOD file: over the data RAM, up to the highest data address of the physical segments
// when they have data ranges (and nothing at all when those end below the RAM).
void loadRamData(CMainFrame& frame, MacroInfo& info) {
  if (info.params.IsEmpty()) return;
  DATARANGE range;
  frame.GetDataRamBounds(range);
  DWORD low = 0, high = 0;
  if (frame.GetPhysicalSegmentBounds(low, high) == 1) {
    if (range.start.GetLinear() > high || range.end.GetLinear() > high) return;
    range.end = CDataAddress(high);
  }
  const CString path = MacroFilePath(frame.m_strMacroFolder, info.params[0].text);
  if (frame.LoadRamDataFile(path, range) == 1) RememberRecentFile(frame, ramFileName(path));
}

// DSAV file [[start end]]: the whole data map, up to the physical segments' highest data
// address when that lies higher, unless a range is given.
void saveRamData(CMainFrame& frame, MacroInfo& info) {
  if (info.params.IsEmpty()) return;
  DATARANGE map;
  frame.GetDataMapBounds(map);
  DWORD start = map.start.GetLinear(), end = map.end.GetLinear(), limit = end;
  DWORD low = 0, high = 0;
  if (frame.GetPhysicalSegmentBounds(low, high) == 1 && limit < high) end = limit = high;
  const BOOL rangeGiven = lineRange(info.params, start, end);
  if (!rangeAccepted(frame, start, end, 0, limit)) return;
  saveRamFile(frame, info, start, end, rangeGiven, false);
}

// SFRSAV file [[start end]]: the SFR save ranges within the SFR area, or within the range.
void saveSfrs(CMainFrame& frame, MacroInfo& info) {
  CSfrsavRangeCollection* ranges = GetNqBaseApp()->m_pSfrSaveRanges;
  if (!ranges || ranges->IsEmpty()) return MacroLogError(frame, IDS_NO_SAVABLE_AREA);
  if (info.params.IsEmpty()) return;
  DWORD start = DclLimits.sfrStart, end = DclLimits.sfrEnd;
  const BOOL rangeGiven = lineRange(info.params, start, end);
  if (!rangeAccepted(frame, start, end, DclLimits.sfrStart, DclLimits.sfrEnd)) return;
  saveRamFile(frame, info, start, end, rangeGiven, true);
}

}  // namespace

void AddRamDataFileBodies(MacroBodyTable& bodies) {
  bodies[kCodeLoadRamData] = loadRamData;
  bodies[kCodeSaveRamData] = saveRamData;
  bodies[kCodeSaveSfr] = saveSfrs;
}

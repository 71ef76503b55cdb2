#include "project/ProjectTargetRecords.h"

#include <functional>
#include <type_traits>

#include "shell/NqBaseApp.h"
#include "target/ExecutionCommand.h"
#include "target/MemoryMaps.h"
#include "target/TargetResources.h"
#include "target/TargetSettingCommand.h"

namespace project {

namespace {

// A map as the target gives it now, or the held one when the exchange fails: writing a
// project never empties the application's map.
template <class Map>
std::vector<MapRangeEntry> MapEntries(const Map* held, bool fresh) {
  Map read;
  const Map* source = held;
  if (fresh) {
    read.ReadFromTarget();
    if (read.m_Command.IsOk()) source = &read;
  }
  std::vector<MapRangeEntry> entries;
  for (POSITION pos = source ? source->GetHeadPosition() : nullptr; pos;) {
    const auto& node = source->GetNext(pos);
    entries.push_back({node.start.GetLinear(), node.end.GetLinear(), static_cast<WORD>(node.attribute)});
  }
  return entries;
}

void EncodeMap(PayloadWriter& w, const std::vector<MapRangeEntry>& map, const char* what) {
  w.Count(map.size(), what);
  for (const MapRangeEntry& r : map) {
    w.Dword(r.start);
    w.Dword(r.end);
    w.Word(r.attribute);
  }
}

void DecodeMap(RecordBody& body, std::vector<MapRangeEntry>& map) {
  BYTE count = 0;
  if (!body.Byte(count)) return;
  map.clear();
  for (BYTE i = 0; i < count; ++i) {
    MapRangeEntry r;
    if (!body.Dword(r.start) || !body.Dword(r.end) || !body.Word(r.attribute)) return;
    map.push_back(r);
  }
}

void DecodeBreakpoints(RecordBody& body, WORD version, ProjectTarget& t) {
  BYTE count = 0;
  if (!body.Byte(count)) return;
  t.hasBreakpoints = true;
  t.breakpoints.clear();
  for (BYTE i = 0; i < count; ++i) {
    BreakpointEntry b;
    BYTE reserved = 0;
    bool complete = body.Dword(b.start) && body.Dword(b.end);
    for (BYTE& s : b.settings) complete = complete && body.Byte(s);
    complete = complete && body.Byte(reserved) && body.Flag(b.enabled);
    if (complete && version >= 0x0230) complete = b.hasHardware = body.Flag(b.hardware);
    if (!complete) return;
    t.breakpoints.push_back(b);
  }
}

void DecodeSyncOut(RecordBody& body, ProjectTarget& t) {
  t.hasSyncOut = true;
  for (std::vector<SyncOutEntry>& list : t.syncOut) {
    BYTE count = 0;
    if (!body.Byte(count)) return;
    list.clear();
    for (BYTE i = 0; i < count; ++i) {
      SyncOutEntry e;
      if (!body.Dword(e.start) || !body.Dword(e.end)) return;
      list.push_back(e);
    }
  }
}

// Each range given its attribute in the map; the limit that the range's attribute moves.
template <class Map>
void ApplyMap(Map* map, const std::vector<MapRangeEntry>& entries, bool (*moves)(DWORD), DWORD* limit1,
              DWORD* limit2) {
  if (!map) return;
  Map read;
  read.ReadFromTarget();
  if (read.m_Command.IsOk()) {
    map->RemoveAll();
    map->AddTail(read);
  }
  using Node = std::remove_cvref_t<decltype(map->GetHead())>;
  using Address = decltype(Node::start);
  for (const MapRangeEntry& r : entries) {
    map->SetRange(Node(Address(r.start), Address(r.end), r.attribute));
    if (!moves(r.attribute)) continue;
    *limit1 = r.end;
    if (limit2) *limit2 = r.end;
  }
  map->WriteToTarget();
}

bool CodeLimitMoves(DWORD a) { return a != MAP_NA && a != MAP_CROM && a != MAP_TEST; }
bool DataLimitMoves(DWORD a) { return a != MAP_NA; }

// A clock choice: a target that offers one (0 or 1) takes a stored 0 or 1.
void ApplyChoice(BYTE held, BYTE stored, const std::function<void(BYTE)>& set) {
  if (held <= 1 && stored <= 1) set(stored);
}

}  // namespace

bool EmulatorSettingsApply(const CNqBaseApp& app) {
  return app.m_nDebugMode == 0 && app.m_nIceType != 5 && app.m_nIceType != 7 && app.m_nIceType != 8;
}

ProjectTarget CaptureTarget(const CNqBaseApp& app) {
  ProjectTarget t;
  t.hasProgram = !g_strProgramName.IsEmpty();
  t.programName = g_strProgramName.str();
  t.programPath = g_strProgramPath.str();
  const bool settings = EmulatorSettingsApply(app);
  CTargetSettingCommand* command = app.m_pSettingCmd;
  t.hasClocks = true;
  if (command && !app.m_bRunning && settings) {
    t.oscillator = command->GetOscillator();
    t.subClock = command->GetXtClock();
  }
  if (command && !app.m_bRunning && (settings || app.m_nIceType == 8)) t.userReset = command->GetUserReset();
  t.maps[kCodeMap] = MapEntries(g_pCodeMemMap, settings);
  t.maps[kDataMap] = MapEntries(g_pDataMemMap, settings);
  t.maps[kGeneralMap] = MapEntries(g_pGeneralMemMap, settings);
  t.hasBreakpoints = true;
  if (const CPermBrkPointCollection* list = CExecutionCommand::GetPermBrkPoint()) {
    for (POSITION pos = list->GetHeadPosition(); pos;) {
      const CPermBrkPointNode& node = list->GetNext(pos);
      BreakpointEntry b;
      b.start = node.m_Address.GetLinear();
      b.end = b.start + node.m_wSize - 1;
      for (std::size_t i = 0; i < b.settings.size(); ++i) b.settings[i] = node.m_abTargetNumber[i];
      b.enabled = node.m_bEnable == 1;
      b.hardware = node.m_nType != 0;
      b.hasHardware = true;
      t.breakpoints.push_back(b);
    }
  }
  t.hasSyncOut = true;
  const CSyncOutTriggerCollection* lists[] = {CTargetSettingCommand::GetSyncOutTriggers1(),
                                              CTargetSettingCommand::GetSyncOutTriggers2()};
  for (std::size_t i = 0; i < 2; ++i) {
    for (POSITION pos = lists[i] ? lists[i]->GetHeadPosition() : nullptr; pos;) {
      const CTriggerNode& point = lists[i]->GetNext(pos);
      t.syncOut[i].push_back({point.m_Address.GetLinear(), point.m_Address.GetLinear() + point.m_dwSubKey});
    }
  }
  return t;
}

PayloadWriter EncodeProgram(const ProjectTarget& t) {
  PayloadWriter w;
  w.Text(t.programName, "the program's name");
  w.Text(t.programPath, "the program's path");
  return w;
}

PayloadWriter EncodeClocksAndMaps(const ProjectTarget& t) {
  PayloadWriter w;
  for (BYTE b : {t.oscillator, t.subClock, t.userReset}) w.Byte(b);
  EncodeMap(w, t.maps[kCodeMap], "the code memory map");
  EncodeMap(w, t.maps[kDataMap], "the data memory map");
  EncodeMap(w, t.maps[kGeneralMap], "the physical-segment memory map");
  return w;
}

PayloadWriter EncodeBreakpoints(const ProjectTarget& t) {
  PayloadWriter w;
  w.Count(t.breakpoints.size(), "the list of breakpoints");
  for (const BreakpointEntry& b : t.breakpoints) {
    w.Dword(b.start);
    w.Dword(b.end);
    for (BYTE s : b.settings) w.Byte(s);
    w.Byte(0);
    w.Flag(b.enabled);
    w.Flag(b.hardware);
  }
  return w;
}

PayloadWriter EncodeSyncOut(const ProjectTarget& t) {
  PayloadWriter w;
  for (const std::vector<SyncOutEntry>& list : t.syncOut) {
    w.Count(list.size(), "a list of sync-out points");
    for (const SyncOutEntry& e : list) {
      w.Dword(e.start);
      w.Dword(e.end);
    }
  }
  return w;
}

bool DecodeTargetRecord(const Record& record, WORD version, ProjectTarget& t, std::size_t* damageOffset) {
  RecordBody body(record);
  switch (record.type) {
    case kProgramRecord: {
      std::string name, path;
      if (body.Text(name) && body.Text(path)) {
        t.hasProgram = true;
        t.programName = name;
        t.programPath = path;
      }
      break;
    }
    case kClockMapRecord: {
      t.hasClocks = true;
      for (BYTE* b : {&t.oscillator, &t.subClock, &t.userReset}) body.Byte(*b);
      for (std::vector<MapRangeEntry>& map : t.maps) DecodeMap(body, map);
      break;
    }
    case kBreakpointRecord:
      DecodeBreakpoints(body, version, t);
      break;
    case kSyncOutRecord:
      DecodeSyncOut(body, t);
      break;
    default:
      break;
  }
  if (body.Damaged()) *damageOffset = body.DamageOffset();
  return !body.Damaged();
}

void ApplyClocksAndMaps(CNqBaseApp& app, const ProjectTarget& t, bool chipMismatch) {
  if (!t.hasClocks || app.m_bProjectReadPending) return;
  const bool settings = EmulatorSettingsApply(app);
  if (CTargetSettingCommand* command = app.m_pSettingCmd) {
    if (settings) {
      ApplyChoice(command->GetOscillator(), t.oscillator, [&](BYTE b) { command->SetOscillator(b); });
      ApplyChoice(command->GetXtClock(), t.subClock, [&](BYTE b) { command->SetXtClock(b); });
    }
    if (app.m_bHasUserReset && t.userReset <= 1) {
      command->SetUserReset(t.userReset);
      app.m_nUserReset = t.userReset;
    }
  }
  if (chipMismatch || !settings) return;
  ApplyMap(g_pCodeMemMap, t.maps[kCodeMap], CodeLimitMoves, &g_dwCodeMapEnd, &g_dwCodeEnd);
  ApplyMap(g_pDataMemMap, t.maps[kDataMap], DataLimitMoves, &g_dwDataMapEnd, nullptr);
  ApplyMap(g_pGeneralMemMap, t.maps[kGeneralMap], CodeLimitMoves, &g_dwCodeEnd, &g_dwGeneralMapEnd);
}

void ApplyBreakpointsAndSyncOut(CNqBaseApp& app, const ProjectTarget& t) {
  CPermBrkPointCollection* breakpoints = CExecutionCommand::GetPermBrkPoint();
  if (t.hasBreakpoints && breakpoints) {
    breakpoints->RemoveAll();
    for (const BreakpointEntry& b : t.breakpoints) {
      CCodeAddress address(b.start);
      CGeneralAddress general(b.start);
      if (!app.CheckCodeArea(&address) && !app.CheckGeneralArea(&general)) continue;
      CPermBrkPointNode node(address, b.settings.data(), static_cast<WORD>(b.end - b.start + 1), b.enabled ? 1 : 0,
                             0);
      if (b.hasHardware) node.m_nType = b.hardware ? 1 : 0;
      breakpoints->SetAt(node);
    }
  }
  CSyncOutTriggerCollection* lists[] = {CTargetSettingCommand::GetSyncOutTriggers1(),
                                        CTargetSettingCommand::GetSyncOutTriggers2()};
  if (!t.hasSyncOut || !lists[0] || !lists[1]) return;
  for (std::size_t i = 0; i < 2; ++i) {
    lists[i]->RemoveAll();
    for (const SyncOutEntry& e : t.syncOut[i])
      lists[i]->AddSorted(CTriggerNode(CCodeAddress(e.start), e.end - e.start, 1));
  }
  if (app.m_nDebugMode == 0 && app.m_nIceType != 5 && app.m_nIceType != 7 && app.m_pSettingCmd)
    app.m_pSettingCmd->SetSyncOutTriggers();
}

}  // namespace project

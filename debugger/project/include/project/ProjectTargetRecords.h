// The records of the project file that carry the target's state: the loaded program (2),
// the oscillator, sub-clock, user reset and the three memory maps (6), the breakpoints (8)
// and the sync-out points (9). As with the settings, a read decodes them first and applies
// them only when the whole file decoded.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "project/ProjectFormat.h"

class CNqBaseApp;

namespace project {

constexpr BYTE kProgramRecord = 2;
constexpr BYTE kClockMapRecord = 6;
constexpr BYTE kBreakpointRecord = 8;
constexpr BYTE kSyncOutRecord = 9;

struct MapRangeEntry {
  DWORD start = 0, end = 0;
  WORD attribute = 0;
  friend bool operator==(const MapRangeEntry&, const MapRangeEntry&) = default;
};

struct BreakpointEntry {
  DWORD start = 0, end = 0;
  std::array<BYTE, 4> settings{};
  BOOL enabled = 0;
  BOOL hardware = 0;
  bool hasHardware = false;  // the file holds the second flag
  friend bool operator==(const BreakpointEntry&, const BreakpointEntry&) = default;
};

struct SyncOutEntry {
  DWORD start = 0, end = 0;
  friend bool operator==(const SyncOutEntry&, const SyncOutEntry&) = default;
};

enum MapKind { kCodeMap, kDataMap, kGeneralMap, kMapKinds };

struct ProjectTarget {
  bool hasProgram = false;
  std::string programName, programPath;
  bool hasClocks = false;
  BYTE oscillator = 0, subClock = 0, userReset = 0;
  std::array<std::vector<MapRangeEntry>, kMapKinds> maps;
  bool hasBreakpoints = false;
  std::vector<BreakpointEntry> breakpoints;
  bool hasSyncOut = false;
  std::array<std::vector<SyncOutEntry>, 2> syncOut;
};

// The debug mode is 0 and the target is an in-circuit emulator of kind 2 or 3 or the
// simulator: the oscillator, sub-clock, user reset and maps are the target's own.
bool EmulatorSettingsApply(const CNqBaseApp& app);

// The present state; the maps as the target gives them afresh when its settings apply (the
// held maps when that exchange fails), the clock bytes 0 while the target runs.
ProjectTarget CaptureTarget(const CNqBaseApp& app);

PayloadWriter EncodeProgram(const ProjectTarget& t);
PayloadWriter EncodeClocksAndMaps(const ProjectTarget& t);
PayloadWriter EncodeBreakpoints(const ProjectTarget& t);
PayloadWriter EncodeSyncOut(const ProjectTarget& t);

// Decodes a record of types 2, 6, 8 or 9 of the version; false for a damaged record.
bool DecodeTargetRecord(const Record& record, WORD version, ProjectTarget& t, std::size_t* damageOffset);

// The clocks, user reset and maps into the target (nothing while the read is deferred; the
// maps neither changed nor sent with the chip-mismatch mark).
void ApplyClocksAndMaps(CNqBaseApp& app, const ProjectTarget& t, bool chipMismatch);
// The breakpoints (those outside every code area dropped) and the sync-out points.
void ApplyBreakpointsAndSyncOut(CNqBaseApp& app, const ProjectTarget& t);

}  // namespace project

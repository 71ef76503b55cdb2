// Record 27 of the project file: the placements and view settings that the application
// keeps for windows that were closed, so that a window opened later comes back as it was.
#pragma once

#include <vector>

#include "project/ProjectFormat.h"
#include "shell/NqBaseApp.h"

namespace project {

constexpr BYTE kClosedPlacementsRecord = 27;

struct KeptPlacements {
  BOOL source = 0, dasm = 0, code = 0, data = 0, general = 0, sfr = 0, trace = 0;
  BOOL registers = 0, watch = 0, status = 0, log = 0, interrupt = 0, realtime = 0;
  std::vector<CNqBaseApp::sourceWinPlacement> sourceList;
  std::vector<CNqBaseApp::dasmWinPlacement> dasmList;
  std::vector<CNqBaseApp::codeWinPlacement> codeList;
  std::vector<CNqBaseApp::dataWinPlacement> dataList;
  std::vector<CNqBaseApp::geneWinPlacement> generalList;
  std::vector<CNqBaseApp::sfrWinPlacement> sfrList;
  std::vector<CNqBaseApp::traceWinPlacement> traceList;
  std::vector<CNqBaseApp::realtimeDataWinPlacement> realtimeList;
  WINDOWPLACEMENT registerPlacement{}, watchPlacement{}, statusPlacement{}, logPlacement{}, interruptPlacement{};
  BYTE statusExtra[3] = {};
  DWORD statusExtraValue = 0;
};

KeptPlacements CapturePlacements(const CNqBaseApp& app);
PayloadWriter EncodePlacements(const KeptPlacements& k);
// Fields that the record lacks stay as given (cleared, for a read); false for a damaged
// record, such as a source name longer than the rest of the record.
bool DecodePlacements(const Record& record, WORD version, KeptPlacements& k, std::size_t* damageOffset);

// What a read clears before its records: every list but none of the log and stack flags.
KeptPlacements ClearedPlacements(const CNqBaseApp& app);
// Replaces the application's kept placements (the source ones only when the program did not
// come from outside the project; the stack list is emptied, not restored).
void ApplyPlacements(CNqBaseApp& app, const KeptPlacements& k);

}  // namespace project

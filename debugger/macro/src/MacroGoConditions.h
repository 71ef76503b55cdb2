// The break conditions of one G run, shared by the G bodies of every target kind: the
// parameters read into the target layer's lists for the run (start address, break
// address with its pass count, RAM data-match channels, time-out), and what headed those
// lists before, put back when the run has ended.
#pragma once

#include <optional>

#include "frame/MainFrame.h"
#include "target/BreakCollections.h"
#include "target/ConditionLists.h"

// What G leaves as it found it.
struct MacroGoBreakState {
  std::optional<CTmpBrkPointNode> addressBreak;
  std::optional<CDataMatchStatusNode> dataMatch;
  DWORD mode = 0;

  static MacroGoBreakState save();
  // A list that was empty keeps what the run put there.
  void restore() const;
};

// Saves the break state, reads the parameters and puts the run's data-match record and
// break mode in place. Empty when a parameter was refused (logged): then nothing is in
// place but what the refused command already did (a start address moves the program
// counter at once, an accepted break address has replaced the address-break list).
std::optional<MacroGoBreakState> EnterMacroGoConditions(CMainFrame& frame, MacroParams& params);

// The time-out belongs to one run: disarmed when the run ends, however it ends, so that
// it cannot force a later run to break.
void DisarmMacroRunLimit();

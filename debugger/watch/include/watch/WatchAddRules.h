// Which choices the "Watch item" dialog offers for what its expression denotes: the
// enabled controls, the ticked address attribute and data size, and the bit box, from
// the evaluator's result and a few facts about the target. Plain values in and out; the
// dialog shows the outcome.
#pragma once

#include <array>

#include "lumevo/CJ5AnlyExp.h"
#include "platform/afx/AfxTypes.h"

// The controls whose state the rules set, with their dialog ids.
enum WatchAddControl {
  WAC_ATTR_FRAME, WAC_CODE, WAC_DATA, WAC_BIT, WAC_SIZE_FRAME, WAC_BYTE, WAC_WORD, WAC_DOUBLE, WAC_COUNT_LABEL,
  WAC_COUNT, WAC_COUNT_RANGE, WAC_RADIX_FRAME, WAC_HEX, WAC_DEC, WAC_BIN, WAC_REVERSE, WAC_OK, WAC_CONTROLS
};
extern const UINT kWatchAddControlIds[WAC_CONTROLS];

// What the rules read besides the dialog's fields.
struct WatchAddFacts {
  const watchResult* result = nullptr;  // null: the expression did not evaluate
  BOOL realTime = 0;                    // the active tab is the real-time watch tab
  int debugMode = 0;
  int iceType = 4;
  // For device symbols: the SFR map's record at the result's address, whether the
  // expression names a two-byte SFR, and whether a named SFR area has the expression as
  // its name or holds the address.
  bool sfrFound = false;
  WORD sfrAccess = 0;
  bool wordSfr = false;
  bool countArea = false;
};

// The dialog's state that the rules change: each control's enabled state, the fields
// m_nAddressAttr, m_nDataSize and m_bBit, and which radio they ticked (-1 none).
struct WatchAddState {
  std::array<bool, WAC_CONTROLS> enabled{};
  int addressAttr = 1;
  int dataSize = 0;
  int bit = 0;
  int tickedAttr = -1;
  int tickedSize = -1;
};

// Applies the rules for the facts to the state; a choice a rule does not name keeps its
// state.
void ApplyWatchAddRules(const WatchAddFacts& facts, WatchAddState& state);

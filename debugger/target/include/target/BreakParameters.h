// The break settings that every start sends, kept in one neutral record and written out
// in the two forms the targets take: the simulator's record (passed by value, its memory
// layout is its wire form) and the emulator's (ordered on the wire by its run commands).
//
// The record is built anew from the break lists before each start: the address break
// comes from the run-to list or the address-break list, the data conditions from the
// two RAM data-match channels and the switches of the data-match status record.
#pragma once

#include "Gamtel.h"
#include "simulator/SimRecords.h"
#include "target/TargetResources.h"

// One data condition: an access matches when its address AND the mask equals the
// address and its datum compares as the code says.
struct BreakDataCondition {
  DWORD dwAddress = 0;
  DWORD dwAddressMask = 0;
  BYTE byData = 0;
  BYTE byDataMask = 0;
  BYTE byCompare = 0;  // 1 equal, 0 not equal
  BYTE byAccess = 0;   // 0 reads, 1 writes, 2 both
  friend bool operator==(const BreakDataCondition&, const BreakDataCondition&) = default;
};

struct BreakParameters {
  DWORD dwAddress = 0;    // linear address of the address break
  WORD wPassCount = 0;    // its pass count
  BreakDataCondition conditions[4];
  WORD wDataPassCount1 = 0;
  WORD wDataPassCount2 = 0;  // the emulator's only
  BYTE byCombination = 0;    // how the data conditions combine
  BYTE byEnables = 0;        // bit 0 address break used, bit 1 data conditions used
  friend bool operator==(const BreakParameters&, const BreakParameters&) = default;
};

// The lists a start reads, and what it needs to know of the target.
struct BreakSources {
  const CTmpBrkPointCollection* runTo = nullptr;
  const CTmpBrkPointCollection* addressBreaks = nullptr;
  const CRamDataMatchBrkCollection* channel1 = nullptr;
  const CRamDataMatchBrkCollection* channel2 = nullptr;
  const CDataMatchStatusCollection* status = nullptr;
  int kind = 4;         // the application's target kind
  DWORD breakMode = 0;  // 0 none, 1 address break, 2 data break, 3 both
};
// The lists of the target resources.
BreakSources CurrentBreakSources(int kind, DWORD breakMode);

BreakParameters BuildBreakParameters(const BreakSources& sources);

SimBreakParam ToSimBreakParam(const BreakParameters& p);
EmuBreakParam ToEmuBreakParam(const BreakParameters& p);

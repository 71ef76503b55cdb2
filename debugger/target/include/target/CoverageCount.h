// The coverage of the loaded program over a measuring range, as the status windows and
// the DCV command show it: the bytes of the range that the program loaders marked as
// code, and how many of them the executed marks of the target say have run.
#pragma once

#include "platform/afx/CString.h"
#include "shell/NqBaseApp.h"

struct CoverageCounts {
  DWORD executed = 0;
  DWORD bytes = 0;
};

// Loads the executed marks of every segment from the lowest to the highest loaded code
// address (a segment's first mark that its map holds loads the whole segment; a segment
// whose load fails is given up after its error was shown once), then counts the range.
// Without an executed-marks object nothing has run.
CoverageCounts CountCoverage(CNqBaseApp& app, DWORD first, DWORD last);

// "33.33% (100H - 201H)": the share of executed bytes, truncated to two decimals as the
// single-precision figure prints, and the range; 0.00 without code bytes.
CString CoverageText(CoverageCounts counts, DWORD first, DWORD last);

// Record 12 of the project file: one source window's placement. The payload holds the
// frame's placement block, the unit and file names (a 32-bit length, then the bytes),
// top line, cursor row, vertical position, placement index and tab width (32 bits each),
// the three show flags, the trace mode and the no-trace-on-forced-break flag (a byte
// each) and the check byte; files of format versions below 0x102 lack the trace mode,
// below 0x106 the forced-break flag.
#pragma once

#include <ostream>
#include <vector>

#include "shell/NqBaseApp.h"

constexpr BYTE kSourceWindowRecord = 12;

// The whole record, framed; false when the stream failed.
bool WriteSourceRecord(std::ostream& out, const CNqBaseApp::sourceWinPlacement& placement);
// The payload (check byte included) of a file of the version; false when its length does
// not fit the names it gives or the check byte is wrong (the placement is then unchanged).
bool ReadSourceRecord(const std::vector<BYTE>& payload, WORD version, CNqBaseApp::sourceWinPlacement* placement);

// What the breakpoint and sync-out lists share: their list font and the place of a code
// address shown in the source window (a line holds it) or else the disassembly window,
// either opened when none is open.
#pragma once

#include "platform/ui/Font.h"

class QuarnJ5;

// A fixed-pitch font 14 high and 7 wide in the Shift-JIS set, of the face given (empty:
// the system's choice).
void DescribeCodeListFont(LOGFONT& font, const char* face);
void ShowCodePlace(QuarnJ5& symbols, DWORD linear);

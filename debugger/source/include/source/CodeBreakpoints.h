// Breakpoints and executed marks as the source and disassembly windows edit them. Both
// windows work on the target layer's one permanent-breakpoint list and never talk to the
// target here: the run commands send the enabled records when execution starts.
//
// A source line stands for its code ranges (a range with the open end for its start
// alone), a disassembly line for one instruction address. Kinds 5, 7 and 8 make at most
// one hardware breakpoint from the windows (further ones are software breakpoints, or
// refused when software breakpoints are switched off); every other kind counts the list
// against the hardware limit.
#pragma once

#include <vector>

#include "frame/ViewFrames.h"
#include "source/SourceMapping.h"

class CNqBaseApp;

// --- Address tests.
// The code-area look-up of the address: the code map below 0x10000, the physical-segment
// map from there on.
bool IsCodeAddress(CNqBaseApp& app, DWORD linear);
// Either map takes the address as code-capable.
bool InEitherCodeMap(CNqBaseApp& app, DWORD linear);
// The disassembly window's stricter region: code (with or without table) below 0x10000,
// also code-and-data from there on.
bool InBreakRegion(CNqBaseApp& app, DWORD linear);
// The permanent list holds a breakpoint record of the address.
bool AddressHasBreakpoint(DWORD linear);
// A code address of the line's ranges holds a breakpoint.
bool LineHasBreakpoint(CNqBaseApp& app, const std::vector<SourceRange>& ranges);
// The kinds of the one-hardware-breakpoint rule.
bool UsesMixedBreakRule(const CNqBaseApp& app);
// The target runs or steps, or the application is busy.
bool TargetBlocked(const CNqBaseApp& app);

// --- The source window's line. The ranges are the cursor line's; none: nothing happens.
// The hardware-limit rule: a line without breakpoints gets one at each range's start (up to
// the limit, message 7174 at it); a line with any loses every breakpoint inside its code.
void ToggleLineBreakpoints(CNqBaseApp& app, const std::vector<SourceRange>& ranges);
// The one-hardware-breakpoint rule on the start of the line's first range.
void ToggleLineBreakpointsMixed(CNqBaseApp& app, const std::vector<SourceRange>& ranges);
// A line with any enabled breakpoint is disabled as a whole, one whose breakpoints are
// all disabled enabled as a whole; each record keeps its place in the list.
void ValidateLineBreakpoints(CNqBaseApp& app, const std::vector<SourceRange>& ranges);

// --- The disassembly window's address. Outside the break region: message 8005.
// The hardware-limit rule: at the limit nothing happens and nothing is shown.
void ToggleAddressBreakpoint(CNqBaseApp& app, DWORD linear);
void ToggleAddressBreakpointMixed(CNqBaseApp& app, DWORD linear);
// The address's record, if any, flips between enabled and disabled.
void ValidateAddressBreakpoint(CNqBaseApp& app, DWORD linear);

// --- Both windows (RedrawCodeWindows is in frame/ViewFrames.h).
// The target has executed marks and the debugger the object that keeps them.
bool HasExecutedMarks(const CNqBaseApp& app);
// Asks 7025 and, on Yes, clears the target's executed marks and the debugger's copy, then
// redraws the code windows and the coverage of the status windows.
void ClearExecutedMarks(CNqBaseApp& app);
// The breakpoint list (the frame's command of the Run menu opens it).
void OpenBreakpointList(CNqBaseApp& app);

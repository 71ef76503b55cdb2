// The breakpoint and break-condition dialogs as the main frame's Run menu opens them.
#pragma once

// Runs the breakpoint list modally.
void OpenBreakpointListDialog();
// Runs the break-condition dialog of the target: the per-channel one on kinds 5, 7 and
// 8, else the two-channel one when the target has RAM data-match breaks, else the
// single-channel one.
void OpenBreakConditionDialog();
// Hands both to the main frame.
void InstallBreakDialogs();

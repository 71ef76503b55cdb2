// Steps every Execute takes before its go.
#pragma once

// The "Emulation start : " line, when the log option is on.
void LogRunStart();
// The ROM window's selector value as the run starts (0FFH without a selector).
void SnapshotRomWindow();

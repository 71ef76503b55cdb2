// What the memory access objects share: the cache window (its size and where it lies
// around the byte that needs it) and the emulator's memory commands as they use them
// (reads and writes cut into pieces, and a fill that the emulator runs itself while the
// debugger polls it).
#pragma once

#include <functional>

#include "target/TargetCommand.h"

// Half the read block size, rounded down to a multiple of 16.
DWORD CacheWindowSize(DWORD readBlockSize);

// Window modes: the window starts at the byte, ends at it, or is centred on it.
enum CacheWindowMode : DWORD { WINDOW_FORWARD = 0, WINDOW_BACKWARD = 1, WINDOW_CENTRED = 2 };

struct CCacheWindow {
  DWORD start = 0;
  DWORD end = 0;
};

// The window of at most size + 1 bytes for the byte x of the map range [lo, hi]: the
// whole range when it is no longer than that, else size bytes placed by the mode and
// moved inside the range. The window always holds x.
CCacheWindow PlaceCacheWindow(DWORD lo, DWORD hi, DWORD x, DWORD size, DWORD mode);

// Reads count bytes from the address in commands of at most pieceSize bytes, each byte
// handed to store(address, value) as it comes; a reply of fewer bytes is continued where
// it stopped. A failed command ends the read with the result check's status; a reply of
// no bytes, or of more than were asked for, with status 2. Returns IsOk().
bool ReadEmulatorMemory(CTargetCommand& command, WORD kind, DWORD address, DWORD count, DWORD pieceSize,
                        const std::function<void(DWORD, BYTE)>& store);

// Writes count bytes in commands of at most pieceSize bytes; the first failure ends it.
bool WriteEmulatorMemory(CTargetCommand& command, WORD kind, DWORD address, const BYTE* bytes, DWORD count,
                         DWORD pieceSize);

// The pattern units of a fill: an 8-bit and a 16-bit pattern.
enum FillUnit : WORD { FILL_WORDS = 1, FILL_BYTES = 2 };

// How long the debugger polls a fill before it gives up.
constexpr int kFillPollMs = 500;
constexpr int kFillTimeLimitMs = 60000;

// The emulator fills [first, last] with the pattern, and is polled every 500 ms of the
// user-interface service's clock, the windows kept alive in between, until it reports the
// fill done. Past the time limit: the time-out message and status 2. Returns IsOk().
bool FillEmulatorMemory(CTargetCommand& command, WORD kind, DWORD first, DWORD last, WORD unit, DWORD pattern);

/*
 * Moves memory between the debugger and the emulator in bounded pieces, and builds copies and
 * cache window fetches on those transfers. Emulator requests go through the caller's command
 * object, and the first failure ends the work, leaving the pieces already done in place. Fills are
 * started once and then polled until they finish or time out. Searches read through a peek
 * callback, which sets the direction of the next cache window before each byte.
 */
#include "target/EmulatorMemory.h"

#include <algorithm>
#include <vector>

#include "Gamtel.h"
#include "platform/ui/UiService.h"
#include "resources/VexoStrings.h"

// Half the read block, rounded down to a multiple of 16: 100 gives 50, then 48. Anything below 32
// gives 0.
DWORD CacheWindowSize(DWORD readBlockSize) { return readBlockSize / 2 / 16 * 16; }

CCacheWindow PlaceCacheWindow(DWORD lo, DWORD hi, DWORD x, DWORD size, DWORD mode) {
  // Past this test hi - size is above lo, so no window below can start before the range. A range
  // of size + 1 bytes is still taken whole.
  if (hi - lo <= size) return {lo, hi};
  const DWORD half = size / 2;
  switch (mode) {
    // For lo 0, hi 0xFF and size 0x20, x = 0x50 gives 0x40 to 0x5F; near the edges the window
    // shifts inward, so x = 0xF8 gives 0xE0 to 0xFF.
    case WINDOW_CENTRED:
      if (x < lo + half) return {lo, lo + size - 1};
      if (x > hi - half) return {hi - size + 1, hi};
      return {x - half, x - half + size - 1};
    case WINDOW_FORWARD:
      if (x > hi - size) return {hi - size + 1, hi};
      return {x, x + size - 1};
    default:
      // The window ends at x, so a search going down finds its next bytes already loaded.
      if (x < lo + size) return {lo, lo + size - 1};
      return {x - size + 1, x};
  }
}

// A short delivery is accepted and the next request starts right after it. Bytes stored before a
// failure stay stored.
bool ReadEmulatorMemory(CTargetCommand& command, WORD kind, DWORD address, DWORD count, DWORD pieceSize,
                        const std::function<void(DWORD, BYTE)>& store) {
  std::vector<uint32_t> values(std::max<DWORD>(pieceSize, 1));
  DWORD done = 0;
  while (done < count) {
    const WORD asked = static_cast<WORD>(std::min<DWORD>({count - done, pieceSize, 0xFFFF}));
    WORD delivered = 0;
    const DWORD at = address + done;
    if (!command.CallEmulator([&](CGamtel& ice, WORD* status) {
          return ice.mem_rd(kind, at, asked, command.m_nReadUnit, status, &delivered, values.data());
        }))
      return false;
    // Asking again for what did not come would repeat forever.
    if (delivered == 0 || delivered > asked) {
      // More than was asked is refused too, since storing it could read past the end of values.
      command.ReportBadReply();
      return false;
    }
    for (WORD i = 0; i < delivered; ++i) store(at + i, static_cast<BYTE>(values[i]));
    done += delivered;
  }
  return true;
}

// A piece is at least one byte, so the loop always moves on, and at most 0xFFFF, the limit of its
// WORD count: 10 bytes in pieces of 4 go out as 4, 4 and 2.
bool WriteEmulatorMemory(CTargetCommand& command, WORD kind, DWORD address, const BYTE* bytes, DWORD count,
                         DWORD pieceSize) {
  std::vector<uint32_t> values;
  for (DWORD done = 0; done < count;) {
    const WORD piece = static_cast<WORD>(std::min<DWORD>({count - done, std::max<DWORD>(pieceSize, 1), 0xFFFF}));
    values.assign(bytes + done, bytes + done + piece);
    const DWORD at = address + done;
    if (!command.CallEmulator([&](CGamtel& ice, WORD* status) {
          return ice.mem_wr(kind, at, command.m_nWriteUnit, piece, values.data(), status);
        }))
      return false;
    done += piece;
  }
  return true;
}

namespace {

// One poll interval, the windows handled at its start.
void waitOnePoll(int pollMs) {
  CUiService& ui = GetUiService();
  ui.PumpPending();
  ui.WaitMs(pollMs);
}

}  // namespace

bool FillEmulatorMemory(CTargetCommand& command, WORD kind, DWORD first, DWORD last, WORD unit, DWORD pattern,
                        int pollMs) {
  if (!command.CallEmulator(
          [&](CGamtel& ice, WORD* status) { return ice.memfl_strt(kind, first, last, unit, pattern, status); }))
    return false;
  CUiService& ui = GetUiService();
  const uint64_t deadline = ui.NowMs() + kFillTimeLimitMs;
  for (;;) {
    waitOnePoll(pollMs);
    BYTE state = 0;
    if (!command.CallEmulator([&](CGamtel& ice, WORD* status) { return ice.memfl_chk(status, &state); })) return false;
    if (state != 0) return true;
    // Tested after the state, so a fill that finished during the last interval still counts as
    // done.
    if (ui.NowMs() >= deadline) {
      GetNqBaseApp()->ShowMessageId(IDS_COMM_TIMEOUT_ERROR, MB_SYSTEMMODAL | MB_ICONSTOP, static_cast<UINT>(-1));
      command.SetStatus(TARGET_COMM_FAILED);
      return false;
    }
  }
}

bool FillTargetPiece(CTargetCommand& command, WORD kind, DWORD first, DWORD last, const FillPattern& pattern,
                     const SimMemoryWrite& simWrite, int pollMs) {
  if (!CTargetCommand::IsSimulator())
    return FillEmulatorMemory(command, kind, first, last, pattern.unit, pattern.value, pollMs);
  std::vector<BYTE> bytes(last - first + 1);
  // The pattern is asked by absolute address, not by position in the buffer.
  for (DWORD i = 0; i < bytes.size(); ++i) bytes[i] = pattern.at(first + i);
  return simWrite(first, static_cast<DWORD>(bytes.size()), bytes.data());
}

// Keeps a reference to windowMode, which must outlive the returned function. Only candidates of a
// backward search load backward; the rest of a match is read upward in either direction.
PatternPeek DirectedPeek(DWORD& windowMode, bool forward, MemoryPeek read) {
  return [&windowMode, forward, read = std::move(read)](DWORD at, bool candidate, BYTE& value, DWORD& attribute) {
    windowMode = candidate && !forward ? WINDOW_BACKWARD : WINDOW_FORWARD;
    return read(at, value, attribute);
  };
}

// A byte whose attribute is skipped matches anything, and length 0 matches at once. The caller
// must clear failed beforehand, as it is only ever set here.
bool PatternMatchesAt(const BYTE* pattern, DWORD length, DWORD address, DWORD matchLast, const PatternPeek& peek,
                      bool (*skip)(DWORD), bool& failed) {
  for (DWORD i = 0; i < length; ++i, ++address) {
    if (address > matchLast) return false;
    BYTE value = 0;
    DWORD attribute = 0;
    if (!peek(address, false, value, attribute)) return failed = true, false;
    if (!skip(attribute) && value != pattern[i]) return false;
  }
  return true;
}

SearchOutcome FindPattern(const std::vector<BYTE>& pattern, DWORD from, DWORD to, bool forward, DWORD matchLast,
                          const PatternPeek& peek, bool (*skip)(DWORD), DWORD& found) {
  if (pattern.empty() || (forward ? from > to : from < to)) return SearchOutcome::NotFound;
  for (DWORD at = from;; forward ? ++at : --at) {
    BYTE value = 0;
    DWORD attribute = 0;
    if (!peek(at, true, value, attribute)) return SearchOutcome::Failed;
    // The first byte must really be there: unlike the later ones, a skipped byte cannot start a
    // match.
    if (!skip(attribute) && value == pattern[0]) {
      bool failed = false;
      if (PatternMatchesAt(pattern.data() + 1, static_cast<DWORD>(pattern.size() - 1), at + 1, matchLast, peek, skip,
                           failed))
        return found = at, SearchOutcome::Found;
      if (failed) return SearchOutcome::Failed;
    }
    // Testing for the end after the byte, not in the loop head, lets a backward search include
    // address 0 without wrapping round.
    if (at == to) return SearchOutcome::NotFound;
  }
}

bool FetchCacheWindow(CTargetCommand& command, WORD kind, CMemCacheEntry* table, DWORD first, DWORD last) {
  if (last < first) return true;
  return ReadEmulatorMemory(command, kind, first, last - first + 1, g_dwReadBlockSize, [table](DWORD at, BYTE value) {
    table[at & 0xFFFF].m_Cell.m_nValue = value;
    table[at & 0xFFFF].m_bLoaded = 1;
  });
}

// The whole source is read before the first write, so overlapping areas copy correctly, for
// example 0x100 to 0x103 onto 0x102.
bool CopyEmulatorMemory(CTargetCommand& command, WORD kind, DWORD first, DWORD last, DWORD destination) {
  const DWORD count = last - first + 1, piece = std::max<DWORD>(g_dwWriteBlockSize / 2, 1);
  std::vector<BYTE> bytes(count);
  return ReadEmulatorMemory(command, kind, first, count, piece, [&](DWORD at, BYTE v) { bytes[at - first] = v; }) &&
         WriteEmulatorMemory(command, kind, destination, bytes.data(), count, piece);
}

// Directions 0 and 1 go up, from the area's start and from here; 2 and 3 go down, from here and
// from the area's end.
SearchOutcome SearchArea(const std::vector<BYTE>& pattern, DWORD direction, DWORD here, DWORD areaStart, DWORD areaEnd,
                         const std::function<PatternPeek(bool)>& peekFor, bool (*skip)(DWORD), DWORD& found) {
  if (direction > 3) return SearchOutcome::NotFound;
  const bool forward = direction <= 1;
  const DWORD from = direction == 0 ? areaStart : direction == 3 ? areaEnd : here;
  const DWORD to = forward ? areaEnd : areaStart;
  // Going backward a match may still run up to the area's end.
  return FindPattern(pattern, from, to, forward, forward ? to : areaEnd, peekFor(forward), skip, found);
}

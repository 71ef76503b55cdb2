// What the memory access objects share: the cache window (its size and where it lies
// around the byte that needs it) and the emulator's memory commands as they use them
// (reads and writes cut into pieces, and a fill that the emulator runs itself while the
// debugger polls it).
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "target/TargetCommand.h"
#include "target/TargetConnection.h"
#include "target/TargetResources.h"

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

// Reads [first, last] into the entries of the cache table by offset, each entry loaded as
// its byte comes, in commands of at most the read block size.
bool FetchCacheWindow(CTargetCommand& command, WORD kind, CMemCacheEntry* table, DWORD first, DWORD last);

// Copies [first, last] to destination inside the emulator: the whole source is read,
// half the write block size a command, before anything is written, so overlapping
// ranges copy the source's old bytes; a failed read leaves the destination untouched.
bool CopyEmulatorMemory(CTargetCommand& command, WORD kind, DWORD first, DWORD last, DWORD destination);

// Writes count bytes in commands of at most pieceSize bytes; the first failure ends it.
bool WriteEmulatorMemory(CTargetCommand& command, WORD kind, DWORD address, const BYTE* bytes, DWORD count,
                         DWORD pieceSize);

// The pattern units of a fill: an 8-bit and a 16-bit pattern.
enum FillUnit : WORD { FILL_WORDS = 1, FILL_BYTES = 2 };

// How long the debugger polls a fill before it gives up.
constexpr int kFillPollMs = 500;
constexpr int kFillTimeLimitMs = 60000;

// The emulator fills [first, last] with the pattern, and is polled every pollMs of the
// user-interface service's clock, the windows kept alive in between, until it reports the
// fill done. Past the time limit: the time-out message and status 2. Returns IsOk().
bool FillEmulatorMemory(CTargetCommand& command, WORD kind, DWORD first, DWORD last, WORD unit, DWORD pattern,
                        int pollMs = kFillPollMs);

// The pattern of a fill: its unit and value, and its bytes from an even address on (a
// word's low byte at the even address).
struct FillPattern {
  WORD unit;
  DWORD value;
  BYTE at(DWORD linear) const {
    return unit == FILL_BYTES ? static_cast<BYTE>(value) : (value >> (8 * (linear & 1))) & 0xFF;
  }
};
inline FillPattern PatternOf(const CCodeByteCell& cell) { return {FILL_BYTES, cell.m_nValue}; }
inline FillPattern PatternOf(const CMemWord& word) { return {FILL_WORDS, word.m_wValue}; }

// How the simulator takes a block of bytes: its memory entry point for the block, FALSE
// (the command's status set) when the simulator refused it.
using SimMemoryWrite = std::function<bool(DWORD first, DWORD count, const BYTE* bytes)>;

// One piece [first, last] of a fill: the simulator gets the pattern's bytes through
// simWrite, the emulator fills the piece itself (FillEmulatorMemory). FALSE when the
// fill failed.
bool FillTargetPiece(CTargetCommand& command, WORD kind, DWORD first, DWORD last, const FillPattern& pattern,
                     const SimMemoryWrite& simWrite, int pollMs = kFillPollMs);

// Sends a changed-memory list in list order, one command per entry, or per run of
// consecutive addresses of one memory kind in pieces of at most half the write block
// size; kindOf(linear address) gives each entry's kind. The entries sent leave the list;
// those of a failed command and after it stay, so no edit is lost.
using MemoryKindOf = std::function<WORD(DWORD)>;
template <class List>
bool SendChangeList(CTargetCommand& command, List& list, const MemoryKindOf& kindOf, bool inRuns);
template <class List>
bool SendChangeList(CTargetCommand& command, List& list, WORD kind, bool inRuns) {
  return SendChangeList(command, list, [kind](DWORD) { return kind; }, inRuns);
}

// The parts of a copy of count bytes from source to destination, each handed to
// copy(first, last, destination) in map order: every part comes from a range that
// mayRead allows and goes to one that mayWrite allows. FALSE when a copy(...) failed.
template <class Map>
bool ForEachCopyPart(const Map& map, DWORD source, DWORD destination, DWORD count, bool (*mayWrite)(DWORD),
                     bool (*mayRead)(DWORD), const std::function<bool(DWORD, DWORD, DWORD)>& copy);

// The first address from `from` towards `to` (forward or backward) whose bytes hold the
// pattern, read through peek(address, candidate, value, attribute), candidate telling a
// first byte from the rest of a match (FALSE: the read failed, the search ends). A byte
// whose attribute `skip` names is never a candidate and matches any pattern byte after
// the first. A match must end at matchLast at the latest.
enum class SearchOutcome { Found, NotFound, Failed };
using PatternPeek = std::function<bool(DWORD address, bool candidate, BYTE& value, DWORD& attribute)>;
SearchOutcome FindPattern(const std::vector<BYTE>& pattern, DWORD from, DWORD to, bool forward, DWORD matchLast,
                          const PatternPeek& peek, bool (*skip)(DWORD), DWORD& found);
// The search of a memory object over its device area [areaStart, areaEnd], by direction:
// 0 the whole area forward, 1 from here forward, 2 from here backward, 3 the whole area
// backward (any other direction finds nothing). peekFor(forward) gives the object's
// reader for the direction.
SearchOutcome SearchArea(const std::vector<BYTE>& pattern, DWORD direction, DWORD here, DWORD areaStart, DWORD areaEnd,
                         const std::function<PatternPeek(bool)>& peekFor, bool (*skip)(DWORD), DWORD& found);

// A memory object's reader for a search: the window mode follows the direction (a
// backward search ends its window at a candidate byte, everything else reads forward),
// then read(address, value, attribute) gives the byte.
using MemoryPeek = std::function<bool(DWORD address, BYTE& value, DWORD& attribute)>;
PatternPeek DirectedPeek(DWORD& windowMode, bool forward, MemoryPeek read);

// The search of a memory object from its current address (SearchArea): found, the
// current address moves to the match; not found, status 2; a failed read keeps the
// read's status.
template <class Address>
void SearchFromAddress(CTargetCommand& command, Address& current, const std::vector<BYTE>& pattern, DWORD direction,
                       DWORD areaStart, DWORD areaEnd, const std::function<PatternPeek(bool)>& peekFor,
                       bool (*skip)(DWORD)) {
  DWORD found = 0;
  const SearchOutcome outcome =
      SearchArea(pattern, direction, current.GetLinear(), areaStart, areaEnd, peekFor, skip, found);
  if (outcome == SearchOutcome::Found)
    current = found;
  else if (outcome == SearchOutcome::NotFound)
    command.SetStatus(TARGET_COMM_FAILED);
}

// The values of a pattern of cells.
template <class Cell>
std::vector<BYTE> PatternBytes(const Cell* pattern, DWORD length) {
  std::vector<BYTE> bytes;
  for (DWORD i = 0; i < length; ++i) bytes.push_back(pattern[i].m_nValue);
  return bytes;
}

// Whether the bytes from address on hold the pattern, each at matchLast at the latest.
bool PatternMatchesAt(const BYTE* pattern, DWORD length, DWORD address, DWORD matchLast, const PatternPeek& peek,
                      bool (*skip)(DWORD), bool& failed);

// The cache entries of the segment's part of each map range that overlaps it, in list
// order: state(attribute) gives 1 (loaded: never fetched), 0 (to be fetched) or -1 (left
// as it is); the entries take the range's attribute unless left.
template <class Map, class State>
void MarkSegmentByMap(const Map& map, CMemCacheEntry* table, BYTE segment, State state) {
  const DWORD base = DWORD{segment} << 16, top = base + 0xFFFF;
  for (POSITION pos = map.GetHeadPosition(); pos;) {
    const auto& range = map.GetNext(pos);
    const int loaded = state(range.attribute);
    const DWORD first = std::max(range.start.GetLinear(), base), last = std::min(range.end.GetLinear(), top);
    for (DWORD at = first; loaded >= 0 && first <= last && at <= last; ++at) {
      table[at & 0xFFFF].m_Cell.m_dwAttribute = range.attribute;
      table[at & 0xFFFF].m_bLoaded = static_cast<BYTE>(loaded);
    }
  }
}

// The part of [first, last] in each map range that mayFill allows, in list order, handed
// to fill(from, to, attribute); FALSE when a fill(...) failed.
template <class Map>
bool ForEachFillPart(const Map& map, DWORD first, DWORD last, bool (*mayFill)(DWORD),
                     const std::function<bool(DWORD, DWORD, DWORD)>& fill) {
  for (POSITION pos = map.GetHeadPosition(); pos;) {
    const auto& range = map.GetNext(pos);
    const DWORD from = std::max(range.start.GetLinear(), first), to = std::min(range.end.GetLinear(), last);
    if (mayFill(range.attribute) && from <= to && !fill(from, to, range.attribute)) return false;
  }
  return true;
}

// --- The templates.

template <class List>
bool SendChangeList(CTargetCommand& command, List& list, const MemoryKindOf& kindOf, bool inRuns) {
  std::vector<DWORD> addresses;
  std::vector<BYTE> values;
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    const auto& node = list.GetNext(pos);
    addresses.push_back(node.m_Address.GetLinear());
    values.push_back(node.m_nValue);
  }
  const DWORD piece = inRuns ? std::max<DWORD>(g_dwWriteBlockSize / 2, 1) : 1;
  std::size_t sent = 0;
  bool ok = true;
  while (ok && sent < addresses.size()) {
    const WORD kind = kindOf(addresses[sent]);
    std::size_t run = 1;
    while (inRuns && sent + run < addresses.size() && addresses[sent + run] == addresses[sent + run - 1] + 1 &&
           kindOf(addresses[sent + run]) == kind)
      ++run;
    ok = WriteEmulatorMemory(command, kind, addresses[sent], &values[sent], static_cast<DWORD>(run), piece);
    if (ok) sent += run;
  }
  for (std::size_t i = 0; i < sent; ++i) list.RemoveHead();
  return ok;
}

template <class Map>
bool ForEachCopyPart(const Map& map, DWORD source, DWORD destination, DWORD count, bool (*mayWrite)(DWORD),
                     bool (*mayRead)(DWORD), const std::function<bool(DWORD, DWORD, DWORD)>& copy) {
  if (count == 0) return true;
  const DWORD d0 = destination, dL = d0 + count - 1, delta = d0 - source;
  for (POSITION to = map.GetHeadPosition(); to;) {
    const auto& r1 = map.GetNext(to);
    const DWORD ds = std::max(r1.start.GetLinear(), d0), de = std::min(r1.end.GetLinear(), dL);
    if (!mayWrite(r1.attribute) || ds > de) continue;
    for (POSITION from = map.GetHeadPosition(); from;) {
      const auto& r2 = map.GetNext(from);
      const DWORD s2 = std::max(r2.start.GetLinear(), ds - delta), e2 = std::min(r2.end.GetLinear(), de - delta);
      if (!mayRead(r2.attribute) || s2 > e2) continue;
      if (!copy(s2, e2, s2 + delta)) return false;
    }
  }
  return true;
}

/*
 * Builds the link's memory description from the modules' records and stops the run on a conflict.
 * take_memory_description parses one record, checks its NOROMWIN flag, and then either adopts it
 * as the link's description or compares it with the one adopted earlier. The flags noRomWinKnown,
 * memoryAdopted and romWindowSet in Link carry what earlier modules settled from call to call.
 * link_fatal does not return, so the checks simply follow one another without passing a result
 * back.
 */
#include "Memcheck.h"

#include <algorithm>

#include "Link.h"
#include "Messages.h"

namespace trel {

namespace {

constexpr std::string_view kStandard = "STANDARD";

// Equal bounds mean that no window is named; the default of 0 to 0 is such a case.
bool namesWindow(const MemoryDescription& m) { return m.romWinStart != m.romWinEnd; }

// The first record settles the flag and later ones must repeat it. It runs before STANDARD modules
// are let go, so they take part as well.
void checkNoRomWin(Link& link, const MemoryDescription& m) {
  if (link.noRomWinKnown && m.noRomWin != link.memory.noRomWin) link_fatal(link, Msg::RomWindowAttributeMismatch);
  link.noRomWinKnown = true;
  link.memory.noRomWin = m.noRomWin;
}

void checkRomWindow(Link& link, const MemoryDescription& m) {
  MemoryDescription& l = link.memory;
  // Under this option the link's window is not changed here. A module must name the same window
  // or, if it names none, have an entry in romWindows with exactly these bounds; a window lying
  // inside a larger entry does not match.
  if (link.settings.has(OPT_ROMWIN)) {
    if (m.noRomWin) link_fatal(link, Msg::NoRomWinSpecified);
    if (namesWindow(m)) {
      if (m.romWinStart != l.romWinStart || m.romWinEnd != l.romWinEnd) link_fatal(link, Msg::RomWindowMismatch);
      return;
    }
    bool allowed = std::any_of(m.romWindows.begin(), m.romWindows.end(), [&](const RomWindowEntry& w) {
      return w.start == l.romWinStart && w.end == l.romWinEnd;
    });
    if (!allowed) link_fatal(link, Msg::InconsistentRomwin);
    return;
  }
  if (m.noRomWin) {
    if (link.romWindowSet) link_fatal(link, Msg::RomWindowAttributeMismatch);
    return;
  }
  if (!namesWindow(m)) return;
  // Without the option the first module that names a window sets it for the link, and later ones
  // must name the same or none.
  if (!link.romWindowSet) {
    l.romWinStart = m.romWinStart;
    l.romWinEnd = m.romWinEnd;
    link.romWindowSet = true;
  } else if (m.romWinStart != l.romWinStart || m.romWinEnd != l.romWinEnd) {
    link_fatal(link, Msg::RomWindowMismatch);
  }
}

// The device's description is taken as it stands: cutting a range where another kind
// overlaps it would lose memory the device has (RAM above segment 0 inside the range of
// the extended ROM, say); only command-line areas and /PDIF merges are cut to fit.
void adopt(Link& link, const MemoryDescription& m) {
  MemoryDescription& l = link.memory;
  std::uint16_t winStart = l.romWinStart, winEnd = l.romWinEnd;
  // The assignment replaces the whole description, so the window saved above is put back
  // afterwards; otherwise a window already in force would give way to the module's.
  l = m;
  l.program = sortedRanges(m.program);
  l.data = sortedRanges(m.data);
  l.above = sortedRanges(m.above);
  l.romWinStart = winStart;
  l.romWinEnd = winEnd;
  link.memoryAdopted = true;
}

// A module's range list against the link's: equal, or under /PDIF merged with a warning.
void compareRanges(Link& link, RangeList& linkRanges, const RangeList& moduleRanges) {
  RangeList mine = sortedRanges(moduleRanges);
  // Equality covers bounds, kinds and the split into ranges: 0-FF plus 100-1FF differs from a
  // single 0-1FF of the same kind.
  if (mine == linkRanges) return;
  if (!link.settings.has(OPT_PDIF)) link_fatal(link, Msg::InconsistentMemoryValues);
  link_warning(link, Msg::MemoryInfoDifferent);
  for (const MemoryRange& r : mine)
    if (insertRange(linkRanges, r, true) == RangeInsert::OverlapsOtherKind) link_fatal(link, Msg::InconsistentMemoryValues);
}

const MemoryRange* lastNvram(const RangeList& list) {
  auto it = std::find_if(list.rbegin(), list.rend(), [](const MemoryRange& r) { return r.kind == MEM_NVRAM; });
  return it == list.rend() ? nullptr : &*it;
}

void compare(Link& link, const MemoryDescription& m) {
  MemoryDescription& l = link.memory;
  if (m.vectorStart != l.vectorStart || m.vectorEnd != l.vectorEnd) link_fatal(link, Msg::MemoryValuesVector);
  compareRanges(link, l.program, m.program);
  if (m.romWindows != l.romWindows) link_fatal(link, Msg::MemoryValuesRomwin);
  if (m.sfrStart != l.sfrStart || m.sfrEnd != l.sfrEnd) link_fatal(link, Msg::MemoryValuesSfr);
  RangeList data = sortedRanges(m.data);
  // This must come before compareRanges on the data lists, which may merge the module's ranges
  // into l.data and so change what b points to. The NVRAM range with the highest start has to
  // agree even under /PDIF.
  const MemoryRange *a = lastNvram(data), *b = lastNvram(l.data);
  if ((a == nullptr) != (b == nullptr) || (a && (a->start != b->start || a->end != b->end)))
    link_fatal(link, Msg::InconsistentMemoryValues);
  if (m.iramStart != l.iramStart || m.iramEnd != l.iramEnd) link_fatal(link, Msg::MemoryValuesInternalRam);
  compareRanges(link, l.data, m.data);
  if (m.programSegments != l.programSegments) link_fatal(link, Msg::MaxProgramSegments);
  if (m.dataSegments != l.dataSegments) link_fatal(link, Msg::MaxDataSegments);
  compareRanges(link, l.above, m.above);
}

}  // namespace

void take_memory_description(Link& link, std::string_view target, std::span<const std::uint8_t> body) {
  MemoryDescription m;
  if (!parseMemoryDefinition(body, m)) {
    link.where.name = link.currentFile;
    link_fatal(link, Msg::BadModule);
  }
  checkNoRomWin(link, m);
  if (target == kStandard) return;
  if (!link.memoryAdopted) {
    adopt(link, m);
    checkRomWindow(link, m);
    return;
  }
  checkRomWindow(link, m);
  compare(link, m);
}

void check_link_target(Link& link) {
  if (link.machineName.empty() || link.machineName == kStandard) link_fatal(link, Msg::AllMachinesStandard);
  if (!link.memory.noRomWin && !link.romWindowSet) link_fatal(link, Msg::NoRomWindow);
}

// insertRange runs without strict here, so an area is cut around ranges of another kind and there
// is no overlap result to test.
void merge_command_areas(Link& link) {
  for (const MemoryRange& r : link.settings.program) insertRange(link.memory.program, r);
  for (const MemoryRange& r : link.settings.data) insertRange(link.memory.data, r);
  for (const MemoryRange& r : link.settings.above) insertRange(link.memory.above, r);
}

}  // namespace trel

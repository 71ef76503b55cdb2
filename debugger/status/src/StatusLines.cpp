// The status window's lines: the four forms as data, and the rule of each line.
#include "status/StatusLines.h"

#include <cstdint>

#include "platform/Text.h"

namespace {

using L = StatusLine;

const StatusForm kForms[] = {
    {StatusKind::Plain, 212, 112, 18, {L::Pc, L::Timer, L::TraceCounter, L::BreakStatus},
     {L::Pc, L::Timer, L::TraceCounter, L::BreakStatus}, {}},
    {StatusKind::Ashling, 277, 278, 29, {L::Pc, L::Timer, L::CycleCounter, L::TraceCounter, L::BreakStatus},
     {L::Pc, L::TraceCounter, L::BreakStatus, L::CycleCounter, L::Timer}, {L::CycleCounter}},
    {StatusKind::PvW27Ice, 25840, 332, 35,
     {L::Pc, L::Timer, L::CycleCounter, L::TraceCounter, L::Coverage, L::BreakStatus},
     {L::Pc, L::TraceCounter, L::BreakStatus, L::CycleCounter, L::Timer, L::Coverage}, {L::CycleCounter, L::Coverage}},
    {StatusKind::Sim, 280, 281, 30,
     {L::Pc, L::Frequency, L::Time, L::CycleCounter, L::TraceCounter, L::Coverage, L::BreakStatus},
     {L::Pc, L::Time, L::TraceCounter, L::BreakStatus, L::CycleCounter, L::Frequency, L::Coverage},
     {L::CycleCounter, L::Frequency, L::Coverage}},
};

struct ListBoxOfLine {
  StatusLine line;
  UINT id;
};
constexpr ListBoxOfLine kListBoxes[] = {{L::Pc, 1237},           {L::Timer, 1336},        {L::Time, 1338},
                                        {L::CycleCounter, 1243}, {L::TraceCounter, 1254}, {L::BreakStatus, 1250},
                                        {L::Frequency, 1255},    {L::Coverage, 1251}};

struct CauseName {
  DWORD cause;
  const char* text;
};
constexpr CauseName kCauseNames[] = {
    {0, "Not yet executed"},     {1, "Powerdown"},           {2, "Address break"},
    {3, "RAM address match"},    {4, "RAM data match"},      {5, "RAM address data match"},
    {6, "Step"},                 {7, "Force break"},         {8, "Trace count"},
    {9, "External signal"},      {10, "Breakpoint"},         {12, "ROM N/A area access"},
    {13, "RAM N/A area access"}, {14, "External signal"},    {15, "RAM address match"},
    {16, "RAM data match"},      {17, "RAM address data match"},
};
constexpr DWORD kLastSimulatorCause = 13;

CString text(const std::string& s) { return CString(s.c_str()); }

// The segment and offset before the cause: the standard window shows it on the first
// in-circuit emulator only, the window with a cycle counter on all but kind 7, the
// simulator's always, the W27 emulator's never.
bool showsBreakAddress(StatusKind kind, int iceType) {
  switch (kind) {
    case StatusKind::Plain: return iceType == 2;
    case StatusKind::Ashling: return iceType != 7;
    case StatusKind::PvW27Ice: return false;
    case StatusKind::Sim: return true;
  }
  return false;
}

CString breakStatusText(StatusKind kind, const StatusContext& context, CStatusTarget& target) {
  const std::vector<DWORD> causes = target.BreakCauses();
  if (causes.empty()) return "Not yet executed";
  std::string line;
  if (showsBreakAddress(kind, context.iceType)) {
    const DWORD linear = target.BreakAddress().GetLinear();
    line = platform::format("%02X:%04XH : ", static_cast<unsigned>(linear >> 16 & 0xFF),
                            static_cast<unsigned>(linear & 0xFFFF));
  }
  line += causes.size() == 1 ? StatusCauseText(causes.front(), kind) : "More than 2 causes";
  return text(line);
}

CString traceCounterText(const StatusContext& context, CStatusTarget& target) {
  if (!context.hasTrace) return "---";
  DWORD pointer = 0;
  BOOL overflow = FALSE;
  target.TracePointer(&pointer, &overflow);
  return text(platform::format("%ld", static_cast<long>(pointer)) + (overflow == 1 ? "(Overflow)" : ""));
}

CString cycleCounterText(CStatusTarget& target) {
  const CCycleCount count = target.CycleCounter();
  return text(platform::format("%u", static_cast<unsigned>(count.m_dwCount)) + (count.m_bOverflow ? " (Overflow)" : ""));
}

// The simulator's time: its cycle count at its operating frequency.
CString simulatorTimeText(const StatusContext& context, CStatusTarget& target) {
  const double cycles = target.CycleCounter().m_dwCount;
  return StatusTimeText(context.simFrequency ? cycles / context.simFrequency : 0.0);
}

CString coverageText(StatusKind kind, const StatusContext& c, CStatusTarget& target) {
  const CoverageCounts counts = kind == StatusKind::Sim ? target.CountCoverage(c.coverageStart, c.coverageEnd) : c.calculated;
  return CoverageText(counts, c.coverageStart, c.coverageEnd);
}

}  // namespace

const StatusForm& StatusFormOf(StatusKind kind) {
  for (const StatusForm& form : kForms)
    if (form.kind == kind) return form;
  return kForms[0];
}

StatusKind StatusKindOfTarget(int iceType) {
  switch (iceType) {
    case 3:
    case 7: return StatusKind::Ashling;
    case 8: return StatusKind::PvW27Ice;
    case 4: return StatusKind::Sim;
    default: return StatusKind::Plain;
  }
}

UINT StatusListBoxId(StatusLine line) {
  for (const ListBoxOfLine& box : kListBoxes)
    if (box.line == line) return box.id;
  return 0;
}

std::optional<StatusLine> StatusLineOfListBox(StatusKind kind, UINT id) {
  for (StatusLine line : StatusFormOf(kind).lines)
    if (StatusListBoxId(line) == id) return line;
  return std::nullopt;
}

std::optional<CString> StatusLineText(StatusKind kind, StatusLine line, const StatusContext& context,
                                      CStatusTarget& target) {
  switch (line) {
    case L::Pc: {
      if (context.moving) return std::nullopt;
      const DWORD linear = target.ProgramCounter().GetLinear();
      return StatusAddressText(linear, target.SymbolAt(linear));
    }
    case L::Timer:
      if (context.debugMode != 0) return CString();
      return StatusTimeText(target.ExecutionTime() / 10000.0);
    case L::Time: return simulatorTimeText(context, target);
    case L::CycleCounter:
      if (context.moving) return std::nullopt;
      return cycleCounterText(target);
    case L::TraceCounter:
      if (context.moving || context.debugMode != 0) return std::nullopt;
      return traceCounterText(context, target);
    case L::BreakStatus:
      if (context.moving) return std::nullopt;
      return breakStatusText(kind, context, target);
    case L::Frequency: return text(platform::format("%u Hz", static_cast<unsigned>(context.simFrequency)));
    case L::Coverage: return coverageText(kind, context, target);
  }
  return std::nullopt;
}

CString StatusTimeText(double x) {
  if (x == 0) return "0 sec";
  if (x < 0.000001) return text(platform::format("%f nsec", x * 1000 * 1000 * 1000));
  if (x < 0.001) return text(platform::format("%f usec", x * 1000 * 1000));
  if (x < 1) return text(platform::format("%f msec", x * 1000));
  if (x < 60) return text(platform::format("%f sec", x));
  // Whole minutes and hours by unsigned division of the truncated seconds.
  const auto whole = static_cast<std::uint64_t>(x);
  if (x < 3600) {
    const std::uint64_t m = whole / 60;
    return text(platform::format("%02lu:%f", static_cast<unsigned long>(m), x - 60.0 * static_cast<double>(m)));
  }
  const std::uint64_t h = whole / 3600;
  const double rest = x - 3600.0 * static_cast<double>(h);
  const std::uint64_t m = static_cast<std::uint64_t>(rest) / 60;
  return text(platform::format("%lu:%02lu:%f", static_cast<unsigned long>(h), static_cast<unsigned long>(m),
                               rest - 60.0 * static_cast<double>(m)));
}

const char* StatusCauseText(DWORD cause, StatusKind kind) {
  if (kind == StatusKind::Sim && cause > kLastSimulatorCause) return "?????";
  for (const CauseName& name : kCauseNames)
    if (name.cause == cause) return name.text;
  return "?????";
}

CString StatusAddressText(DWORD linear, const CString& symbol) {
  const unsigned segment = linear >> 16 & 0xFF, offset = linear & 0xFFFF;
  if (symbol.IsEmpty()) return text(platform::format("%02X:%04XH", segment, offset));
  return text(platform::format("%s (%02X:%04XH)", symbol.GetString(), segment, offset));
}

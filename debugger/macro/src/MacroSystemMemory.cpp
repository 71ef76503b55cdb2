// DSM, CSM and VSM: show, change and verify the emulator's own system memory, which lies
// from 4000H up to 1FFFFH.
#include <algorithm>
#include <optional>

#include "macro/MacroJ5Base.h"
#include "macrorun/MacroBodyFamilies.h"
#include "macrorun/MacroLog.h"
#include "platform/Text.h"
#include "resources/VexoStrings.h"
#include "target/SystemCommand.h"

namespace {

constexpr int kCodeDisplay = 1010, kCodeChange = 1011, kCodeVerify = 1012;
constexpr int kKindValue = 317, kKindAddress = 318, kKindStart = 320, kKindEnd = 321;
constexpr int kKindTrace = 390, kKindDram = 392;
constexpr DWORD kFirst = 0x4000, kEnd = 0x20000;
// The emulator's fill and compare take a 16-bit count: longer ranges go in pieces.
constexpr DWORD kPiece = 0x8000;
constexpr DWORD kNoDifference = 0xFFFFFFFF;

struct SystemRange {
  DWORD start = 0, end = 0;
  bool single = true;
};

const MacroParam* find(const MacroInfo& info, int kind) {
  for (int i = 0; i < info.params.GetSize(); ++i)
    if (info.params[i].kind == kind) return &info.params[i];
  return nullptr;
}

bool addressValid(CMainFrame& frame, DWORD address) {
  if (address >= kFirst && address < kEnd) return true;
  MacroLogError(frame, platform::format("\r\n%05XH : ", static_cast<unsigned>(address)), IDS_ADDRESS_OUT_OF_RANGE);
  return false;
}

// The address, or the range checked start, end, then order.
std::optional<SystemRange> rangeOf(CMainFrame& frame, const MacroInfo& info) {
  SystemRange range;
  if (const MacroParam* address = find(info, kKindAddress); address && !find(info, kKindStart)) {
    range.start = range.end = static_cast<DWORD>(address->value);
    if (!addressValid(frame, range.start)) return std::nullopt;
    return range;
  }
  const MacroParam* start = find(info, kKindStart);
  const MacroParam* end = find(info, kKindEnd);
  if (!start || !end) return std::nullopt;
  range = {static_cast<DWORD>(start->value), static_cast<DWORD>(end->value), false};
  if (!addressValid(frame, range.start) || !addressValid(frame, range.end)) return std::nullopt;
  if (range.start > range.end) {
    MacroLogError(frame, IDS_START_ABOVE_END);
    return std::nullopt;
  }
  return range;
}

// " --" for a byte that no reply carried (the simulator sends nothing).
std::string byteText(DWORD address) {
  BYTE byte = 0;
  CSystemCommand command;
  command.ReadSystemRamByte(address, &byte);
  if (command.IsSimulator() || !command.IsOk()) return "--";
  return platform::format("%02X", byte);
}

void displaySystemRam(CMainFrame& frame, MacroInfo& info) {
  const std::optional<SystemRange> range = rangeOf(frame, info);
  if (!range) return;
  if (range->single) {
    return MacroLogText(frame, platform::format("\r\n%05X : %sH", static_cast<unsigned>(range->start),
                                                byteText(range->start).c_str()));
  }
  const DWORD lineStart = range->start & ~DWORD{7};
  std::string line = platform::format("\r\n%05X :", static_cast<unsigned>(lineStart));
  line.append(3 * (range->start - lineStart), ' ');
  for (DWORD a = range->start; a <= range->end; ++a) {
    if ((a & 7) == 0) line = platform::format("\r\n%05X :", static_cast<unsigned>(a));
    line += " " + byteText(a);
    if ((a & 7) == 7) {
      MacroLogText(frame, line);
      line.clear();
    }
  }
  MacroLogText(frame, line);
}

void changeSystemRam(CMainFrame& frame, MacroInfo& info) {
  const std::optional<SystemRange> range = rangeOf(frame, info);
  const MacroParam* value = find(info, kKindValue);
  if (!range || !value) return;
  if (value->value >= 0x100) return MacroLogError(frame, IDS_VALUE_OUT_OF_RANGE);
  const auto byte = static_cast<BYTE>(value->value);
  if (range->single) {
    CSystemCommand().WriteSystemRam(range->start, 1, &byte);
    return;
  }
  for (DWORD a = range->start; a <= range->end; a += kPiece)
    CSystemCommand().FillSystemRam(a, static_cast<WORD>(std::min(kPiece, range->end - a + 1)), byte);
}

WORD memoryKindOf(const MacroInfo& info) {
  if (find(info, kKindTrace)) return 0x3B00;
  if (find(info, kKindDram)) return 0x3B02;
  return 0x3B01;  // SYSRAM
}

// "No error." only when every piece was compared and none differed; a piece the emulator
// refused has been reported and ends the compare.
void verifySystemRam(CMainFrame& frame, MacroInfo& info) {
  const std::optional<SystemRange> range = rangeOf(frame, info);
  const MacroParam* other = find(info, kKindAddress);
  if (!range || !other) return;
  if (CSystemCommand::IsSimulator()) return MacroLogError(frame, IDS_MACRO_INVALID_COMMAND);
  const auto base = static_cast<DWORD>(other->value);
  // The emulator takes the other memory's address in 16 bits: a compare that would reach
  // past 64 KB there is refused rather than wrapped to its start.
  const ULONGLONG otherLast = ULONGLONG{base} + (range->end - range->start);
  if (otherLast > 0xFFFF) {
    const auto shown = static_cast<unsigned>(std::min<ULONGLONG>(otherLast, 0xFFFFFFFF));
    return MacroLogError(frame, platform::format("\r\n%05XH : ", shown), IDS_ADDRESS_OUT_OF_RANGE);
  }
  const WORD kind = memoryKindOf(info);
  for (DWORD a = range->start; a <= range->end; a += kPiece) {
    DWORD difference = kNoDifference;
    CSystemCommand command;
    const auto count = static_cast<WORD>(std::min(kPiece, range->end - a + 1));
    // Each piece is compared with the place as far on in the other memory.
    const auto place = static_cast<WORD>(base + (a - range->start));
    if (!command.CompareSystemRam(a, count, kind, place, &difference).IsOk())
      return;
    if (difference != kNoDifference)
      return MacroLogText(frame, platform::format("\r\nError address : %XH", static_cast<unsigned>(difference)));
  }
  MacroLogText(frame, "\r\nNo error.");
}

}  // namespace

void AddSystemMemoryBodies(MacroBodyTable& bodies) {
  bodies[kCodeDisplay] = displaySystemRam;
  bodies[kCodeChange] = changeSystemRam;
  bodies[kCodeVerify] = verifySystemRam;
}

// Searches walk the range lists in their stored order. A segment-0 search takes the first
// range that holds the offset; an extended search takes the first range that does not
// end before the address and accepts it when it does not start after it, a range that
// spans several segments covering the inner segments between the given bounds.
#include "Adrchk.h"

#include "Asm.h"
#include "Messages.h"
#include "Segments.h"

namespace kasmo {

namespace {

// Orders addresses by segment first and by offset only within the same segment. The test is
// strict, so an address equal to a range's last one is not past it, which keeps range ends
// inclusive in searchExtended.
bool before(std::uint32_t segA, std::uint32_t offA, std::uint32_t segB, std::uint32_t offB) {
  return segA < segB || (segA == segB && offA < offB);
}

// Where to look for one kind of memory. hasMemory uses segmentZero alone for physical segment 0,
// and the other three fields for higher segments.
struct MemorySpec {
  RangeList segmentZero;  // RL_Count: none
  bool codeCount;         // counted against the code segment count (else data)
  RangeList extended;
  bool romBounds;         // clipped to ROM low/high (else RAM low/high)
};

MemorySpec specOf(Memory kind) {
  switch (kind) {
    case Memory::Code: return {RL_Code, true, RL_ExtRom, true};
    case Memory::Data: return {RL_Data, false, RL_ExtRam, false};
    case Memory::NvData: return {RL_NvRam, false, RL_ExtNv, false};
    case Memory::NvCode: return {RL_NvRom, true, RL_ExtNv, false};
    case Memory::RomInData: return {RL_Count, false, RL_ExtRom, false};
    case Memory::RamCode: return {RL_Count, true, RL_ExtRam, true};
  }
  return {RL_Count, false, RL_Count, false};
}

// The single result slot that the searches share. A successful search overwrites it and a failed
// one leaves the older window in place, so lastWindow is meaningful only right after a search that
// returned true.
MemoryWindow& window(Asm& a) { return a.seg.lastWindow; }

// Compares offsets only, with both ends inclusive. The window becomes the whole range, not clipped
// to any bounds.
bool searchSegmentZero(Asm& a, RangeList list, std::uint32_t offset) {
  for (const MemoryRange& r : a.dev.map.ranges[list]) {
    if (r.start <= offset && offset <= r.end) {
      window(a) = {r.startSeg, r.start, r.endSeg, r.end};
      return true;
    }
  }
  return false;
}

bool searchExtended(Asm& a, RangeList list, std::uint32_t seg, std::uint32_t offset, std::uint32_t low,
                    std::uint32_t high) {
  for (const MemoryRange& r : a.dev.map.ranges[list]) {
    if (before(r.endSeg, r.end, seg, offset)) continue;
    // Giving up here instead of trying the next range relies on the list being in ascending
    // address order: once a range starts after the address, no later one could hold it.
    if (before(seg, offset, r.startSeg, r.start)) return false;
    // A range from 1:8000H to 3:7FFFH gives 8000H to high in segment 1, low to high in segment 2,
    // and low to 7FFFH in segment 3. An inner segment is thus limited by the bounds even though
    // the range runs straight through it.
    std::uint32_t start = r.startSeg == seg ? r.start : low;
    std::uint32_t end = r.endSeg == seg ? r.end : high;
    if (offset < start || offset > end) return false;
    window(a) = {seg, start, seg, end};
    return true;
  }
  return false;
}

// Tests segments only, so a range that covers just part of the segment is enough.
bool rangeInSegment(const std::vector<MemoryRange>& list, std::uint32_t seg) {
  for (const MemoryRange& r : list)
    if (r.startSeg <= seg && seg <= r.endSeg) return true;
  return false;
}

// Bit usages count in bits, so the division gives the byte that holds the bit: bit address 1234H
// lies in byte 246H.
std::uint32_t byteOf(std::uint32_t usage, std::uint32_t value) { return isBitUsage(usage) ? value / 8 : value; }

// Drops the 10H mark that separates a bit usage from its byte usage, so that both reach the same
// case of a switch.
std::uint32_t memoryKind(std::uint32_t usage) { return usage & ~0x10u; }

// Whether memory of the kind holds the address; the found area is the result window.
bool hasMemory(Asm& a, Memory kind, std::uint32_t seg, std::uint32_t offset) {
  MemorySpec lists = specOf(kind);
  const DeviceMemoryMap& m = a.dev.map;
  // Segment 0 ends here: neither the segment count nor the low and high bounds are applied to it.
  if (seg == 0) return lists.segmentZero != RL_Count && searchSegmentZero(a, lists.segmentZero, offset);
  std::uint32_t count = lists.codeCount ? codeSegmentCount(a) : dataSegmentCount(a);
  if (seg >= count) return false;
  std::uint32_t low = lists.romBounds ? m.romLow : m.ramLow;
  std::uint32_t high = lists.romBounds ? m.romHigh : m.ramHigh;
  return searchExtended(a, lists.extended, seg, offset, low, high);
}

bool inInternalRam(const Asm& a, std::uint32_t offset) { return a.dev.map.internalRam.contains(offset); }

}  // namespace

bool inSfrArea(const Asm& a, std::uint32_t offset) { return a.dev.map.sfr.contains(offset); }

// SFR and internal RAM addresses are not part of the window even when they lie between its ends.
// The answer is false in every mode but RW_Window, so callers that must tell "not specified" from
// "outside" test the mode themselves.
bool inRomWindow(const Asm& a, std::uint32_t offset) {
  return a.target.romWindowMode == RW_Window && a.target.windowStart <= offset && offset <= a.target.windowEnd &&
         !inSfrArea(a, offset) && !inInternalRam(a, offset);
}

const MemoryWindow& lastWindow(const Asm& a) { return a.seg.lastWindow; }

// Looks only at whether ranges are present, without searching for an offset, so the last window
// stays as it was.
bool memoryExists(const Asm& a, Memory kind, std::uint32_t seg) {
  const DeviceMemoryMap& m = a.dev.map;
  if (seg == 0) {
    switch (kind) {
      case Memory::Code:
      case Memory::RomInData: return !m.ranges[RL_Code].empty();
      case Memory::NvData:
      case Memory::NvCode: return !m.ranges[RL_NvRam].empty();
      default: return !m.ranges[RL_Data].empty();
    }
  }
  MemorySpec lists = specOf(kind);
  std::uint32_t count = lists.codeCount ? codeSegmentCount(a) : dataSegmentCount(a);
  return seg < count && rangeInSegment(m.ranges[lists.extended], seg);
}

// The result is a byte offset for bit usages too, as memoryKind removes the bit mark. A segment
// without matching memory starts at 0.
std::uint32_t initialLocation(const Asm& a, std::uint32_t usage, std::uint32_t seg) {
  const DeviceMemoryMap& m = a.dev.map;
  std::uint32_t kind = memoryKind(usage);
  if (seg == 0) {
    auto firstStart = [&](RangeList list) { return m.ranges[list].empty() ? 0u : m.ranges[list].front().start; };
    switch (kind) {
      case U_Code: return firstStart(RL_Code);
      // Internal RAM is preferred, so data starts there even if the first data range begins lower.
      case U_Data: return m.internalRam.present() ? m.internalRam.start : firstStart(RL_Data);
      case U_NvData: return firstStart(RL_NvRam);
      case U_Table:
        if (a.target.romWindowMode == RW_NotSpecified) return 0;
        if (a.target.romWindowMode == RW_None) return m.romWindows.empty() ? 0 : m.romWindows.front().start;
        return a.target.windowStart;
    }
    return 0;
  }
  RangeList list = kind == U_Data ? RL_ExtRam : kind == U_NvData ? RL_ExtNv : RL_ExtRom;
  for (const MemoryRange& r : m.ranges[list]) {
    if (r.startSeg == seg) return r.start;
    // A range that began in an earlier segment enters this one at offset 0. With a range from
    // 1:8000H to 3:7FFFH, segment 1 starts at 8000H and segments 2 and 3 at 0.
    if (r.startSeg < seg && seg <= r.endSeg) return 0;
  }
  return 0;
}

// The order of the tests decides when areas overlap: SFR and internal RAM first, then the ROM
// window or ROM data, then NV data, then ordinary data. A plain number carries no segment and is
// taken as segment 0.
std::uint32_t dataAddressKind(Asm& a, const ExprValue& v, bool bit) {
  std::uint32_t seg = v.usage == U_Number ? 0 : v.physSeg;
  std::uint32_t off = bit ? v.value / 8 : v.value;
  auto as = [bit](std::uint32_t byteUsage) { return bit ? (byteUsage | 0x10) : byteUsage; };
  if (seg >= dataSegmentCount(a)) return U_None;
  if (seg == 0) {
    if (inSfrArea(a, off) || inInternalRam(a, off)) return as(U_Data);
    // Without a window choice the address cannot be recognised as table data by position. The run
    // is flagged for a later check, an operand already typed as table keeps that type, and others
    // go on to the NV data and data searches.
    if (a.target.romWindowMode == RW_NotSpecified) {
      reportWarning(a, W_RomWindowNotSpecified);
      a.seg.deferred |= DF_RomWindowLater;
      if (memoryKind(v.usage) == U_Table) return as(U_Table);
    } else if (inRomWindow(a, off)) {
      return as(U_Table);
    }
  } else if (hasMemory(a, Memory::RomInData, seg, off)) {
    return as(U_Table);
  }
  if (hasMemory(a, Memory::NvData, seg, off)) return as(U_NvData);
  if (hasMemory(a, Memory::Data, seg, off)) return as(U_Data);
  reportErrorText(a, E_OutOfRange, "memory not exist at the address");
  return U_None;
}

namespace {

// The ROM window test of a data area that was found.
void romWindowTest(Asm& a, std::uint32_t seg, std::uint32_t off) {
  if (seg != 0) return;
  if (a.target.romWindowMode == RW_NotSpecified)
    reportWarning(a, W_RomWindowNotSpecified);
  else if (a.target.romWindowMode == RW_Window && inRomWindow(a, off))
    reportWarning(a, W_AddressRange);
}

// The coarse test before any range search. It reports errors, while the finer mismatches found
// later in checkReallyUsage are warnings. Every kind except code is held to the RAM bounds, table
// data included.
bool boundsFit(Asm& a, bool code, std::uint32_t seg, std::uint32_t off) {
  const DeviceMemoryMap& m = a.dev.map;
  if (seg >= (code ? codeSegmentCount(a) : dataSegmentCount(a))) {
    reportError(a, E_PhysSegRange);
    return false;
  }
  std::uint32_t low = code ? m.romLow : m.ramLow, high = code ? m.romHigh : m.ramHigh;
  if (off < low || off > high) {
    reportError(a, E_OutOfRange);
    return false;
  }
  return true;
}

}  // namespace

bool checkReallyUsage(Asm& a, const ExprValue& v) {
  // A relocatable value has no final address yet, so it passes untested.
  if (v.relocBase != 0) return true;
  std::uint32_t kind = memoryKind(v.usage);
  if (kind == U_Number || kind == U_None) return true;
  std::uint32_t seg = v.physSeg, off = byteOf(v.usage, v.value);
  if (!boundsFit(a, kind == U_Code, seg, off)) return false;
  switch (kind) {
    case U_Code:
      if (!hasMemory(a, Memory::Code, seg, off) && !hasMemory(a, Memory::NvCode, seg, off) &&
          !hasMemory(a, Memory::RamCode, seg, off)) {
        reportWarning(a, W_AddressRange);
        return false;
      }
      return true;
    case U_Data:
      // These areas are accepted before the search, since they need not appear in the data ranges,
      // and they skip the ROM window test.
      if (seg == 0 && (inSfrArea(a, off) || inInternalRam(a, off))) return true;
      if (!hasMemory(a, Memory::Data, seg, off)) {
        reportWarning(a, W_AddressRange);
        return false;
      }
      romWindowTest(a, seg, off);
      return true;
    case U_NvData:
      if (hasMemory(a, Memory::NvData, seg, off)) {
        romWindowTest(a, seg, off);
        return true;
      }
      reportWarning(a, seg == 0 && a.target.romWindowMode == RW_NotSpecified ? W_RomWindowNotSpecified : W_AddressRange);
      return false;
    case U_Table:
      if (seg != 0) {
        if (hasMemory(a, Memory::RomInData, seg, off)) return true;
        reportWarning(a, W_AddressRange);
        return false;
      }
      // Tested before the window mode, so that such an address draws the range warning even when
      // no mode was specified.
      if (inSfrArea(a, off) || inInternalRam(a, off)) {
        reportWarning(a, W_AddressRange);
        return false;
      }
      // Table data in segment 0 is refused here, whereas a data address found in memory passes
      // with the same warning.
      if (a.target.romWindowMode == RW_NotSpecified) {
        reportWarning(a, W_RomWindowNotSpecified);
        return false;
      }
      if (!inRomWindow(a, off)) {
        reportWarning(a, W_AddressRange);
        return false;
      }
      return true;
  }
  reportInternal(a, "Check_Really_Usage defined by ", "adrchk.c");
}

namespace {

// Cuts an area so that it does not contain the excluded area around the address.
void cutAround(MemoryWindow& w, const Area& excluded, std::uint32_t offset) {
  if (!excluded.present()) return;
  if (w.start <= excluded.end && offset > excluded.end) w.start = excluded.end + 1;
  if (w.end >= excluded.start && offset < excluded.start) w.end = excluded.start - 1;
}

std::optional<MemoryWindow> tableArea(Asm& a, std::uint32_t seg, std::uint32_t off) {
  const DeviceMemoryMap& m = a.dev.map;
  if (seg != 0) {
    if (hasMemory(a, Memory::RomInData, seg, off)) return lastWindow(a);
    return std::nullopt;
  }
  MemoryWindow w{0, m.ramLow, 0, m.ramHigh};
  // With no window choice the area may be anything within the RAM bounds, so the SFR and internal
  // RAM tests that inRomWindow would make are needed here.
  if (a.target.romWindowMode == RW_NotSpecified) {
    if (inSfrArea(a, off) || inInternalRam(a, off) || off < m.ramLow || off > m.ramHigh) return std::nullopt;
  } else {
    if (!inRomWindow(a, off)) return std::nullopt;
    w = {0, a.target.windowStart, 0, a.target.windowEnd};
  }
  cutAround(w, m.sfr, off);
  cutAround(w, m.internalRam, off);
  return w;
}

}  // namespace

std::optional<MemoryWindow> absoluteSegmentArea(Asm& a, std::uint32_t usage, std::uint32_t seg,
                                                std::uint32_t offset, bool ramResident) {
  switch (memoryKind(usage)) {
    case U_Code:
      if (hasMemory(a, ramResident ? Memory::RamCode : Memory::Code, seg, offset)) return lastWindow(a);
      if (hasMemory(a, Memory::NvCode, seg, offset)) return lastWindow(a);
      return std::nullopt;
    case U_Data: {
      if (seg == 0 && inSfrArea(a, offset)) return std::nullopt;
      if (!hasMemory(a, Memory::Data, seg, offset)) return std::nullopt;
      // The window is copied before cutting, so the shared result keeps the full range.
      MemoryWindow w = lastWindow(a);
      if (seg == 0) cutAround(w, a.dev.map.sfr, offset);
      return w;
    }
    case U_NvData:
      if (hasMemory(a, Memory::NvData, seg, offset)) return lastWindow(a);
      return std::nullopt;
    case U_Table: return tableArea(a, seg, offset);
  }
  reportInternal(a, "Get_AbsoluteSegmentArea defined by ", "adrchk.c");
}

std::uint32_t areaEnd(std::uint32_t usage, const std::optional<MemoryWindow>& area) {
  // The largest value serves as "no limit", so a comparison against the end never stops growth.
  if (!area) return 0xFFFFFFFFu;
  // The last bit of the last byte: an end of 1FFFH becomes FFFFH.
  return isBitUsage(usage) ? 8 * area->end + 7 : area->end;
}

// Segment 0 is always refused. In higher segments ROM readable as data is tried before NV data.
std::uint32_t overlayAreaEnd(Asm& a, std::uint32_t seg, std::uint32_t offset) {
  if (seg > 0) {
    if (std::optional<MemoryWindow> w = tableArea(a, seg, offset)) return w->end;
    if (hasMemory(a, Memory::NvData, seg, offset)) return lastWindow(a).end;
  }
  reportError(a, E_OverlayRange);
  return 0;
}

namespace {


// Of the access bits, 5H are the writes and 0AH the reads; 0CH marks the accesses that need an
// even address.
bool isWrite(std::uint32_t access) { return (access & 0x5) != 0; }

void checkHighByte(Asm& a, const ExprValue& v, std::uint32_t access, std::uint32_t& deferred) {
  if (!(access & 0xC)) return;
  if (v.relocBase != 0 && !absoluteListing(a)) {
    deferred |= DF_HighByteLater;
    return;
  }
  std::uint32_t seg = v.usage == U_Number ? 0 : v.physSeg;
  // SFR addresses are left to checkSfrAccess, which judges them by the device's access table.
  if (seg == 0 && inSfrArea(a, v.value)) return;
  if (v.value & 1) reportWarning(a, W_HighByte);
}

void checkUsageForWrite(Asm& a, const ExprValue& v, bool bit, std::uint32_t access, std::uint32_t& deferred) {
  std::uint32_t kind = memoryKind(v.usage);
  if (kind != U_Number && kind != U_None) {
    bool fits = bit ? isBitUsage(v.usage) : (!isBitUsage(v.usage) && kind != U_Code);
    if (!fits) reportWarning(a, W_UsageMismatch);
  }
  if (!isWrite(access)) return;
  if (v.relocBase != 0 && !absoluteListing(a)) {
    // The write is postponed until the address is known, but an operand of table usage is already
    // certain to be in ROM and gets its error now.
    deferred |= DF_RomWriteLater;
    if (kind == U_Table) reportError(a, E_CannotWriteRom);
    return;
  }
  std::uint32_t seg = v.usage == U_Number ? 0 : v.physSeg;
  if (v.usage == U_Number || seg == 0)
    reportWarning(a, W_WriteRomWindow);
  else
    reportError(a, E_CannotWriteRom);
}

void checkSegmentAgainst(Asm& a, const ExprValue& v, std::uint32_t count) {
  // A segment not yet settled is passed over. In absolute listing an undetermined one counts as
  // known too.
  bool known = v.physState == PS_Known || (absoluteListing(a) && v.physState == PS_Undetermined);
  if (known && v.physSeg >= count) reportError(a, E_PhysSegRange);
}

void checkSfrAccess(Asm& a, const ExprValue& v, bool bit, std::uint32_t access) {
  const DeviceMemoryMap& m = a.dev.map;
  if (m.sfrAccess.empty()) return;
  bool segmentZero = (v.physState == PS_Known && v.physSeg == 0) || !v.isAddress();
  if (!segmentZero || (v.relocBase != 0 && !absoluteListing(a))) return;
  std::uint32_t byte = bit ? v.value / 8 : v.value;
  if (!inSfrArea(a, byte)) return;
  // The table repeats over the SFR area when it is shorter. With an area from F000H and 256
  // entries, byte F123H uses entry 23H.
  const SfrAccessEntry& e = m.sfrAccess[(byte - m.sfr.start) % m.sfrAccess.size()];
  if (bit) {
    // The low three bits select the bit within the byte: bit address 78005H is bit 5 of F000H,
    // mask 20H.
    std::uint8_t mask = static_cast<std::uint8_t>(1u << (v.value & 7));
    bool badRead = (access & 0xA) && !(e.readable & mask);
    bool badWrite = (access & 0x5) && !(e.writable & mask);
    if (badRead || badWrite) reportWarning(a, W_IllegalSfrAccess);
    return;
  }
  // The attribute's low four bits are the permitted accesses. Access 8 against attribute 23H is
  // refused, and because 20H is set the high byte warning is chosen over the general one.
  if ((access & ~e.attribute & 0xF) == 0) return;
  bool sMark = ((access & 8) && (e.attribute & 0x20)) || ((access & 4) && (e.attribute & 0x10));
  reportWarning(a, sMark ? W_SfrHighByte : W_IllegalSfrAccess);
}

}  // namespace

// The checks run in a fixed order, which is also the order of their messages. Only the first two
// can defer; the SFR check silently skips relocatable operands.
std::uint32_t checkOperand(Asm& a, std::uint32_t checks, const ExprValue& v, std::uint32_t access) {
  std::uint32_t deferred = 0;
  bool bit = (checks & CK_BitAddress) != 0;
  if (checks & CK_HighByte) checkHighByte(a, v, access, deferred);
  if (checks & CK_Usage) checkUsageForWrite(a, v, bit, access, deferred);
  if (checks & CK_CodeSegment) checkSegmentAgainst(a, v, codeSegmentCount(a));
  if (checks & CK_DataSegment) checkSegmentAgainst(a, v, dataSegmentCount(a));
  if (checks & CK_Sfr) checkSfrAccess(a, v, bit, access);
  return deferred;
}

bool romReadable(const Asm& a, std::uint32_t seg, std::uint32_t offset, bool word) {
  if (seg >= dataSegmentCount(a)) return false;
  if (seg != 0) return true;
  // A word needs both bytes in the window: with a window ending at 7FFFH, a word at 7FFFH fails
  // because 8000H is outside.
  return inRomWindow(a, offset) && (!word || inRomWindow(a, offset + 1));
}

}  // namespace kasmo

// The location model. Absolute segments keep one counter per kind and physical segment,
// taken up again whenever the kind returns to that segment; relocatable segments keep
// their counters in their segment records. Every change of segment first saves the
// current context, so a counter is never lost between two directives.
#include "Segments.h"

#include <algorithm>

#include "Asm.h"
#include "DirectiveSupport.h"
#include "Directives.h"
#include "Fixup.h"
#include "Messages.h"

namespace kasmo {

namespace {

constexpr std::uint32_t kUsageOfKind[kSegmentKinds] = {U_Code, U_Data, U_Bit, U_NvData, U_NvBit, U_Table};
// Physical segments are 8-bit: a larger count from a device file never sizes a table beyond them.
constexpr std::uint32_t kMaxSegments = 256;

// Index of a segment kind (its usage type) in the counter tables, or -1.
int segmentKindIndex(std::uint32_t usage) {
  for (int i = 0; i < kSegmentKinds; ++i)
    if (kUsageOfKind[i] == usage) return i;
  return -1;
}

LocationCounter& counterOf(Asm& a, int kind, std::uint32_t seg) {
  static LocationCounter outside;
  auto& table = a.seg.counters[static_cast<std::size_t>(kind)];
  if (seg >= table.size()) {
    outside = {};
    return outside;
  }
  return table[seg];
}

bool isAbsolute(const LocationState& loc) { return loc.segment == nullptr; }

void addArea(Asm& a, const AreaRecord& area) {
  if (a.pass == P_One) a.seg.areas.push_back(area);
}

void areaOfCounter(Asm& a, std::uint32_t usage, std::uint32_t seg, const LocationCounter& c) {
  if (c.highest > c.start) addArea(a, {usage, PS_Known, seg, c.start, c.highest - c.start, 0, 0, false});
}

void saveContext(Asm& a) {
  contentEnd(a);
  gbEndArea(a);
  LocationState& loc = a.loc;
  int kind = segmentKindIndex(loc.usage);
  if (isAbsolute(loc)) {
    if (kind < 0) return;
    if (loc.inOverlay) {
      addArea(a, {loc.usage, PS_Known, loc.physSeg, loc.start, loc.highest - loc.start, loc.overlayPhysSeg,
                  loc.overlayStart, true});
      return;
    }
    counterOf(a, kind, loc.physSeg) = {loc.start, loc.highest, loc.location};
    a.seg.lastSeg[static_cast<std::size_t>(kind)] = loc.physSeg;
    return;
  }
  SegmentRecord& r = *loc.segment->segment;
  r.current = loc.location;
  r.highest = std::max(r.highest, loc.highest);
  if (loc.inOverlay) {
    r.overlayCurrent = loc.overlayLocation;
    r.overlayHighest = loc.overlayHighest;
  }
}

void setCounter(LocationState& loc, const LocationCounter& c) {
  loc.start = c.start;
  loc.highest = c.highest;
  loc.location = c.current;
}

std::uint32_t memorySize(const Asm& a, std::uint32_t usage) {
  const DeviceMemoryMap& m = a.dev.map;
  switch (usage & ~0x10u) {
    case U_Code:
    case U_Table: return m.romHigh - m.romLow;
    default: {
      std::uint32_t size = m.ramHigh - m.ramLow;
      return isBitUsage(usage) ? 8 * size + 7 : size;
    }
  }
}

}  // namespace

std::uint32_t codeSegmentCount(const Asm& a) {
  return a.opt.memoryModel == kModelLarge ? a.dev.map.codeSegments : 1;
}

std::uint32_t dataSegmentCount(const Asm& a) { return a.target.noFar ? 1 : a.dev.map.dataSegments; }

void resetLocationCounters(Asm& a) {
  for (int kind = 0; kind < kSegmentKinds; ++kind) {
    std::uint32_t usage = kUsageOfKind[kind];
    std::uint32_t count = std::min(usage == U_Code ? codeSegmentCount(a) : dataSegmentCount(a), kMaxSegments);
    auto& table = a.seg.counters[static_cast<std::size_t>(kind)];
    table.assign(count, LocationCounter{});
    for (std::uint32_t seg = 0; seg < count; ++seg) {
      std::uint32_t byteUsage = usage & ~0x10u;
      std::uint32_t initial = initialLocation(a, byteUsage == U_Data || byteUsage == U_NvData ? byteUsage : usage, seg);
      if (isBitUsage(usage)) initial *= 8;
      table[seg] = {initial, initial, initial};
    }
  }
  LocationState& loc = a.loc;
  loc.start = loc.highest = loc.location = a.dev.map.romLow;
  loc.inOverlay = false;
  std::optional<MemoryWindow> area = absoluteSegmentArea(a, U_Code, 0, 0, false);
  loc.limit = area ? area->end : a.dev.map.romHigh;
}

void resetSegmentsForPass(Asm& a) {
  a.loc = LocationState{};
  resetLocationCounters(a);
  a.seg.lastSeg.fill(0);
}

void endSegmentsPass1(Asm& a) {
  saveContext(a);
  // A segment's size is what pass 1 placed in it; pass 2 starts its counters again.
  for (SegmentRecord& r : a.sym.segments)
    if (!(r.attribute & 0x400)) r.size = r.highest;
  for (int kind = 0; kind < kSegmentKinds; ++kind) {
    const auto& table = a.seg.counters[static_cast<std::size_t>(kind)];
    for (std::uint32_t seg = 0; seg < table.size(); ++seg) areaOfCounter(a, kUsageOfKind[kind], seg, table[seg]);
  }
}

bool segmentExistenceTest(Asm& a, std::uint32_t usage, std::uint32_t seg) {
  std::uint32_t kind = usage & ~0x10u;
  std::uint32_t count = kind == U_Code ? codeSegmentCount(a) : dataSegmentCount(a);
  if (seg >= count) {
    reportError(a, E_PhysSegRange);
    return false;
  }
  bool present = false;
  switch (kind) {
    case U_Code:
      present = memoryExists(a, Memory::Code, seg) || memoryExists(a, Memory::NvCode, seg) ||
                (seg > 0 && memoryExists(a, Memory::Data, seg));
      break;
    case U_Data: present = memoryExists(a, Memory::Data, seg); break;
    case U_NvData: present = memoryExists(a, Memory::NvData, seg); break;
    case U_Table:
      present = seg > 0 ? memoryExists(a, Memory::RomInData, seg) : a.target.romWindowMode != RW_None;
      break;
    default: present = true; break;
  }
  if (!present) reportWarning(a, W_PhysSegRange);
  return true;
}

void checkLocationLimits(Asm& a) {
  const LocationState& loc = a.loc;
  if (loc.location > loc.limit + 1) reportError(a, E_LocationRange);
  if (loc.inOverlay && loc.overlayLocation > loc.overlayLimit + 1) reportError(a, E_OverlayRange);
}

// ---- absolute segment directives ----

namespace {

struct AbsoluteOperands {
  bool hasSeg = false, segAbsolute = false;
  std::uint32_t seg = 0;
  bool hasAt = false, atAbsolute = false;
  ExprValue at;
  bool hasOvl = false;
  ExprValue ovl;
};

// Reads an absolute expression for "#", AT or OVL; false when it may not be used.
bool absoluteOperand(Asm& a, ExprValue& value, bool labelsForbidden) {
  std::uint32_t unused = 0;
  bool ok = readAbsoluteExpression(a, unused);
  value = a.expr.value;
  if (labelsForbidden && isLocationDependent(a)) {
    reportError(a, E_LabelNotAllowed);
    return false;
  }
  return ok;
}

bool readAbsoluteOperands(Asm& a, std::uint32_t usage, AbsoluteOperands& o) {
  for (;;) {
    int kind = getToken(a);
    if (kind == TK_Eol) {
      ungetToken(a);
      return true;
    }
    bool repeated = (kind == TK_Hash && o.hasSeg) || (kind == TK_At && o.hasAt) || (kind == TK_Ovl && o.hasOvl);
    bool known = kind == TK_Hash || kind == TK_At || (kind == TK_Ovl && usage == U_Code);
    if (repeated || !known) {
      reportError(a, E_BadOperand);
      skipLine(a);
      return false;
    }
    ExprValue v;
    if (kind == TK_Hash) {
      o.hasSeg = true;
      o.segAbsolute = absoluteOperand(a, v, false);
      o.seg = v.value & 0xFFFF;
    } else if (kind == TK_At) {
      o.hasAt = true;
      o.atAbsolute = absoluteOperand(a, o.at, true);
      if (usage == U_Code && (o.at.value & 1)) {
        reportWarning(a, W_LocationAligned);
        ++o.at.value;
      }
    } else {
      o.hasOvl = true;
      absoluteOperand(a, o.ovl, true);
      if (o.ovl.isAddress() && o.ovl.physSeg >= dataSegmentCount(a)) reportError(a, E_PhysSegRange);
      std::uint32_t u = o.ovl.usage;
      if (u != U_Number && u != U_None && u != U_Data && u != U_NvData) reportError(a, E_UsageMismatch);
    }
  }
}

// Settles the physical segment; false when the directive must not go on.
bool settleSegment(Asm& a, std::uint32_t usage, AbsoluteOperands& o, bool& segGiven) {
  segGiven = o.hasSeg && o.segAbsolute;
  if (o.hasAt && o.at.usage != U_Number) {
    if (o.hasSeg) {
      reportError(a, E_AtNotNumber);
      return false;
    }
    o.seg = o.at.physSeg;
    segGiven = true;
  }
  if (o.hasOvl) {
    if (!o.hasAt) {
      reportError(a, E_BadOperand);
      return false;
    }
    if (!segGiven) {
      reportError(a, E_MissingPhysSeg);
      return false;
    }
    if (o.seg >= codeSegmentCount(a)) {
      reportError(a, E_PhysSegRange);
      return false;
    }
    return true;
  }
  return !segGiven || segmentExistenceTest(a, usage, o.seg);
}

// Makes the absolute segment current; false when its location counter goes on where the
// code last placed in it was left, true when the segment is placed anew.
bool activateAbsolute(Asm& a, std::uint32_t usage, const AbsoluteOperands& o, bool segGiven) {
  int kind = segmentKindIndex(usage);
  bool leavingOverlay = a.loc.inOverlay && isAbsolute(a.loc);
  saveContext(a);
  LocationState& loc = a.loc;
  std::uint32_t seg = segGiven ? o.seg : a.seg.lastSeg[static_cast<std::size_t>(kind)];
  LocationCounter& counter = counterOf(a, kind, seg);
  std::uint32_t startAddress = o.hasAt ? o.at.value : counter.current;
  std::uint32_t byteStart = isBitUsage(usage) ? startAddress / 8 : startAddress;
  std::optional<MemoryWindow> area = absoluteSegmentArea(a, usage, seg, byteStart, o.hasOvl);
  std::uint32_t limit = area ? areaEnd(usage, area) : 0;
  if (!area && o.hasAt) reportError(a, E_LocationRange);
  bool overlayFailed = false;
  std::uint32_t overlayLimit = 0;
  std::uint32_t ovlSeg = o.ovl.usage == U_Number ? 0 : o.ovl.physSeg;
  if (o.hasOvl && limit != 0) {
    overlayLimit = overlayAreaEnd(a, ovlSeg, o.ovl.value);
    overlayFailed = overlayLimit == 0;
  }
  loc = LocationState{};
  loc.usage = usage;
  loc.physState = PS_Known;
  loc.physSeg = seg;
  loc.limit = limit;
  if (!o.hasAt || limit == 0 || overlayFailed) {
    setCounter(loc, counter);
    return leavingOverlay;  // the overlay was the last part placed, not this counter's
  }
  if (!leavingOverlay) areaOfCounter(a, usage, seg, counter);
  loc.start = loc.highest = loc.location = startAddress;
  if (!o.hasOvl) {
    counter = {startAddress, startAddress, startAddress};
    return true;
  }
  loc.inOverlay = true;
  loc.overlayStart = loc.overlayLocation = loc.overlayHighest = o.ovl.value;
  loc.overlayPhysSeg = ovlSeg;
  loc.overlayLimit = overlayLimit;
  return true;
}

}  // namespace

void dirAbsoluteSegment(Asm& a, const KeywordEntry& e) {
  std::uint32_t usage = e.arg;
  AbsoluteOperands o;
  if (!readAbsoluteOperands(a, usage, o)) return;
  bool segGiven = false;
  if (!settleSegment(a, usage, o, segGiven)) {
    skipLine(a);
    return;
  }
  // Code that goes on where it was left is the same area for the general branches: its
  // addresses move with the branches decided before it was left, as in pass 2.
  if (activateAbsolute(a, usage, o, segGiven)) gbStartArea(a);
  listBanner(a, LB_Segment);
  a.prevAccessClass = 1;
  expectEol(a);
}

// ---- relocatable segments ----

void dirRseg(Asm& a, const KeywordEntry&) {
  int kind = getToken(a);
  SymbolRecord* s = a.sym.currentSymbol;
  if (kind != TK_Symbol || !s) {
    reportError(a, E_BadOperand);
    skipLine(a);
    return;
  }
  int error = s->val.kind == SK_Undefined ? E_Undefined
              : s->val.kind != SK_Segment ? E_SegmentRequired
              : !(s->defLine < a.stmt.lineNo) ? E_ForwardRef
              : (s->segment->attribute & 0x400) ? E_StackNotAllowed : -1;
  if (error >= 0) {
    if (error == E_Undefined)
      reportErrorText(a, error, s->name);
    else
      reportError(a, error);
    skipLine(a);
    return;
  }
  saveContext(a);
  SegmentRecord& r = *s->segment;
  LocationState& loc = a.loc;
  loc = LocationState{};
  loc.usage = s->val.usage;
  loc.physState = s->val.physState;
  loc.physSeg = s->val.physSeg;
  loc.segment = s;
  loc.start = r.start;
  loc.location = r.current;
  loc.highest = r.highest;
  loc.alignment = r.kind;
  loc.limit = r.start + memorySize(a, loc.usage);
  if (absoluteListing(a)) {
    loc.inOverlay = true;
    loc.overlayStart = r.overlayStart;
    loc.overlayLocation = r.overlayCurrent;
    loc.overlayHighest = r.overlayHighest;
    loc.overlayPhysSeg = r.overlayPhysSeg;
    loc.overlayLimit = r.overlayStart + memorySize(a, loc.usage);
  }
  listBanner(a, LB_Segment);
  a.prevAccessClass = 1;
  expectEol(a);
}

namespace {

// The alignment exponent; the token after the type has been read.
std::uint32_t readAlignment(Asm& a, std::uint32_t usage, std::uint32_t defaultExp) {
  int kind = getToken(a);
  if (kind == TK_Unit) return defaultExp;
  if (kind == TK_Word) {
    if (isBitUsage(usage)) reportError(a, E_BadOperand);
    return 1;
  }
  if (kind != TK_Constant) {
    ungetToken(a);
    return defaultExp;
  }
  std::uint32_t n = a.lex.tokenValue;
  std::uint32_t low = usage == U_Code ? 2 : 1;
  if (n < low || n > 2048) {
    reportError(a, E_IllegalBoundary);
    return defaultExp;
  }
  std::uint32_t exp = 0;
  while ((2u << exp) <= n) ++exp;
  if ((1u << exp) != n) reportError(a, E_IllegalBoundary);
  return exp;
}

}  // namespace

void dirSegment(Asm& a, const KeywordEntry&) {
  SymbolRecord* s = nullptr;
  std::uint32_t usage = 0;
  if (!readNameAndUsage(a, s, usage)) return;
  if (usage == U_Number) {
    skipLine(a);
    return;
  }
  std::uint32_t exp = readAlignment(a, usage, usage == U_Code ? 1 : 0);
  std::uint32_t state = PS_Known, seg = 0;
  readPlacement(a, usage, state, seg);
  int kind = getToken(a);
  std::uint32_t attribute = 0;
  if (kind == TK_Nvram || kind == TK_Dynamic) {
    bool fits = (kind == TK_Nvram && usage == U_Code) || (kind == TK_Dynamic && usage == U_Data);
    if (fits)
      attribute = kind == TK_Nvram ? 0x2000 : 0x10;
    else
      reportError(a, E_IllegalRelocType);
  } else {
    ungetToken(a);
  }
  defineIndexed(a, *s, IT_Segments, usage, state, seg, attribute, static_cast<std::uint8_t>(exp));
  expectEol(a);
}

void dirStackseg(Asm& a, const KeywordEntry&) {
  SymbolRecord* s = findSymbol(a, "$STACK");
  if (!s) s = enterSymbol(a, "$STACK");
  if (!mayDefineHere(a, *s)) {
    reportErrorText(a, E_Redefinition, "$STACK");
    skipLine(a);
    return;
  }
  std::uint32_t size = 0;
  if (!readAbsoluteExpression(a, size)) {
    skipLine(a);
    return;
  }
  if (size > 65536) {
    reportError(a, E_OutOfRange);
    skipLine(a);
    return;
  }
  if (size & 1) {
    reportWarning(a, W_StackOdd);
    ++size;
  }
  defineIndexed(a, *s, IT_Segments, U_Data, PS_Known, 0, 0x400, 1);
  if (s->segment) s->segment->size = size;
  expectEol(a);
}

// ---- location directives ----

namespace {

void advance(Asm& a, std::uint32_t amount) {
  LocationState& loc = a.loc;
  loc.location += amount;
  if (loc.inOverlay) loc.overlayLocation += amount;
  loc.highest = std::max(loc.highest, loc.location);
  if (loc.inOverlay) loc.overlayHighest = std::max(loc.overlayHighest, loc.overlayLocation);
}

void alignOddCode(Asm& a) {
  if (isCodeSegment(a.loc) && (a.loc.location & 1)) {
    reportWarning(a, W_LocationAligned);
    advance(a, 1);
  }
}

bool orgAddressFits(Asm& a, const ExprValue& v) {
  const LocationState& loc = a.loc;
  if (absoluteListing(a)) return true;
  if (v.isAddress() && v.usage != loc.usage) return reportError(a, E_UsageMismatch), false;
  if (v.relocBase != 0 && v.relocBase != currentRelocBase(loc)) return reportError(a, E_SegmentIdMismatch), false;
  if (loc.physState == PS_Undetermined && v.relocBase == 0 && v.isAddress())
    return reportError(a, E_AddressNotAllowed), false;
  if (loc.physState == PS_Known && v.physState == PS_Known && v.isAddress() && v.physSeg != loc.physSeg)
    return reportError(a, E_PhysSegMismatch), false;
  std::uint32_t target = v.relocBase == 0 && !isAbsolute(loc) ? loc.start + v.value : v.value;
  if (target < loc.start || target > loc.limit) return reportError(a, E_LocationRange), false;
  if (loc.inOverlay && loc.overlayLocation + (target - loc.location) > loc.overlayLimit)
    return reportError(a, E_OverlayRange), false;
  if (isLocationDependent(a)) return reportError(a, E_LabelNotAllowed), false;
  return true;
}

}  // namespace

void dirOrg(Asm& a, const KeywordEntry&) {
  if (atLineEnd(a)) {
    reportError(a, E_BadOperand);
    skipLine(a);
    return;
  }
  evaluateExpression(a);
  ExprValue v = a.expr.value;
  int error = simpleValueError(a);
  if (error >= 0 || !orgAddressFits(a, v)) {
    if (error >= 0) reportError(a, error);
    skipLine(a);
    return;
  }
  LocationState& loc = a.loc;
  std::uint32_t target = v.relocBase == 0 && !isAbsolute(loc) ? loc.start + v.value : v.value;
  contentEnd(a);
  gbEndArea(a);
  if (loc.inOverlay) loc.overlayLocation += target - loc.location;
  loc.location = target;
  alignOddCode(a);
  gbStartArea(a);
  listLocationColumn(a, loc.location);
  loc.highest = std::max(loc.highest, loc.location);
  if (loc.inOverlay) loc.overlayHighest = std::max(loc.overlayHighest, loc.overlayLocation);
  a.prevAccessClass = 1;
  expectEol(a);
}

namespace {

void reserve(Asm& a, bool bits) {
  std::uint32_t usage = a.loc.usage;
  bool fits = bits ? (usage == U_Bit || usage == U_NvBit) : !isBitUsage(usage);
  if (!fits) {
    reportError(a, E_UsageMismatch);
    skipLine(a);
    return;
  }
  std::uint32_t size = 0;
  if (!readAbsoluteExpression(a, size)) {
    skipLine(a);
    return;
  }
  if (isLocationDependent(a)) {
    reportError(a, E_LabelNotAllowed);
    skipLine(a);
    return;
  }
  const LocationState& loc = a.loc;
  if (static_cast<std::uint64_t>(loc.location) + size > static_cast<std::uint64_t>(loc.limit) + 1)
    reportError(a, E_LocationRange);
  if (loc.inOverlay && static_cast<std::uint64_t>(loc.overlayLocation) + size > static_cast<std::uint64_t>(loc.overlayLimit) + 1)
    reportError(a, E_OverlayRange);
  contentEnd(a);
  listLocationColumn(a, loc.location);
  advance(a, size);
  alignOddCode(a);
  contentEnd(a);
  a.prevAccessClass = 1;
  expectEol(a);
}

}  // namespace

void dirDs(Asm& a, const KeywordEntry&) { reserve(a, false); }

void dirDbit(Asm& a, const KeywordEntry&) { reserve(a, true); }

void dirAlign(Asm& a, const KeywordEntry&) {
  LocationState& loc = a.loc;
  if (isBitUsage(loc.usage)) {
    reportError(a, E_UsageMismatch);
    skipLine(a);
    return;
  }
  if (!isAbsolute(loc) && loc.alignment == 0) {
    reportError(a, E_IllegalBoundary);
    skipLine(a);
    return;
  }
  listLocationColumn(a, loc.location);
  if (loc.location & 1) {
    if (loc.usage == U_Data) {
      contentEnd(a);
      advance(a, 1);
      contentEnd(a);
    } else {
      emitByte(a, 0);
    }
  }
  expectEol(a);
}

}  // namespace kasmo

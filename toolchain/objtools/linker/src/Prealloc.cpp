#include "Prealloc.h"
#include <algorithm>

#include "Link.h"
#include "Messages.h"

namespace trel {

namespace {

void addSpecial(Link& link, std::string name, std::uint8_t type, std::uint8_t segment, std::uint16_t start,
                std::uint16_t end) {
  LinkSymbol s;
  s.name = std::move(name);
  s.kind = SymbolKind::Special;
  s.type = type;
  s.storage = Position{PHYS_FIXED, segment, start};
  s.execution = s.storage;
  s.size = s.ownSize = static_cast<std::uint32_t>(end) - start + 1;
  link.symbols.add(std::move(s));
}

void addSpecialAreas(Link& link) {
  const MemoryDescription& m = link.memory;
  if (m.sfrStart != 0 || m.sfrEnd != 0) addSpecial(link, "", TYPE_SFR, 0, m.sfrStart, m.sfrEnd);
  if (m.romWinStart != 0 || m.romWinEnd != 0) addSpecial(link, "", TYPE_ROMWIN, 0, m.romWinStart, m.romWinEnd);
  for (const OverlayArea& a : link.settings.overlays) addSpecial(link, a.name, TYPE_OVRLAY, a.startSegment, a.start, a.end);
}

void fillAllocationArray(Link& link) {
  link.allocation.clear();
  link.symbols.forEach([&](LinkSymbol& s) {
    bool take = (s.kind == SymbolKind::Segment && !s.hasFlag(SEG_NOT_LINKED)) || s.kind == SymbolKind::Communal ||
                s.kind == SymbolKind::Special;
    if (take) link.allocation.push_back(&s);
  });
}

LinkSymbol* segmentOrWarn(Link& link, const std::string& name) {
  LinkSymbol* s = find_segment(link.symbols, name);
  if (!s) {
    link.where.name = name;
    link_warning(link, Msg::CannotFindSegmentWarning);
  }
  return s;
}

void checkOverlayUnits(Link& link) {
  for (const OverlayArea& area : link.settings.overlays)
    for (const OverlaySegment& seg : area.segments) segmentOrWarn(link, seg.name);
}

// ---- combine groups ----

bool codeOrTable(const LinkSymbol& s) { return s.type == TYPE_CODE || s.type == TYPE_TABLE; }

// The merge rule of segment parts, with warnings in place of errors: false rejects.
bool acceptMember(Link& link, LinkSymbol& base, const LinkSymbol& member) {
  link.where.name = member.name;
  if (member.type != base.type) {
    link_warning(link, Msg::CombTypeMismatch);
    return false;
  }
  const Position &b = base.execution, &m = member.execution;
  if ((b.state != PHYS_FREE && b.state != PHYS_FIXED) || (m.state != PHYS_FREE && m.state != PHYS_FIXED)) {
    link_warning(link, Msg::CombAttributeMismatch);
    return false;
  }
  if (b.state == PHYS_FIXED && m.state == PHYS_FIXED && b.segment != m.segment) {
    link_warning(link, Msg::CombAddressMismatch);
    return false;
  }
  if (member.definitionFlags != base.definitionFlags) {
    link_warning(link, Msg::CombSpecialMismatch);
    return false;
  }
  if (b.state == PHYS_FREE && m.state == PHYS_FIXED) {
    base.execution.state = base.storage.state = PHYS_FIXED;
    base.execution.segment = base.storage.segment = m.segment;
  }
  return true;
}

// A member starts at the base's size rounded up to its own alignment: code and word
// data must not come to an odd address.
void joinMember(LinkSymbol& base, LinkSymbol& member) {
  member.linkFlags |= SEG_COMBINE_MEMBER;
  base.alignment = std::max(base.alignment, member.alignment);
  std::uint32_t unit = 1u << member.alignment;
  std::uint32_t offset = (base.size + unit - 1) / unit * unit;
  member.storage.address = member.execution.address = offset;
  base.size = offset + member.size;
}

void applyCombineGroups(Link& link) {
  LinkSymbol* base = nullptr;
  bool baseValid = false;
  for (const CombineEntry& e : link.settings.combine) {
    LinkSymbol* s = segmentOrWarn(link, e.name);
    link.where.name = e.name;  // every warning below names the segment at hand
    if (e.position == 0) {
      base = s;
      baseValid = s && codeOrTable(*s);
      if (s && !baseValid) link_warning(link, Msg::CombRequiresCodeTable);
      if (baseValid) {
        base->linkFlags |= SEG_COMBINE_BASE;
        base->baseSize = base->size;
      }
      continue;
    }
    if (!s) continue;
    if (!baseValid) {
      link_warning(link, Msg::IgnoringCombSubsegment);
      continue;
    }
    if (!codeOrTable(*s)) {
      link_warning(link, Msg::CombRequiresCodeTable);
      continue;
    }
    if (acceptMember(link, *base, *s)) joinMember(*base, *s);
  }
}

void applyOrder(Link& link) {
  for (const OrderEntry& e : link.settings.order)
    if (LinkSymbol* s = segmentOrWarn(link, e.name)) s->orderKey = e.key;
}

// ---- allocation controls ----

AllocationClass afterClass(std::uint8_t type, std::uint8_t segment) {
  switch (type) {
    case TYPE_DATA: case TYPE_BIT: return CLASS_AFTER_DATA;
    case TYPE_NVDATA: case TYPE_NVBIT: return CLASS_AFTER_NVDATA;
    case TYPE_CODE: return CLASS_AFTER_CODE;
    default: return segment != 0 ? CLASS_AFTER_TABLE : CLASS_AFTER_TABLE_SEG0;
  }
}

LinkSymbol* controlTarget(Link& link, const LocatedSegment& c) {
  link.where.name = c.name;
  if (c.controlType & 8) {
    LinkSymbol* s = find_symbol(link.symbols, c.name, SymbolKind::Communal);
    if (!s) link_error(link, Msg::CannotFindCommunal);
    return s;
  }
  return segmentOrWarn(link, c.name);
}

void applyControl(Link& link, const LocatedSegment& c) {
  LinkSymbol* s = controlTarget(link, c);
  if (!s) return;
  link.where.name = c.name;
  std::uint8_t type = c.controlType & 7;
  if (s->type != type) return link_error(link, Msg::ControlTypeMismatch);
  if (s->storage.state == PHYS_FIXED && s->storage.segment != c.segment)
    return link_error(link, Msg::CannotChangePhysicalSegment);
  bool hasAfterField = type == TYPE_CODE || type == TYPE_TABLE || type == TYPE_DATA || type == TYPE_BIT;
  if (s->kind == SymbolKind::Segment && hasAfterField && s->afterAlignment != 0)
    link_warning(link, Msg::SpecialSegmentAttribute);
  if (s->hasFlag(SEG_COMBINE_MEMBER)) return link_warning(link, Msg::IgnoringCodeTableOption);
  s->storage = Position{PHYS_FIXED, c.segment, c.address};
  if (s->number != 0 && !isOverlay(*s)) s->execution = s->storage;
  s->allocationClass = c.at ? CLASS_AT : afterClass(type, c.segment);
}

// ---- classes ----

// More than one data segment sends free TABLE segments to segment 1 first, except for
// the devices whose single range above #0 lies wholly in segment 8.
bool tablesGoFar(const Link& link) {
  if (link.settings.has(OPT_CP)) return true;
  unsigned segments = link.memory.dataSegments == 0 ? 256 : link.memory.dataSegments;
  if (segments <= 1) return false;
  if (segments == 9 && !link.memory.above.empty()) {
    const MemoryRange& r = link.memory.above.front();
    if ((r.start >> 16) == 8 && (r.end >> 16) == 8) return false;
  }
  return true;
}

AllocationClass fixedClass(const LinkSymbol& s) {
  bool dynamic = (s.definitionFlags & DEF_DYNAMIC) != 0;
  switch (s.type) {
    case TYPE_NVDATA: case TYPE_NVBIT: return CLASS_FIXED_NVDATA;
    case TYPE_CODE: return CLASS_FIXED_CODE;
    case TYPE_TABLE: return s.storage.segment != 0 ? CLASS_FIXED_TABLE : CLASS_TABLE_SEG0;
    default: return dynamic ? CLASS_FIXED_DYNAMIC : CLASS_FIXED_DATA;
  }
}

AllocationClass freeClass(const Link& link, const LinkSymbol& s) {
  bool dynamic = (s.definitionFlags & DEF_DYNAMIC) != 0;
  switch (s.type) {
    case TYPE_NVDATA: case TYPE_NVBIT: return CLASS_FREE_NVDATA;
    case TYPE_CODE: return isOverlay(s) ? CLASS_FREE_OVERLAY_CODE : CLASS_FREE_CODE;
    case TYPE_TABLE: return tablesGoFar(link) ? CLASS_FREE_TABLE_FAR : CLASS_TABLE_SEG0;
    default: return dynamic ? CLASS_FREE_DYNAMIC : CLASS_FREE_DATA;
  }
}

AllocationClass classOf(const Link& link, const LinkSymbol& s) {
  if (s.kind == SymbolKind::Special || s.number == 0) return CLASS_RESERVED;
  bool dataOrBit = s.type == TYPE_DATA || s.type == TYPE_BIT;
  if (dataOrBit && (s.definitionFlags & DEF_STACK)) return CLASS_STACK;
  return s.storage.state == PHYS_FIXED ? fixedClass(s) : freeClass(link, s);
}

void assignClasses(Link& link) {
  for (LinkSymbol* s : link.allocation)
    if (s->allocationClass == 0) s->allocationClass = classOf(link, *s);
}

}  // namespace

void preallocate(Link& link) {
  addSpecialAreas(link);
  fillAllocationArray(link);
  checkOverlayUnits(link);
  applyCombineGroups(link);
  applyOrder(link);
  for (const LocatedSegment& c : link.settings.located) applyControl(link, c);
  assignClasses(link);
}

}  // namespace trel

#include "Symdef.h"

#include <algorithm>

#include "Link.h"
#include "Messages.h"
#include "objtools/ObjectRecord.h"

namespace trel {

namespace {

using objtools::BodyReader;

[[noreturn]] void badModule(Link& link) {
  link.where.name = link.currentFile;
  link_fatal(link, Msg::BadModule);
}

void need(Link& link, const BodyReader& r) {
  if (!r.ok()) badModule(link);
}

// ---- segments ----

const OverlaySegment* overlayUnitOf(const Link& link, const std::string& name) {
  for (const OverlayArea& area : link.settings.overlays)
    for (const OverlaySegment& s : area.segments)
      if (s.name == name) return &s;
  return nullptr;
}

LinkSymbol readSegment(Link& link, std::uint16_t module, BodyReader& r) {
  LinkSymbol s;
  s.kind = SymbolKind::Segment;
  s.module = module;
  s.attribute = r.byte();
  s.number = r.word();
  s.type = r.byte();
  s.definitionFlags = r.word();
  Position stored;
  stored.state = r.byte();
  stored.segment = r.byte();
  stored.address = r.dword();
  s.execution.state = r.byte();
  s.execution.segment = r.byte();
  s.execution.address = r.dword();
  s.size = s.ownSize = r.dword();
  s.alignment = r.byte();
  s.afterAlignment = r.word();
  s.name = std::string(r.name());
  need(link, r);
  if (s.type > TYPE_TABLE) badModule(link);
  if (s.number == 0) {
    s.storage = stored;
    if (stored.state != s.execution.state || stored.segment != s.execution.segment || stored.address != s.execution.address)
      s.linkFlags |= SEG_OVERLAY_FIRST;  // an absolute overlay segment
  } else {
    s.storage = s.execution;
  }
  return s;
}

void bindOverlay(Link& link, LinkSymbol& s) {
  const OverlaySegment* unit = s.number != 0 ? overlayUnitOf(link, s.name) : nullptr;
  if (!unit) return;
  if (s.type != TYPE_CODE) {
    link.where.name = s.name;
    link_warning(link, Msg::OverlaySegmentMustBeCode);
    return;
  }
  s.linkFlags |= unit->position == 0 ? SEG_OVERLAY_FIRST : SEG_OVERLAY_OTHER;
  s.overlayArea = unit->area;
  s.overlayUnit = unit->unit;
  s.storage = Position{};  // where the code is stored is allocation's choice
}

// The physical-segment rule shared by segment parts and communals: false after an error.
bool mergePhysical(Link& link, Position& base, const Position& part) {
  bool baseKnown = base.state == PHYS_FIXED, partKnown = part.state == PHYS_FIXED;
  if ((base.state != PHYS_FREE && !baseKnown) || (part.state != PHYS_FREE && !partKnown)) {
    link_error(link, Msg::SegmentAttributeMismatch);
    return false;
  }
  if (baseKnown && partKnown && base.segment != part.segment) {
    link_error(link, Msg::SegmentAddressMismatch);
    return false;
  }
  if (!baseKnown && partKnown) {
    base.state = part.state;
    base.segment = part.segment;
  }
  return true;
}

// Types, special regions and physical segments of two definitions of one name.
bool mergeAttributes(Link& link, LinkSymbol& base, const LinkSymbol& part) {
  link.where.name = part.name;
  if (base.type != part.type) {
    link_error(link, Msg::SegmentTypeMismatch);
    return false;
  }
  if (base.type == TYPE_DATA) {
    std::uint16_t special = DEF_DYNAMIC | DEF_STACK;
    if ((base.definitionFlags & special) != (part.definitionFlags & special)) {
      link_error(link, Msg::SpecialRegionMismatch);
      return false;
    }
    base.definitionFlags = part.definitionFlags;
  } else if (base.type == TYPE_CODE && (part.definitionFlags & DEF_NVRAM_CODE)) {
    base.definitionFlags |= part.definitionFlags;
  }
  if (!mergePhysical(link, base.execution, part.execution)) return false;
  if (base.number != 0 && !base.hasFlag(SEG_OVERLAY_FIRST | SEG_OVERLAY_OTHER)) {
    base.storage.state = base.execution.state;
    base.storage.segment = base.execution.segment;
  }
  return true;
}

bool mergeSegmentPart(Link& link, LinkSymbol& base, LinkSymbol& part) {
  if (!mergeAttributes(link, base, part)) return false;
  base.alignment = std::max(base.alignment, part.alignment);
  std::uint64_t limit = isBitType(base.type) ? 0x80000 : 0x10000;
  std::uint32_t offset = part_offset(base.size, part.alignment);
  if (std::uint64_t{offset} + part.size > limit) {
    link_error(link, Msg::SegmentSizeOutOfRange);
    return false;
  }
  part.storage.address += offset;
  part.execution.address += offset;
  base.size = offset + part.size;
  return true;
}

// ---- publics, communals, externals ----

enum class Compat { Compatible, Incompatible, SameSegment, OneSegment };

// By the state of the definition (public or communal) and of the other entry.
Compat compatDefinitionExternal(const LinkSymbol& def, const LinkSymbol& ext) {
  std::uint8_t d = def.storage.state, e = ext.storage.state;
  if (d == PHYS_NUMBER) return e == PHYS_NUMBER ? Compat::Compatible : Compat::Incompatible;
  if (d > PHYS_NUMBER || d == 1 || e == 1 || e == PHYS_NUMBER) return Compat::Incompatible;
  if (e == PHYS_FREE) return Compat::Compatible;
  if (d == PHYS_FIXED) return Compat::SameSegment;
  if (def.kind == SymbolKind::Public && ext.type == TYPE_CODE) return Compat::Incompatible;
  return Compat::OneSegment;
}

Compat compatPublicCommunal(const LinkSymbol& pub, const LinkSymbol& comm) {
  std::uint8_t p = pub.storage.state, c = comm.storage.state;
  if ((p != PHYS_FREE && p != PHYS_FIXED) || c == 1 || c > PHYS_FIXED) return Compat::Incompatible;
  if (c == PHYS_FREE) return Compat::Compatible;
  return p == PHYS_FIXED ? Compat::SameSegment : Compat::OneSegment;
}

// The compatibility test between an earlier entry and a new one of the same name.
bool compatible(Link& link, const LinkSymbol& earlier, const LinkSymbol& entry) {
  link.where.name = entry.name;
  if (earlier.type != entry.type) {
    link_error(link, Msg::UsageTypeMismatch);
    return false;
  }
  bool earlierExt = earlier.kind == SymbolKind::External, entryExt = entry.kind == SymbolKind::External;
  if (earlierExt && entryExt) return true;
  const LinkSymbol* named = nullptr;  // whose physical segment the test looks at
  Compat c;
  if (earlierExt || entryExt) {
    const LinkSymbol& def = earlierExt ? entry : earlier;
    const LinkSymbol& ext = earlierExt ? earlier : entry;
    c = compatDefinitionExternal(def, ext);
    named = &ext;
  } else {
    const LinkSymbol& pub = earlier.kind == SymbolKind::Public ? earlier : entry;
    const LinkSymbol& comm = earlier.kind == SymbolKind::Public ? entry : earlier;
    c = compatPublicCommunal(pub, comm);
    named = &comm;
  }
  switch (c) {
    case Compat::Compatible: return true;
    case Compat::SameSegment:
      if (earlier.storage.segment == entry.storage.segment) return true;
      link_error(link, Msg::ExternalAddressMismatch);
      return false;
    case Compat::OneSegment:
      if (link.memory.dataSegments == 1 && named->storage.segment == 0) return true;
      [[fallthrough]];
    case Compat::Incompatible: break;
  }
  link_error(link, Msg::ExternalAttributeMismatch);
  return false;
}

// The earlier entry takes the new definition's place and fields, keeping its chain slot.
void replaceWith(LinkSymbol& earlier, const LinkSymbol& entry) {
  std::vector<Reference> refs = std::move(earlier.references);
  earlier = entry;
  earlier.references = std::move(refs);
}

LinkSymbol readPublic(Link& link, std::uint16_t module, BodyReader& r) {
  LinkSymbol s;
  s.kind = SymbolKind::Public;
  s.module = module;
  s.attribute = r.byte();
  s.number = r.word();
  s.type = r.byte();
  r.skip(2);
  s.publicFlags = r.byte();
  s.storage.state = r.byte();
  s.storage.segment = r.byte();
  s.storage.address = r.dword();
  s.name = std::string(r.name());
  need(link, r);
  if (s.type > TYPE_NONE) badModule(link);
  s.execution = s.storage;
  return s;
}

LinkSymbol readCommunal(Link& link, std::uint16_t module, BodyReader& r) {
  LinkSymbol s;
  s.kind = SymbolKind::Communal;
  s.module = module;
  s.attribute = r.byte();
  s.number = r.word();
  s.type = r.byte();
  s.definitionFlags = r.word();
  s.storage.state = r.byte();
  s.storage.segment = r.byte();
  s.storage.address = r.dword();
  s.size = s.ownSize = r.dword();
  s.name = std::string(r.name());
  need(link, r);
  if (s.type < TYPE_DATA || s.type > TYPE_TABLE) badModule(link);
  s.alignment = s.size > 1 ? 1 : 0;
  s.execution = s.storage;
  return s;
}

LinkSymbol readExternal(Link& link, std::uint16_t module, BodyReader& r) {
  LinkSymbol s;
  s.kind = SymbolKind::External;
  s.module = module;
  s.attribute = r.byte();
  s.number = r.word();
  s.type = r.byte();
  s.storage.state = r.byte();
  s.storage.segment = r.byte();
  s.name = std::string(r.name());
  need(link, r);
  if (s.type > TYPE_NONE || s.storage.state > PHYS_NUMBER) badModule(link);
  s.execution = s.storage;
  return s;
}

void addPublic(Link& link, LinkSymbol entry) {
  LinkSymbol* earlier = find_global(link.symbols, entry.name);
  if (earlier && earlier->kind == SymbolKind::Public) {
    link.where.name = entry.name;
    link_error(link, Msg::DuplicatePublic);
    return;
  }
  if (earlier && compatible(link, *earlier, entry))
    replaceWith(*earlier, entry);
  else
    link.symbols.add(std::move(entry));
}

bool mergeCommunals(Link& link, LinkSymbol& base, const LinkSymbol& entry) {
  if (!mergeAttributes(link, base, entry)) return false;
  base.storage.state = base.execution.state;
  base.storage.segment = base.execution.segment;
  base.size = std::max(base.size, entry.size);
  base.alignment = base.size > 1 ? 1 : 0;
  return true;
}

void addCommunal(Link& link, LinkSymbol entry) {
  LinkSymbol* earlier = find_global(link.symbols, entry.name);
  if (earlier && earlier->kind == SymbolKind::Communal) {
    mergeCommunals(link, *earlier, entry);
    return;
  }
  if (earlier && compatible(link, *earlier, entry)) {
    if (earlier->kind == SymbolKind::External) replaceWith(*earlier, entry);
    return;
  }
  link.symbols.add(std::move(entry));
}

void addExternal(Link& link, std::uint16_t module, LinkSymbol entry) {
  LinkSymbol* symbol = find_global(link.symbols, entry.name);
  if (symbol && compatible(link, *symbol, entry)) {
    if (symbol->kind == SymbolKind::External) {
      symbol->module = entry.module;
      symbol->number = entry.number;
    }
  } else {
    symbol = link.symbols.add(entry);
  }
  link.moduleExternals[module].emplace(entry.number, symbol);
}

template <class Read, class Add>
void eachEntry(Link& link, std::uint16_t module, std::span<const std::uint8_t> body, Read read, Add add) {
  BodyReader r(body);
  while (r.remaining() > 0) add(read(link, module, r));
}

}  // namespace

void add_segment_entries(Link& link, std::uint16_t module, std::span<const std::uint8_t> body) {
  eachEntry(link, module, body, readSegment, [&](LinkSymbol s) {
    bindOverlay(link, s);
    if (s.number != 0) {
      for (LinkSymbol* base : link.symbols.chainOf(s.name)) {
        if (base->kind != SymbolKind::Segment || base->number == 0 || base->hasFlag(SEG_PART) || base->name != s.name)
          continue;
        if (mergeSegmentPart(link, *base, s)) {
          s.linkFlags |= SEG_PART;
          break;
        }
      }
    }
    link.symbols.add(std::move(s));
  });
}

void add_public_entries(Link& link, std::uint16_t module, std::span<const std::uint8_t> body) {
  eachEntry(link, module, body, readPublic, [&](LinkSymbol s) { addPublic(link, std::move(s)); });
}

void add_communal_entries(Link& link, std::uint16_t module, std::span<const std::uint8_t> body) {
  eachEntry(link, module, body, readCommunal, [&](LinkSymbol s) { addCommunal(link, std::move(s)); });
}

void add_external_entries(Link& link, std::uint16_t module, std::span<const std::uint8_t> body) {
  eachEntry(link, module, body, readExternal, [&](LinkSymbol s) { addExternal(link, module, std::move(s)); });
}

namespace {

bool isCodeLike(std::uint8_t usage) {
  return usage == TYPE_CODE || usage == TYPE_TABLE || usage == TYPE_TBIT || usage == TYPE_NUMBER;
}

LinkSymbol* externalOf(Link& link, std::uint16_t module, std::uint16_t index) {
  const auto& externals = link.moduleExternals[module];
  auto it = externals.find(index);
  return it == externals.end() ? nullptr : it->second;
}

}  // namespace

void add_references(Link& link, std::uint16_t module, std::uint16_t contentSegment, std::span<const std::uint8_t> body) {
  if (body.size() % 16 != 0) badModule(link);
  LinkSymbol* part = find_segment_part(link.symbols, module, contentSegment);
  for (std::size_t at = 0; at < body.size(); at += 16) {
    BodyReader r(body.subspan(at, 16));
    r.skip(6);
    Reference ref{module, r.byte(), r.word()};
    r.skip(6);
    std::uint8_t usage = r.byte();
    if (usage > TYPE_NONE) badModule(link);
    if (ref.baseKind > BASE_EXTERNAL || !isCodeLike(usage)) continue;
    if (!part) badModule(link);
    if (ref.baseKind == BASE_EXTERNAL) {
      LinkSymbol* ext = externalOf(link, module, ref.base);
      if (!ext) badModule(link);
      if (ext->kind == SymbolKind::External) ext->linkFlags |= EXT_REFERENCED;
    } else if (ref.base == contentSegment) {
      continue;  // a segment's reference to itself marks nothing
    }
    if (std::find(part->references.begin(), part->references.end(), ref) == part->references.end())
      part->references.push_back(ref);
  }
}

}  // namespace trel

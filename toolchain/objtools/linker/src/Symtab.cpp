/*
 * Names hash to a chain, and the name lookups walk that chain in insertion order, so the earliest
 * match wins. Segment entries are also indexed by module and number, which finds them without a
 * name.
 */
#include "Symtab.h"

namespace trel {

std::size_t symbolHash(std::string_view name) {
  std::uint32_t h = 0;
  for (char c : name) {
    h = (h * 4 + static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)))) & 0xFFFF;
    // For the single byte 0xFF, h is 0xFFFF here; its top two bits fold in as 0x000C, giving
    // 0xFFF3 and chain 0x3F3.
    if (h & 0xC000) h ^= (h & 0xC000) >> 12;
  }
  return h & (kHashChains - 1);
}

LinkSymbol* SymbolTable::add(LinkSymbol entry) {
  m_entries.push_back(std::move(entry));
  LinkSymbol* s = &m_entries.back();
  // The chain is chosen once, so a later change of the name would hide the entry from lookups.
  m_chains[symbolHash(s->name)].push_back(s);
  // An existing key is left alone: of several segments numbered 0 in one module, the first added
  // stays the one found.
  if (s->kind == SymbolKind::Segment) m_parts.emplace((std::uint32_t{s->module} << 16) | s->number, s);
  return s;
}

LinkSymbol* SymbolTable::segmentPart(std::uint16_t module, std::uint16_t number) const {
  auto it = m_parts.find((std::uint32_t{module} << 16) | number);
  return it == m_parts.end() ? nullptr : it->second;
}

LinkSymbol* find_symbol(SymbolTable& table, std::string_view name, SymbolKind kind) {
  for (LinkSymbol* s : table.chainOf(name))
    if (s->kind == kind && s->name == name) return s;
  return nullptr;
}

LinkSymbol* find_segment(SymbolTable& table, std::string_view name) {
  for (LinkSymbol* s : table.chainOf(name))
    if (s->kind == SymbolKind::Segment && !s->hasFlag(SEG_NOT_LINKED) && s->name == name) return s;
  return nullptr;
}

LinkSymbol* find_global(SymbolTable& table, std::string_view name) {
  for (LinkSymbol* s : table.chainOf(name))
    if ((s->kind == SymbolKind::Public || s->kind == SymbolKind::Communal || s->kind == SymbolKind::External) &&
        s->name == name)
      return s;
  return nullptr;
}

LinkSymbol* find_segment_part(SymbolTable& table, std::uint16_t module, std::uint16_t number) {
  return table.segmentPart(module, number);
}

}  // namespace trel

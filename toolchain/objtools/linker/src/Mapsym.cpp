/*
 * Formats the symbol parts of the map file: a synopsis that the caller builds line by line, and a
 * public reference made in one go from the symbol table. For the synopsis the caller writes the
 * heading, then for each scope a start, its symbol lines and an end. Both parts share valueText
 * for the value column, and all output goes to the map's stream, which must be open.
 */
#include "Mapsym.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Link.h"
#include "Outmap.h"

namespace trel {

namespace {

bool isBitUsage(std::uint8_t type) { return type == TYPE_BIT || type == TYPE_NVBIT || type == TYPE_TBIT; }

std::string valueText(std::uint8_t type, std::uint16_t segment, std::uint32_t value, bool reference) {
  char text[64];
  // Numbers have no segment and print as eight digits. Bit types hold a bit address, so 0x103 in
  // segment 0 prints as " 00:0020.3". Other values are printed undivided and must already be byte
  // offsets.
  if (type == TYPE_NUMBER)
    std::snprintf(text, sizeof text, "%08lX  ", static_cast<unsigned long>(value));
  else if (isBitUsage(type))
    std::snprintf(text, sizeof text, "%3.02X:%04lX.%lX", segment, static_cast<unsigned long>(value >> 3),
                  static_cast<unsigned long>(value & 7));
  else
    std::snprintf(text, sizeof text, reference ? "%3.02X:%04lX  " : "%3.02X:%04lX  ", segment,
                  static_cast<unsigned long>(value));
  return text;
}

// The linker's own symbols belong to module 0.
std::string moduleName(const Link& link, const LinkSymbol& s) {
  // A module index outside the list leaves the column empty.
  return s.module < link.modules.size() ? link.modules[s.module].name : "";
}

}  // namespace

void write_symbol_synopsis_heading(Link& link) {
  std::fprintf(link.mapFile.stream(), "\f\n%10s-----------------------\n%10s Symbol Table Synopsis\n%10s-----------------------\n",
               "", "", "");
}

void write_scope_start(Link& link, std::string_view name) {
  // A string_view need not end in a zero byte, which %s requires, hence the copy.
  std::fprintf(link.mapFile.stream(),
               "\nModule         Value     Type         Symbol\n------         -----     ----------   ------\n%s\n",
               std::string(name).c_str());
}

void write_scope_end(Link& link) { std::fputs("\n", link.mapFile.stream()); }

void write_symbol_line(Link& link, bool isPublic, std::uint8_t type, std::uint16_t segment, std::uint32_t value,
                       std::string_view name) {
  std::fprintf(link.mapFile.stream(), "%14s%s %3s %-6s   %s\n", "", valueText(type, segment, value, false).c_str(),
               isPublic ? "Pub" : "Loc", std::string(typeName(type)).c_str(), std::string(name).c_str());
}

void write_public_reference(Link& link) {
  std::vector<const LinkSymbol*> list;
  link.symbols.forEach([&](const LinkSymbol& s) {
    if (s.kind == SymbolKind::Public || s.kind == SymbolKind::Communal) list.push_back(&s);
  });
  // Plain character order, so capitals sort before small letters; symbols of equal name come in no
  // fixed order.
  std::sort(list.begin(), list.end(), [](const LinkSymbol* a, const LinkSymbol* b) { return a->name < b->name; });
  // Starting at 4 keeps width - 4 from wrapping below zero. With a longest name of 10, the heading
  // gets 6 extra blanks and a name of 3 is followed by 10, which lines up the values.
  std::size_t width = 4;
  for (const LinkSymbol* s : list) width = std::max(width, s->name.size());
  std::FILE* f = link.mapFile.stream();
  std::fprintf(f, "\nPublic Symbols Reference\n\nSymbol %s Value      Type    Module\n", std::string(width - 4, ' ').c_str());
  std::fprintf(f, "------ %s -----      ----    ------\n", std::string(width - 4, ' ').c_str());
  for (const LinkSymbol* s : list) {
    std::uint32_t value = s->storage.address;
    // Publics show the address they execute at, communals the one where they are stored; segment
    // and address must come from the same position.
    std::uint16_t segment = s->kind == SymbolKind::Public ? s->execution.segment : s->storage.segment;
    if (s->kind == SymbolKind::Public) value = s->execution.address;
    std::fprintf(f, "%s%s%s  %-8s%s\n", s->name.c_str(), std::string(width - s->name.size() + 3, ' ').c_str(),
                 valueText(s->type, segment, value, true).c_str(), std::string(typeName(s->type)).c_str(),
                 moduleName(link, *s).c_str());
  }
}

}  // namespace trel

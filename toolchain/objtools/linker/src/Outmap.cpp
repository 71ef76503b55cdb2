#include "Outmap.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "ADRTYP.h"
#include "Link.h"

namespace trel {

namespace {

constexpr const char* kTypeNames[] = {"CODE", "DATA",  "BIT",    "NVDATA", "NVBIT", "TABLE",  "TBIT",   "NUMBER",
                                      "NONE", "****", "SFR",    "ROMGAP", "RAMGAP", "****", "ROMWIN", "OVRLAY"};

std::FILE* mapStream(Link& link) { return link.mapFile.stream(); }

std::string localTimeText() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char text[64];
  std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y", &tm);
  return text;
}

void writeLocatingControls(Link& link, std::FILE* f) {
  if (link.settings.located.empty()) return;
  std::fputs("\n\nLocating controls:\n\n     Type     Address             Name\n     ----     -------             ----\n", f);
  for (const LocatedSegment& c : link.settings.located) {
    std::uint8_t type = c.controlType & 7;
    std::string name(typeName(type));
    const char* mode = c.at ? "At" : "After";
    if (type == TYPE_BIT || type == TYPE_NVBIT)
      std::fprintf(f, "     %-9s%-6s%02X:%04lX.%lX     %s\n", name.c_str(), mode, c.segment,
                   static_cast<unsigned long>(c.address >> 3), static_cast<unsigned long>(c.address & 7), c.name.c_str());
    else
      std::fprintf(f, "     %-9s%-6s%02X:%04lX       %s\n", name.c_str(), mode, c.segment,
                   static_cast<unsigned long>(c.address), c.name.c_str());
  }
}

void writeOtherControls(Link& link, std::FILE* f) {
  const LinkSettings& s = link.settings;
  if (!s.has(OPT_EXC) && !s.has(OPT_CC) && !s.has(OPT_STACK) && !s.has(OPT_ORDER) && s.combine.empty()) return;
  std::fputs("\nOther controls: ", f);
  if (s.has(OPT_EXC)) std::fputs("EXC ", f);
  if (s.has(OPT_CC)) std::fputs("CC ", f);
  if (s.has(OPT_STACK)) std::fprintf(f, "STACK( %04XH(%u) )", s.stackSize, s.stackSize);
  if (!s.order.empty()) {
    std::fputs("\n", f);
    for (std::size_t i = 0; i < s.order.size(); ++i) {
      // Each /ORDER option starts again at key 0xFFFF.
      if (s.order[i].key == 0xFFFF) std::fputs("                ORDER( ", f);
      std::fprintf(f, "%s ", s.order[i].name.c_str());
      if (i + 1 == s.order.size() || s.order[i + 1].key == 0xFFFF) std::fputs(")\n", f);
    }
  }
  if (!s.combine.empty()) {
    std::fputs("\n", f);
    for (std::size_t i = 0; i < s.combine.size(); ++i) {
      if (s.combine[i].position == 0) std::fputs("                COMB( ", f);
      std::fprintf(f, "%s ", s.combine[i].name.c_str());
      if (i + 1 == s.combine.size() || s.combine[i + 1].position == 0) std::fputs(")\n", f);
    }
  }
}

struct SymbolCounts {
  int segment[6] = {};
  int communal[6] = {};
  int publics[8] = {};
};

// Every entry under its kind and type; later modules' parts of a segment count once, in
// their base, and segments that are not linked not at all.
SymbolCounts countSymbols(const Link& link) {
  SymbolCounts c;
  link.symbols.forEach([&](const LinkSymbol& s) {
    if (s.kind == SymbolKind::Segment && !s.hasFlag(SEG_PART) && !s.hasFlag(SEG_NOT_LINKED) && s.type <= TYPE_TABLE)
      ++c.segment[s.type];
    else if (s.kind == SymbolKind::Communal && s.type <= TYPE_TABLE)
      ++c.communal[s.type];
    else if (s.kind == SymbolKind::Public && s.type <= TYPE_NUMBER)
      ++c.publics[s.type];
  });
  return c;
}

int sum(const int* counts, int n) {
  int total = 0;
  for (int i = 0; i < n; ++i) total += counts[i];
  return total;
}

void writeSymbolCounts(Link& link, std::FILE* f) {
  SymbolCounts c = countSymbols(link);
  const int* s = c.segment;
  const int* m = c.communal;
  const int* p = c.publics;
  std::fprintf(f,
               "\nNumber of Symbols:\n +---------------------------------------------------------------------------+\n |          | CODE | DATA | BIT  |NVDATA|NVBIT |TABLE |NUMBER| TBIT || total |\n |----------+------+------+------+------+------+------+------+------++-------|\n | SEGMENT  |%6d|%6d|%6d|%6d|%6d|%6d|      |      ||%7d|\n |----------+------+------+------+------+------+------+------+------++-------|\n | COMMUNAL |%6d|%6d|%6d|%6d|%6d|%6d|      |      ||%7d|\n |----------+------+------+------+------+------+------+------+------++-------|\n",
               s[0], s[1], s[2], s[3], s[4], s[5], sum(s, 6), m[0], m[1], m[2], m[3], m[4], m[5], sum(m, 6));
  std::fprintf(f,
               " | PUBLIC   |%6d|%6d|%6d|%6d|%6d|%6d|%6d|%6d||%7d|\n +---------------------------------------------------------------------------+\n",
               p[0], p[1], p[2], p[3], p[4], p[5], p[TYPE_NUMBER], p[TYPE_TBIT], sum(p, 8));
}

const char* modelName(std::uint8_t model) {
  switch (model) {
    case 1: return "SMALL";
    case 4: return "LARGE";
    default: return "*****";
  }
}

void writeMemoryMap(std::FILE* f, const char* heading, const RangeList& ranges) {
  std::fprintf(f, "\nMemory Map - %s:\n      Type     Start      Stop\n     -----------------------------\n", heading);
  for (const MemoryRange& r : ranges)
    std::fprintf(f, "      %-9s%02X:%04X    %02X:%04X\n", memory_kind_name(r.kind), r.start >> 16, r.start & 0xFFFF,
                 r.end >> 16, r.end & 0xFFFF);
}

}  // namespace

void write_map_summary(Link& link) {
  std::FILE* f = mapStream(link);
  std::fprintf(f, "\n\nNumber of Modules: %d\n", static_cast<int>(link.modules.size()));
  writeSymbolCounts(link, f);
  std::fprintf(f, "\nTarget:  %s \n", link.machineName.c_str());
  if (link.header.model != 0) std::fprintf(f, "Model:   %s\n\n", modelName(link.header.model));
  writeMemoryMap(f, "Program memory space #0", link.memory.program);
  writeMemoryMap(f, "Data memory space #0", link.memory.data);
  writeMemoryMap(f, "Memory space above #1", link.memory.above);
}

std::string_view typeName(std::uint8_t type) { return type < std::size(kTypeNames) ? kTypeNames[type] : "****"; }

void write_map_header(Link& link) {
  std::FILE* f = mapStream(link);
  std::fprintf(f, "%s, Ver.%d.%02d.%d Linkage Information\n[%s]\n\n\n", "TREL Object Linker", 1, 51, 2,
               localTimeText().c_str());
  std::fprintf(f, "%25s------------------\n%25s Control Synopsis\n%25s------------------\n\n", "", "", "");
  const LinkSettings& s = link.settings;
  std::fprintf(f, "I/O controls:  %3s%4s%3s%3s", s.has(OPT_D) ? "D" : "ND", s.has(OPT_SD) ? "SD" : "NSD",
               s.has(OPT_S) ? "S" : "NS", s.has(OPT_A) ? "A" : "NA");
  writeLocatingControls(link, f);
  writeOtherControls(link, f);
  std::fprintf(f,
               "\n\n\n%24s------------------------\n%24s Object Module Synopsis\n%24s------------------------\n"
               "%64sCreator\nModule Name%11sFile Name%33sTARN     KASMO\n-----------%11s---------%33s-----    -----\n",
               "", "", "", "", "", "", "", "");
}

void write_module_line(Link& link, std::string_view module, std::string_view file, const std::uint8_t cversion[3],
                       std::uint16_t translatorVersion) {
  std::FILE* f = mapStream(link);
  std::fprintf(f, "%-21s %-41s ", std::string(module).c_str(), std::string(file).c_str());
  int major = translatorVersion >> 8, minor = translatorVersion & 0xFF;
  if (cversion[0] == 0 && cversion[1] == 0 && cversion[2] == 0)
    std::fprintf(f, "-.--     %d.%02d\n", major, minor);
  else
    std::fprintf(f, "%d.%02d     %d.%02d\n", cversion[2], cversion[1], major, minor);
}

}  // namespace trel

#include "Outmap.h"

#include <cstdio>
#include <ctime>
#include <string>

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

}  // namespace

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

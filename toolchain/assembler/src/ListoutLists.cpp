// The lists after pass 2: cross-reference, symbols and segments, each in pages with its
// own header that is repeated, with the list's column header, when a page fills. The
// name column is as wide as the longest name stored (at least 12). Part of Listout.
#include <algorithm>

#include "Asm.h"
#include "Listout.h"
#include "platform/Text.h"

namespace kasmo {

namespace {

constexpr const char* kModule = "listout.c";

void write(ListState& l, const std::string& s) { std::fwrite(s.data(), 1, s.size(), l.out); }

void startPage(Asm& a) {
  ListState& l = a.list;
  ++l.page;
  const char* title = l.header == LH_Xref ? "C-Ref list.   " : "symbol list.  ";
  write(l, platform::format("\fKASMO(%s)Relocatable Assembler, Ver.%s%-5s %s page:%4d\n\n", a.targetName.c_str(),
                            a.opt.version.c_str(), a.opt.subVersion.c_str(), title, static_cast<int>(l.page)));
  l.linesOnPage = 2;
  if (!l.columnHeader.empty()) {
    write(l, l.columnHeader);
    l.linesOnPage += 2;
  }
}

// Writes one list line (ending in a newline), after a page header when the page is full.
void listLineOut(Asm& a, const std::string& s) {
  ListState& l = a.list;
  if (l.linesOnPage >= a.opt.pageLength) startPage(a);
  write(l, s);
  ++l.linesOnPage;
}

std::size_t nameWidth(const Asm& a) { return std::max<std::size_t>(a.sym.longestName, 12); }

// The name, a blank and dots up to the column.
std::string dottedName(const Asm& a, const std::string& name) {
  std::string s = name;
  std::size_t width = nameWidth(a);
  if (s.size() < width) {
    s += ' ';
    s.append(width - s.size(), '.');
  }
  return s;
}

std::string padded(std::string s, std::size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

bool isSfr(const SymbolRecord& s) { return (s.flags & SF_Predefined) != 0; }
bool listed(const SymbolRecord& s) { return !isSfr(s) || (s.flags & SF_PredefinedUsed); }

const char* usageName(std::uint32_t usage) {
  switch (usage) {
    case U_Code: return "CODE";
    case U_Data: return "DATA";
    case U_Bit: return "BIT";
    case U_NvData: return "NVDATA";
    case U_NvBit: return "NVBIT";
    case U_Table: return "TABLE";
    case U_TBit: return "TBIT";
    case U_Number: return "NUMBER";
  }
  return "NONE";
}

std::string physSegText(Asm& a, std::uint32_t state, std::uint32_t seg) {
  switch (state) {
    case PS_Undetermined: return "ANY";
    case PS_Known: return platform::format("#%02X", seg & 0xFF);
    case PS_Number: return "---";
  }
  reportInternal(a, "String_of_PhysicalSegment() defined by ", kModule);
}

const char* kindName(const SymbolRecord& s) {
  if (isSfr(s)) return "sfr";
  switch (s.val.kind) {
    case SK_Undefined: return "***";
    case SK_Value: return (s.flags & SF_Public) ? "pub" : "loc";
    case SK_Segment: return "seg";
    case SK_Communal: return "com";
    case SK_External: return "ext";
  }
  return "mcr";
}

std::string symbolLine(Asm& a, const SymbolRecord& s) {
  std::string line = dottedName(a, s.name) + ' ' + padded(kindName(s), 5);
  const ExprValue& v = s.val;
  if (v.kind == SK_Macro) return line + s.macroText + '\n';
  line += padded(usageName(v.usage), 7) + padded(physSegText(a, v.physState, v.physSeg), 7);
  if (isBitUsage(v.usage))
    line += platform::format("%8lXH.%d %4X", static_cast<unsigned long>(v.value >> 3), v.value & 7, v.relocBase);
  else
    line += platform::format("%8lXH   %4X", static_cast<unsigned long>(v.value), v.relocBase);
  return line + '\n';
}

std::string boundaryText(const SymbolRecord& s) {
  std::uint32_t bytes = 1u << (s.segment->kind & 31);
  if (bytes == 1) return "UNIT";
  if (!isBitUsage(s.val.usage)) {
    if (bytes == 2) return "WORD";
    if (bytes == 8) return "OCT";
    if (bytes == 256) return "PAGE";
  }
  return platform::format("%04X  ", bytes);
}

std::string segmentLine(Asm& a, const SymbolRecord& s) {
  const SegmentRecord& r = *s.segment;
  std::string line = padded(platform::format("%4X", s.val.relocBase), 5) + dottedName(a, s.name) + ' ';
  line += padded(usageName(s.val.usage), 7) + padded(physSegText(a, s.val.physState, s.val.physSeg), 7);
  line += padded(platform::format("%5lXH ", static_cast<unsigned long>(r.size)), 7);
  line += padded(boundaryText(s), 6);
  if (r.attribute & 0x10) line += " DYNAMIC";
  if (r.attribute & 0x400) line += " STACK";
  if (r.attribute & 0x2000) line += " NVRAM";
  return line + '\n';
}

void startList(Asm& a, int header, std::string columnHeader) {
  a.list.header = header;
  a.list.columnHeader.clear();
  startPage(a);
  a.list.columnHeader = std::move(columnHeader);
}

void writeSegmentList(Asm& a) {
  ListState& l = a.list;
  std::size_t width = nameWidth(a);
  l.columnHeader.clear();
  if (l.linesOnPage + 3 > a.opt.pageLength) startPage(a);
  listLineOut(a, "----- segment information -----\n");
  l.columnHeader = "S-ID " + padded("symbol", width) + " segtyp physeg  size  bound reltype\n" + "---- " +
                   std::string(width, '-') + " ------ ------ ------ ----- -------\n";
  write(l, l.columnHeader);
  l.linesOnPage += 2;
  const IndexTable& t = a.sym.index[IT_Segments];
  for (std::uint32_t id = 1; id <= t.counter; ++id) {
    SymbolRecord* s = findByIndex(a, id, IT_Segments);
    if (s && s->segment) listLineOut(a, segmentLine(a, *s));
  }
}

}  // namespace

void writeXrefList(Asm& a) {
  std::size_t width = nameWidth(a);
  std::size_t rule = a.opt.pageWidth > width + 1 ? a.opt.pageWidth - width - 1 : 40;
  startList(a, LH_Xref,
            padded("symbol", width) + " lines ( #:definition line)\n" + std::string(width, '-') + ' ' +
                std::string(rule, '-') + '\n');
  write(a.list, a.list.columnHeader);
  a.list.linesOnPage += 2;
  for (const SymbolRecord* s : a.sym.sorted) {
    if (!listed(*s)) continue;
    std::string line = dottedName(a, s->name);
    if (isSfr(*s)) line += " (SFR)";
    for (std::uint32_t n : s->xref)
      line += platform::format(n == s->defLine ? " %lu#" : " %lu", static_cast<unsigned long>(n));
    listLineOut(a, line + '\n');
  }
}

void writeSymbolLists(Asm& a) {
  std::size_t width = nameWidth(a);
  startList(a, LH_Symbols,
            padded("symbol", width) + " type usgtyp physeg     value    ID\n" + std::string(width, '-') +
                " ---- ------ ------ ----------- ----\n");
  listLineOut(a, "----- symbol information -----\n");
  write(a.list, a.list.columnHeader);
  a.list.linesOnPage += 2;
  for (const SymbolRecord* s : a.sym.sorted)
    if (listed(*s)) listLineOut(a, symbolLine(a, *s));
  writeSegmentList(a);
}

void dumpSymbolHash(Asm& a) {
  std::fputs("=================hash dump================\n", a.console);
  std::vector<SymbolRecord*> order = symbolsInBucketOrder(a);
  auto next = order.begin();
  for (std::size_t bucket = 0; bucket < kSymbolBuckets; ++bucket) {
    std::fprintf(a.console, "%d : ", static_cast<int>(bucket));
    for (; next != order.end() && (*next)->hash % kSymbolBuckets == bucket; ++next)
      std::fprintf(a.console, "%s->", (*next)->name.c_str());
    std::fputc('\n', a.console);
  }
}

}  // namespace kasmo

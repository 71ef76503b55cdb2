// The assembly list. Each listing line is built in one string and written with one call,
// so that the list costs little on the default run. A line is counted on its page before
// it is written: when the page is full (or not begun) the page header comes first. The
// page state lives from the first line to the end of the lists; the line state is reset
// per statement (listStartStatement).
#include "Listout.h"

#include <string_view>

#include "Asm.h"
#include "ListoutFlags.h"
#include "platform/Text.h"

namespace kasmo {

namespace {

bool flagsColumn(const Asm& a) { return (a.opt.assemblyFlags & AF_FlagsColumn) != 0; }
std::size_t codeWidth(const Asm& a) { return flagsColumn(a) ? 40 : 32; }
std::size_t sourceStart(const Asm& a) { return flagsColumn(a) ? 48 : 40; }

void write(ListState& l, std::string_view s) { std::fwrite(s.data(), 1, s.size(), l.out); }

std::string versionText(const Asm& a) {
  return platform::format("%s%-5s", a.opt.version.c_str(), a.opt.subVersion.c_str());
}

void assemblyHeader(Asm& a) {
  ListState& l = a.list;
  std::string s = l.page > 0 ? "\f" : "";
  ++l.page;
  s += platform::format("KASMO(%s)Relocatable Assembler, Ver.%s assemble list. page:%4d \n", a.targetName.c_str(),
                        versionText(a).c_str(), static_cast<int>(l.page));
  l.linesOnPage = 4;
  if (l.page == 1) {
    const bool object = (a.effectiveOutputFlags & OF_Obj) != 0;
    s += platform::format(" Source File: %s\n Object File: %s\n", a.files.names[FR_Source].c_str(),
                          object ? a.files.names[FR_Object].c_str() : "-----");
    if (absoluteListing(a)) {
      s += platform::format(" ABL    File: %s\n", a.files.names[FR_Abl].c_str());
      ++l.linesOnPage;
    }
    s += platform::format(" Date  : %s\n", a.dateText.c_str());
    l.linesOnPage += 3;
  }
  s += platform::format(" Title : %s\n", a.print.title.c_str());
  s += flagsColumn(a) ? "## Loc. Object              [CZSOMH]     Line   Source Statements\n\n"
                      : "## Loc. Object                   Line   Source Statements\n\n";
  write(l, s);
}

// Counts one line for the page; a page header first when one is due.
void countLine(Asm& a) {
  ListState& l = a.list;
  if (l.linesOnPage == 0 || l.linesOnPage >= a.opt.pageLength) assemblyHeader(a);
  ++l.linesOnPage;
}

// Hand-made "%0nX": the listing formats a few fields on every line.
void appendHex(std::string& s, std::uint32_t value, int digits) {
  static const char kHex[] = "0123456789ABCDEF";
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) s += kHex[(value >> shift) & 15];
}

std::string segmentPrefix(const Asm& a, std::uint32_t physState, std::uint32_t physSeg) {
  if (physState == PS_Undetermined && !absoluteListing(a)) return "??:";
  std::string s;
  appendHex(s, physSeg & 0xFF, 2);
  return s += ':';
}

std::string locationPrefix(const Asm& a) {
  return segmentPrefix(a, a.loc.physState, a.loc.inOverlay ? a.loc.overlayPhysSeg : a.loc.physSeg);
}

// Pads s with blanks to the width counted from the position base.
void pad(std::string& s, std::size_t width, std::size_t base = 0) {
  if (s.size() < base + width) s.append(base + width - s.size(), ' ');
}

// The location and object columns of a line that shows code bytes.
void appendCodeColumns(Asm& a, std::string& s) {
  const ListState& l = a.list;
  const std::size_t base = s.size();
  std::uint32_t address = (a.loc.location - l.lineBytes) & 0xFFFF;
  if (ablUnlinkedSegment(a)) {
    s += "**:****";  // the linker left the part out: it has no address
  } else {
    s += locationPrefix(a);
    appendHex(s, address, 4);
  }
  s += ' ';
  s += a.stmt.objectText;
  if (flagsColumn(a)) {
    pad(s, 28, base);
    s += flagString(a, a.stmt.objectText);
    s += ' ';
  } else {
    pad(s, 32, base);
  }
}

// "%5lu   ", "%6lu  " or "%7lu " by the size of the number; the marker as wide.
void appendLineNumber(std::string& s, std::uint32_t n, bool marker) {
  const std::size_t digits = n < 100000 ? 5 : n < 1000000 ? 6 : 7;
  if (marker) {
    s.append(digits - 3, ' ');
    s += ">>>";
  } else {
    char buf[12];
    std::size_t len = 0;
    do buf[len++] = static_cast<char>('0' + n % 10); while ((n /= 10) != 0);
    if (len < digits) s.append(digits - len, ' ');
    while (len > 0) s += buf[--len];
  }
  s.append(8 - digits, ' ');
}

bool dbcsLead(const Asm& a, unsigned char c) { return (a.lex.classes[c].flags & CC_DbcsFirst) != 0; }

// The source text from its column, broken at the page width unless /NPW.
void appendSource(Asm& a, std::string& s, std::string_view text) {
  const std::size_t start = sourceStart(a);
  const bool wrap = !(a.opt.assemblyFlags & AF_NoPageWidth);
  const std::size_t width = a.opt.pageWidth;
  std::size_t col = start;
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t w = dbcsLead(a, c) && i + 1 < text.size() ? 2 : 1;
    if (wrap && col + w > width) {
      s += '\n';
      write(a.list, s);
      s.clear();
      countLine(a);
      s.append(start, ' ');
      col = start;
    }
    s += text[i];
    if (w == 2) s += text[++i];
    col = c == '\t' ? (col / 8 + 1) * 8 : col + w;
  }
}

std::string_view sourceText(const Asm& a) {
  std::string_view text = lineText(a);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\0' || text.back() == '\x1A')) text.remove_suffix(1);
  return text;
}

bool listWanted(const Asm& a) {
  return a.list.out && a.pass == P_Two && ((a.opt.outputFlags & OF_List) || a.diag.lineCount > 0);
}

void appendCurrentColumns(Asm& a, std::string& s) {
  const ListState& l = a.list;
  if (!a.stmt.objectText.empty()) return appendCodeColumns(a, s);
  const std::size_t base = s.size();
  if (!l.columnPrinted) s += l.column;
  pad(s, codeWidth(a), base);
}

// One listing line: columns, number and source, then the continuation lines of the
// statement, then its messages. The source goes out once its whole line has been read.
void printLine(Asm& a, bool withMessages) {
  ListState& l = a.list;
  countLine(a);
  const bool continued = !l.continued.empty();
  std::string& s = l.buffer;
  s.clear();
  if (continued)
    s = l.continued.front();
  else
    appendCurrentColumns(a, s);
  appendLineNumber(s, a.stmt.lineNo, a.stmt.fromMacro);
  appendSource(a, s, sourceText(a));
  s += '\n';
  for (std::size_t i = 1; i <= l.continued.size() && continued; ++i) {
    bool last = i == l.continued.size();
    if (last && a.stmt.objectText.empty()) break;
    countLine(a);
    if (last)
      appendCodeColumns(a, s);
    else
      s += l.continued[i];
    appendLineNumber(s, a.stmt.lineNo, true);
    s += '\n';
  }
  write(l, s);
  l.continued.clear();
  if (!withMessages) return;
  for (int i = 0; i < a.diag.lineRecorded; ++i) {
    countLine(a);
    printLineMessage(a, l.out, i);
  }
}

}  // namespace

void listStartStatement(Asm& a) {
  ListState& l = a.list;
  l.column.clear();
  l.columnPrinted = false;
  l.continued.clear();
  l.lineBytes = 0;
}

void listLine(Asm& a) {
  if (listWanted(a)) printLine(a, true);
  // PAGE closes the page after its own line.
  if (a.print.newPage) {
    a.print.newPage = false;
    a.list.linesOnPage = 0;
  }
}

void listContinue(Asm& a) {
  if (!a.list.out || a.pass != P_Two || a.stmt.objectText.empty()) return;
  ListState& l = a.list;
  std::string columns;
  appendCurrentColumns(a, columns);
  l.continued.push_back(std::move(columns));
  a.stmt.objectText.clear();
  l.lineBytes = 0;
}

void listCommentLine(Asm& a) {
  if (!listWanted(a)) return;
  printLine(a, false);
  // Code shown here is not shown again on the line where the comment ends.
  a.list.columnPrinted = true;
  a.list.column.clear();
  a.stmt.objectText.clear();
  a.list.lineBytes = 0;
}

void listLocationColumn(Asm& a, std::uint32_t at) {
  if (a.pass != P_Two || !a.list.out) return;
  std::string s = locationPrefix(a);
  if (ablUnlinkedSegment(a))
    s = "**:****";
  else if (isBitUsage(a.loc.usage))
    s += platform::format("%05lX (%04X.%1d)", static_cast<unsigned long>(at), (at >> 3) & 0xFFFF, at & 7);
  else
    s += platform::format("%04X", at & 0xFFFF);
  a.list.column = s;
}

void listValueColumn(Asm& a, const ExprValue& v) {
  if (a.pass != P_Two || !a.list.out) return;
  std::string s = "    = ";
  if (!v.isAddress()) {
    s += platform::format("%08lXH                 ", static_cast<unsigned long>(v.value));
  } else {
    s += segmentPrefix(a, v.physState, v.physSeg);
    if (isBitUsage(v.usage))
      s += platform::format("%05lXH (%04XH.%1d)       ", static_cast<unsigned long>(v.value), (v.value >> 3) & 0xFFFF,
                            v.value & 7);
    else
      s += platform::format("%04XH                  ", v.value & 0xFFFF);
  }
  a.list.column = s;
}

void listBanner(Asm& a, int banner) {
  static const char* const kBanners[] = {"-------- I N C L U D E ---------", "------  END OF INCLUDE  --------\n",
                                         "  --------------------------    "};
  if (a.pass != P_Two || !a.list.out) return;
  const char* text = kBanners[banner];
  if (banner != LB_EndOfInclude) {
    a.list.column = text;
    return;
  }
  if (!(a.opt.outputFlags & OF_List)) return;
  countLine(a);
  write(a.list, text);
}

}  // namespace kasmo

// The listing's public names stand in columns of the width of the longest public name
// seen in the run plus two, as many as fit 79 characters.
#include "Listing.h"

#include <cstdarg>
#include <cstdio>

namespace sorvi {
namespace {

constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thr", "Fri", "Sat"};
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Formats one piece and appends it to out. The buffer bounds a piece at 1023 characters; vsnprintf
// cuts what goes beyond.
__attribute__((format(printf, 2, 3))) void add(std::string& out, const char* format, ...) {
  char buf[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  out += buf;
}

void addPublics(std::string& out, const objtools::LibraryIndexEntry& e, std::size_t longest) {
  out += "==== PUBLIC SYMBOLS ====\n\n";
  if (e.publics.empty()) {
    out += "---   None   ---\n";
    return;
  }
  std::size_t width = longest + 2;
  std::size_t perLine = longest < 79 ? 79 / width : 1;
  for (std::size_t i = 0; i < e.publics.size(); ++i) {
    std::size_t column = i % perLine;
    // The gap is written before a name, not after the one to its left, so no line ends in blanks.
    // With longest 10 the width is 12, and a 4-character name is followed by 8 blanks. The
    // subtraction is unsigned, so longest must cover the names of this entry.
    if (column > 0) out.append(width - e.publics[i - 1].size(), ' ');
    out += e.publics[i];
    if (column + 1 == perLine || i + 1 == e.publics.size()) out += '\n';
  }
}

const char* modelName(std::uint8_t model) { return model == 1 ? "SMALL" : model == 4 ? "LARGE" : "****"; }

}  // namespace

std::string formatListing(const Library& lib, const std::string& shownPath) {
  std::string out;
  const std::tm& t = lib.now;
  // tm_mon counts from 0 and tm_year from 1900. The remainders keep an index past the end of
  // either name table inside it.
  add(out, "SORVI Object Librarian, Ver.%d.%02d.%d Library Information\n[%s %s %02d  %02d:%02d:%02d  %d]\n\n",
      1, 20, 1, kWeekdays[t.tm_wday % 7], kMonths[t.tm_mon % 12], t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec,
      t.tm_year + 1900);
  add(out, "LIBRARY FILE : %s\nMODULE COUNT : %u\n", shownPath.c_str(), static_cast<unsigned>(lib.modules.size()));
  for (const auto& [name, m] : lib.modules) {
    const objtools::LibraryIndexEntry& e = m.index;
    add(out, "\n\n\nMODULE NAME  : %-8s\n", name.c_str());
    add(out, "DATE         : %02d-%02d-%04d  %2d:%02d:%02d\n", e.month, e.day, e.year, e.hour, e.minute, e.second);
    // The same size twice, in hex and decimal: an image of 300 bytes prints as 0000012Ch(300).
    add(out, "BYTE SIZE    : %08lXh(%lu)\n", static_cast<unsigned long>(m.image.size()),
        static_cast<unsigned long>(m.image.size()));
    add(out, "MEMORY MODEL : %s\n", modelName(e.model));
    // The high byte is the major number and the low byte the minor one, printed in decimal: 0x0114
    // gives 1.20.
    add(out, "TRANSLATOR   : KASMO (Ver.%01d.%02d)\n", e.version >> 8, e.version & 0xFF);
    add(out, "CORE ID      : %d\n", e.coreId);
    add(out, "TARGET       : %s\n\n", e.target.c_str());
    addPublics(out, e, lib.longestPublic);
  }
  return out;
}

}  // namespace sorvi

// The map's lines that matter look like
//   "      S CODE   00:0004    00:0091    008E(142)         $$J5_start_up"   (link maps)
//   "_main            00:0094    CODE    prog"                             (public symbols)
// Everything else is skipped; a line of either section that does not parse is skipped
// too, so a damaged map gives missing names, never a crash.
#include "MapFile.h"

#include <fstream>
#include <sstream>

namespace j5run {

namespace {

// "SS:OOOO" as a 20-bit address; false when the text is no such address.
bool parseAddress(const std::string& text, uint32_t& address) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
  try {
    std::size_t used = 0;
    const unsigned long segment = std::stoul(text.substr(0, colon), &used, 16);
    if (used != colon) return false;
    const std::string offsetText = text.substr(colon + 1);
    const unsigned long offset = std::stoul(offsetText, &used, 16);
    if (used != offsetText.size() || segment > 0xFF || offset > 0xFFFF) return false;
    address = static_cast<uint32_t>(segment << 16 | offset);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void readSegmentLine(const std::string& line, MapFile& map) {
  std::istringstream words(line);
  std::string kind, type, start, stop;
  words >> kind >> type >> start >> stop;
  CodeRange range;
  if (kind != "S" || type != "CODE" || !parseAddress(start, range.first) || !parseAddress(stop, range.last)) return;
  std::string size;
  words >> size;
  if (size.rfind("0000(", 0) == 0) return;  // a segment of size 0 shows its start as stop
  map.code.push_back(range);
}

void readPublicLine(const std::string& line, MapFile& map) {
  std::istringstream words(line);
  std::string name, value, type;
  words >> name >> value >> type;
  PublicSymbol symbol;
  if (name.empty() || type.empty() || !parseAddress(value, symbol.address)) return;
  symbol.type = type;
  map.publics[name] = symbol;
}

}  // namespace

bool readMapFile(const std::string& path, MapFile& map, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read the map file " + path;
    return false;
  }
  bool inLinkMap = false, inPublics = false, sawPublics = false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Code lies in program memory #0 and, in the large model, in the space above #1.
    if (line.find("Link Map - ") != std::string::npos) {
      inLinkMap = true;
      continue;
    }
    if (line.find("Public Symbols Reference") != std::string::npos) {
      inPublics = sawPublics = true;
      inLinkMap = false;
      continue;
    }
    if (line.find("End of mapfile.") != std::string::npos) inPublics = false;
    if (line.find("Total size") != std::string::npos) inLinkMap = false;
    if (inLinkMap) readSegmentLine(line, map);
    if (inPublics) readPublicLine(line, map);
  }
  if (!sawPublics) {
    error = "the map file " + path + " has no public symbol list (link with /S)";
    return false;
  }
  return true;
}

}  // namespace j5run

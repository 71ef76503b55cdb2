// What the runner needs of a map file that Trel wrote with /S: the public symbols with
// their addresses and types, and the code segments of the link maps.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace j5run {

struct PublicSymbol {
  uint32_t address = 0;  // physical segment * 0x10000 + offset
  std::string type;      // CODE, DATA, TABLE ...
};

struct CodeRange {
  uint32_t first = 0, last = 0;  // inclusive
};

struct MapFile {
  std::map<std::string, PublicSymbol> publics;
  std::vector<CodeRange> code;  // the CODE segments of the link maps, size above 0
};

// Reads the map; false with `error` set when the file cannot be read or holds no
// public symbol list.
bool readMapFile(const std::string& path, MapFile& map, std::string& error);

}  // namespace j5run

// What of the project file the test driver and the fuzz target see beyond the project's
// own read and write: a readable dump of every record of a file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ostra {

struct PidDump {
  bool ok = false;
  std::string text;   // every record with its fields, as far as the file parses
  std::string error;  // why the file is refused
};

// Prints each record and its fields, the version gates of the file applied; stops at the
// first damage and at a header that names another program.
PidDump DumpProjectFile(const std::vector<std::uint8_t>& bytes);

}  // namespace ostra

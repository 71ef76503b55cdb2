// Reading a whole input file of the object tools at once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace objtools {

// The file's bytes (the name as the user wrote it), or none when it cannot be read.
std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& name);

}  // namespace objtools

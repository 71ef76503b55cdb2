// One module's LIBRARY_INDEX_RECORD, as writeLibrary builds it.
#pragma once

#include <cstdint>
#include <vector>

#include "objtools/LibraryFile.h"

namespace objtools {

// The index record with its length and checksum; std::length_error when the public names
// do not fit the 16-bit length field.
std::vector<std::uint8_t> buildIndexRecord(const LibraryIndexEntry& entry);

}  // namespace objtools

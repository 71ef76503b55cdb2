// The checksum byte of a record, which RecordBuilder writes and RecordReader checks.
#pragma once

#include <cstdint>
#include <span>

namespace objtools {

// The byte sum of the given bytes, negated.
std::uint8_t recordChecksum(std::span<const std::uint8_t> bytes);

}  // namespace objtools

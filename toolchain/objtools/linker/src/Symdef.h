// How the definitions of one module enter the link's symbol table in pass 1: segment
// parts merge into the first segment of their name, publics take the place of the
// communals and externals they satisfy, communals merge, externals meet their
// definitions, and fix-ups record which segment refers to which.
#pragma once

#include <cstdint>
#include <span>

namespace trel {

struct Link;

// The bodies of one record each; `module` is the index of the module being read.
// A field out of range or an entry cut short is fatal error 6 with the file's name.
void add_segment_entries(Link& link, std::uint16_t module, std::span<const std::uint8_t> body);
void add_public_entries(Link& link, std::uint16_t module, std::span<const std::uint8_t> body);
void add_communal_entries(Link& link, std::uint16_t module, std::span<const std::uint8_t> body);
void add_external_entries(Link& link, std::uint16_t module, std::span<const std::uint8_t> body);
// The fix-ups of the content record whose segment number is `contentSegment`.
void add_references(Link& link, std::uint16_t module, std::uint16_t contentSegment,
                    std::span<const std::uint8_t> body);

// Where a part of a segment starts behind `size` bytes of the earlier parts: at the next
// multiple of its own alignment (2^exponent), so code and word data keep their alignment.
inline std::uint32_t part_offset(std::uint32_t size, std::uint8_t exponent) {
  std::uint64_t unit = std::uint64_t{1} << (exponent > 24 ? 24 : exponent);
  return static_cast<std::uint32_t>((size + unit - 1) / unit * unit);
}

}  // namespace trel

// Small routines that the object tools share: the file-name check, splitting a path into
// folder, base name and extension and joining them again, little-endian numbers inside
// record buffers, and the zero-filled allocation that ends the tool when memory runs out.
// Every record field is read and written through the byte-order routines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace objtools {

// True when every character lies between 0x21 and 0x7E (the empty name passes).
bool is_valid_file_name(std::string_view name);

// A folder keeps its trailing separator ("/", "\" or ":"), an extension its leading ".".
struct PathParts {
  std::string folder;
  std::string base;
  std::string extension;
};

// 0, or -1 when the path is not a valid file name (the parts are then left as they were).
// Only the last dot after the last separator starts the extension.
int split_path(std::string_view path, PathParts& parts);

// folder + base + extension, adding "/" after a folder without a separator and "." before
// an extension without one; none when a part is not a valid file name.
std::optional<std::string> join_path(std::string_view folder, std::string_view base,
                                     std::string_view extension);

inline std::uint16_t get_le16(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}
inline std::uint32_t get_le32(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
         (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}
inline void put_le16(std::uint8_t* bytes, std::uint32_t value) {
  bytes[0] = static_cast<std::uint8_t>(value);
  bytes[1] = static_cast<std::uint8_t>(value >> 8);
}
inline void put_le32(std::uint8_t* bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A block of `size` zero bytes. When memory runs out `outOfMemory` is called, which ends
// the tool through its fatal path and must not return.
std::vector<std::uint8_t> zeroed_alloc(std::size_t size, const std::function<void()>& outOfMemory);

}  // namespace objtools

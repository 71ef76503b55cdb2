// Builds absolute-file bytes for the tests, record by record, in the framing the tool
// chain writes: type, 16-bit length (body + checksum), body, checksum.
#pragma once

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace absimage {

struct Body {
  std::vector<std::uint8_t> bytes;
  Body& u8(unsigned v) {
    bytes.push_back(static_cast<std::uint8_t>(v));
    return *this;
  }
  Body& u16(unsigned v) { return u8(v & 0xFF).u8(v >> 8 & 0xFF); }
  Body& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
  Body& name(const std::string& s) {
    u8(static_cast<unsigned>(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  // A type descriptor: its count byte and the element bytes.
  Body& type(std::initializer_list<unsigned> elements) {
    u8(static_cast<unsigned>(elements.size()));
    for (unsigned e : elements) u8(e);
    return *this;
  }
};

class Image {
 public:
  // Appends a record; returns the file offset of its type byte.
  std::uint32_t add(std::uint8_t type, const Body& body) {
    std::uint32_t start = static_cast<std::uint32_t>(bytes.size());
    std::size_t length = body.bytes.size() + 1;
    bytes.push_back(type);
    bytes.push_back(static_cast<std::uint8_t>(length));
    bytes.push_back(static_cast<std::uint8_t>(length >> 8));
    bytes.insert(bytes.end(), body.bytes.begin(), body.bytes.end());
    std::uint8_t sum = 0;
    for (std::size_t i = start; i < bytes.size(); ++i) sum = static_cast<std::uint8_t>(sum + bytes[i]);
    bytes.push_back(static_cast<std::uint8_t>(-sum));
    return start;
  }
  void save(const std::string& path) const {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  std::vector<std::uint8_t> bytes;
};

// The records every module of an absolute file brings.
inline void moduleStart(Image& image, const std::string& name) { image.add(0x20, Body{}.name(name).u8(3).u32(0)); }
inline void code(Image& image, unsigned segment, std::uint32_t offset, unsigned length) {
  Body b;
  b.u8(segment).u32(offset).u16(0).u8(0);
  for (unsigned i = 0; i < length; ++i) b.u8(0);
  image.add(0x06, b);
}
inline void moduleEnd(Image& image) { image.add(0x22, Body{}); }

}  // namespace absimage

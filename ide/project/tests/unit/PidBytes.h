// Hand-built project files: fields appended in order, records framed with their length
// and checksum, for files of any version and for damaged ones.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "PidParser.h"

using Bytes = std::vector<std::uint8_t>;

struct Fields {
  Bytes b;
  Fields& byte(int v) {
    b.push_back(static_cast<std::uint8_t>(v));
    return *this;
  }
  Fields& word(std::uint32_t v) { return byte(static_cast<int>(v & 0xFF)).byte(static_cast<int>((v >> 8) & 0xFF)); }
  Fields& dword(std::uint32_t v) { return word(v & 0xFFFF).word(v >> 16); }
  Fields& bytes(const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  Fields& bstr(const std::string& s) { return byte(static_cast<int>(s.size())).bytes(s); }
  Fields& wstr(const std::string& s) { return word(static_cast<std::uint32_t>(s.size())).bytes(s); }
  Fields& flags(std::initializer_list<int> values) {
    for (int v : values) byte(v);
    return *this;
  }
};

inline Bytes record(int type, const Fields& fields) {
  return ostra::pid::FrameRecord(static_cast<std::uint8_t>(type), fields.b);
}

inline Bytes& operator+=(Bytes& a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

inline std::string hexDump(const Bytes& bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    out += "0123456789ABCDEF"[bytes[i] >> 4];
    out += "0123456789ABCDEF"[bytes[i] & 15];
    out += (i % 16 == 15) ? '\n' : ' ';
  }
  return out;
}

// The version record that Tarn, Yelta and Yorva carry compiled in, where a program file
// elsewhere would carry a version resource: a marker of 16 bytes, then the file version
// and the product version, each four 16-bit little-endian numbers (major, minor, build,
// revision). The driver finds the record by reading the program file, so that it reports
// and compares the programs it would run, not the ones it was built with.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace compiler {

struct ProgramVersion {
  std::array<std::uint16_t, 4> file;
  std::array<std::uint16_t, 4> product;
};

// The version of the compiler's three programs.
inline constexpr ProgramVersion kCompilerVersion{{3, 41, 8, 0}, {3, 41, 8, 0}};

inline constexpr std::size_t kVersionMarkerSize = 16;
using VersionRecordBytes = std::array<unsigned char, kVersionMarkerSize + 16>;

// The marker is built here only at compile time, so that no program holds it anywhere but
// in its record (the reader keeps a disguised copy, see VersionRecord.cpp).
constexpr std::array<unsigned char, kVersionMarkerSize> version_marker() {
  constexpr char text[] = "\x7f" "J5-VERSION-REC" "\x01";
  static_assert(sizeof text == kVersionMarkerSize + 1);
  std::array<unsigned char, kVersionMarkerSize> m{};
  for (std::size_t i = 0; i < kVersionMarkerSize; ++i) m[i] = static_cast<unsigned char>(text[i]);
  return m;
}

constexpr VersionRecordBytes make_version_record(const ProgramVersion& v) {
  VersionRecordBytes r{};
  const auto marker = version_marker();
  for (std::size_t i = 0; i < kVersionMarkerSize; ++i) r[i] = marker[i];
  std::size_t at = kVersionMarkerSize;
  for (const auto& numbers : {v.file, v.product})
    for (std::uint16_t n : numbers) {
      r[at++] = static_cast<unsigned char>(n & 0xFF);
      r[at++] = static_cast<unsigned char>(n >> 8);
    }
  return r;
}

// The record of the program file at `path`: nullopt when the file cannot be read or holds
// no record.
std::optional<ProgramVersion> read_version_record(const std::string& path);

// The most significant 32 bits of a version (major and minor), as the driver compares them.
constexpr std::uint32_t version_high(const std::array<std::uint16_t, 4>& v) {
  return static_cast<std::uint32_t>(v[0]) << 16 | v[1];
}

}  // namespace compiler

// Once in each program's main file: the record, kept even though no code reads it.
#define J5_VERSION_RECORD(version) \
  [[gnu::used]] static constexpr compiler::VersionRecordBytes j5_version_record = compiler::make_version_record(version)

#include "compiler/VersionRecord.h"

#include <algorithm>
#include <functional>

#include "platform/InputFile.h"

namespace compiler {

namespace {

// The marker with every byte one higher: were the reader to hold the marker itself, the
// driver's own file would show two of them and the first might not be the record.
constexpr std::array<unsigned char, kVersionMarkerSize> kRaisedMarker = [] {
  auto m = version_marker();
  for (unsigned char& c : m) c = static_cast<unsigned char>(c + 1);
  return m;
}();

std::array<std::uint16_t, 4> numbersAt(const unsigned char* p) {
  std::array<std::uint16_t, 4> v{};
  for (std::size_t i = 0; i < 4; ++i) v[i] = static_cast<std::uint16_t>(p[2 * i] | p[2 * i + 1] << 8);
  return v;
}

}  // namespace

std::optional<ProgramVersion> read_version_record(const std::string& path) {
  std::string bytes;
  if (platform::readInputFile(path, bytes) != platform::ReadStatus::Ok) return std::nullopt;
  std::array<unsigned char, kVersionMarkerSize> marker = kRaisedMarker;
  for (unsigned char& c : marker) c = static_cast<unsigned char>(c - 1);
  const auto* begin = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = begin + bytes.size();
  const auto* found =
      std::search(begin, end, std::boyer_moore_horspool_searcher(marker.begin(), marker.end()));
  if (found == end || end - found < static_cast<std::ptrdiff_t>(sizeof(VersionRecordBytes))) return std::nullopt;
  const unsigned char* numbers = found + kVersionMarkerSize;
  return ProgramVersion{numbersAt(numbers), numbersAt(numbers + 8)};
}

}  // namespace compiler

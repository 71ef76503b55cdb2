// Merging one file: the reader checks every line, the placement checks every byte; the
// first fault of either stops the file.
#include "Merge.h"

#include <algorithm>

namespace pelx {
namespace {

Msg readerMessage(objtools::HexError e) {
  switch (e) {
    case objtools::HexError::None: return Msg::None;
    case objtools::HexError::UnknownFormat: return Msg::IncorrectFormat;
    case objtools::HexError::IntelLine: return Msg::IntelFormat;
    case objtools::HexError::SRecordLine: return Msg::SFormat;
    case objtools::HexError::IntelNoEnd: return Msg::IntelNoEnd;
    case objtools::HexError::SRecordNoEnd: return Msg::SNoEnd;
    case objtools::HexError::Checksum: return Msg::Checksum;
    case objtools::HexError::AddressRange: return Msg::AddressRange;
  }
  return Msg::None;
}

// Places one byte from source address `a`.
Msg place(InputFile& f, const std::vector<AddressRange>& ranges, Image& image, std::uint32_t a, std::uint8_t b) {
  f.lowest = std::min(f.lowest, a);
  f.highest = std::max(f.highest, a);
  std::uint32_t target = a;
  if (f.allocated) {
    if (a < f.allocation.start || a > f.allocation.end) return Msg::None;
    std::uint64_t t = static_cast<std::uint64_t>(f.destination) + (a - f.allocation.start);
    std::uint32_t limit = f.kind == objtools::HexKind::IntelHex ? 0xFFFFF : 0xFFFFFF;
    if (t > limit) return Msg::AddressRange;
    target = static_cast<std::uint32_t>(t);
  }
  if (!inRanges(ranges, target)) return Msg::OutsideRanges;
  if (image.written[target]) return Msg::Duplicate;
  image.bytes[target] = b;
  image.written[target] = true;
  return Msg::None;
}

}  // namespace

Msg mergeInput(std::string_view text, InputFile& file, const std::vector<AddressRange>& ranges, Image& image) {
  Msg placement = Msg::None;
  file.kind = objtools::detectHexKind(text).value_or(objtools::HexKind::IntelHex);
  objtools::HexReadResult result =
      objtools::readHexFile(text, [&](std::uint32_t address, std::span<const std::uint8_t> data) {
        for (std::size_t i = 0; i < data.size() && placement == Msg::None; ++i)
          placement = place(file, ranges, image, address + static_cast<std::uint32_t>(i), data[i]);
      });
  if (file.lowest > file.highest) file.lowest = file.highest = 0;
  // A placement fault comes from a line before any fault the reader met later.
  return placement != Msg::None ? placement : readerMessage(result.error);
}

}  // namespace pelx

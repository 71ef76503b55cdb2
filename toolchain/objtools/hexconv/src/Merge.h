// The memory image: every input file's bytes placed at their target addresses, each
// address inside a range and filled at most once.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "Messages.h"
#include "Settings.h"

namespace pelx {

inline constexpr std::uint32_t kImageSize = 0x1000000;

struct Image {
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(kImageSize, 0xFF);
  std::vector<bool> written = std::vector<bool>(kImageSize, false);
};

// Places the bytes of one input file's text; Msg::None or the fault that stopped it.
Msg mergeInput(std::string_view text, InputFile& file, const std::vector<AddressRange>& ranges, Image& image);

}  // namespace pelx

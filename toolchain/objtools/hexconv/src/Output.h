// The text of the output image: every address of every range in order, in Intel HEX or
// S-records, and the total checksum of the data bytes written.
#pragma once

#include <cstdint>
#include <string>

#include "Merge.h"
#include "Messages.h"
#include "Settings.h"

namespace pelx {

struct OutputText {
  std::string text;
  std::uint32_t checksum = 0;
};

// Msg::InvalidRange when a range lies beyond what the format can address.
Msg formatOutput(const Settings& settings, const Image& image, OutputText& out);

}  // namespace pelx

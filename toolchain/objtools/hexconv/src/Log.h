// The log of a run: its result, the command text, and on success the input and output
// files with their address ranges.
#pragma once

#include <ctime>
#include <string>

#include "Messages.h"
#include "Settings.h"

namespace pelx {

struct RunResult {
  bool ok = false;
  Msg lastError = Msg::None;
  std::uint32_t checksum = 0;
  std::string imageName, copyName;
};

std::string formatLog(const Settings& settings, const RunResult& result, const std::tm& now);

}  // namespace pelx

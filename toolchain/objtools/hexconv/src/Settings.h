// What one run of Pelx works with: the command's inputs, ranges and output settings, and
// what reading the inputs found.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Ranges.h"
#include "objtools/HexFormat.h"

namespace pelx {

struct InputFile {
  std::string name;
  objtools::HexKind kind = objtools::HexKind::IntelHex;
  std::uint32_t lowest = 0xFFFFFFFF;  // source addresses seen
  std::uint32_t highest = 0;
  bool allocated = false;
  AddressRange allocation;
  std::uint32_t destination = 0;
};

inline constexpr std::size_t kInputLimit = 16;

struct Settings {
  std::string text;  // the command text, for the log
  std::vector<std::string> responseFiles;  // read for the command; no output may replace them
  std::vector<InputFile> inputs;
  std::vector<AddressRange> ranges;
  bool sRecords = false;
  bool formatGiven = false;
  bool rangeGiven = false;
  bool targetGiven = false;
  bool passGiven = false;
  bool outputGiven = false;
  bool keepEnd = false;  // /NM
  std::string target;
  std::string pass;
  std::string outFolder;
  std::string outBase;
};

}  // namespace pelx

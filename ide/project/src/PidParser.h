// Reads the records of a project file into a scratch image of the project, before any of
// it reaches the open project. Each record is bounded by its length and the file's end and
// its checksum is verified; the fields must fill the record exactly. The lists of files
// may carry a length that lost whole multiples of 65,536, as old writers made them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "PidLayout.h"
#include "ostra/OptionSets.h"

namespace ostra::pid {

struct PidImage {
  std::optional<PidHeader> header;
  CcQezSetStore ccQezSets;
  TargetSetStore targetSets;
  std::optional<CString> projectSetName;  // the last one a target set record carried
  std::vector<PidSource> sources;
  std::vector<PidLibrary> libraries;
  std::vector<CString> others;
  std::vector<PidWindow> windows;
};

struct PidParseResult {
  enum Status { Complete, Stopped, Refused } status = Complete;
  int messageId = 0;   // for Refused: the message to show
  std::string detail;  // the record and offset of the damage
};

// Called with each header read; false stops the read (status Stopped).
using HeaderCheck = std::function<bool(const PidHeader&)>;

PidParseResult ParsePidFile(const std::vector<std::uint8_t>& bytes, PidImage& image, const HeaderCheck& check,
                            std::string* dump = nullptr);

// The framed record: type, length, the fields and their checksum.
std::vector<std::uint8_t> FrameRecord(std::uint8_t type, const std::vector<std::uint8_t>& fields);

}  // namespace ostra::pid

// The target memory information file: the conversion ranges of a chip, as a count line
// "ADRSCOUNT=n" followed by a start line and an end line per range.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Messages.h"
#include "Ranges.h"

namespace pelx {

// The folder of the .tmi files: the /P value, else the "DCL" value's parent with "Tmi".
std::string tmiFolder(bool passGiven, const std::string& pass, const std::string& dcl);

// Adds the ranges the file's text lists; Msg::None or the first fault.
Msg readTmi(std::string_view text, std::vector<AddressRange>& ranges);

}  // namespace pelx

// Command-line words as the tools read them: "/" and "-" start an option, but an
// argument that names an existing file or folder is always a path.
#pragma once

#include <string_view>

namespace platform {

// True when the argument is an option word rather than a path.
bool isOptionWord(std::string_view arg);

}  // namespace platform

// A folder of the user's own for locks, sockets and markers of running programs: `name`
// in $XDG_RUNTIME_DIR, else in $XDG_CACHE_HOME or ~/.cache, made with mode 0700 and
// refused when it is not a folder of the user's with no access for others.
#pragma once

#include <string>

namespace platform {

// The folder, made when missing; empty with `error` set when it cannot be made or is not
// the user's own (a link, a file, another owner, access for others).
std::string userRuntimeFolder(const std::string& name, std::string& error);

}  // namespace platform

// Where the programs keep their settings and logs. The per-user folder is
// ${XDG_CONFIG_HOME:-$HOME/.config}/vorne/; a file that a program keeps "beside the
// program" lives there only when the program's folder cannot be written (an installed
// program), so that a copy unpacked into a folder of its own stays self-contained.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The path of a file kept beside the program: programFolder + name when that folder
// exists and is writable, else the per-user folder + name.
std::string besideProgramFile(std::string_view name, std::string_view programFolder);

}  // namespace platform

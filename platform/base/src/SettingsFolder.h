// The per-user settings folder, ${XDG_CONFIG_HOME:-$HOME/.config}/vorne/.
#pragma once

#include <string>

namespace platform {

// The folder's path, ending in "/" (not created here).
std::string userSettingsFolder();

}  // namespace platform

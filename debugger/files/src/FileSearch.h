// The search of the debugger's chip files over a list of folders.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "files/ChipFileFolders.h"


// The first folder (empty ones are passed over) that holds the file, compared without
// regard to case: the full path. `lastTried` takes the last path looked at.
std::optional<std::string> FindInFolders(const std::vector<std::string>& folders, const std::string& name,
                                         std::string& lastTried);

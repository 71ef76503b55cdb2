// The search of the debugger's chip files over a list of folders.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The folder that the user's registry value names, ending in a separator: "%J5TOOLBASE%"
// and everything before it stand for the program folder's parent. Empty when the value
// is missing or empty.
std::string RegistryFolder(const char* key, const char* value, const std::string& programFolder);

// The first folder (empty ones are passed over) that holds the file, compared without
// regard to case: the full path. `lastTried` takes the last path looked at.
std::optional<std::string> FindInFolders(const std::vector<std::string>& folders, const std::string& name,
                                         std::string& lastTried);

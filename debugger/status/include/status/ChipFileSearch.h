// The chips the start-up dialogs offer: the device definition files of the first folder
// that holds any, and the folder of the target information files.
#pragma once

#include <string>
#include <vector>

#include "platform/afx/CString.h"

// Every "*.DCL" file (the extension in any case) of the first device definition folder
// that holds one, full paths sorted by name; empty when no folder holds one.
std::vector<std::string> FindDeviceDefinitionFiles(const std::string& programFolder);
// The first target information folder that holds a "*.TRG" file, ending in a separator;
// empty when none does.
std::string FindTargetInformationFolder(const std::string& programFolder);
// Whether the folder (the current one when empty) holds the file, its name compared
// without regard to case.
bool HasChipFile(const std::string& folder, const std::string& name);
// The first entry that begins with the name, compared without regard to case; -1 when
// none does.
int FindEntryBeginningWith(const std::vector<CString>& entries, const std::string& name);

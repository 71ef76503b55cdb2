// Where the debugger looks for the chip files, in order, and the chip name a device
// definition file gives.
#pragma once

#include <string>
#include <vector>

#include "platform/afx/CString.h"

// The folder that the user's registry value names, ending in a separator: "%J5TOOLBASE%"
// and everything before it stand for the program folder's parent. Empty when the value
// is missing or empty.
std::string RegistryFolder(const char* key, const char* value, const std::string& programFolder);

// A folder of the installed tool set, ending in a separator: the tool base of the program
// (its folder, or the parent of a folder named bin) followed by the name.
std::string ToolBaseFolder(const std::string& programFolder, const char* name);

// The device definition files' folders: the program's, the registry's "DclPath", the
// "DCL" variable's, the tool base's "dcl" and "../Dcl/" beside the program; a source that
// is not set is empty.
std::vector<std::string> DeviceDefinitionFolders(const std::string& programFolder);
// The target information files' folders: the program's, the registry's "TrgPath", the
// tool base's "trg" and "../Trg/" beside the program.
std::vector<std::string> TargetInformationFolders(const std::string& programFolder);

// The chip name of the device definition file: the first "#TARGET" line's text between
// its first two double quotes, in upper case. FALSE, the name untouched, when the file
// cannot be read or has no such line.
BOOL ReadDclChipName(const CString& path, CString* name);
// The chip name without its second character when it begins with the part-number
// prefix "Kv" in any case (device definition files give their names in upper case);
// empty otherwise.
std::string WithoutKvPrefix(const std::string& chip);

// The folder texts of the Directories page: a source-folder list as one text (entries
// joined with "," on display; "," and ";" both separate what is typed, empty entries
// dropped), and a typed folder made absolute against a folder.
#pragma once

#include <string>
#include <vector>

#include "platform/afx/CList.h"
#include "platform/afx/CString.h"

std::vector<std::string> SplitFolderList(const std::string& text);
std::string JoinFolderList(const CStringList& folders);
// A folder that starts with "/" is absolute, and so is one written the Windows way (":\"
// or "\\" in it), kept as typed; any other is taken below the base folder.
bool IsAbsoluteFolder(const std::string& folder);
std::string AbsoluteFolder(const std::string& folder, const std::string& base);

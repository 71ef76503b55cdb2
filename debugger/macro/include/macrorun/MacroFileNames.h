// The file names that macro commands take. Scripts are written for either platform: a
// name is used as written when it begins with "/", a drive ("C:\") or "\\"; any other
// name is relative and goes below the running script's folder, "\" separating folders.
#pragma once

#include "platform/afx/CString.h"

// Whether the name is one used as written (absolute, a drive or "\\" prefix).
bool IsMacroPathAsWritten(const char* name);
// `scriptFolder` ends in a separator, or is empty when the script's path named no folder.
CString MacroFilePath(const CString& scriptFolder, const char* name);

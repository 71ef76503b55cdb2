// The run driver's side of the error report (macrorun/MacroRun.h): the errors it finds
// itself, and the command whose body runs now.
#pragma once

#include <string>

#include "platform/afx/CString.h"

// A load or run error of the script at the file and line given.
void ReportMacroError(const CString& file, int line, const std::string& text);
// The command whose body runs next; its errors are reported at this place.
void SetMacroCommandPlace(const CString& file, int line);

// How the macro bodies report: every piece of text goes into the log at its caret, and
// a failure is two pieces, an echo of the offending value (or a bare line break) and
// then the message's text; a failure is also the command's error (MacroRun.h).
#pragma once

#include <string>

#include "platform/afx/AfxTypes.h"

class CMainFrame;

void MacroLogText(CMainFrame& frame, const std::string& text);
void MacroLogError(CMainFrame& frame, const std::string& echo, UINT messageId);
inline void MacroLogError(CMainFrame& frame, UINT messageId) { MacroLogError(frame, "\r\n", messageId); }

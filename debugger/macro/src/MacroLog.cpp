#include "macrorun/MacroLog.h"

#include "frame/MainFrame.h"
#include "log/LogView.h"
#include "macrorun/MacroRun.h"
#include "shell/NqBaseApp.h"

void MacroLogText(CMainFrame& frame, const std::string& text) {
  if (frame.m_pLogView) frame.m_pLogView->AppendLogAtCaret(CString(text));
}

void MacroLogError(CMainFrame& frame, const std::string& echo, UINT messageId) {
  const std::string text = GetNqBaseApp()->LoadResourceString(messageId).str();
  MacroLogText(frame, echo);
  MacroLogText(frame, text);
  // The value the echo names belongs to the message: "12345H : Value out of range".
  const std::size_t start = echo.find_first_not_of("\r\n");
  MacroCommandError(frame, start == std::string::npos ? text : echo.substr(start) + text);
}

#include "macrorun/MacroLog.h"

#include "frame/MainFrame.h"
#include "log/LogView.h"
#include "shell/NqBaseApp.h"

void MacroLogText(CMainFrame& frame, const std::string& text) {
  if (frame.m_pLogView) frame.m_pLogView->AppendLogAtCaret(CString(text));
}

void MacroLogError(CMainFrame& frame, const std::string& echo, UINT messageId) {
  MacroLogText(frame, echo);
  MacroLogText(frame, GetNqBaseApp()->LoadResourceString(messageId).str());
}

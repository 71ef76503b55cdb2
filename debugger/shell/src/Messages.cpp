// The one way the debugger reports a message: a message box through the user-interface
// service, and the log window's text while a macro runs or error logging is on.
#include <cstdio>

#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"

CString CNqBaseApp::LoadResourceString(UINT id) const {
  const char* text = LoadVexoString(id, m_bJapanese ? StringLanguage::Japanese : StringLanguage::English);
  if (!text) {
    std::fprintf(stderr, "internal error: the string table has no entry %u\n", static_cast<unsigned>(id));
    return CString();
  }
  return CString(text);
}

int CNqBaseApp::ShowMessage(LPCTSTR text, UINT type, UINT helpId) {
  if (m_bLogErrors || m_bMacroRunning) {
    // Without a log window nothing is appended; the box below still shows the text
    // unless a macro runs.
    if (m_pLogSink) {
      m_pLogSink->AppendLog("\r\n");
      m_pLogSink->AppendLog(text);
    }
    if (m_bMacroRunning) {
      // An error, a warning, or a question nobody can answer: the command did not do
      // what it was told.
      if (m_macroMessageReport && (type & MB_ICONMASK) != MB_ICONINFORMATION) m_macroMessageReport(text);
      return 0;
    }
  }
  return DoMessageBox(text, type, helpId);
}

int CNqBaseApp::ShowMessageId(UINT stringId, UINT type, UINT helpId) {
  return ShowMessage(LoadResourceString(stringId), type, helpId);
}

int CNqBaseApp::ShowMessage(uint32_t /*id*/, const std::string& text, uint32_t style) {
  return ShowMessage(text.c_str(), style, static_cast<UINT>(-1));
}

void CNqBaseApp::OnHandlerException(const char* what) {
  CWinApp::OnHandlerException(what);
  ShowMessageId(IDS_EXCEPTION_ERROR, MB_ICONSTOP | MB_SYSTEMMODAL, static_cast<UINT>(-1));
}

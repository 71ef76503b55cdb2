// The clipboard's text. The toolkit's back end installs its clipboard; without one a
// clipboard of the process stands in (the tests read it back). A copy opens the
// clipboard, replaces its content and closes it again in every case: when it cannot be
// opened the copy is dropped.
#pragma once

#include "platform/afx/CString.h"

class CClipboardBackend {
 public:
  virtual ~CClipboardBackend() = default;
  virtual bool Open() = 0;
  virtual void Close() = 0;
  // Replaces the content with the text (while open).
  virtual bool SetText(const CString& text) = 0;
  virtual bool GetText(CString* text) = 0;
};

// The clipboard of the process, which tests can make refuse to open.
class CProcessClipboard : public CClipboardBackend {
 public:
  bool Open() override;
  void Close() override { m_bOpen = false; }
  bool SetText(const CString& text) override;
  bool GetText(CString* text) override;
  void RefuseOpen(bool refuse) { m_bRefuse = refuse; }
  bool IsOpen() const { return m_bOpen; }

 private:
  CString m_text;
  bool m_bOpen = false;
  bool m_bRefuse = false;
};

// Installs a back end (null: the process clipboard again).
void AfxSetClipboardBackend(CClipboardBackend* backend);
CProcessClipboard& AfxProcessClipboard();

// The text onto the clipboard; FALSE (nothing changed) when it could not be opened.
BOOL CopyTextToClipboard(const CString& text);
// The clipboard's text; FALSE when it holds none or could not be opened.
BOOL ReadClipboardText(CString* text);

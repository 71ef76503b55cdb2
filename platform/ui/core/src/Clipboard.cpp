#include "platform/ui/Clipboard.h"

namespace {

CClipboardBackend* g_pClipboard = nullptr;

CClipboardBackend& clipboard() { return g_pClipboard ? *g_pClipboard : AfxProcessClipboard(); }

// Open for one scope: closed again on every way out.
class OpenClipboard {
 public:
  OpenClipboard() : m_bOpen(clipboard().Open()) {}
  ~OpenClipboard() {
    if (m_bOpen) clipboard().Close();
  }
  explicit operator bool() const { return m_bOpen; }

 private:
  bool m_bOpen;
};

}  // namespace

bool CProcessClipboard::Open() {
  if (m_bRefuse || m_bOpen) return false;
  m_bOpen = true;
  return true;
}

bool CProcessClipboard::SetText(const CString& text) {
  if (!m_bOpen) return false;
  m_text = text;
  return true;
}

bool CProcessClipboard::GetText(CString* text) {
  if (!m_bOpen || m_text.IsEmpty()) return false;
  *text = m_text;
  return true;
}

void AfxSetClipboardBackend(CClipboardBackend* backend) { g_pClipboard = backend; }

CProcessClipboard& AfxProcessClipboard() {
  static CProcessClipboard process;
  return process;
}

BOOL CopyTextToClipboard(const CString& text) {
  OpenClipboard open;
  return open && clipboard().SetText(text);
}

BOOL ReadClipboardText(CString* text) {
  OpenClipboard open;
  return open && text && clipboard().GetText(text);
}

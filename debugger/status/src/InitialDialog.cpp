#include "status/InitialDialog.h"

BOOL CInitialDialog::Create() {
  m_pView = GetUiService().OpenStatusBox({IDD, "Initializing", m_strText});
  return m_pView != nullptr;
}

void CInitialDialog::SetText(const CString& text) {
  m_strText = text;
  if (m_pView) m_pView->SetText(text);
}

#include "platform/ui/DialogBar.h"

IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

BOOL CDialogBar::Create(CFrameWnd* parent, UINT templateId, DWORD style, UINT barId) {
  const CResourceSet* resources = AfxGetResourceSet();
  m_pTemplate = resources ? resources->FindDialog(templateId) : nullptr;
  if (!m_pTemplate) return FALSE;
  // The template makes the bar visible; the style names only its place.
  return Attach(parent, style | WS_VISIBLE, barId);
}

void CDialogBar::SetDlgItemText(UINT id, LPCTSTR text) {
  if (GetDlgItemText(id) == text) return;
  m_texts[id] = text;
  if (m_pFrame) m_pFrame->BarChanged(this);
}

CString CDialogBar::GetDlgItemText(UINT id) const {
  if (auto it = m_texts.find(id); it != m_texts.end()) return it->second;
  if (m_pTemplate)
    for (int i = 0; i < m_pTemplate->count; ++i)
      if (m_pTemplate->controls[i].id == id) return m_pTemplate->controls[i].text;
  return CString();
}

void CDialogBar::Click(UINT id) {
  if (m_pFrame) m_pFrame->OnCmdMsg(id, CN_COMMAND, nullptr);
}

/*
 * Shows text from a provider at the last relayed mouse point. RelayEvent records the point and
 * hides a tip that no longer fits; Update then asks the provider and shows or hides the result.
 */
#include "platform/ui/ToolTip.h"

#include "platform/ui/DocView.h"

BOOL CToolTipCtrl::Create(CView* owner, TextProvider provider) {
  if (!owner || !provider) return FALSE;
  m_provider = std::move(provider);
  if (CViewPeer* canvas = owner->GetViewPeer()) m_pPeer = canvas->CreateToolTip();
  return TRUE;
}

void CToolTipCtrl::RelayEvent(UINT message, CPoint client) {
  m_point = client;
  if (!m_bShown) return;
  // A mouse move within the area giving the same text keeps the tip; any other message hides it.
  if (message != WM_MOUSEMOVE || !m_provider || m_provider(client) != m_strShown) Pop();
}

void CToolTipCtrl::Update() {
  CString text = m_provider ? m_provider(m_point) : CString();
  if (text.IsEmpty()) {
    Pop();
    return;
  }
  m_strShown = text;
  m_bShown = TRUE;
  if (m_pPeer) m_pPeer->Show(text, m_point);
}

void CToolTipCtrl::Pop() {
  if (m_bShown && m_pPeer) m_pPeer->Hide();
  m_bShown = FALSE;
  m_strShown.Empty();
}

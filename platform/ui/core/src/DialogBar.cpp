#include "platform/ui/DialogBar.h"

#include "platform/ui/ComboBox.h"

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

void CDialogBar::SetComboItems(UINT id, const std::vector<CString>& items) {
  Combo& combo = m_combos[id];
  combo.items = items;
  combo.selection = -1;
  if (m_pFrame) m_pFrame->BarChanged(this);
}

const std::vector<CString>& CDialogBar::GetComboItems(UINT id) const {
  static const std::vector<CString> none;
  auto it = m_combos.find(id);
  return it == m_combos.end() ? none : it->second.items;
}

void CDialogBar::SetComboSelection(UINT id, int index) {
  Combo& combo = m_combos[id];
  const int selection = index >= 0 && index < static_cast<int>(combo.items.size()) ? index : -1;
  if (combo.selection == selection) return;
  combo.selection = selection;
  if (m_pFrame) m_pFrame->BarChanged(this);
}

int CDialogBar::GetComboSelection(UINT id) const {
  auto it = m_combos.find(id);
  return it == m_combos.end() ? -1 : it->second.selection;
}

void CDialogBar::Choose(UINT id, int index) {
  SetComboSelection(id, index);
  if (m_pFrame) m_pFrame->DispatchControlCode(id, CBN_SELCHANGE);
}

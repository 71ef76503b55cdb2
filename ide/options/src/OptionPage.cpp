/*
 * Runs one option page on top of its model: DoDataExchange moves values between controls and
 * model, RefreshControls shows the model again, and clicks and edits go on to the model, which
 * says whether the page is now modified. m_bRefreshing is raised while the code itself fills
 * controls, so the notifications this causes are not taken for input. Click handling copies the
 * controls into the model before asking it, and refreshes afterwards.
 */
#include "options/OptionPage.h"

#include "options/FolderBrowser.h"
#include "options/OptionSheet.h"
#include "ostra/ProjectMessages.h"
#include "platform/ui/CWinApp.h"

using namespace ostra::options;

IMPLEMENT_DYNAMIC(COptionPage, CPropertyPage)

BOOL COptionPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  if (m_pOptionSheet)
    if (const DialogDef* def = GetTemplate())
      for (int i = 0; i < def->count; ++i)
        if (auto* control = dynamic_cast<CControl*>(GetDlgItem(static_cast<int>(def->controls[i].id))))
          control->SetFont(m_pOptionSheet->DialogFont());
  m_bRefreshing = true;
  InitControls();
  m_bRefreshing = false;
  RefreshControls();
  return TRUE;
}

void COptionPage::DoDataExchange(CDataExchange* pDX) {
  for (const BoundControl& control : m_model.BoundControls()) {
    switch (control.kind) {
      case FieldKind::Check: DDX_Check(pDX, control.id, m_model.Int(control.id)); break;
      case FieldKind::Radio: DDX_Radio(pDX, control.id, m_model.Int(control.id)); break;
      case FieldKind::Text: DDX_Text(pDX, control.id, m_model.Text(control.id)); break;
    }
  }
}

void COptionPage::RefreshControls() {
  // COptionSheetFrame refreshes its pages as a group, and one not opened yet has no window;
  // OnInitDialog fills it later.
  if (!IsWindow()) return;
  // Values put into the controls here are no typing of the user's.
  m_bRefreshing = true;
  UpdateData(FALSE);
  for (const auto& [id, enabled] : m_model.Enables())
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enabled ? TRUE : FALSE);
  RefreshLists();
  m_bRefreshing = false;
}

void ShowFieldRefusal(CDialog& dialog, const FieldRefusal& refusal) {
  const std::string text = ostra::FillMessageArguments(AfxLoadString(refusal.message).str(), refusal.arg1, refusal.arg2);
  AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
  CWnd* field = dialog.GetDlgItem(refusal.focusId);
  if (!field) return;
  dialog.GotoDlgCtrl(field);
  if (auto* edit = dynamic_cast<CEdit*>(field)) edit->SetSel(0, -1);
}

void COptionPage::ShowRefusal(const FieldRefusal& refusal) { ShowFieldRefusal(*this, refusal); }

BOOL COptionPage::OnKillActive() {
  // Leave reads the model, so the controls are copied in first. On success the refresh shows the
  // texts that Leave trimmed.
  if (!UpdateData(TRUE)) return FALSE;
  if (LeaveCheck refused = m_model.Leave()) {
    ShowRefusal(*refused);
    return FALSE;
  }
  RefreshControls();
  return TRUE;
}

BOOL COptionPage::OnApply() {
  // A refusal from the sheet stops here, before the base class takes the page as applied.
  if (m_bCommitsSets && m_pOptionSheet && !m_pOptionSheet->CommitFromPage()) return FALSE;
  return CPropertyPage::OnApply();
}

void COptionPage::OnOK() {
  if (!IsModified()) return;
  if (m_pOptionSheet) m_pOptionSheet->m_bChanged = TRUE;
  OnConfirmed();
}

void COptionPage::browseFolder(int edit) {
  // Brings over what is typed in the other fields too, since the refresh at the end writes the
  // model back over them.
  UpdateData(TRUE);
  const CString& field = m_model.Text(edit);
  CString chosen;
  if (!BrowseForFolder(this, field.IsEmpty() ? CString(m_pOptionSheet ? m_pOptionSheet->ProjectFolder() : "") : field, chosen))
    return;
  m_model.Text(edit) = chosen;
  MarkModified();
  RefreshControls();
  if (CWnd* control = GetDlgItem(edit)) {
    GotoDlgCtrl(control);
    if (auto* e = dynamic_cast<CEdit*>(control)) e->SetSel(0, -1);
  }
}

BOOL COptionPage::OnControlCode(UINT id, UINT code) {
  if (m_bRefreshing) return CPropertyPage::OnControlCode(id, code);
  if (code == BN_CLICKED) {
    // 0 means no folder button. A folder button, or one that OnButton handles, does not reach the
    // model's OnClick.
    if (const int edit = FolderEditOf(id)) {
      browseFolder(edit);
      return TRUE;
    }
    if (OnButton(id)) return TRUE;
    UpdateData(TRUE);
    if (m_model.OnClick(static_cast<int>(id))) MarkModified();
    RefreshControls();
    return CPropertyPage::OnControlCode(id, code);
  }
  if (code == EN_CHANGE || code == CBN_EDITCHANGE || code == CBN_SELCHANGE) {
    // The typed text is not copied into the model here; a page that needs it at once has to fetch
    // it in OnEdited.
    if (m_model.OnEdit(static_cast<int>(id))) MarkModified();
    OnEdited(id);
  }
  return CPropertyPage::OnControlCode(id, code);
}

BOOL COptionPage::OnControlNotify(UINT id, NMHDR* hdr, LRESULT* result) {
  if (!m_bRefreshing && OnNotify(id, hdr)) return TRUE;
  return CPropertyPage::OnControlNotify(id, hdr, result);
}

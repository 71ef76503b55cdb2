/*
 * Runs a sheet of option pages over named option sets: the combo box picks the set shown, and
 * buttons add or delete one. Before another set is picked or added, the active page's controls are
 * copied into the model and checked, and a refusal leaves the old set in view. Edits stay in the
 * SheetModel until CommitFromPage has it check and store the sets, after which CommitToProject
 * hands them to the project.
 */
#include "options/OptionSheet.h"

#include "options/FieldChecks.h"
#include "ostra/OptionSets.h"
#include "platform/ui/CWinApp.h"
#include "resources/OstraStringIds.h"

using namespace ostra::options;

IMPLEMENT_DYNAMIC(COptionSheetFrame, CPropertySheet)

COptionSheetFrame::COptionSheetFrame(UINT captionId, UINT helpTopicId, const LOGFONT& font, std::string projectFolder)
    : CPropertySheet(captionId, nullptr, 0), m_nHelpTopic(helpTopicId), m_font(font),
      m_strProjectFolder(std::move(projectFolder)) {
  SetFooterTemplate(kFooterTemplate);
  m_askSetName = [this](CString& name) {
    CAddSetName dialog(*this);
    if (dialog.DoModal() != IDOK) return false;
    name = dialog.m_strName;
    return true;
  };
}

void COptionSheetFrame::AttachModel(SheetModel& model, std::vector<COptionPage*> pages) {
  // Only pointers are kept, so the model and the pages have to live as long as the sheet is in
  // use. Page order counts: the index in a refusal from the model selects a page in this list.
  m_pModel = &model;
  m_optionPages = std::move(pages);
  for (std::size_t i = 0; i < m_optionPages.size(); ++i) {
    m_optionPages[i]->SetOptionSheet(this, i == 0);
    AddPage(m_optionPages[i]);
  }
}

COptionPage* COptionSheetFrame::activeOptionPage() const { return dynamic_cast<COptionPage*>(GetActivePage()); }

BOOL COptionSheetFrame::OnInitDialog() {
  for (UINT id : {1000u, kSetList, kAddSet, kDeleteSet, kHelp})
    if (auto* control = dynamic_cast<CControl*>(GetDlgItem(static_cast<int>(id)))) control->SetFont(m_font);
  fillSetList();
  m_bChanged = FALSE;
  return TRUE;
}

void COptionSheetFrame::fillSetList() {
  auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kSetList));
  if (!list) return;
  list->ResetContent();
  for (const CString& name : m_pModel->Names()) list->AddString(name);
  list->SetCurSel(m_pModel->Selected());
  if (CWnd* del = GetDlgItem(kDeleteSet)) del->EnableWindow(m_pModel->CanDelete() ? TRUE : FALSE);
}

void COptionSheetFrame::showSets() {
  fillSetList();
  for (COptionPage* page : m_optionPages) page->RefreshControls();
}

BOOL COptionSheetFrame::OnControlCode(UINT id, UINT code) {
  if (id == kSetList && code == CBN_SELCHANGE) {
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kSetList));
    OnSelectSet(list ? list->GetCurSel() : -1);
    return TRUE;
  }
  if (code != BN_CLICKED) return CPropertySheet::OnControlCode(id, code);
  switch (id) {
    case kAddSet: OnAddSet(); return TRUE;
    case kDeleteSet: OnDeleteSet(); return TRUE;
    case kHelp: GetUiService().ShowHelpTopic(AfxLoadString(m_nHelpTopic)); return TRUE;
    default: return CPropertySheet::OnControlCode(id, code);
  }
}

void COptionSheetFrame::OnSelectSet(int index) {
  COptionPage* page = activeOptionPage();
  if (!page || index < 0 || index == m_pModel->Selected()) return;
  // The shown page's fields go into the set shown so far, checked first.
  if (!page->UpdateData(TRUE)) {
    // The combo box already shows the new choice when this runs, so refilling it puts the old set
    // back.
    fillSetList();
    return;
  }
  if (LeaveCheck refused = m_pModel->SwitchTo(index, GetActiveIndex())) {
    fillSetList();
    page->ShowRefusal(*refused);
    return;
  }
  showSets();
}

void COptionSheetFrame::OnAddSet() {
  COptionPage* page = activeOptionPage();
  if (!page || !page->UpdateData(TRUE)) return;
  // Checked before the name is asked for, so a bad field ends the action before the dialog opens.
  // Cancelling the dialog then adds no set.
  if (LeaveCheck refused = m_pModel->CheckShown(GetActiveIndex())) {
    page->ShowRefusal(*refused);
    return;
  }
  CString name;
  if (!m_askSetName(name)) return;
  m_pModel->Add(name);
  showSets();
  m_optionPages.front()->MarkModified();
}

void COptionSheetFrame::OnDeleteSet() {
  if (!m_pModel->CanDelete()) return;
  // Unlike selecting or adding, this takes nothing from the controls first: the values typed there
  // belong to the set that goes away.
  m_pModel->DeleteSelected();
  showSets();
  m_optionPages.front()->MarkModified();
}

BOOL COptionSheetFrame::CommitFromPage() {
  if (std::optional<PageRefusal> refused = m_pModel->CheckAndStore()) {
    // The page that holds the field is shown with its message.
    if (refused->page != GetActiveIndex()) SetActivePage(refused->page);
    // A page without a window cannot take the focus. The refresh comes first, so the field shows
    // the refused value before ShowRefusal selects it.
    if (COptionPage* page = m_optionPages[static_cast<std::size_t>(refused->page)]; page->IsWindow()) {
      page->RefreshControls();
      page->ShowRefusal(refused->field);
    }
    return FALSE;
  }
  CommitToProject();
  return TRUE;
}

// --- CAddSetName.

void CAddSetName::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, kNameEdit, m_strName); }

void CAddSetName::OnOK() {
  UpdateData(TRUE);
  UINT message = 0;
  // One message at most: a taken name is reported before an unusable one. 0 means accepted;
  // otherwise the dialog stays open with the focus on the name.
  if (m_owner.Model().NameTaken(m_strName)) message = ::IDS_SET_REGISTERED;
  else if (!ostra::IsUsableSetName(m_strName.str())) message = ::IDS_UNUSABLE_SET_NAME;
  if (message == 0) {
    CDialog::OnOK();
    return;
  }
  AfxMessageBox(AfxLoadString(message), MB_OK | MB_ICONEXCLAMATION);
  if (CWnd* edit = GetDlgItem(kNameEdit)) GotoDlgCtrl(edit);
}

#include "platform/ui/PropertySheet.h"

#include <algorithm>

#include "platform/ui/Frame.h"

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

std::unique_ptr<CPropertySheetPeer> CWindowBackend::CreatePropertySheetPeer(CPropertySheet*,
                                                                            const std::vector<const DialogDef*>&,
                                                                            const DialogDef*, CWnd*) {
  return nullptr;
}

namespace {

const DialogDef* findTemplate(UINT id) {
  const CResourceSet* set = AfxGetResourceSet();
  return set ? set->FindDialog(id) : nullptr;
}

}  // namespace

// --- CPropertyPage.

CPropertyPage::CPropertyPage(UINT templateId) : CDialog(templateId), m_nPageTemplate(templateId) {}

CPropertyPage::~CPropertyPage() {
  if (m_pSheet) m_pSheet->ForgetPage(this);
}

BOOL CPropertyPage::OnSetActive() {
  // The first showing follows OnInitDialog, which filled the controls already.
  if (m_bShownBefore) UpdateData(FALSE);
  m_bShownBefore = TRUE;
  return TRUE;
}

BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnApply() {
  OnOK();
  return TRUE;
}

void CPropertyPage::SetModified(BOOL changed) {
  m_bModified = changed ? TRUE : FALSE;
  if (m_pSheet) m_pSheet->OnPageModified();
}

CString CPropertyPage::GetCaption() const {
  const DialogDef* def = GetTemplate() ? GetTemplate() : findTemplate(m_nPageTemplate);
  return def ? CString(def->caption) : CString();
}

std::unique_ptr<CDialogPeer> CPropertyPage::MakePeer(CWindowBackend&, const DialogDef& def) {
  CPropertySheetPeer* sheet = m_pSheet ? m_pSheet->SheetPeer() : nullptr;
  return sheet ? sheet->CreatePagePeer(m_pSheet->GetPageIndex(this), this, def) : nullptr;
}

// --- CPropertySheet.

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
    : m_nCaptionId(captionId), m_strCaption(AfxLoadString(captionId)), m_pParentWnd(parent),
      m_nStartPage(static_cast<int>(selectPage)) {}

CPropertySheet::CPropertySheet(LPCTSTR caption, CWnd* parent, UINT selectPage)
    : m_strCaption(caption), m_pParentWnd(parent), m_nStartPage(static_cast<int>(selectPage)) {}

CPropertySheet::~CPropertySheet() {
  if (IsWindow()) DestroyWindow();
  m_controls.Abandon();
  for (CPropertyPage* page : m_pages)
    if (page) page->m_pSheet = nullptr;
}

CPropertySheetPeer* CPropertySheet::SheetPeer() const { return static_cast<CPropertySheetPeer*>(GetPeer()); }

void CPropertySheet::AddPage(CPropertyPage* page) {
  if (!page || IsWindow()) return;
  page->m_pSheet = this;
  m_pages.push_back(page);
}

void CPropertySheet::ForgetPage(CPropertyPage* page) { std::replace(m_pages.begin(), m_pages.end(), page, static_cast<CPropertyPage*>(nullptr)); }

CPropertyPage* CPropertySheet::GetPage(int index) const {
  return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const {
  auto it = std::find(m_pages.begin(), m_pages.end(), page);
  return page && it != m_pages.end() ? static_cast<int>(it - m_pages.begin()) : -1;
}

BOOL CPropertySheet::Create() {
  if (IsWindow() || m_pages.empty()) return FALSE;
  std::vector<const DialogDef*> pages;
  for (CPropertyPage* page : m_pages) {
    const DialogDef* def = page ? findTemplate(page->m_nPageTemplate) : nullptr;
    if (!def) return FALSE;
    pages.push_back(def);
  }
  const DialogDef* footer = m_nFooterTemplate ? findTemplate(m_nFooterTemplate) : nullptr;
  if (m_nFooterTemplate && !footer) return FALSE;
  m_bEnded = FALSE;
  m_nResult = IDCANCEL;
  m_nActive = -1;
  SetWindowText(m_strCaption);
  if (CWindowBackend* backend = AfxGetWindowBackend()) {
    std::unique_ptr<CPropertySheetPeer> peer = backend->CreatePropertySheetPeer(this, pages, footer, m_pParentWnd);
    if (!peer) return FALSE;
    AttachPeer(std::move(peer));
  }
  MarkCreated();
  if (footer) {
    CControlSet::PeerMaker makePeer;
    if (CPropertySheetPeer* peer = SheetPeer())
      makePeer = [peer](UINT id, CWnd* control) { return peer->CreateControlPeer(id, control); };
    m_controls.Make(*footer, std::move(makePeer));
  }
  OnPageModified();
  if (!ShowPage(std::clamp(m_nStartPage, 0, GetPageCount() - 1))) {
    DestroyWindow();
    return FALSE;
  }
  OnInitDialog();
  return TRUE;
}

INT_PTR CPropertySheet::DoModal() {
  if (!Create()) return -1;
  if (CPropertySheetPeer* peer = SheetPeer(); peer && !m_bEnded) {
    int result = peer->RunModal();
    if (!m_bEnded) EndDialog(result);
  } else if (!m_bEnded) {
    // The service's answer is the button the user presses; a sheet a page keeps open is
    // cancelled.
    int answer = GetUiService().AnswerDialog(m_nCaptionId, m_strCaption);
    if (answer == ID_APPLY_NOW) PressButton(PSBTN_APPLYNOW);
    if (answer == IDOK) PressButton(PSBTN_OK);
    if (!m_bEnded) PressButton(PSBTN_CANCEL);
    if (!m_bEnded) EndDialog(IDCANCEL);
  }
  DestroyWindow();
  return m_nResult;
}

BOOL CPropertySheet::ShowPage(int index) {
  CPropertyPage* page = GetPage(index);
  if (!page) return FALSE;
  if (!page->IsWindow()) {
    page->m_bShownBefore = FALSE;
    if (!page->Create(page->m_nPageTemplate, this)) return FALSE;
  }
  m_nActive = index;
  if (CPropertySheetPeer* peer = SheetPeer()) peer->SelectPage(index);
  page->OnSetActive();
  return TRUE;
}

BOOL CPropertySheet::SetActivePage(int index) {
  if (!GetPage(index)) return FALSE;
  if (!IsWindow()) {
    m_nStartPage = index;
    return TRUE;
  }
  if (index == m_nActive) return TRUE;
  if (CPropertyPage* active = GetActivePage(); active && !active->OnKillActive()) {
    if (CPropertySheetPeer* peer = SheetPeer()) peer->SelectPage(m_nActive);
    return FALSE;
  }
  return ShowPage(index);
}

void CPropertySheet::OnUserSelectPage(int index) { SetActivePage(index); }

BOOL CPropertySheet::ApplyPages() {
  if (CPropertyPage* active = GetActivePage(); active && !active->OnKillActive()) return FALSE;
  for (int i = 0; i < GetPageCount(); ++i) {
    CPropertyPage* page = m_pages[static_cast<size_t>(i)];
    const int activeBefore = m_nActive;
    if (!page || !page->IsWindow() || page->OnApply()) continue;
    // The page that refused is shown as it stands, its focus where it put it; a page that
    // showed another one (where the refused field is) leaves that one shown.
    if (i != m_nActive && m_nActive == activeBefore) {
      m_nActive = i;
      if (CPropertySheetPeer* peer = SheetPeer()) peer->SelectPage(i);
      if (CControl* focus = page->Controls().GetFocus()) focus->SetFocus();
    }
    return FALSE;
  }
  for (CPropertyPage* page : m_pages)
    if (page) page->m_bModified = FALSE;
  OnPageModified();
  return TRUE;
}

BOOL CPropertySheet::CancelPages() {
  if (CPropertyPage* active = GetActivePage(); active && !active->OnQueryCancel()) return FALSE;
  for (CPropertyPage* page : m_pages)
    if (page && page->IsWindow()) page->OnReset();
  return TRUE;
}

BOOL CPropertySheet::PressButton(int button) {
  if (!IsWindow() || m_bEnded) return FALSE;
  switch (button) {
    case PSBTN_APPLYNOW:
      if (!m_bApplyEnabled || !ApplyPages()) return FALSE;
      // The page shown takes what the apply made of its members.
      if (CPropertyPage* active = GetActivePage()) active->OnSetActive();
      return TRUE;
    case PSBTN_OK:
      if (!ApplyPages()) return FALSE;
      EndDialog(IDOK);
      return TRUE;
    case PSBTN_CANCEL:
      if (!CancelPages()) return FALSE;
      EndDialog(IDCANCEL);
      return TRUE;
    default: return FALSE;
  }
}

void CPropertySheet::OnPageModified() {
  m_bApplyEnabled = std::any_of(m_pages.begin(), m_pages.end(), [](CPropertyPage* p) { return p && p->IsModified(); });
  if (CPropertySheetPeer* peer = SheetPeer()) peer->EnableApply(m_bApplyEnabled);
}

void CPropertySheet::EndDialog(int result) {
  m_bEnded = TRUE;
  m_nResult = result;
  if (CPropertySheetPeer* peer = SheetPeer()) peer->EndModal(result);
}

void CPropertySheet::DestroyPages() {
  for (CPropertyPage* page : m_pages)
    if (page && page->IsWindow()) page->DestroyWindow();
}

BOOL CPropertySheet::DestroyWindow() {
  if (!IsWindow()) return FALSE;
  DestroyPages();
  m_controls.Forget();
  m_nActive = -1;
  CWnd::DestroyWindow();
  return TRUE;
}

void CPropertySheet::OnSheetWindowGone() {
  // The toolkit took the window (the program ends): the pages' windows went with it.
  for (CPropertyPage* page : m_pages)
    if (page && page->IsWindow()) page->OnDialogWindowGone();
  m_controls.Forget();
  m_nActive = -1;
  if (!m_bEnded) {
    m_bEnded = TRUE;
    m_nResult = IDCANCEL;
  }
  OnPeerDestroyed();
}

BOOL CPropertySheet::OnControlCode(UINT id, UINT code) {
  if (code == BN_CLICKED) return OnCmdMsg(id, CN_COMMAND, nullptr);
  return DispatchControlCode(id, code);
}

BOOL CPropertySheet::OnControlNotify(UINT id, NMHDR* hdr, LRESULT* result) { return DispatchNotify(id, hdr, result); }

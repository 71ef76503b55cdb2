#include "platform/ui/Dialog.h"

#include <algorithm>

#include "platform/ui/Frame.h"

IMPLEMENT_DYNAMIC(CProgressCtrl, CControl)
IMPLEMENT_DYNAMIC(CDialog, CWnd)

// --- CDialog.

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

CDialog::CDialog(const DialogDef& def, CWnd* parent)
    : m_nIDTemplate(def.id), m_pTemplate(&def), m_pParentWnd(parent), m_bTemplateGiven(TRUE) {}

CDialog::~CDialog() {
  // Bound members are gone already (they are destroyed before this base); only the
  // dialog's own controls and its window are left.
  m_controls.Abandon();
  if (IsWindow()) CWnd::DestroyWindow();
}

CDialogPeer* CDialog::DialogPeer() const { return static_cast<CDialogPeer*>(GetPeer()); }

BOOL CDialog::MakeWindow(bool modal) {
  if (IsWindow()) return FALSE;
  if (!m_pTemplate) {
    const CResourceSet* set = AfxGetResourceSet();
    m_pTemplate = set ? set->FindDialog(m_nIDTemplate) : nullptr;
  }
  if (!m_pTemplate) return FALSE;
  m_bModal = modal ? TRUE : FALSE;
  m_bEnded = FALSE;
  m_nModalResult = IDCANCEL;
  m_controls.Forget();
  SetWindowText(m_pTemplate->caption);
  if (CWindowBackend* backend = AfxGetWindowBackend()) {
    std::unique_ptr<CDialogPeer> peer = MakePeer(*backend, *m_pTemplate);
    if (!peer) return FALSE;
    AttachPeer(std::move(peer));
  }
  MarkCreated();
  CControlSet::PeerMaker makePeer;
  if (CDialogPeer* peer = DialogPeer())
    makePeer = [peer](UINT id, CWnd* control) { return peer->CreateControlPeer(id, control); };
  m_controls.Make(*m_pTemplate, std::move(makePeer));
  return TRUE;
}

std::unique_ptr<CDialogPeer> CDialog::MakePeer(CWindowBackend& backend, const DialogDef& def) {
  return backend.CreateDialogPeer(this, def, m_pParentWnd);
}

INT_PTR CDialog::DoModal() {
  if (!MakeWindow(true)) return -1;
  OnInitDialog();
  if (CDialogPeer* peer = DialogPeer(); peer && !m_bEnded) {
    int result = peer->RunModal();
    if (!m_bEnded) EndDialog(result);
  } else if (!m_bEnded) {
    // Without a window the service answers with the button the user would press; its
    // handler runs as after a click, and a dialog that stays open is cancelled.
    OnControlClicked(static_cast<UINT>(GetUiService().AnswerDialog(m_nIDTemplate, GetWindowText())));
    if (!m_bEnded) EndDialog(IDCANCEL);
  }
  DestroyWindow();
  return m_nModalResult;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  if (!m_bTemplateGiven) {
    m_nIDTemplate = templateId;
    m_pTemplate = nullptr;
  }
  if (parent) m_pParentWnd = parent;
  if (!MakeWindow(false)) return FALSE;
  OnInitDialog();
  return TRUE;
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  return m_controls.Exchange(this, [this](CDataExchange* pDX) { DoDataExchange(pDX); }, saveAndValidate);
}

void CDialog::EndDialog(int result) {
  m_bEnded = TRUE;
  m_nModalResult = result;
  if (!m_bModal) {
    ShowWindow(SW_HIDE);
    return;
  }
  if (CDialogPeer* peer = DialogPeer()) peer->EndModal(result);
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::DestroyWindow() {
  if (!IsWindow()) return FALSE;
  m_controls.Forget();
  CWnd::DestroyWindow();
  PostNcDestroy();
  return TRUE;
}

void CDialog::OnDialogWindowGone() {
  m_controls.Forget();
  OnPeerDestroyed();
  PostNcDestroy();
}

void CDialog::SetDlgItemText(int id, LPCTSTR text) {
  if (CWnd* control = GetDlgItem(id)) control->SetWindowText(text);
}

CString CDialog::GetDlgItemText(int id) const {
  CWnd* control = GetDlgItem(id);
  return control ? control->GetWindowText() : CString();
}

void CDialog::CenterWindow() {
  if (CDialogPeer* peer = DialogPeer()) peer->CenterWindow();
}

void CDialog::OnControlClicked(UINT id) { OnCmdMsg(id, CN_COMMAND, nullptr); }

BOOL CDialog::OnControlCode(UINT id, UINT code) {
  if (code == BN_CLICKED) return OnCmdMsg(id, CN_COMMAND, nullptr);
  return DispatchControlCode(id, code);
}

BOOL CDialog::OnControlNotify(UINT id, NMHDR* hdr, LRESULT* result) { return DispatchNotify(id, hdr, result); }

void CDialog::GotoDlgCtrl(CWnd* control) { m_controls.GotoControl(dynamic_cast<CControl*>(control)); }

// --- Controls.

void CProgressCtrl::SetRange32(int lower, int upper) {
  m_nLower = lower;
  m_nUpper = std::max(lower, upper);
  m_nPos = std::clamp(m_nPos, m_nLower, m_nUpper);
  Changed();
}

void CProgressCtrl::GetRange(int& lower, int& upper) const {
  lower = m_nLower;
  upper = m_nUpper;
}

int CProgressCtrl::SetPos(int pos) {
  int previous = m_nPos;
  m_nPos = std::clamp(pos, m_nLower, m_nUpper);
  if (m_nPos != previous) Changed();
  return previous;
}


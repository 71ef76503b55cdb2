#include "platform/ui/FormView.h"

IMPLEMENT_DYNAMIC(CFormView, CView)
IMPLEMENT_DYNAMIC(CListView, CFormView)

std::unique_ptr<CFormPeer> CWindowBackend::CreateFormPeer(CFormView*, const DialogDef&, CFrameWnd*) { return nullptr; }

CFormView::CFormView(UINT templateId) : m_nIDTemplate(templateId) {}

CFormView::CFormView(const DialogDef& def) : m_nIDTemplate(def.id), m_pTemplate(&def) {}

CFormView::~CFormView() {
  // The derived view's bound members are gone already.
  m_controls.Abandon();
}

void CFormView::OnInitialUpdate() {
  if (!m_pTemplate) {
    const CResourceSet* set = AfxGetResourceSet();
    m_pTemplate = set ? set->FindDialog(m_nIDTemplate) : nullptr;
  }
  if (m_pTemplate) {
    CWindowBackend* backend = AfxGetWindowBackend();
    CFrameWnd* frame = GetParentFrame();
    if (backend && frame && frame->IsWindow()) m_pFormPeer = backend->CreateFormPeer(this, *m_pTemplate, frame);
    CControlSet::PeerMaker makePeer;
    if (CFormPeer* peer = m_pFormPeer.get())
      makePeer = [peer](UINT id, CWnd* control) { return peer->CreateControlPeer(id, control); };
    m_controls.Make(*m_pTemplate, std::move(makePeer));
    UpdateData(FALSE);
  }
  CView::OnInitialUpdate();
}

BOOL CFormView::UpdateData(BOOL saveAndValidate) {
  return m_controls.Exchange(this, [this](CDataExchange* pDX) { DoDataExchange(pDX); }, saveAndValidate);
}

void CFormView::SetDlgItemText(int id, LPCTSTR text) {
  if (CWnd* control = GetDlgItem(id)) control->SetWindowText(text);
}

CString CFormView::GetDlgItemText(int id) const {
  CWnd* control = GetDlgItem(id);
  return control ? control->GetWindowText() : CString();
}

BOOL CFormView::OnControlCode(UINT id, UINT code) {
  if (code == BN_CLICKED) return OnCmdMsg(id, CN_COMMAND, nullptr);
  return DispatchControlCode(id, code);
}

BOOL CFormView::OnControlNotify(UINT id, NMHDR* hdr, LRESULT* result) { return DispatchNotify(id, hdr, result); }

UINT CFormView::PopupMenuAt(const CMenu& menu, POINT screen) {
  return m_pFormPeer ? m_pFormPeer->TrackPopupMenu(menu, screen) : 0;
}

void CFormView::OnDestroy() {
  CView::OnDestroy();
  m_controls.Forget();
  m_pFormPeer.reset();
}

CListView::CListView(DWORD listStyle)
    : CFormView(0u), m_listDef{AFX_IDW_PANE_FIRST, ControlKind::List, "", listStyle, 0}, m_def{0, "", &m_listDef, 1} {
  SetTemplate(m_def);
}

void CListView::OnInitialUpdate() {
  CFormView::OnInitialUpdate();
  Controls().Bind(AFX_IDW_PANE_FIRST, m_list);
}

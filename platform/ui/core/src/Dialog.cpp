#include "platform/ui/Dialog.h"

#include <algorithm>

#include "platform/ui/Frame.h"

IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CDialog, CWnd)

namespace {

std::unique_ptr<CWnd> controlObjectOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::Button: return std::make_unique<CButton>();
    case ControlKind::List: return std::make_unique<CListCtrl>();
    case ControlKind::Progress: return std::make_unique<CProgressCtrl>();
    case ControlKind::Static:
    case ControlKind::Icon: break;
  }
  return std::make_unique<CStatic>();
}

}  // namespace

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
  m_controls.clear();
  if (IsWindow()) CWnd::DestroyWindow();
  m_ownControls.clear();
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
  m_controls.clear();
  m_ownControls.clear();
  SetWindowText(m_pTemplate->caption);
  if (CWindowBackend* backend = AfxGetWindowBackend()) {
    std::unique_ptr<CDialogPeer> peer = backend->CreateDialogPeer(this, *m_pTemplate, m_pParentWnd);
    if (!peer) return FALSE;
    AttachPeer(std::move(peer));
  }
  MarkCreated();
  for (int i = 0; i < m_pTemplate->count; ++i) {
    const DialogControlDef& c = m_pTemplate->controls[i];
    if (c.id == IDC_STATIC || m_ownControls.count(c.id)) continue;
    std::unique_ptr<CWnd> control = controlObjectOf(c.kind);
    control->SetWindowText(c.text);
    CWnd& ref = *control;
    m_ownControls[c.id] = std::move(control);
    BindControl(c.id, ref);
  }
  return TRUE;
}

void CDialog::BindControl(UINT id, CWnd& control) {
  auto it = m_controls.find(id);
  if (it != m_controls.end()) {
    if (it->second == &control) return;
    control.SetWindowText(it->second->GetWindowText());
    it->second->OnPeerDestroyed();
  }
  m_controls[id] = &control;
  if (CDialogPeer* peer = DialogPeer()) control.AttachPeer(peer->CreateControlPeer(id, &control));
  control.MarkCreated();
  if (auto* refreshable = dynamic_cast<CControlPeer*>(control.GetPeer())) refreshable->Refresh();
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
  CDataExchange dx(this, saveAndValidate);
  DoDataExchange(&dx);
  return TRUE;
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
  for (auto& [id, control] : m_controls) control->OnPeerDestroyed();
  m_controls.clear();
  CWnd::DestroyWindow();
  m_ownControls.clear();
  PostNcDestroy();
  return TRUE;
}

void CDialog::OnDialogWindowGone() {
  for (auto& [id, control] : m_controls) control->OnPeerDestroyed();
  m_controls.clear();
  OnPeerDestroyed();
  m_ownControls.clear();
  PostNcDestroy();
}

CWnd* CDialog::GetDlgItem(int id) const {
  auto it = m_controls.find(static_cast<UINT>(id));
  return it != m_controls.end() ? it->second : nullptr;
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

void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
  CDialog* dialog = pDX->m_pDlgWnd;
  if (dialog->GetDlgItem(id) == &control || !dialog->GetDlgItem(id)) return;
  dialog->BindControl(static_cast<UINT>(id), control);
}

void DDX_Text(CDataExchange* pDX, int id, CString& value) {
  if (pDX->m_bSaveAndValidate)
    value = pDX->m_pDlgWnd->GetDlgItemText(id);
  else
    pDX->m_pDlgWnd->SetDlgItemText(id, value);
}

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

void CProgressCtrl::Changed() {
  if (auto* peer = dynamic_cast<CControlPeer*>(GetPeer())) peer->Refresh();
}

int CListCtrl::InsertColumn(int col, LPCTSTR heading, int format, int width) {
  if (col < 0 || col > GetColumnCount()) return -1;
  Column column{CString(heading), format, width};
  if (width < 0) column.width = GetStringWidth(heading) + 12;
  m_columns.insert(m_columns.begin() + col, column);
  for (Row& row : m_rows) row.texts.insert(row.texts.begin() + col, CString());
  Changed();
  return col;
}

int CListCtrl::InsertItem(int item, LPCTSTR text) {
  if (item < 0) return -1;
  item = std::min(item, GetItemCount());
  Row row;
  row.texts.assign(std::max<std::size_t>(m_columns.size(), 1), CString());
  row.texts[0] = text;
  m_rows.insert(m_rows.begin() + item, row);
  Changed();
  return item;
}

BOOL CListCtrl::SetItemText(int item, int subItem, LPCTSTR text) {
  if (item < 0 || item >= GetItemCount() || subItem < 0) return FALSE;
  std::vector<CString>& texts = m_rows[item].texts;
  if (subItem >= static_cast<int>(texts.size())) {
    if (subItem >= std::max(GetColumnCount(), 1)) return FALSE;
    texts.resize(subItem + 1);
  }
  texts[subItem] = text;
  Changed();
  return TRUE;
}

CString CListCtrl::GetItemText(int item, int subItem) const {
  if (item < 0 || item >= GetItemCount() || subItem < 0) return CString();
  const std::vector<CString>& texts = m_rows[item].texts;
  return subItem < static_cast<int>(texts.size()) ? texts[subItem] : CString();
}

BOOL CListCtrl::SetItemData(int item, DWORD_PTR data) {
  if (item < 0 || item >= GetItemCount()) return FALSE;
  m_rows[item].data = data;
  return TRUE;
}

DWORD_PTR CListCtrl::GetItemData(int item) const {
  return item >= 0 && item < GetItemCount() ? m_rows[item].data : 0;
}

BOOL CListCtrl::DeleteItem(int item) {
  if (item < 0 || item >= GetItemCount()) return FALSE;
  m_rows.erase(m_rows.begin() + item);
  Changed();
  return TRUE;
}

BOOL CListCtrl::DeleteAllItems() {
  m_rows.clear();
  Changed();
  return TRUE;
}

int CListCtrl::GetColumnWidth(int col) const {
  return col >= 0 && col < GetColumnCount() ? m_columns[col].width : 0;
}

int CListCtrl::GetStringWidth(LPCTSTR text) const {
  CString s(text);
  if (auto* peer = dynamic_cast<CControlPeer*>(GetPeer())) return peer->TextWidth(s);
  return 7 * s.GetLength();
}

void CListCtrl::Changed() {
  if (auto* peer = dynamic_cast<CControlPeer*>(GetPeer())) peer->Refresh();
}

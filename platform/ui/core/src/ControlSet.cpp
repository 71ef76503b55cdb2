#include "platform/ui/ControlSet.h"

#include "platform/ui/Slider.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/SpinButton.h"
#include "platform/ui/TabCtrl.h"

namespace {

std::unique_ptr<CControl> objectOf(ControlKind kind, DWORD* style) {
  switch (kind) {
    case ControlKind::Button: return std::make_unique<CButton>();
    case ControlKind::Check: *style |= BS_AUTOCHECKBOX; return std::make_unique<CButton>();
    case ControlKind::Radio: *style |= BS_AUTORADIOBUTTON; return std::make_unique<CButton>();
    case ControlKind::Group: *style |= BS_GROUPBOX; return std::make_unique<CButton>();
    case ControlKind::Edit: return std::make_unique<CEdit>();
    case ControlKind::Combo: *style |= CBS_DROPDOWN; return std::make_unique<CComboBox>();
    case ControlKind::ListBox: return std::make_unique<CListBox>();
    case ControlKind::List: return std::make_unique<CListCtrl>();
    case ControlKind::Progress: return std::make_unique<CProgressCtrl>();
    case ControlKind::Spin: return std::make_unique<CSpinButtonCtrl>();
    case ControlKind::Tab: return std::make_unique<CTabCtrl>();
    case ControlKind::Slider: return std::make_unique<CSliderCtrl>();
    case ControlKind::Static:
    case ControlKind::Icon: break;
  }
  return std::make_unique<CStatic>();
}

DWORD styleOf(const DialogControlDef& def) {
  DWORD style = def.style;
  objectOf(def.kind, &style);
  return style;
}

}  // namespace

std::unique_ptr<CWnd> MakeControlObject(const DialogControlDef& def) {
  DWORD style = def.style;
  std::unique_ptr<CControl> control = objectOf(def.kind, &style);
  control->SetStyle(style);
  control->SetWindowText(def.text);
  return control;
}

CControlSet::~CControlSet() { Abandon(); }

void CControlSet::Abandon() {
  m_controls.clear();
  m_own.clear();
  m_pFocus = nullptr;
  m_makePeer = nullptr;
}

void CControlSet::Make(const DialogDef& def, PeerMaker makePeer) {
  Forget();
  m_pTemplate = &def;
  m_makePeer = std::move(makePeer);
  for (int i = 0; i < def.count; ++i) {
    const DialogControlDef& c = def.controls[i];
    if (c.id == IDC_STATIC || m_own.count(c.id)) continue;
    std::unique_ptr<CWnd> control = MakeControlObject(c);
    CWnd& ref = *control;
    m_own[c.id] = std::move(control);
    Attach(c.id, ref);
  }
}

const DialogControlDef* CControlSet::DefOf(UINT id) const {
  for (int i = 0; m_pTemplate && i < m_pTemplate->count; ++i)
    if (m_pTemplate->controls[i].id == id) return &m_pTemplate->controls[i];
  return nullptr;
}

void CControlSet::Bind(UINT id, CWnd& control) {
  auto it = m_controls.find(id);
  if (it == m_controls.end() || it->second == &control) return;
  control.SetWindowText(it->second->GetWindowText());
  if (it->second == m_pFocus) m_pFocus = nullptr;
  it->second->OnPeerDestroyed();
  if (auto* c = dynamic_cast<CControl*>(&control); c && DefOf(id)) c->SetStyle(styleOf(*DefOf(id)));
  Attach(id, control);
}

void CControlSet::Attach(UINT id, CWnd& control) {
  m_controls[id] = &control;
  if (auto* c = dynamic_cast<CControl*>(&control)) c->SetOwner(m_pOwner, id);
  if (m_makePeer) control.AttachPeer(m_makePeer(id, &control));
  control.MarkCreated();
  control.ShowWindow(SW_SHOWNORMAL);
  if (auto* peer = dynamic_cast<CControlPeer*>(control.GetPeer())) peer->Refresh();
}

CWnd* CControlSet::Find(UINT id) const {
  auto it = m_controls.find(id);
  return it != m_controls.end() ? it->second : nullptr;
}

void CControlSet::Forget() {
  for (auto& [id, control] : m_controls) {
    control->OnPeerDestroyed();
    if (auto* c = dynamic_cast<CControl*>(control)) c->SetOwner(nullptr, id);
  }
  m_controls.clear();
  m_own.clear();
  m_pFocus = nullptr;
  m_makePeer = nullptr;
}

void CControlSet::GotoControl(CControl* control) {
  if (!control) {
    m_pFocus = nullptr;
    return;
  }
  control->SetFocus();
}

std::vector<CButton*> CControlSet::RadioGroup(UINT firstId) const {
  std::vector<CButton*> group;
  for (int i = 0; m_pTemplate && i < m_pTemplate->count; ++i) {
    const DialogControlDef& c = m_pTemplate->controls[i];
    if (group.empty()) {
      if (c.id == firstId && c.kind == ControlKind::Radio) group.push_back(dynamic_cast<CButton*>(Find(c.id)));
      continue;
    }
    if (c.kind != ControlKind::Radio || (c.style & WS_GROUP)) break;
    group.push_back(dynamic_cast<CButton*>(Find(c.id)));
  }
  std::erase(group, nullptr);
  return group;
}

void CControlSet::UncheckOthers(CControl* radio) {
  // The group's first button: the nearest radio button at or before this one that
  // starts a group.
  UINT first = 0;
  bool inRun = false;
  for (int i = 0; m_pTemplate && i < m_pTemplate->count; ++i) {
    const DialogControlDef& c = m_pTemplate->controls[i];
    if (c.kind != ControlKind::Radio) {
      inRun = false;
      continue;
    }
    if (!inRun || (c.style & WS_GROUP)) first = c.id;
    inRun = true;
    if (c.id == radio->GetDlgCtrlID()) break;
  }
  for (CButton* button : RadioGroup(first))
    if (button != radio) button->SetCheck(BST_UNCHECKED);
}

BOOL CControlSet::Exchange(CWnd* owner, const std::function<void(CDataExchange*)>& doExchange, BOOL saveAndValidate) {
  CDataExchange dx(this, owner, saveAndValidate);
  try {
    doExchange(&dx);
  } catch (const CDataExchange::Refused&) {
    if (dx.m_pLastControl) GotoControl(dx.m_pLastControl);
    return FALSE;
  }
  return TRUE;
}

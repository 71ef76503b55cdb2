#include "platform/ui/CmdTarget.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY entries[] = {{MsgEntryKind::End, 0, 0, nullptr, nullptr, nullptr, nullptr}};
  static const AFX_MSGMAP map = {nullptr, entries};
  return &map;
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindEntry(MsgEntryKind kind, UINT id) const {
  for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->kind != MsgEntryKind::End; ++e) {
      bool kindMatches = e->kind == kind || (kind == MsgEntryKind::Command && e->kind == MsgEntryKind::CommandRange);
      if (kindMatches && id >= e->nID && id <= e->nLastID) return e;
    }
  }
  return nullptr;
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindCodeEntry(MsgEntryKind kind, UINT id, UINT code) const {
  for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->kind != MsgEntryKind::End; ++e)
      if (e->kind == kind && e->nID == id && e->nLastID == code) return e;
  }
  return nullptr;
}

BOOL CCmdTarget::DispatchControlCode(UINT id, UINT code) {
  const AFX_MSGMAP_ENTRY* e = FindCodeEntry(MsgEntryKind::Control, id, code);
  if (!e) return FALSE;
  (this->*e->pfnCommand)();
  return TRUE;
}

BOOL CCmdTarget::DispatchNotify(UINT id, NMHDR* hdr, LRESULT* result) {
  const AFX_MSGMAP_ENTRY* e = FindCodeEntry(MsgEntryKind::Notify, id, hdr->code);
  if (!e) return FALSE;
  LRESULT r = 0;
  (this->*std::bit_cast<AFX_PMSG_NOTIFY>(e->pfnCommand))(hdr, &r);
  if (result) *result = r;
  return TRUE;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) {
  if (nCode == CN_UPDATE_COMMAND_UI) {
    const AFX_MSGMAP_ENTRY* e = FindEntry(MsgEntryKind::Update, nID);
    if (!e || !pCmdUI) return FALSE;
    pCmdUI->m_bContinueRouting = FALSE;
    (this->*e->pfnUpdate)(pCmdUI);
    return !pCmdUI->m_bContinueRouting;
  }
  const AFX_MSGMAP_ENTRY* e = FindEntry(MsgEntryKind::Command, nID);
  if (!e) return FALSE;
  // A probe (a command-UI but no update code) only asks whether a handler exists.
  if (pCmdUI) return TRUE;
  if (e->kind == MsgEntryKind::CommandRange)
    (this->*e->pfnRange)(nID);
  else
    (this->*e->pfnCommand)();
  return TRUE;
}

BOOL CCmdTarget::DispatchMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const AFX_MSGMAP_ENTRY* e = FindEntry(MsgEntryKind::Message, message);
  if (!e) return FALSE;
  LRESULT r = (this->*e->pfnMessage)(wParam, lParam);
  if (result) *result = r;
  return TRUE;
}

void CCmdUI::Enable(BOOL on) {
  m_bEnabled = on ? TRUE : FALSE;
  m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int check) { m_nCheck = check; }

void CCmdUI::SetText(LPCTSTR text) {
  m_bTextSet = TRUE;
  m_strText = text;
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler) {
  m_bEnableChanged = FALSE;
  BOOL handled = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this);
  if (!handled && disableIfNoHandler && !m_bEnableChanged) {
    // A probe through the same route: is there anyone who runs the command?
    CCmdUI probe;
    probe.m_nID = m_nID;
    Enable(target->OnCmdMsg(m_nID, CN_COMMAND, &probe));
  }
  return handled;
}

#include "status/StatusBsDialog.h"

#include "platform/ui/Frame.h"
#include "resources/VexoStrings.h"
#include "shell/ManagedView.h"
#include "shell/NqBaseApp.h"
#include "target/BreakCollections.h"

BEGIN_MESSAGE_MAP(CStatusBsDialog, CDialog)
  ON_BN_CLICKED(CStatusBsDialog::IDC_JUMP, OnJump)
  ON_BN_CLICKED(CStatusBsDialog::IDC_HELP, OnHelp)
END_MESSAGE_MAP()

namespace {

CNqBaseApp& app() { return *GetNqBaseApp(); }

// The kinds whose break address is not the stop's.
bool withoutBreakAddress(int iceType) { return iceType == 5 || iceType == 7 || iceType == 8; }

void showInFirstWindow(CMultiDocTemplate* docTemplate, DWORD linear) {
  CView* view = ActivateFirstViewOf(docTemplate);
  if (!view) return;
  if (CFrameWnd* frame = view->GetParentFrame()) frame->ShowWindow(SW_SHOW);
  if (auto* code = dynamic_cast<CCodeAddressView*>(view)) code->ShowCodeAddress(linear);
}

}  // namespace

void JumpToCodeWindow(CNqBaseApp& a, DWORD linear) {
  if (a.m_DbgInfo.findLine(linear)) {
    // A source window opened for the address is the only one: the kept places of closed
    // source windows are dropped.
    if (g_nSourceWindows == 0) {
      a.m_WinPlacements.source.RemoveAll();
      a.OnViewSource();
    }
    showInFirstWindow(g_pSourceTemplate, linear);
    return;
  }
  if (g_nDasmWindows == 0) a.OnViewDisassembly();
  showInFirstWindow(g_pDasmTemplate, linear);
}

void CStatusBsDialog::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_SOURCE, m_lbSource);
  DDX_Control(pDX, IDC_ADDRESS, m_lbAddress);
}

void CStatusBsDialog::enableAddress(BOOL enable) {
  for (int id : {IDC_ADDRESS, IDC_JUMP, IDC_ADDRESS_LABEL})
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enable);
}

BOOL CStatusBsDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  const CNqBaseApp& a = app();
  if (withoutBreakAddress(a.m_nIceType)) enableAddress(FALSE);
  const std::vector<DWORD> causes = m_target.BreakCauses();
  if (causes.empty()) {
    m_lbSource.AddString(BreakCauseText(0));
    if (CWnd* jump = GetDlgItem(IDC_JUMP)) jump->EnableWindow(FALSE);
    return TRUE;
  }
  CString address;
  if ((a.m_nDebugMode != 0 && a.m_nHwBreakLimit != 0) || withoutBreakAddress(a.m_nIceType)) {
    enableAddress(FALSE);
  } else {
    const DWORD linear = m_target.BreakAddress().GetLinear();
    address = StatusAddressText(linear, m_target.SymbolAt(linear));
  }
  m_lbAddress.AddString(address);
  for (DWORD cause : causes) m_lbSource.AddString(BreakCauseText(cause));
  return TRUE;
}

void CStatusBsDialog::OnJump() { JumpToCodeWindow(app(), m_target.BreakAddress().GetLinear()); }

void CStatusBsDialog::OnHelp() { GetUiService().ShowHelpTopic(app().LoadResourceString(IDS_HELP_STATUS_BS)); }

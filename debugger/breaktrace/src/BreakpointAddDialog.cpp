#include "breaktrace/BreakpointAddDialog.h"

#include "memory/MemoryFieldChecks.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"

CBreakpointAddDialog::CBreakpointAddDialog(CWnd* parent) : CDialog(IDD, parent) {}

// The address is made even before the area checks, as every code address check of the
// debugger does: an odd address inside the last code word is still that word.
BOOL CBreakpointAddDialog::Accept(const CString& text) {
  m_strAddress = text;
  DWORD linear = 0;
  if (!ReadAddressField(text, ProgramCounterScope(), &linear)) return FALSE;
  linear &= ~DWORD{1};
  CNqBaseApp& app = *GetNqBaseApp();
  if (!app.IsExecutableAddress(linear)) return RefuseField(IDS_REGION_REFUSED);
  if (linear > g_dwCodeEnd) return RefuseField(IDS_ADDRESS_OUT_OF_RANGE);
  m_dwAddress = linear;
  KeepFieldText(text, HistoryKind::Address, nullptr, true);
  return TRUE;
}

void CBreakpointAddDialog::DoDataExchange(CDataExchange* pDX) { DDX_Control(pDX, IDC_ADDRESS, m_cbAddress); }

BOOL CBreakpointAddDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  FillFieldList(m_cbAddress, HistoryKind::Address);
  m_cbAddress.SetWindowText("");
  GotoDlgCtrl(&m_cbAddress);
  return TRUE;
}

void CBreakpointAddDialog::OnOK() {
  if (Accept(m_cbAddress.GetWindowText())) return CDialog::OnOK();
  GotoDlgCtrl(&m_cbAddress);
}

#include "frame/PcChangeDialog.h"

#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/AnlyExpVexo.h"
#include "target/RegisterCommand.h"

namespace {

constexpr UINT kErrorStyle = MB_ICONSTOP | MB_SYSTEMMODAL;
constexpr UINT kNoHelp = static_cast<UINT>(-1);
constexpr int kTextLimit = 300;

CNqBaseApp& app() { return *GetNqBaseApp(); }

BOOL refuse(UINT id) {
  app().ShowMessageId(id, kErrorStyle, kNoHelp);
  return FALSE;
}

}  // namespace

CPcChangeDialog::CPcChangeDialog(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CPcChangeDialog::AcceptText(const CString& text, DWORD scope) {
  m_strPC = text;
  if (text.IsEmpty()) return refuse(IDS_ITEM_NOT_OPTIONAL);
  if (!g_pAnlyExp || !g_pAnlyExp->ExpAddress(text, scope))
    return refuse(g_pAnlyExp ? static_cast<UINT>(g_pAnlyExp->GetErrNo()) : IDS_ADDRESS_OUT_OF_RANGE);
  const ULONGLONG value = g_pAnlyExp->GetAddress();
  const DWORD linear = static_cast<DWORD>(value);
  if (!app().IsExecutableAddress(linear)) return refuse(IDS_REGION_REFUSED);
  if ((value >> 32) != 0 || linear > g_dwCodeEnd) return refuse(IDS_ADDRESS_OUT_OF_RANGE);
  m_pc = CPcAddress(linear & 0xFFFE, static_cast<BYTE>(linear >> 16));
  app().AddAddressHistory(text);
  return TRUE;
}

void CPcChangeDialog::DoDataExchange(CDataExchange* pDX) { DDX_Control(pDX, IDC_PC, m_cbPC); }

BOOL CPcChangeDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  m_cbPC.LimitText(kTextLimit);
  const CStringList& history = app().m_History[0];
  for (POSITION pos = history.GetHeadPosition(); pos;) m_cbPC.AddString(history.GetNext(pos));
  m_cbPC.SetWindowText(app().FormatCodeAddress(m_pc));
  return TRUE;
}

void CPcChangeDialog::OnOK() {
  CPcAddress scope;
  if (app().m_pRegisterCmd) app().m_pRegisterCmd->GetPC(scope);
  if (AcceptText(m_cbPC.GetWindowText(), scope.GetLinear()))
    CDialog::OnOK();
  else
    GotoDlgCtrl(&m_cbPC);
}

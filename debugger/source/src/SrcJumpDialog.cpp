#include "source/SrcJumpDialog.h"

#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "source/SourceMapping.h"
#include "target/AnlyExpVexo.h"

BEGIN_MESSAGE_MAP(CSrcJumpDialog, CDialog)
  ON_BN_CLICKED(CSrcJumpDialog::IDC_HELP, OnHelp)
END_MESSAGE_MAP()

namespace {

BOOL refuse(UINT id) {
  GetNqBaseApp()->ShowMessageId(id, MB_ICONSTOP | MB_SYSTEMMODAL, static_cast<UINT>(-1));
  return FALSE;
}

}  // namespace

void CSrcJumpDialog::DoDataExchange(CDataExchange* pDX) { DDX_Control(pDX, IDC_LINE, m_comboLine); }

BOOL CSrcJumpDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  m_comboLine.LimitText(300);
  const CStringList& history = GetNqBaseApp()->m_History[2];
  for (POSITION pos = history.GetHeadPosition(); pos;) m_comboLine.AddString(history.GetNext(pos));
  return TRUE;
}

BOOL CSrcJumpDialog::AcceptText(const CString& text, DWORD scope) {
  m_strLine = text;
  if (text.IsEmpty()) return refuse(IDS_ITEM_NOT_OPTIONAL);
  if (!g_pAnlyExp || !g_pAnlyExp->ExpNumber(text, scope))
    return refuse(g_pAnlyExp ? static_cast<UINT>(g_pAnlyExp->GetErrNo()) : IDS_VALUE_OUT_OF_RANGE);
  m_nLine = static_cast<int32_t>(static_cast<DWORD>(g_pAnlyExp->GetNumber()));
  GetNqBaseApp()->AddTextHistory(text);
  return TRUE;
}

void CSrcJumpDialog::OnOK() {
  DWORD scope = 0;
  ReadPcLinear(GetNqBaseApp()->m_pRegisterCmd, &scope);
  if (AcceptText(m_comboLine.GetWindowText(), scope)) CDialog::OnOK();
  else GotoDlgCtrl(&m_comboLine);
}

void CSrcJumpDialog::OnHelp() {}

#include "status/SelfTestDialog.h"

BEGIN_MESSAGE_MAP(CSelfTestDialog, CDialog)
  ON_BN_CLICKED(CSelfTestDialog::IDC_STOP, OnStop)
END_MESSAGE_MAP()

BOOL CSelfTestDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(IDC_TEXT, m_strMessage);
  m_bStop = 0;
  return TRUE;
}

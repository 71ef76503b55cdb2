/*
 * Moves the display, tab, path and trace settings between the dialog's controls and its members,
 * and enables or greys out the no-trace-on-break check box by the trace mode, at opening and after
 * a click on a mode button.
 */
#include "source/SrcPropertyDialog.h"

#include "shell/NqBaseApp.h"

BEGIN_MESSAGE_MAP(CSrcPropertyDialog, CDialog)
  ON_BN_CLICKED(CSrcPropertyDialog::IDC_ACTIVE_WINDOW, OnTraceModeClicked)
  ON_BN_CLICKED(CSrcPropertyDialog::IDC_ALWAYS, OnTraceModeClicked)
  ON_BN_CLICKED(CSrcPropertyDialog::IDC_NO_TRACE, OnTraceModeClicked)
  ON_BN_CLICKED(CSrcPropertyDialog::IDC_HELP, OnHelp)
END_MESSAGE_MAP()

void CSrcPropertyDialog::DoDataExchange(CDataExchange* pDX) {
  DDX_Check(pDX, IDC_ADDRESS, m_bShowAddress);
  DDX_Check(pDX, IDC_ATTRIBUTE, m_bShowAttribute);
  DDX_Check(pDX, IDC_LINE_NUMBER, m_bShowLineNumber);
  DDX_Radio(pDX, IDC_TAB_4, m_nTabWidthIndex);
  DDX_Text(pDX, IDC_PATH, m_strFilePath);
  DDX_Radio(pDX, IDC_ACTIVE_WINDOW, m_nPcTraceMode);
  DDX_Check(pDX, IDC_NO_TRACE_ON_BREAK, m_bNoTraceOnForceBreak);
}

void CSrcPropertyDialog::EnableNoTraceOnBreak() {
  if (CWnd* check = GetDlgItem(IDC_NO_TRACE_ON_BREAK)) check->EnableWindow(m_nPcTraceMode != 2);
}

BOOL CSrcPropertyDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  if (GetNqBaseApp()->m_nDebugMode != 0)
    if (CWnd* attribute = GetDlgItem(IDC_ATTRIBUTE)) attribute->EnableWindow(FALSE);
  EnableNoTraceOnBreak();
  return TRUE;
}

void CSrcPropertyDialog::OnTraceModeClicked() {
  // Brings the clicked button's index into m_nPcTraceMode first; without this the check box would
  // follow the previous choice.
  UpdateData(TRUE);
  EnableNoTraceOnBreak();
  UpdateData(FALSE);
}

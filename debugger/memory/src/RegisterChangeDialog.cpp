#include "memory/RegisterChangeDialog.h"

#include <cstdio>

#include "frame/ProgramCounterScope.h"
#include "memory/MemoryFieldChecks.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/RegisterIdTable.h"

CRegisterChangeDialog::CRegisterChangeDialog(int registerId, CRegisterCommand* command, DWORD presentLow,
                                             DWORD presentHigh, CWnd* parent)
    : CDialog(IDD, parent),
      m_nRegisterId(registerId),
      m_pRegisterCmd(command),
      m_PresentValue(static_cast<ULONGLONG>(presentHigh) << 32 | presentLow) {
  if (const RegisterIdRow* row = FindRegisterIdRow(registerId)) {
    m_strName = row->name;
    m_strRange = row->rangeText;
    m_MaxValue = row->maximum;
  }
}

CString CRegisterChangeDialog::PresentText() const {
  if (!m_bPresentKnown) return "";
  CNqBaseApp& app = *GetNqBaseApp();
  if (m_PresentValue >> 32) return app.PrefixHexZero(app.FormatHexQword(m_PresentValue));
  char text[16];
  std::snprintf(text, sizeof text, "%XH", static_cast<unsigned>(m_PresentValue));
  return app.PrefixHexZero(text);
}

BOOL CRegisterChangeDialog::Accept(const CString& text) {
  std::uint64_t value = 0;
  if (!ReadWideNumberField(text, ProgramCounterScope(), &value)) return FALSE;
  if (value > m_MaxValue) return RefuseField(IDS_VALUE_OUT_OF_RANGE);
  m_NewValue = value;
  GetNqBaseApp()->AddValueHistory(text);
  return TRUE;
}

void CRegisterChangeDialog::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_VALUE, m_comboValue);
  DDX_Text(pDX, IDC_NAME, m_strName);
  DDX_Text(pDX, IDC_RANGE, m_strRange);
}

BOOL CRegisterChangeDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  FillFieldList(m_comboValue, HistoryKind::Value);
  m_comboValue.SetWindowText(PresentText());
  GotoDlgCtrl(&m_comboValue);
  return TRUE;
}

void CRegisterChangeDialog::OnOK() {
  if (Accept(m_comboValue.GetWindowText())) return CDialog::OnOK();
  GotoDlgCtrl(&m_comboValue);
}

#include "status/StatusValueDialogs.h"

#include <algorithm>

#include "platform/Text.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/AnlyExpVexo.h"
#include "target/RegisterCommand.h"

namespace {

constexpr UINT kErrorStyle = MB_ICONSTOP | MB_SYSTEMMODAL;
constexpr UINT kNoHelp = static_cast<UINT>(-1);
constexpr int kValueTextLimit = 260;

CNqBaseApp& app() { return *GetNqBaseApp(); }

BOOL refuse(UINT id) {
  app().ShowMessageId(id, kErrorStyle, kNoHelp);
  return FALSE;
}

// The field refused, its message shown.
UINT refuseField(UINT id, UINT field) {
  refuse(id);
  return field;
}

BOOL refuseExpression() { return refuse(g_pAnlyExp ? static_cast<UINT>(g_pAnlyExp->GetErrNo()) : IDS_VALUE_OUT_OF_RANGE); }

// The address expression's value; FALSE after the evaluator's message.
BOOL evaluateAddress(const CString& text, DWORD scope, ULONGLONG* value) {
  if (!g_pAnlyExp || !g_pAnlyExp->ExpAddress(text, scope)) return refuseExpression();
  *value = g_pAnlyExp->GetAddress();
  return TRUE;
}

// "%XH", with a leading 0 where it would start with a letter (0F000H).
CString hexAddressText(DWORD value) {
  std::string text = platform::format("%XH", static_cast<unsigned>(value));
  if (text[0] < '0' || text[0] > '9') text.insert(0, "0");
  return CString(text);
}

}  // namespace

DWORD StatusExpressionScope() {
  CPcAddress pc;
  if (app().m_pRegisterCmd) app().m_pRegisterCmd->GetPC(pc);
  return pc.GetLinear();
}

// --- The cycle counter.

BOOL CCcChangeDialog::AcceptText(const CString& text, DWORD scope) {
  m_strValue = text;
  if (text.IsEmpty()) return refuse(IDS_ITEM_NOT_OPTIONAL);
  const std::string& typed = text.str();
  const CString trimmed(typed.substr(std::min(typed.find_first_not_of(' '), typed.size())));
  if (!g_pAnlyExp || !g_pAnlyExp->ExpNumber(trimmed, scope)) return refuseExpression();
  const ULONGLONG value = g_pAnlyExp->GetNumber();
  if (value > 0xFFFFFFFFull) return refuse(IDS_VALUE_OUT_OF_RANGE);
  m_nValue = value;
  app().AddValueHistory(text);
  return TRUE;
}

BOOL CCcChangeDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  m_cbValue.LimitText(kValueTextLimit);
  const CStringList& history = app().m_History[1];
  for (POSITION pos = history.GetHeadPosition(); pos;) m_cbValue.AddString(history.GetNext(pos));
  m_cbValue.SetWindowText(m_strValue);
  return TRUE;
}

void CCcChangeDialog::DoDataExchange(CDataExchange* pDX) { DDX_Control(pDX, IDC_VALUE, m_cbValue); }

void CCcChangeDialog::OnOK() {
  if (AcceptText(m_cbValue.GetWindowText(), StatusExpressionScope()))
    CDialog::OnOK();
  else
    GotoDlgCtrl(&m_cbValue);
}

// --- The simulator's frequency.

BOOL CFreqChangeDialog::AcceptText(const CString& text, DWORD scope) {
  m_strFrequency = text;
  ULONGLONG value = 0;
  if (!evaluateAddress(text, scope, &value)) return FALSE;
  // A frequency of more than 32 bits is refused, not cut to its low bits.
  if (value == 0 || value > 0xFFFFFFFFull) return refuse(IDS_VALUE_OUT_OF_RANGE);
  app().m_dwSimFrequency = static_cast<DWORD>(value);
  return TRUE;
}

BOOL CFreqChangeDialog::OnInitDialog() {
  m_strFrequency = platform::format("%u", static_cast<unsigned>(app().m_dwSimFrequency));
  return CDialog::OnInitDialog();
}

void CFreqChangeDialog::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, IDC_FREQUENCY, m_strFrequency); }

void CFreqChangeDialog::OnOK() {
  UpdateData(TRUE);
  if (AcceptText(m_strFrequency, StatusExpressionScope()))
    CDialog::OnOK();
  else
    GotoDlgCtrl(GetDlgItem(IDC_FREQUENCY));
}

// --- The coverage range.

UINT CCoverageChangeDialog::AcceptRange(const CString& startText, const CString& endText, DWORD scope) {
  m_strStart = startText;
  m_strEnd = endText;
  CNqBaseApp& a = app();
  ULONGLONG start = 0, end = 0;
  if (!evaluateAddress(startText, scope, &start)) return IDC_START;
  if (!a.IsExecutableAddress(static_cast<DWORD>(start))) return refuseField(IDS_REGION_REFUSED, IDC_START);
  if (start > g_dwCodeEnd) return refuseField(IDS_ADDRESS_OUT_OF_RANGE, IDC_START);
  start &= ~1ull;
  if (!evaluateAddress(endText, scope, &end)) return IDC_END;
  if (end > g_dwCodeEnd) return refuseField(IDS_ADDRESS_OUT_OF_RANGE, IDC_END);
  end |= 1;
  if (end < start) return refuseField(IDS_START_ABOVE_END, IDC_END);
  a.m_nCoverageStart = static_cast<DWORD>(start);
  a.m_nCoverageEnd = static_cast<DWORD>(end);
  a.UpdateCoverageCount(TRUE);
  return 0;
}

BOOL CCoverageChangeDialog::OnInitDialog() {
  m_strStart = hexAddressText(app().m_nCoverageStart);
  m_strEnd = hexAddressText(app().m_nCoverageEnd);
  return CDialog::OnInitDialog();
}

void CCoverageChangeDialog::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_END, m_strEnd);
  DDX_Text(pDX, IDC_START, m_strStart);
}

void CCoverageChangeDialog::OnOK() {
  UpdateData(TRUE);
  if (const UINT refused = AcceptRange(m_strStart, m_strEnd, StatusExpressionScope()))
    GotoDlgCtrl(GetDlgItem(static_cast<int>(refused)));
  else
    CDialog::OnOK();
}

#include "settings/PropertySimDialog.h"

#include "AddressFields.h"
#include "PageMessages.h"
#include "frame/ProgramCounterScope.h"
#include "frame/ViewFrames.h"
#include "platform/Text.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"

IMPLEMENT_DYNAMIC(CPropertySimDialog, CPropertyPage)

BEGIN_MESSAGE_MAP(CPropertySimDialog, CPropertyPage)
  ON_EN_CHANGE(1339, OnChangeField)
  ON_EN_CHANGE(1225, OnChangeField)
  ON_EN_CHANGE(1226, OnChangeField)
END_MESSAGE_MAP()

namespace {

constexpr int kFrequencyBox = 1339, kStartBox = 1225, kEndBox = 1226;

}  // namespace

CString CoverageAddressText(DWORD address) {
  return GetNqBaseApp()->PrefixHexZero(platform::format("%XH", static_cast<unsigned>(address)).c_str());
}

void CPropertySimDialog::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Text(pDX, kEndBox, m_strCoverageEnd);
  DDX_Text(pDX, kStartBox, m_strCoverageStart);
  DDX_Text(pDX, kFrequencyBox, m_strFrequency);
}

BOOL CPropertySimDialog::OnInitDialog() {
  const CNqBaseApp& app = *GetNqBaseApp();
  // The frequency is an unsigned 32-bit number.
  m_strFrequency = platform::format("%u", static_cast<unsigned>(app.m_dwSimFrequency)).c_str();
  m_strCoverageStart = CoverageAddressText(app.m_nCoverageStart);
  m_strCoverageEnd = CoverageAddressText(app.m_nCoverageEnd);
  return CPropertyPage::OnInitDialog();
}

BOOL CPropertySimDialog::refuse(int box, UINT messageId) {
  GetNqBaseApp()->ShowMessageId(messageId, kRefusalBox, kNoHelp);
  GotoDlgCtrl(GetDlgItem(box));
  return FALSE;
}

BOOL CPropertySimDialog::AcceptTexts(DWORD scope, DWORD* frequency, DWORD* start, DWORD* end) {
  CNqBaseApp& app = *GetNqBaseApp();
  if (UINT refusal = EvaluateAddressField(m_strCoverageStart, scope, start, IDS_ADDRESS_OUT_OF_RANGE))
    return refuse(kStartBox, refusal);
  if (!app.IsExecutableAddress(*start)) return refuse(kStartBox, IDS_REGION_REFUSED);
  if (*start > g_dwCodeEnd) return refuse(kStartBox, IDS_ADDRESS_OUT_OF_RANGE);
  *start &= ~DWORD{1};
  if (UINT refusal = EvaluateAddressField(m_strCoverageEnd, scope, end, IDS_ADDRESS_OUT_OF_RANGE))
    return refuse(kEndBox, refusal);
  if (*end > g_dwCodeEnd) return refuse(kEndBox, IDS_ADDRESS_OUT_OF_RANGE);
  *end |= 1;
  if (*end < *start) return refuse(kEndBox, IDS_START_ABOVE_END);
  if (UINT refusal = EvaluateAddressField(m_strFrequency, scope, frequency, IDS_VALUE_OUT_OF_RANGE))
    return refuse(kFrequencyBox, refusal);
  if (*frequency == 0) return refuse(kFrequencyBox, IDS_VALUE_OUT_OF_RANGE);
  return TRUE;
}

BOOL CPropertySimDialog::OnApply() {
  UpdateData(TRUE);
  DWORD frequency = 0, start = 0, end = 0;
  if (!AcceptTexts(ProgramCounterScope(), &frequency, &start, &end)) return FALSE;
  CNqBaseApp& app = *GetNqBaseApp();
  app.m_dwSimFrequency = frequency;
  app.m_nCoverageStart = start;
  app.m_nCoverageEnd = end;
  app.UpdateCoverageCount(TRUE);
  UpdateStatusAll();
  return CPropertyPage::OnApply();
}

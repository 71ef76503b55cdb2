#include "settings/PropertyResetDialog.h"

#include "TargetPages.h"
#include "shell/NqBaseApp.h"
#include "target/TargetSettingCommand.h"

IMPLEMENT_DYNAMIC(CPropertyResetDialog, CPropertyPage)

BEGIN_MESSAGE_MAP(CPropertyResetDialog, CPropertyPage)
  ON_BN_CLICKED(1113, OnChoice)
  ON_BN_CLICKED(1104, OnChoice)
  ON_BN_CLICKED(1132, OnChoice)
END_MESSAGE_MAP()

namespace {

constexpr WORD kClearTrace = 0x4, kClearIeBits = 0x2;
constexpr int kUserResetAvailable = 2;  // 2 and 3: the emulator offers none

// The emulator's user-reset setting into the application, unless the target runs.
void readUserReset(CNqBaseApp& app) {
  if (!app.m_bRunning && app.m_pSettingCmd) app.m_nUserReset = app.m_pSettingCmd->GetUserReset();
}

void setBit(WORD& word, WORD bit, bool on) { word = static_cast<WORD>(on ? word | bit : word & ~bit); }

}  // namespace

CPropertyResetDialog::CPropertyResetDialog() : CPropertyPage(IDD_PROPERTY_RESET) {
  CNqBaseApp& app = *GetNqBaseApp();
  if (app.m_nIceType != 5 && app.m_nIceType != 7) {
    readUserReset(app);
    m_bUserResetPin = app.m_nUserReset == 1;
  }
  m_bClearTrace = (app.m_wResetOptions & kClearTrace) ? 1 : 0;
  m_bClearIeBits = (app.m_wResetOptions & kClearIeBits) ? 1 : 0;
}

void CPropertyResetDialog::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Check(pDX, 1113, m_bClearTrace);
  DDX_Check(pDX, 1104, m_bClearIeBits);
  DDX_Check(pDX, 1132, m_bUserResetPin);
}

BOOL CPropertyResetDialog::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  CNqBaseApp& app = *GetNqBaseApp();
  if (!app.m_bHasTrace) GetDlgItem(1113)->EnableWindow(FALSE);
  if (!app.m_bHasExecutedMemory) GetDlgItem(1104)->EnableWindow(FALSE);
  if (app.m_bHasUserReset) readUserReset(app);
  if (!app.m_bHasUserReset || app.m_nUserReset >= kUserResetAvailable)
    for (int id : {1132, 1594}) GetDlgItem(id)->EnableWindow(FALSE);
  return TRUE;
}

void CPropertyResetDialog::OnChoice() {
  if (AcceptTargetChange()) SetModified(TRUE);
}

BOOL CPropertyResetDialog::OnApply() {
  if (TargetRunningOrStepping()) return ApplyWhileRunning(*this);
  UpdateData(TRUE);
  CNqBaseApp& app = *GetNqBaseApp();
  // A setting the emulator does not offer is neither sent nor stored.
  if (app.m_bHasUserReset && app.m_nUserReset < kUserResetAvailable && app.m_pSettingCmd) {
    const int pin = m_bUserResetPin ? 1 : 0;
    if (pin != app.m_nUserReset) app.m_pSettingCmd->SetUserReset(static_cast<BYTE>(pin));
    app.m_nUserReset = pin;
  }
  if (app.m_bHasTrace) setBit(app.m_wResetOptions, kClearTrace, m_bClearTrace);
  if (app.m_bHasExecutedMemory) setBit(app.m_wResetOptions, kClearIeBits, m_bClearIeBits);
  return CPropertyPage::OnApply();
}

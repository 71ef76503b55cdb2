/*
 * Lets the user choose the source of the oscillator and of the XT clock, and sends a choice to the
 * emulator only when it differs from the one last known. The constructor reads the present
 * settings; each clock has a value bound to the radio buttons and a second one that records what
 * was sent. A clock that is not set or not available has its controls disabled and is never sent.
 */
#include "settings/PropertyClockDialog.h"

#include "TargetPages.h"
#include "shell/NqBaseApp.h"
#include "target/TargetSettingCommand.h"

IMPLEMENT_DYNAMIC(CPropertyClockDialog, CPropertyPage)

BEGIN_MESSAGE_MAP(CPropertyClockDialog, CPropertyPage)
  ON_BN_CLICKED(1053, OnClockChoice)
  ON_BN_CLICKED(1059, OnClockChoice)
  ON_BN_CLICKED(1064, OnClockChoice)
  ON_BN_CLICKED(1069, OnClockChoice)
END_MESSAGE_MAP()

namespace {

// Both lie above the two real choices 0 and 1, so a single test against kNotSet catches either.
constexpr int kNotSet = 2, kNotAvailable = 3;

int sourceOf(BYTE setting) { return setting <= 1 ? setting : kNotAvailable; }
bool onChipKind(int kind) { return kind == 5 || kind == 7 || kind == 8; }

// Sends the clock's choice when it is available and differs from what the emulator holds.
void sendChanged(int chosen, int& sent, CTargetSettingCommand& (CTargetSettingCommand::*set)(BYTE)) {
  // The test is on sent because the data exchange rewrites chosen from the buttons. It also covers
  // the case where the constructor found no m_pSettingCmd: both clocks are then kNotSet, and the
  // pointer below is not used.
  if (sent >= kNotSet) return;
  const int setting = chosen == 0 ? 0 : 1;
  if (setting == sent) return;
  (GetNqBaseApp()->m_pSettingCmd->*set)(static_cast<BYTE>(setting));
  sent = setting;
}

}  // namespace

CPropertyClockDialog::CPropertyClockDialog() : CPropertyPage(IDD_PROPERTY_CLOCK) {
  CNqBaseApp& app = *GetNqBaseApp();
  if (onChipKind(app.m_nIceType) || !app.m_pSettingCmd) {
    m_nOscSource = m_nXtSource = kNotSet;
  } else {
    // A setting of 0 or 1 is taken as it is; anything higher becomes kNotAvailable.
    m_nOscSource = sourceOf(app.m_pSettingCmd->GetOscillator());
    m_nXtSource = sourceOf(app.m_pSettingCmd->GetXtClock());
  }
  m_nOscSent = m_nOscSource;
  m_nXtSent = m_nXtSource;
}

void CPropertyClockDialog::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Radio(pDX, 1053, m_nOscSource);
  DDX_Radio(pDX, 1064, m_nXtSource);
}

BOOL CPropertyClockDialog::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  if (m_nOscSource >= kNotSet)
    for (int id : {1053, 1059, 1532}) GetDlgItem(id)->EnableWindow(FALSE);
  if (m_nXtSource >= kNotSet)
    for (int id : {1064, 1069, 1533}) GetDlgItem(id)->EnableWindow(FALSE);
  return TRUE;
}

void CPropertyClockDialog::OnClockChoice() {
  if (AcceptTargetChange()) SetModified(TRUE);
}

BOOL CPropertyClockDialog::OnApply() {
  // While the target runs or steps, nothing is read from the controls or sent from here.
  if (TargetRunningOrStepping()) return ApplyWhileRunning(*this);
  UpdateData(TRUE);
  sendChanged(m_nOscSource, m_nOscSent, &CTargetSettingCommand::SetOscillator);
  sendChanged(m_nXtSource, m_nXtSent, &CTargetSettingCommand::SetXtClock);
  return CPropertyPage::OnApply();
}

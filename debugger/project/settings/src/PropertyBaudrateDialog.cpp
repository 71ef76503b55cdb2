/*
 * Shows and applies the link to the emulator: the serial port and baud rate, the high-speed card
 * and which dialogs open at the start. OnInitDialog copies the application's values to the
 * controls, the click handlers keep dependent controls in step, and OnApply carries the choices
 * back to the application, the connection and the stored settings. The link kind in use is fixed
 * here, and over USB the serial controls are disabled and OnApply leaves the serial settings
 * alone. Baud rates and ports are recognised by their list texts, so filling and reading must use
 * the same text functions.
 */
#include "settings/PropertyBaudrateDialog.h"

#include <iterator>

#include "PageMessages.h"
#include "TargetPages.h"
#include "platform/Text.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "shell/VexoProfile.h"
#include "target/TargetResources.h"

IMPLEMENT_DYNAMIC(CPropertyBaudrateDialog, CPropertyPage)

BEGIN_MESSAGE_MAP(CPropertyBaudrateDialog, CPropertyPage)
  ON_BN_CLICKED(1105, OnHiSpeedCard)
  ON_BN_CLICKED(1089, OnComPort)
  ON_BN_CLICKED(1111, OnUsbPort)
  ON_BN_CLICKED(1099, OnComDialogAtStart)
  ON_CBN_SELCHANGE(1117, OnListChanged)
  ON_CBN_SELCHANGE(1124, OnListChanged)
END_MESSAGE_MAP()

namespace {

// The baud-rate codes offered, with their list texts (null: the string table's "Auto").
struct BaudrateChoice {
  int code;
  const char* text;
  bool highSpeedOnly;
};
// The codes have gaps, so a list position is not a code. The high-speed rows must stay last: the
// list without the card is then the first six rows, and a row's index is also its list position
// either way. They also need a text of their own, because OnHiSpeedCard passes it on without the
// detour through choiceText.
const BaudrateChoice kChoices[] = {
    {0, nullptr, false},    {2, "9600", false},    {4, "19200", false},  {5, "38400", false},  {7, "57600", false},
    {8, "115200", false},   {9, "230400", true},   {10, "460800", true}, {11, "921600", true},
};
constexpr int kPorts = 9;
constexpr int kSerialLink = 1, kUsbLink = 2;

CString choiceText(const BaudrateChoice& choice) {
  return choice.text ? CString(choice.text) : GetNqBaseApp()->LoadResourceString(IDS_BAUD_AUTO);
}

CString portText(int port) { return platform::format("COM%d", port).c_str(); }

}  // namespace

void CPropertyBaudrateDialog::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, 1117, m_comboBaudrate);
  DDX_Control(pDX, 1124, m_comboPort);
  DDX_Radio(pDX, 1089, m_nLinkKind);
  DDX_CBString(pDX, 1117, m_strBaudrate);
  DDX_CBString(pDX, 1124, m_strPort);
  DDX_Check(pDX, 1105, m_bHiSpeedCard);
  DDX_Check(pDX, 1099, m_bComDialogAtStart);
  DDX_Check(pDX, 1100, m_bNoTargetDialog);
}

BOOL CPropertyBaudrateDialog::OnInitDialog() {
  const CNqBaseApp& app = *GetNqBaseApp();
  // These members are set before the base class call because that call moves them into the
  // controls.
  m_nLinkKind = app.m_nComMode == kUsbLink ? 1 : 0;
  m_bHiSpeedCard = app.m_bHiSpeedSerial;
  m_bComDialogAtStart = app.m_bOpenComDialog;
  m_bNoTargetDialog = static_cast<int>(ReadSetting(app, IntSetting::OpenTargetDialog));
  CPropertyPage::OnInitDialog();
  for (const BaudrateChoice& choice : kChoices)
    if (choice.code == app.m_nBaudrate) m_strBaudrate = choiceText(choice);
  // A port outside 1 to 9 gives an empty text here, while the list below falls back to its first
  // entry, COM1.
  m_strPort = app.m_nPort >= 1 && app.m_nPort <= kPorts ? portText(app.m_nPort) : CString();
  if (app.m_nComMode != kUsbLink) {
    FillBaudrates();
    int entry = 0;
    for (int i = 0; i < static_cast<int>(std::size(kChoices)); ++i)
      if (kChoices[i].code == app.m_nBaudrate) entry = i;
    // A fast rate without the card is an entry the list lacks: nothing is selected.
    m_comboBaudrate.SetCurSel(entry < m_comboBaudrate.GetCount() ? entry : -1);
    for (int port = 1; port <= kPorts; ++port) m_comboPort.AddString(portText(port));
    m_comboPort.SetCurSel(app.m_nPort >= 1 && app.m_nPort <= kPorts ? app.m_nPort - 1 : 0);
  } else {
    // Over USB the two lists are not filled at all, only disabled with their companion controls.
    EnableSerialControls(false);
  }
  // Type 4 has no link to choose, so both buttons are disabled. For other types only the button of
  // the link not in use is, so the user cannot switch between serial and USB on this page.
  if (app.m_nIceType == 4) {
    GetDlgItem(1089)->EnableWindow(FALSE);
    GetDlgItem(1111)->EnableWindow(FALSE);
  } else {
    GetDlgItem(app.m_nComMode == kUsbLink ? 1089 : 1111)->EnableWindow(FALSE);
  }
  // Opening the communication dialog at the start rules out the option of 1100; OnComDialogAtStart
  // keeps to the same rule while the page is open.
  if (m_bComDialogAtStart) GetDlgItem(1100)->EnableWindow(FALSE);
  return TRUE;
}

void CPropertyBaudrateDialog::FillBaudrates() {
  for (const BaudrateChoice& choice : kChoices)
    if (!choice.highSpeedOnly || m_bHiSpeedCard) m_comboBaudrate.AddString(choiceText(choice));
}

void CPropertyBaudrateDialog::EnableSerialControls(bool enable) {
  for (int id : {1117, 1124, 1158, 1162}) GetDlgItem(id)->EnableWindow(enable ? TRUE : FALSE);
}

// Adds or removes just the high-speed rows instead of refilling the list. Added rows go behind the
// six others, which keeps the list in table order.
void CPropertyBaudrateDialog::OnHiSpeedCard() {
  UpdateData(TRUE);
  for (const BaudrateChoice& choice : kChoices) {
    if (!choice.highSpeedOnly) continue;
    if (m_bHiSpeedCard)
      m_comboBaudrate.AddString(choice.text);
    else if (int entry = m_comboBaudrate.FindStringExact(-1, choice.text); entry >= 0)
      m_comboBaudrate.DeleteString(static_cast<UINT>(entry));
  }
  // The rate selected before may just have been deleted, so the choice goes back to the automatic
  // entry at the top.
  m_comboBaudrate.SetCurSel(0);
}

void CPropertyBaudrateDialog::OnComDialogAtStart() {
  if (!AcceptTargetChange()) return;
  UpdateData(TRUE);
  // The tick is read first, then the option it rules out is cleared and written back, so 1100
  // never stays ticked while it is disabled by this handler.
  if (m_bComDialogAtStart) m_bNoTargetDialog = 0;
  GetDlgItem(1100)->EnableWindow(m_bComDialogAtStart ? FALSE : TRUE);
  UpdateData(FALSE);
  SetModified(TRUE);
}

void CPropertyBaudrateDialog::OnListChanged() {
  if (AcceptTargetChange()) SetModified(TRUE);
}

BOOL CPropertyBaudrateDialog::OnApply() {
  if (TargetRunningOrStepping()) return ApplyWhileRunning(*this);
  UpdateData(TRUE);
  CNqBaseApp& app = *GetNqBaseApp();
  // The start options apply to either link, so they are stored before the return for USB.
  app.m_bOpenComDialog = m_bComDialogAtStart;
  WriteSetting(app, IntSetting::OpenComDialog, m_bComDialogAtStart);
  WriteSetting(app, IntSetting::OpenTargetDialog, m_bNoTargetDialog);
  if (m_nLinkKind == 1) return CPropertyPage::OnApply();
  app.m_nComMode = kSerialLink;
  // A text that matches no row, as when nothing is selected, leaves the former rate in place. The
  // port loop below works the same way: COM3 sets 3, and an unmatched text changes nothing.
  for (const BaudrateChoice& choice : kChoices)
    if (choiceText(choice) == m_strBaudrate) app.m_nBaudrate = choice.code;
  for (int port = 1; port <= kPorts; ++port)
    if (portText(port) == m_strPort) app.m_nPort = port;
  app.m_bHiSpeedSerial = m_bHiSpeedCard;
  // The new link need not find the old one answering; when it fails itself the settings
  // stay, for the next start or the next Apply here. The simulator has no link.
  if (app.m_nIceType != 4 && app.m_pConnection &&
      !app.m_pConnection->SetConnection(TRANSPORT_SERIAL, app.m_nBaudrate, app.m_nPort))
    app.ShowMessageId(IDS_COMM_PORT_ERROR, kRefusalBox, kNoHelp);
  WriteSetting(app, IntSetting::ComMode, app.m_nComMode);
  WriteSetting(app, IntSetting::Baudrate, app.m_nBaudrate);
  WriteSetting(app, IntSetting::Port, app.m_nPort);
  WriteSetting(app, IntSetting::HiSpeedSerial, app.m_bHiSpeedSerial);
  return CPropertyPage::OnApply();
}

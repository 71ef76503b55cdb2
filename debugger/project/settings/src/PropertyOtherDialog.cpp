#include "settings/PropertyOtherDialog.h"

#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "shell/VexoProfile.h"

IMPLEMENT_DYNAMIC(CPropertyOtherDialog, CPropertyPage)

BEGIN_MESSAGE_MAP(CPropertyOtherDialog, CPropertyPage)
  ON_BN_CLICKED(1206, OnHistory)
  ON_BN_CLICKED(1196, OnUpdateCodeWindow)
  ON_BN_CLICKED(1101, OnAutoUpdate)
  ON_BN_CLICKED(1201, OnChanged)
  ON_BN_CLICKED(1143, OnChanged)
  ON_BN_CLICKED(1071, OnChanged)
  ON_BN_CLICKED(1100, OnChanged)
  ON_BN_CLICKED(1150, OnChanged)
  ON_BN_CLICKED(1455, OnChanged)
  ON_BN_CLICKED(1151, OnChanged)
  ON_BN_CLICKED(1346, OnChanged)
  ON_EN_CHANGE(1227, OnChanged)
END_MESSAGE_MAP()

namespace {

constexpr int kMinHistory = 1, kMaxHistory = 10;

}  // namespace

CPropertyOtherDialog::CPropertyOtherDialog() : CPropertyPage(IDD_PROPERTY_OTHERS) {
  const CNqBaseApp& app = *GetNqBaseApp();
  m_bUpdateCodeWindow = app.m_bUpdateCodeWindow;
  m_bAutoUpdateOnBreak = app.m_bAutoUpdateOnBreak;
  m_bCodeChangeWarning = app.m_bCodeChangeWarning;
  m_bShowEmulationDialog = app.m_bShowEmulationDialog;
  m_bLogEmulationTime = app.m_bLogEmulationTime;
  m_bLogErrors = app.m_bLogErrors;
  m_bRecentFileMenu = app.m_bRecentFileMenu;
  m_nRecentFileCount = app.m_nRecentFileCount;
  m_bStepOverCLibrary = app.m_bStepOverCLibrary;
  m_bUnmatchedDebugmode = app.m_bUnmatchedDebugmode;
  m_bActivateRealtimeWatch = app.m_bActivateRealtimeWatch;
  m_bRegisterVarWarning = app.GetWatchRegisterWarning();
}

void CPropertyOtherDialog::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, 1505, m_spinCount);
  DDX_Check(pDX, 1196, m_bUpdateCodeWindow);
  DDX_Check(pDX, 1101, m_bAutoUpdateOnBreak);
  DDX_Check(pDX, 1201, m_bCodeChangeWarning);
  DDX_Check(pDX, 1143, m_bShowEmulationDialog);
  DDX_Check(pDX, 1150, m_bLogEmulationTime);
  DDX_Check(pDX, 1455, m_bLogErrors);
  DDX_Check(pDX, 1206, m_bRecentFileMenu);
  DDX_Text(pDX, 1227, m_nRecentFileCount);
  DDV_MinMaxInt(pDX, m_nRecentFileCount, kMinHistory, kMaxHistory);
  DDX_Check(pDX, 1151, m_bStepOverCLibrary);
  DDX_Check(pDX, 1071, m_bUnmatchedDebugmode);
  DDX_Check(pDX, 1100, m_bActivateRealtimeWatch);
  DDX_Check(pDX, 1346, m_bRegisterVarWarning);
}

BOOL CPropertyOtherDialog::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  const CNqBaseApp& app = *GetNqBaseApp();
  m_spinCount.SetRange(kMinHistory, kMaxHistory);
  m_spinCount.SetBuddy(GetDlgItem(1227));
  m_spinCount.SetPos(app.m_nRecentFileCount);
  EnableHistoryCount();
  if (app.m_nDebugMode != 0)
    for (int id : {1196, 1201}) GetDlgItem(id)->EnableWindow(FALSE);
  if (!app.m_bUpdateCodeWindow) GetDlgItem(1101)->EnableWindow(FALSE);
  return TRUE;
}

void CPropertyOtherDialog::EnableHistoryCount() {
  for (int id : {1227, 1505, 1608}) GetDlgItem(id)->EnableWindow(m_bRecentFileMenu ? TRUE : FALSE);
}

void CPropertyOtherDialog::OnHistory() {
  UpdateData(TRUE);
  EnableHistoryCount();
  SetModified(TRUE);
}

void CPropertyOtherDialog::OnUpdateCodeWindow() {
  UpdateData(TRUE);
  GetDlgItem(1101)->EnableWindow(m_bUpdateCodeWindow ? TRUE : FALSE);
  SetModified(TRUE);
}

void CPropertyOtherDialog::OnAutoUpdate() {
  UpdateData(TRUE);
  const CNqBaseApp& app = *GetNqBaseApp();
  if (!m_bAutoUpdateOnBreak) {
    AfxMessageBox(app.LoadResourceString(IDS_SOURCE_MAY_NOT_MATCH), MB_OK | MB_ICONEXCLAMATION);
  } else if (AfxMessageBox(app.LoadResourceString(IDS_AUTO_UPDATE_QUESTION), MB_YESNO | MB_ICONQUESTION) == IDNO) {
    m_bAutoUpdateOnBreak = 0;
    UpdateData(FALSE);
  }
  SetModified(TRUE);
}

BOOL CPropertyOtherDialog::OnApply() {
  if (!UpdateData(TRUE)) return FALSE;
  CNqBaseApp& app = *GetNqBaseApp();
  app.m_bCodeChangeWarning = m_bCodeChangeWarning;
  app.m_bShowEmulationDialog = m_bShowEmulationDialog;
  app.m_bUpdateCodeWindow = m_bUpdateCodeWindow;
  app.m_bAutoUpdateOnBreak = m_bAutoUpdateOnBreak;
  app.m_bLogEmulationTime = m_bLogEmulationTime;
  app.m_bLogErrors = m_bLogErrors;
  app.m_nRecentFileCount = static_cast<BYTE>(m_spinCount.GetPos());
  app.m_bStepOverCLibrary = m_bStepOverCLibrary;
  app.m_bUnmatchedDebugmode = m_bUnmatchedDebugmode;
  app.m_bActivateRealtimeWatch = m_bActivateRealtimeWatch;
  if (app.m_bRecentFileMenu != m_bRecentFileMenu) {
    app.m_bRecentFileMenu = m_bRecentFileMenu;
    if (m_bRecentFileMenu)
      app.RebuildRecentFileMenu();
    else
      app.RemoveRecentFileMenu();
  }
  app.SetWatchRegisterWarning(m_bRegisterVarWarning);
  WriteSetting(app, IntSetting::UnmatchedDebugmode, m_bUnmatchedDebugmode);
  return CPropertyPage::OnApply();
}

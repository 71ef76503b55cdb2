#include "frame/EmulationDialog.h"

#include "target/ExecutionCommand.h"

BEGIN_MESSAGE_MAP(CEmulationDialog, CDialog)
  ON_BN_CLICKED(IDC_STOP, OnStop)
END_MESSAGE_MAP()

BOOL CEmulationDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  return TRUE;
}

void CEmulationDialog::OnStop() {
  CNqBaseApp& app = *GetNqBaseApp();
  if (app.m_bRunning)
    app.m_pExecCmd->Terminate();
  else
    app.m_bMacroRunning = 0;
}

void CEmulationDialog::PostNcDestroy() {
  CNqBaseApp* app = GetNqBaseApp();
  if (app && app->m_pEmulationDialog == this) app->m_pEmulationDialog = nullptr;
  delete this;
}

void OpenEmulationDialog(CNqBaseApp& app) {
  if (!app.m_bShowEmulationDialog || app.m_pEmulationDialog) return;
  auto* dialog = new CEmulationDialog;
  if (!dialog->Create(CEmulationDialog::IDD)) {
    delete dialog;
    return;
  }
  app.m_pEmulationDialog = dialog;
  dialog->ShowWindow(SW_SHOWNORMAL);
}

void CloseEmulationDialog(CNqBaseApp& app) {
  if (CEmulationDialog* dialog = app.m_pEmulationDialog) dialog->DestroyWindow();
  app.m_pEmulationDialog = nullptr;
}

#include "status/EmulationDialog.h"

#include "shell/NqBaseApp.h"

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
  if (app.m_bRunning) {
    if (m_stopProgram) m_stopProgram();
  } else {
    app.m_bMacroRunning = 0;
  }
}

void CEmulationDialog::PostNcDestroy() {
  CNqBaseApp* app = GetNqBaseApp();
  if (app && app->m_pEmulationDialog == this) app->m_pEmulationDialog = nullptr;
  delete this;
}

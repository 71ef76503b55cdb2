/*
 * Opens and closes the run's modeless dialog, whose callback ends the run through Terminate; a
 * non-null m_pEmulationDialog makes a second open do nothing.
 */
#include "frame/EmulationDialog.h"

#include "target/ExecutionCommand.h"

void OpenEmulationDialog(CNqBaseApp& app) {
  if (!app.m_bShowEmulationDialog || app.m_pEmulationDialog) return;
  auto* dialog = new CEmulationDialog([&app] { app.m_pExecCmd->Terminate(); });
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

/*
 * Keeps one dialog pointer and turns the ways its window can end into calls on the owner. Attach
 * binds the handlers; the close box and Esc only run m_cancel, and the window stands until
 * EndModal or Destroy is called. When the toolkit deletes the dialog, the pointer is cleared
 * before m_gone runs, and RunModal then returns its fallback value at once.
 */
#include "WxModalWindow.h"

#include <wx/dialog.h>

#include "WxBoundary.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Frame.h"

wxWindow* OwnerWindowOf(CWnd* parent) {
  auto nativeOf = [](CWnd* wnd) {
    auto* frame = dynamic_cast<CFrameWnd*>(wnd);
    return frame ? NativeFrameWindow(frame) : nullptr;
  };
  if (wxWindow* window = nativeOf(parent)) return window;
  CWinApp* app = AfxGetApp();
  return nativeOf(app ? app->m_pMainWnd : nullptr);
}

void CWxModalWindow::Attach(wxDialog* dialog) {
  m_pDialog = dialog;
  dialog->Bind(wxEVT_CLOSE_WINDOW, &CWxModalWindow::OnCloseWindow, this);
  dialog->Bind(wxEVT_CHAR_HOOK, &CWxModalWindow::OnCharHook, this);
  dialog->Bind(wxEVT_DESTROY, &CWxModalWindow::OnWindowDestroyed, this);
}

void CWxModalWindow::Destroy() {
  if (!m_pDialog) return;
  wxDialog* dialog = m_pDialog;
  m_pDialog = nullptr;
  // A top-level window is deleted later, at idle time, when this object may be gone; unbound, the
  // destroy event cannot reach it.
  dialog->Unbind(wxEVT_DESTROY, &CWxModalWindow::OnWindowDestroyed, this);
  if (dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
  dialog->Destroy();
}

int CWxModalWindow::RunModal(int closed) { return m_pDialog ? m_pDialog->ShowModal() : closed; }

void CWxModalWindow::EndModal(int result) {
  if (m_pDialog && m_pDialog->IsModal()) m_pDialog->EndModal(result);
}

void CWxModalWindow::OnCloseWindow(wxCloseEvent& event) {
  if (event.CanVeto()) event.Veto();
  SafeCall(m_cancel);
}

void CWxModalWindow::OnCharHook(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_ESCAPE)
    SafeCall(m_cancel);
  else
    event.Skip();
}

void CWxModalWindow::OnWindowDestroyed(wxWindowDestroyEvent& event) {
  event.Skip();
  // Destroy events of child windows travel up to the dialog too and are passed over here.
  if (event.GetEventObject() != m_pDialog) return;
  m_pDialog = nullptr;
  SafeCall(m_gone);
}

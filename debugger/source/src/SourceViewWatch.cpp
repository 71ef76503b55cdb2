// The source window's Watch command: the highlighted text, or an empty one, offered to
// the watch window in the mode this window's file gives.
#include "frame/MainFrame.h"
#include "source/SourceView.h"

void CSourceView::OnWatch() {
  if (!CMainFrame::s_addWatchItem) return;
  const bool wasOpen = g_nWatchWindows != 0;
  CMainFrame::s_addWatchItem(m_bHighlight ? m_strHighlight : CString(), WatchExpressionMode());
  if (!wasOpen) return;
  // The dialog left the focus with the watch window: this window is the one worked in.
  if (auto* child = dynamic_cast<CMDIChildWnd*>(GetParentFrame())) child->MDIActivate();
  SetFocus();
}

void CSourceView::OnUpdateWatch(CCmdUI* pCmdUI) { pCmdUI->Enable(!App().m_bRunning); }

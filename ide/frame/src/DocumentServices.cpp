// The commands that act on files by the focus: New, Open, Save, Save as and Save all, and
// the services that open a file and jump to its lines. The documents of the editors join
// these services where the editors stand; until then a file to open is only named in the
// status bar.
#include "frame/MainFrame.h"
#include "frame/NewDialog.h"
#include "frame/OstraApp.h"
#include "frame/OstraIds.h"
#include "ostra/ProjectPaths.h"
#include "platform/ui/FileDialog.h"
#include "resources/OstraStringIds.h"

using namespace ostra;

BOOL CMainFrame::SaveModifiedDocuments(BOOL) { return TRUE; }

BOOL CMainFrame::CloseAllDocuments() { return TRUE; }

void CMainFrame::CloseAllDocumentsUnasked() {}

void CMainFrame::SaveAllDocuments() {}

BOOL CMainFrame::AnyDocumentOpen() const { return FALSE; }

void CMainFrame::ReloadChangedDocuments() {}

CString CMainFrame::ActiveSourceTitle() const { return CString(); }

void CMainFrame::BuildSelectedView() {}

BOOL CMainFrame::SaveDocumentsOn(const CString&, BOOL) { return TRUE; }

BOOL CMainFrame::OpenFile(const CString& path, BOOL) {
  m_strNotice = FillMessageArguments(AfxLoadString(::IDS_JUMP_OPENS_NOTHING).str(), path.str(), {}).c_str();
  m_wndStatusBar.SetPaneText(0, m_strNotice);
  return FALSE;
}

void CMainFrame::TagJump(const CString& path, int) { OpenFile(path, FALSE); }

void CMainFrame::OnCloseActive() {}

void CMainFrame::OnFileNew() {
  CFileNewSelect dialog;
  const FocusKind focus = GetFocusKind();
  dialog.m_nSelect = focus == FocusKind::CView ? 1 : focus == FocusKind::HView ? 2 : focus == FocusKind::AsmView ? 3
                     : focus == FocusKind::TextView                            ? 4
                                                                               : 0;
  if (dialog.DoModal() != IDOK) return;
  if (dialog.m_nSelect == 0) CreateProject(dialog.m_strMcu);
}

void CMainFrame::OnFileOpen() {
  switch (GetFocusKind()) {
    case FocusKind::Tree: m_nOpenFilterIndex = 1; break;
    case FocusKind::Output: m_nOpenFilterIndex = 5; break;
    case FocusKind::CView: m_nOpenFilterIndex = 2; break;
    case FocusKind::HView: m_nOpenFilterIndex = 3; break;
    case FocusKind::AsmView: m_nOpenFilterIndex = 4; break;
    case FocusKind::TextView: m_nOpenFilterIndex = 5; break;
    case FocusKind::Other: m_nOpenFilterIndex = 6; break;
    case FocusKind::None: break;
  }
  FileDialogRequest request;
  request.open = TRUE;
  request.title = AfxLoadString(::IDS_OPEN_FILE_TITLE);
  request.filter = AfxLoadString(::IDS_FILTER_OPEN);
  request.filterIndex = m_nOpenFilterIndex;
  CString path;
  if (GetUiService().ChooseFile(request, &path) != IDOK) return;
  if (LowerExtension(path.str()) == ".pid") {
    OpenProject(path);
    return;
  }
  OpenFile(path, FALSE);
  App().m_pRecentFileList->Add(path);
}

void CMainFrame::OnFileSave() {
  switch (GetFocusKind()) {
    case FocusKind::Tree: OnFileSaveProject(); break;
    case FocusKind::Output: m_wndOutputBar.SaveMessages(); break;
    default: break;
  }
}

void CMainFrame::OnFileSaveAs() {
  switch (GetFocusKind()) {
    case FocusKind::Tree: SaveProject(CString()); break;
    case FocusKind::Output: m_wndOutputBar.SaveMessagesAs(); break;
    default: break;
  }
}

void CMainFrame::OnFileSaveAll() {
  SaveAllDocuments();
  if (Project().m_bProjectModified) OnFileSaveProject();
}

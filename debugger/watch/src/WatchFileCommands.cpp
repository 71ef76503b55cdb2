// Load watch list and Save watch list of a C watch tab: the file dialogs, the name's
// completion, and after a load or save the recent-file list and the window's title. The
// reading and writing is WatchTabFile's.
#include "frame/MainFrame.h"
#include "platform/Path.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/RecentFileList.h"
#include "platform/ui/Resources.h"
#include "resources/VexoStrings.h"
#include "watch/WatchDoc.h"
#include "watch/WatchItemFile.h"
#include "watch/WatchTabFile.h"
#include "watch/WatchTreeListView.h"

namespace {

// The path the user chose in the dialog with the title and filter, completed as the
// watch item files are; empty when cancelled.
CString askForFile(BOOL open, UINT title, UINT filter) {
  const CString filterText = AfxLoadString(filter);
  const CString titleText = AfxLoadString(title);
  CFileDialog dialog(open, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filterText);
  dialog.m_ofn.lpstrTitle = titleText;
  const CNqBaseApp* app = GetNqBaseApp();
  if (app && !app->m_strWatchDir.IsEmpty()) dialog.m_ofn.lpstrInitialDir = app->m_strWatchDir;
  if (dialog.DoModal() != IDOK) return CString();
  return CString(WatchItemFileName(dialog.GetPathName().str()).c_str());
}

}  // namespace

void CWatchTreeListView::fileDone(const CString& path) {
  CNqBaseApp* app = GetNqBaseApp();
  if (app && app->m_pRecentFileList) {
    app->m_pRecentFileList->Add(path);
    if (auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd)) frame->UpdateFileMenu();
  }
  if (auto* doc = dynamic_cast<CWatchDoc*>(m_pHostView ? m_pHostView->GetDocument() : GetDocument()))
    doc->SetFileTitle(platform::fileNameOf(path.str()).c_str());
}

int CWatchTreeListView::ReadWatchItemFile(const CString& path) {
  const CNqBaseApp* app = GetNqBaseApp();
  const int result = ::ReadWatchItemFile(path.str(), m_builder, Tree().Rows(), *m_pSources,
                                         app ? app->m_strTargetMcuName : CString(), app ? app->m_nDebugMode : 0);
  m_frame.ResetScrollBar();
  redraw();
  return result;
}

void CWatchTreeListView::OnLoadWatchList() {
  if (Tree().Rows().CountRoots() >= kMaxWatchRows) {
    ShowWatchRowLimit();
    return;
  }
  const CString path = askForFile(TRUE, IDS_LOAD_WATCH_LIST, IDS_WATCH_FILE_FILTER);
  if (path.IsEmpty()) return;
  if (ReadWatchItemFile(path) == 1) fileDone(path);
}

void CWatchTreeListView::OnSaveWatchList() {
  if (Tree().Rows().CountRoots() == 0) return;
  const CString path = askForFile(FALSE, IDS_SAVE_WATCH_LIST, IDS_WATCH_FILE_SAVE_FILTER);
  if (path.IsEmpty()) return;
  const CNqBaseApp* app = GetNqBaseApp();
  if (WriteWatchItemFile(path.str(), Tree().Rows(), app ? app->m_strTargetMcuName : CString())) fileDone(path);
}

// The commands that act on files by the focus: New, Open, Save, Save as, Save all, Jump to
// line and the close of the active document.
#include "editors/OstraDocuments.h"
#include "editors/OstraEditView.h"
#include "frame/FileNames.h"
#include "frame/LineJump.h"
#include "frame/MainFrame.h"
#include "frame/NewDialog.h"
#include "frame/OstraApp.h"
#include "frame/OstraFileDialog.h"
#include "frame/OstraIds.h"
#include "ostra/ProjectPaths.h"
#include "platform/Path.h"
#include "platform/ui/FocusWindow.h"
#include "platform/ui/FileDialog.h"
#include "resources/OstraStringIds.h"

using namespace ostra;
using namespace ostra::editors;

namespace {

COstraEditView* focusedView() { return dynamic_cast<COstraEditView*>(AfxGetFocusWindow()); }

int saveAsFilterIndex(const std::string& extension) {
  const std::pair<const char*, int> entries[] = {{".c", 1}, {".h", 2}, {".asm", 3}, {".txt", 4}, {".log", 5}};
  for (const auto& [ext, index] : entries)
    if (extension == ext) return index;
  return 6;
}

// A dialog that gives a name for a file: the proposed path, the filter and its entry.
CString chooseSavePath(const CString& proposed, UINT filterId, int filterIndex) {
  FileDialogRequest request;
  request.open = FALSE;
  request.title = AfxLoadString(IDS_NAME_FOR_FILE);
  request.filter = AfxLoadString(filterId);
  request.filterIndex = filterIndex;
  request.fileName = proposed;
  CString path;
  return GetUiService().ChooseFile(request, &path) == IDOK ? path : CString();
}

}  // namespace

void CMainFrame::OnFileNew() {
  CFileNewSelect dialog;
  const FocusKind focus = GetFocusKind();
  dialog.m_nSelect = focus == FocusKind::CView ? 1 : focus == FocusKind::HView ? 2 : focus == FocusKind::AsmView ? 3
                     : focus == FocusKind::TextView                            ? 4
                                                                               : 0;
  if (dialog.DoModal() != IDOK) return;
  if (dialog.m_nSelect == 0) {
    CreateProject(dialog.m_strMcu);
    return;
  }
  if (m_bUseExEditor) {
    startExternalEditor(CString(), CString(), 0);
    return;
  }
  // A new document counts as modified, so that closing it asks to save.
  if (COstraDocument* doc = OpenDocumentWindow(static_cast<DocKind>(dialog.m_nSelect - 1), CString()))
    if (COstraEditView* view = doc->View()) view->MarkModified();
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
  request.title = AfxLoadString(IDS_OPEN_FILE_TITLE);
  request.filter = AfxLoadString(IDS_FILTER_OPEN);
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

BOOL CMainFrame::SaveActive() {
  switch (GetFocusKind()) {
    case FocusKind::None: return TRUE;
    case FocusKind::Tree:
      OnFileSaveProject();
      return TRUE;
    case FocusKind::Output: return m_wndOutputBar.SaveMessages();
    default: break;
  }
  COstraEditView* view = focusedView();
  COstraDocument* doc = view ? view->GetDocument() : nullptr;
  if (!doc) return FALSE;
  const std::string path = doc->GetPathName().str();
  if (path.empty() || !platform::isRegularFile(path)) return SaveDocumentAs(doc);
  if (::access(platform::nativePath(path).c_str(), W_OK) != 0) {
    const std::string text = FillMessageArguments(AfxLoadString(IDS_READ_ONLY_FILE).str(), path, {});
    return AfxMessageBox(text.c_str(), MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK ? SaveDocumentAs(doc) : TRUE;
  }
  std::string why;
  if (!doc->OnSaveDocument(doc->GetPathName(), &why)) {
    AfxMessageBox((FillMessageArguments(AfxLoadString(IDS_SAVE_AS_FAILED).str(), path, {}) + "\n" + why).c_str(),
                  MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  App().m_pRecentFileList->Add(doc->GetPathName());
  return TRUE;
}

BOOL CMainFrame::SaveDocumentAs(COstraDocument* doc) {
  if (!doc) {
    switch (GetFocusKind()) {
      case FocusKind::None: return TRUE;
      case FocusKind::Tree: return SaveProject(CString());
      case FocusKind::Output: return m_wndOutputBar.SaveMessagesAs();
      default: break;
    }
    COstraEditView* view = focusedView();
    doc = view ? view->GetDocument() : nullptr;
    if (!doc) return FALSE;
  }
  const CString proposed = doc->GetPathName().IsEmpty() ? GetProjectFolder() + doc->GetTitle() : doc->GetPathName();
  const std::string oldExtension = LowerExtension(proposed.str());
  CString path;
  // A name that would replace a file is confirmed; No lets the user choose again.
  do {
    path = chooseSavePath(path.IsEmpty() ? proposed : path, IDS_FILTER_SAVE_AS, saveAsFilterIndex(oldExtension));
    if (path.IsEmpty()) return TRUE;
  } while (!ConfirmOverwrite(path, CString(oldExtension)));
  if (LowerExtension(path.str()).empty() && !oldExtension.empty()) path = NameWithExtension(path, oldExtension.c_str() + 1);
  std::string why;
  if (!doc->OnSaveDocument(path, &why)) {
    AfxMessageBox((FillMessageArguments(AfxLoadString(IDS_SAVE_AS_FAILED).str(), path.str(), {}) + "\n" + why).c_str(),
                  MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  App().m_pRecentFileList->Add(path);
  doc->SetTitle(platform::fileNameOf(path.str()).c_str());
  // Another document open on the path goes; a new kind reopens the file in its editor.
  for (COstraDocument* other : OpenDocuments(KindOfPath(path.str())))
    if (other != doc && platform::equalsNoCase(other->GetPathName().str(), path.str())) CloseDocument(other);
  if (KindOfPath(path.str()) != doc->Kind()) {
    CloseDocument(doc);
    OpenFile(path, FALSE);
  }
  return TRUE;
}

void CMainFrame::OnFileSave() { SaveActive(); }

void CMainFrame::OnFileSaveAs() { SaveDocumentAs(nullptr); }

void CMainFrame::OnFileSaveAll() {
  SaveAllDocuments();
  if (Project().m_bProjectModified) OnFileSaveProject();
}

void CMainFrame::OnCloseActive() {
  CMDIChildWnd* child = MDIGetActive();
  CView* view = child ? child->GetActiveView() : nullptr;
  auto* doc = view ? dynamic_cast<COstraDocument*>(view->GetDocument()) : nullptr;
  if (doc && (!doc->IsModified() || doc->SaveModified())) CloseDocument(doc);
}

void CMainFrame::OnEditJumpLine() {
  COstraEditView* view = focusedView();
  if (!view) return;
  CLineJump dialog;
  dialog.m_nLine = view->GetCaretLine();
  if (dialog.DoModal() == IDOK) view->JumpToLine(dialog.m_nLine);
}

void CMainFrame::BuildSelectedView() {
  COstraEditView* view = focusedView();
  COstraDocument* doc = view ? view->GetDocument() : nullptr;
  if (!doc) return;
  const FocusKind focus = GetFocusKind();
  CString path = doc->GetPathName();
  if ((focus == FocusKind::CView || focus == FocusKind::AsmView) && path.IsEmpty()) {
    if (!SaveDocumentAs(doc) || doc->GetPathName().IsEmpty()) return;
    path = doc->GetPathName();
  }
  const std::string key = PathKey(path.str());
  const bool isC = key.ends_with(".c");
  if (!isC && !key.ends_with(".asm")) {
    AfxMessageBox(FillMessageArguments(AfxLoadString(IDS_NO_TOOL_FOR_EXTENSION).str(), path.str(), {}).c_str(),
                  MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  const CString title = doc->GetTitle();
  const CString relative = MakeRelativePath(Project().GetProjectFolder(), path.str()).c_str();
  srcFileStatusInfo* source = nullptr;
  if (!Project().m_files.m_mapSrcFiles.Lookup(CString(PathKey(relative.str()).c_str()), source)) {
    const std::string question = FillMessageArguments(AfxLoadString(IDS_ADD_TO_PROJECT).str(), title.str(), {});
    if (AfxMessageBox(question.c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES) {
      AfxMessageBox(FillMessageArguments(AfxLoadString(IDS_FILE_NOT_IN_PROJECT).str(), title.str(), {}).c_str(),
                    MB_OK | MB_ICONEXCLAMATION);
      return;
    }
    if (!m_wndTreeBar.AddProjectFile(ostra::kSourceFile, path, relative, FALSE)) return;
    Project().m_bProjectModified = true;
  }
  if (doc->IsModified() && !doc->SaveModified()) return;
  if (!SaveModifiedDocuments(FALSE)) return;
  if (isC)
    CompileFile(relative);
  else
    AssembleFile(relative);
}

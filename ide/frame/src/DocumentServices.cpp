// The services of the documents of the four kinds: the questions before they close, Save
// all, Close all, the check of their files after an activation and a build, opening a
// file in the editor of its kind (or the external editor, or the desktop's program), the
// jump to a line, and the editor windows a project file keeps.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "editors/ExternalEditor.h"
#include "editors/OstraDocuments.h"
#include "editors/OstraEditView.h"
#include "frame/MainFrame.h"
#include "frame/OstraApp.h"
#include "ostra/ProjectPaths.h"
#include "platform/Path.h"
#include "platform/SameFile.h"
#include "platform/ui/FocusWindow.h"
#include "resources/OstraStringIds.h"

using namespace ostra;
using namespace ostra::editors;

namespace {

constexpr std::array<DocKind, 4> kOpenOrder = {DocKind::C, DocKind::Header, DocKind::Asm, DocKind::Text};
constexpr std::array<DocKind, 4> kReloadOrder = {DocKind::C, DocKind::Asm, DocKind::Header, DocKind::Text};

std::vector<COstraDocument*> allDocuments(const std::array<DocKind, 4>& order) {
  std::vector<COstraDocument*> docs;
  for (DocKind kind : order)
    for (COstraDocument* doc : OpenDocuments(kind)) docs.push_back(doc);
  return docs;
}

std::string message(UINT id, const std::string& argument) {
  return FillMessageArguments(AfxLoadString(id).str(), argument, {});
}

// A document's title: the file's name, marked when the file cannot be written.
CString titleOfFile(const CString& path) {
  CString title = platform::fileNameOf(path.str()).c_str();
  if (::access(platform::nativePath(path.str()).c_str(), W_OK) != 0) title += AfxLoadString(IDS_READ_ONLY_TITLE);
  return title;
}

// The project file keeps the windows of these views only.
bool isEditorView(const CView& view) {
  const char* name = view.GetRuntimeClass()->m_lpszClassName;
  const char* const kinds[] = {"COstraCView", "COstraAsmView", "COstraHView", "COstraTextView"};
  return std::any_of(std::begin(kinds), std::end(kinds), [name](const char* kind) { return std::strcmp(kind, name) == 0; });
}

// The placement as the project file orders it: length, flags, show command, maximised x y,
// minimised x y, normal left right top bottom.
std::array<std::uint32_t, 11> placementValues(const WINDOWPLACEMENT& wp) {
  auto u = [](LONG v) { return static_cast<std::uint32_t>(v); };
  return {wp.length,
          wp.flags,
          wp.showCmd,
          u(wp.ptMaxPosition.x),
          u(wp.ptMaxPosition.y),
          u(wp.ptMinPosition.x),
          u(wp.ptMinPosition.y),
          u(wp.rcNormalPosition.left),
          u(wp.rcNormalPosition.right),
          u(wp.rcNormalPosition.top),
          u(wp.rcNormalPosition.bottom)};
}

WINDOWPLACEMENT placementOf(const std::array<std::uint32_t, 11>& v) {
  auto l = [](std::uint32_t u) { return static_cast<LONG>(static_cast<std::int32_t>(u)); };
  WINDOWPLACEMENT wp;
  wp.length = v[0];
  wp.flags = v[1];
  // A window kept hidden would never be seen again: it comes back as it was last shown.
  wp.showCmd = v[2] == SW_HIDE ? SW_SHOWNORMAL : v[2];
  wp.ptMaxPosition = {l(v[3]), l(v[4])};
  wp.ptMinPosition = {l(v[5]), l(v[6])};
  wp.rcNormalPosition = {l(v[7]), l(v[9]), l(v[8]), l(v[10])};
  return wp;
}

}  // namespace

BOOL CMainFrame::SaveModifiedDocuments(BOOL includeC) {
  for (COstraDocument* doc : allDocuments(kOpenOrder)) {
    if (!includeC && doc->Kind() == DocKind::C) continue;
    if (doc->IsModified() && !doc->SaveModified()) return FALSE;
  }
  return TRUE;
}

BOOL CMainFrame::CloseAllDocuments() {
  for (COstraDocument* doc : allDocuments(kOpenOrder)) {
    if (doc->IsModified() && !doc->SaveModified()) return FALSE;
    CloseDocument(doc);
  }
  return TRUE;
}

void CMainFrame::CloseDocument(COstraDocument* doc) {
  COstraEditView* view = doc->View();
  CFrameWnd* frame = view ? view->GetParentFrame() : nullptr;
  if (frame && frame->IsWindow()) {
    frame->DestroyWindow();
    // The child frame goes with its view, and the document with it, now.
    AfxPumpPostedMessages();
  } else {
    DeleteOstraDocument(doc);
  }
}

void CMainFrame::CloseAllDocumentsUnasked() {
  for (DocKind kind : kOpenOrder)
    if (CMultiDocTemplate* docTemplate = EditorTemplate(kind)) docTemplate->CloseAllDocuments(FALSE);
}

void CMainFrame::SaveAllDocuments() {
  for (COstraDocument* doc : allDocuments(kOpenOrder)) {
    if (!doc->IsModified() || doc->GetPathName().IsEmpty()) continue;
    std::string why;
    if (!doc->OnSaveDocument(doc->GetPathName(), &why))
      AfxMessageBox((message(IDS_SAVE_AS_FAILED, doc->GetPathName().str()) + "\n" + why).c_str(), MB_OK | MB_ICONEXCLAMATION);
  }
}

BOOL CMainFrame::AnyDocumentOpen() const { return !allDocuments(kOpenOrder).empty(); }

void CMainFrame::ReloadChangedDocuments() {
  for (COstraDocument* doc : allDocuments(kReloadOrder)) {
    const std::string path = doc->GetPathName().str();
    if (path.empty() || !platform::isRegularFile(path)) continue;
    if (LastWriteTime(path) == doc->GetLastWriteStamp()) continue;
    // No keeps the document and its time, so the question comes again next time.
    if (AfxMessageBox(message(IDS_FILE_UPDATED_RELOAD, path).c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES) {
      doc->OnOpenDocument(doc->GetPathName());
      doc->UpdateCaption();
    }
  }
}

COstraDocument* CMainFrame::FindOpenDocument(const CString& path) const {
  for (COstraDocument* doc : allDocuments(kOpenOrder)) {
    const std::string open = doc->GetPathName().str();
    // The same file by another spelling or through a link is the same document.
    if (!open.empty() && (platform::equalsNoCase(open, path.str()) || platform::sameFile(open, path.str()))) return doc;
  }
  return nullptr;
}

void CMainFrame::ActivateDocument(COstraDocument* doc) {
  COstraEditView* view = doc->View();
  if (auto* child = view ? dynamic_cast<CMDIChildWnd*>(view->GetParentFrame()) : nullptr) MDIActivate(child);
  if (view) view->SetFocusToText();
}

COstraDocument* CMainFrame::OpenDocumentWindow(DocKind kind, const CString& path, BOOL show) {
  CMultiDocTemplate* docTemplate = EditorTemplate(kind);
  auto* doc = docTemplate ? dynamic_cast<COstraDocument*>(docTemplate->CreateNewDocument()) : nullptr;
  CFrameWnd* frame = doc ? docTemplate->CreateNewFrame(doc) : nullptr;
  if (!frame || !frame->LoadFrame(128)) {
    delete frame;
    if (doc) docTemplate->RemoveDocument(doc);
    return nullptr;
  }
  docTemplate->InitialUpdateFrame(frame, doc);
  const BOOL ready = path.IsEmpty() ? doc->OnNewDocument() : doc->OnOpenDocument(path);
  if (!ready) {
    frame->DestroyWindow();
    return nullptr;
  }
  if (show) frame->ShowWindow(SW_SHOWNORMAL);
  return doc;
}

BOOL CMainFrame::startExternalEditor(const CString& templateText, const CString& path, int line) {
  std::vector<std::string> args = EditorArguments(templateText.str(), path.str(), line);
  args.insert(args.begin(), m_strEditorPath.str());
  if (!platform::isRegularFile(m_strEditorPath.str()) || !m_startProgram(args)) {
    AfxMessageBox(message(IDS_FILE_NOT_FOUND, m_strEditorPath.str()).c_str(), MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  return TRUE;
}

BOOL CMainFrame::OpenFile(const CString& path, BOOL associateFirst) {
  const std::string extension = LowerExtension(path.str());
  if (IsNeverOpened(path.str())) return FALSE;
  const bool other = extension != ".c" && extension != ".h" && extension != ".asm";
  if (m_bUseExEditor) {
    if (associateFirst && other && extension != ".txt" && extension != ".log" && MayOpenWithDesktop(path.str()) &&
        m_openWithDesktop(path.str()))
      return TRUE;
    return startExternalEditor(m_strOpenOption, path, 0);
  }
  CWaitCursor wait;
  if (COstraDocument* open = FindOpenDocument(path)) {
    ActivateDocument(open);
    return TRUE;
  }
  if (associateFirst && other && MayOpenWithDesktop(path.str()) && m_openWithDesktop(path.str())) return TRUE;
  COstraDocument* doc = OpenDocumentWindow(KindOfPath(path.str()), path);
  if (!doc) return FALSE;
  doc->SetTitle(titleOfFile(path));
  App().m_pRecentFileList->Add(path);
  return TRUE;
}

void CMainFrame::CollectEditorWindows() {
  std::vector<OpenEditorWindow>& windows = Project().m_openWindows;
  windows.clear();
  const std::vector<COstraDocument*> docs = allDocuments(kOpenOrder);
  // The children run from the top of the stack down; each goes in front, so that the
  // list runs from the bottom window to the top one.
  for (CMDIChildWnd* child : Children()) {
    auto shows = [child](COstraDocument* doc) { return doc->View() && doc->View()->GetParentFrame() == child; };
    auto found = std::find_if(docs.begin(), docs.end(), shows);
    // A new document has no file the project could name.
    if (found == docs.end() || !isEditorView(*(*found)->View()) || (*found)->GetPathName().IsEmpty()) continue;
    WINDOWPLACEMENT wp;
    if (!child->GetWindowPlacement(&wp)) wp = WINDOWPLACEMENT{sizeof(WINDOWPLACEMENT), 0, SW_SHOWNORMAL, {}, {}, {}};
    windows.insert(windows.begin(), OpenEditorWindow{(*found)->GetPathName(), placementValues(wp)});
  }
}

void CMainFrame::RestoreEditorWindows() {
  OstraProject& project = Project();
  const std::vector<OpenEditorWindow> windows = project.m_openWindows;
  // Bottom first: each window opened goes on top and becomes the active one.
  for (const OpenEditorWindow& window : windows) {
    COstraDocument* doc = FindOpenDocument(window.m_strPath);
    if (!doc) doc = OpenDocumentWindow(KindOfPath(window.m_strPath.str()), window.m_strPath, FALSE);
    CFrameWnd* frame = doc && doc->View() ? doc->View()->GetParentFrame() : nullptr;
    if (!frame) {
      project.m_bProjectModified = true;
      continue;
    }
    doc->SetTitle(titleOfFile(window.m_strPath));
    const WINDOWPLACEMENT wp = placementOf(window.m_placement);
    if (!frame->SetWindowPlacement(&wp)) frame->ShowWindow(static_cast<int>(wp.showCmd));
    ActivateDocument(doc);
  }
}

void CMainFrame::TagJump(const CString& path, int line) {
  if (m_bUseExEditor) {
    startExternalEditor(m_strTagJumpOption, path, line);
    return;
  }
  if (!OpenFile(path, FALSE)) return;
  if (COstraDocument* doc = FindOpenDocument(path))
    if (COstraEditView* view = doc->View()) view->JumpToLineUnwrapped(line);
}

CString CMainFrame::ActiveSourceTitle() const {
  auto* view = dynamic_cast<COstraEditView*>(AfxGetFocusWindow());
  const FocusKind focus = GetFocusKind();
  if (!view || (focus != FocusKind::CView && focus != FocusKind::AsmView)) return CString();
  return view->GetDocument() ? view->GetDocument()->GetTitle() : CString();
}

BOOL CMainFrame::SaveDocumentsOn(const CString& relativePath, BOOL isC) {
  const std::string folder = Project().GetProjectFolder();
  for (COstraDocument* doc : OpenDocuments(isC ? DocKind::C : DocKind::Asm)) {
    const std::string path = doc->GetPathName().str();
    if (path.empty() || !platform::equalsNoCase(MakeRelativePath(folder, path), relativePath.str())) continue;
    if (doc->IsModified() && !doc->SaveModified()) return FALSE;
  }
  return TRUE;
}

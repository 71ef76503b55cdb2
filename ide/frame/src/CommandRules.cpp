// The main frame's command routing: the enable rules of the command table, the Settings
// submenu's option-set commands, and the status bar's panes.
#include <algorithm>

#include "editors/OstraEditView.h"
#include "frame/MainFrame.h"
#include "frame/OstraApp.h"
#include "frame/OstraIds.h"
#include "ostra/ProjectPaths.h"
#include "platform/ui/FocusWindow.h"
#include "platform/ui/DocView.h"
#include "resources/OstraStringIds.h"

using namespace ostra;

namespace {

// The rules of the command table. The commands of the editors, of the framework and of
// the application object follow their own handlers.
enum class Rule { NotBuilding, ProjectOpen, HasFiles, Building, Always, DocumentOpen, SaveAll, EditorFocus, ActiveDocument };

struct CommandRule {
  UINT id;
  Rule rule;
};

constexpr CommandRule kRules[] = {
    {ids::kFileNew, Rule::NotBuilding},          {ids::kFileOpen, Rule::NotBuilding},
    {ids::kFileSaveAll, Rule::SaveAll},          {ids::kFileSaveProject, Rule::ProjectOpen},
    {ids::kFileCloseProject, Rule::ProjectOpen}, {ID_APP_EXIT, Rule::NotBuilding},
    {ids::kEditJumpLine, Rule::EditorFocus},     {ids::kViewProject, Rule::Always},
    {ids::kViewOutput, Rule::Always},            {ids::kProjectAddFile, Rule::ProjectOpen},
    {ids::kProjectBuild, Rule::HasFiles},        {ids::kProjectRebuild, Rule::HasFiles},
    {ids::kProjectCancelBuild, Rule::Building},  {ids::kProjectClean, Rule::HasFiles},
    {ids::kProjectDebug, Rule::ProjectOpen},     {ids::kWindowCloseAll, Rule::DocumentOpen},
    {ids::kCloseActive, Rule::ActiveDocument},   {ids::kEnvSystemPath, Rule::NotBuilding},
    {ids::kEnvOther, Rule::NotBuilding},         {ids::kOptionsCompiler, Rule::ProjectOpen},
    {ids::kOptionsTarget, Rule::ProjectOpen},
};

bool isEditorFocus(FocusKind kind) {
  return kind == FocusKind::CView || kind == FocusKind::HView || kind == FocusKind::AsmView ||
         kind == FocusKind::TextView;
}

}  // namespace

BOOL CMainFrame::applyEnableRule(UINT id, CCmdUI* pCmdUI) {
  const auto* entry = std::find_if(std::begin(kRules), std::end(kRules), [id](const CommandRule& r) { return r.id == id; });
  if (entry == std::end(kRules)) return FALSE;
  const BOOL building = IsBuilding();
  const OstraProject& project = Project();
  BOOL enabled = FALSE;
  switch (entry->rule) {
    case Rule::NotBuilding: enabled = !building; break;
    case Rule::ProjectOpen: enabled = !building && IsProjectOpen(); break;
    case Rule::HasFiles:
      enabled = !building && (!project.m_files.m_mapSrcFiles.IsEmpty() || !project.m_files.m_mapLibFiles.IsEmpty());
      break;
    case Rule::Building: enabled = building; break;
    case Rule::Always: enabled = TRUE; break;
    case Rule::DocumentOpen: enabled = AnyDocumentOpen(); break;
    case Rule::SaveAll: enabled = !building && (AnyDocumentOpen() || IsProjectOpen()); break;
    case Rule::EditorFocus: enabled = isEditorFocus(GetFocusKind()); break;
    case Rule::ActiveDocument: enabled = GetActiveFrame() != this && GetActiveFrame()->GetActiveDocument(); break;
  }
  pCmdUI->Enable(enabled);
  return TRUE;
}

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) {
  if (nCode == CN_UPDATE_COMMAND_UI && applyEnableRule(nID, pCmdUI)) return TRUE;
  const OstraProject& project = Project();
  if (nCode == CN_COMMAND && nID >= ids::kSetMenuFirst && nID < ids::kSetMenuFirst + static_cast<UINT>(project.m_nSetMenuCount)) {
    handleSettingsCommand(nID - ids::kSetMenuFirst);
    return TRUE;
  }
  // The output window's own Copy and Select all while it has the focus.
  if (GetFocusKind() == FocusKind::Output && m_wndOutputBar.OnCmdMsg(nID, nCode, pCmdUI)) return TRUE;
  return CSizingMDIFrameWnd::OnCmdMsg(nID, nCode, pCmdUI);
}

void CMainFrame::handleSettingsCommand(UINT index) {
  OstraProject& project = Project();
  const int mode = project.m_nTreeMenuMode;
  const CStringList& names = mode == 2 ? project.m_targetSets.m_listNames : project.m_ccQezSets.m_listNames;
  if (mode >= 1 && mode <= 3 && static_cast<int>(index) < names.GetCount()) {
    POSITION pos = names.GetHeadPosition();
    for (UINT i = 0; i < index; ++i) names.GetNext(pos);
    project.ApplySetChoice(mode, names.GetAt(pos));
  }
  m_wndTreeBar.RefreshSetCaptions();
  ShowProjectBar();
}

void CMainFrame::PrepareSettingsMenu() {
  OstraProject& project = Project();
  const TreeItemInfo* info = m_wndTreeBar.SelectedInfo();
  if (!info) return;
  if (info->kind == TreeItemKind::Source) {
    const std::string key = PathKey(info->key.str());
    srcFileStatusInfo* source = nullptr;
    if ((key.ends_with(".c") || key.ends_with(".asm")) && project.m_files.m_mapSrcFiles.Lookup(CString(key.c_str()), source)) {
      project.m_strFileSetName = source->m_strSetName;
      project.m_strSelectedFile = key.c_str();
      project.m_nTreeMenuMode = 1;
    }
    return;
  }
  CString text = m_wndTreeBar.Tree().GetItemText(m_wndTreeBar.Tree().GetSelectedItem());
  if (info->kind != TreeItemKind::Other && info->kind != TreeItemKind::Include && info->kind != TreeItemKind::Library &&
      text.str().find("Source") != std::string::npos)
    project.m_nTreeMenuMode = 3;
}

// --- The status bar.

void CMainFrame::OnUpdateLinePane(CCmdUI* pCmdUI) {
  OstraProject& project = Project();
  project.m_strSelectedFile.Empty();
  project.m_strFileSetName.Empty();
  const FocusKind focus = GetFocusKind();
  auto* view = dynamic_cast<COstraEditView*>(AfxGetFocusWindow());
  const int caretLine = focus == FocusKind::Output ? m_wndOutputBar.CaretLine() : view ? view->GetCaretLine() : 0;
  pCmdUI->SetText(caretLine ? CString(std::to_string(caretLine).c_str()) + AfxLoadString(::IDS_LINE_PANE) : CString());
  if (focus == FocusKind::Tree) {
    updateStatusPanes();
    return;
  }
  if (focus == FocusKind::None) return;
  m_wndStatusBar.SetPaneText(0, "");
  // An editor of a source of the project shows the source's option set.
  srcFileStatusInfo* source = nullptr;
  const CString key = view && view->GetDocument() ? CString(PathKey(view->GetDocument()->GetTitle().str()).c_str()) : CString();
  if (!key.IsEmpty() && project.m_files.m_mapSrcFiles.Lookup(key, source)) {
    m_wndStatusBar.SetPaneText(0, AfxLoadString(::IDS_CCQEZ_SET_PANE) + source->m_strSetName);
    project.m_strSelectedFile = key;
    project.m_strFileSetName = source->m_strSetName;
  }
}

void CMainFrame::updateStatusPanes() {
  OstraProject& project = Project();
  const TreeItemInfo* info = m_wndTreeBar.SelectedInfo();
  if (!info) {
    m_wndStatusBar.SetPaneText(0, "");
    return;
  }
  switch (info->kind) {
    case TreeItemKind::Source: {
      srcFileStatusInfo* source = nullptr;
      const CString key(PathKey(info->key.str()).c_str());
      // A source the tables do not hold leaves the pane as it was.
      if (!project.m_files.m_mapSrcFiles.Lookup(key, source)) return;
      m_wndStatusBar.SetPaneText(0, AfxLoadString(::IDS_CCQEZ_SET_PANE) + source->m_strSetName);
      project.m_strSelectedFile = key;
      project.m_strFileSetName = source->m_strSetName;
      return;
    }
    case TreeItemKind::Root:
      m_wndStatusBar.SetPaneText(0, AfxLoadString(::IDS_TARGET_SET_PANE) + project.m_strTargetSetName);
      return;
    case TreeItemKind::Folder:
      if (info->folder == TreeFolder::Source) {
        m_wndStatusBar.SetPaneText(0, AfxLoadString(::IDS_CCQEZ_SET_PANE) + project.m_strProjectSetName);
        return;
      }
      break;
    default:
      break;
  }
  m_wndStatusBar.SetPaneText(0, "");
}

// --- Rules of their own.

void CMainFrame::OnUpdateSave(CCmdUI* pCmdUI) {
  const FocusKind focus = GetFocusKind();
  BOOL enabled = FALSE;
  if (!IsBuilding()) {
    if (focus == FocusKind::Tree) {
      const TreeItemInfo* info = m_wndTreeBar.SelectedInfo();
      enabled = IsProjectOpen() && (pCmdUI->m_nID == ids::kFileSave || (info && info->kind == TreeItemKind::Root));
    } else {
      enabled = focus == FocusKind::Output || isEditorFocus(focus);
    }
  }
  pCmdUI->Enable(enabled);
}

void CMainFrame::OnUpdateBuildSelected(CCmdUI* pCmdUI) {
  pCmdUI->SetText(AfxLoadString(::IDS_BUILD_SELECTED_TEXT));
  const FocusKind focus = GetFocusKind();
  if (!IsProjectOpen() || IsBuilding() || focus == FocusKind::None || focus == FocusKind::Output) {
    pCmdUI->Enable(FALSE);
    return;
  }
  if (focus == FocusKind::Tree) {
    const TreeItemInfo* info = m_wndTreeBar.SelectedInfo();
    const std::string key = info ? PathKey(info->key.str()) : std::string();
    if (!info || info->fileItem == 0 || !(key.ends_with(".c") || key.ends_with(".asm"))) {
      pCmdUI->Enable(FALSE);
      return;
    }
    pCmdUI->SetText(m_wndTreeBar.Tree().GetItemText(m_wndTreeBar.Tree().GetSelectedItem()) +
                    AfxLoadString(::IDS_BUILDING_SUFFIX));
    pCmdUI->Enable(TRUE);
    return;
  }
  const CString title = ActiveSourceTitle();
  pCmdUI->Enable(!title.IsEmpty());
  if (!title.IsEmpty()) pCmdUI->SetText(title + AfxLoadString(::IDS_BUILDING_SUFFIX));
}

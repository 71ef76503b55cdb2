// The main window of Ostra: the project bar on the left and the output bar at the bottom
// around the child-window area of the editors, the tool bar and the status bar. It routes
// every command, keeps the environment's per-project flags, saves and restores the bars
// and the window placement, refuses to close during a build, and offers the services the
// bars and the editors call: the project commands, the build commands, opening files and
// the tag jump.
#pragma once

#include <functional>
#include <string>

#include "frame/OutputBar.h"
#include "frame/TreeBar.h"
#include "ostra/build/BuildEngine.h"
#include "platform/ui/SizingControlBar.h"

class COstraApp;
class CDocument;
class COstraDocument;
namespace ostra::editors {
enum class DocKind : int;
}

// Which window has the keyboard focus, as the commands that act by focus see it.
enum class FocusKind { None, Tree, Output, CView, HView, AsmView, TextView, Other };

class CMainFrame : public CSizingMDIFrameWnd {
  DECLARE_DYNAMIC(CMainFrame)
 public:
  CMainFrame();
  ~CMainFrame() override;

  int OnCreate() override;
  void OnClose() override;
  void OnActivateApp(BOOL active, DWORD threadId) override;
  void OnTimer(UINT_PTR id) override;
  BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;

  COstraApp& App() const;
  ostra::OstraProject& Project() const;
  CTreeBar& TreeBar() { return m_wndTreeBar; }
  COutputBar& OutputBar() { return m_wndOutputBar; }
  CToolBar& ToolBar() { return m_wndToolBar; }
  CStatusBar& StatusBar() { return m_wndStatusBar; }

  // --- The frame's state.
  BOOL m_bDebugAfterBuild = FALSE;
  int m_nOpenFilterIndex = 1;
  BOOL m_bQuietProjectSave = FALSE;
  // The last SaveProject chose a name and could not write it (it said nothing).
  BOOL m_bSaveFailedSilently = FALSE;
  CString m_strTagJumpOption;
  CString m_strOpenOption;
  CString m_strEditorPath;
  BOOL m_bUseExEditor = FALSE;

  FocusKind GetFocusKind() const;
  BOOL IsBuilding() const { return m_wndOutputBar.IsBuilding(); }
  BOOL IsProjectOpen() const;

  // The program was asked to end (SIGTERM at a logout, SIGINT): the settings and the
  // recent lists are kept at once, and it ends as Exit does but without a question; a
  // build is cancelled first and the end waits for it, and for an open dialog to close.
  void EndOnRequest();

  // --- Bars.
  void ShowOutputBar();
  void ShowProjectBar();
  void SaveBarLayout();

  // --- Documents of the four kinds (the editors give them).
  BOOL SaveModifiedDocuments(BOOL includeC);
  BOOL CloseAllDocuments();
  void SaveAllDocuments();
  BOOL AnyDocumentOpen() const;
  // Closes every document without asking (a project reset).
  void CloseAllDocumentsUnasked();
  // The title of the focused C or assembly source's document without the modified mark;
  // empty when the focus is not in such a view.
  CString ActiveSourceTitle() const;
  // Build selected file with the focus in an editor view.
  void BuildSelectedView();
  // Offers to save the open C (isC) or assembly documents of the project-relative path.
  BOOL SaveDocumentsOn(const CString& relativePath, BOOL isC);
  void ReloadChangedDocuments();
  // Opens a file in the editor of its kind; associateFirst: a file of another kind goes
  // to the desktop's program for it first.
  BOOL OpenFile(const CString& path, BOOL associateFirst);
  void TagJump(const CString& path, int line);
  // The Save command by the focus, and Save as (of the focused window, or of the document).
  BOOL SaveActive();
  BOOL SaveDocumentAs(COstraDocument* document);
  // The open document of a file, by any spelling of its path; null when none.
  COstraDocument* FindOpenDocument(const CString& path) const;
  void ActivateDocument(COstraDocument* document);
  // A window of the kind with a new document (path empty) or the file, shown unless show
  // is FALSE; null when it could not be made or read.
  COstraDocument* OpenDocumentWindow(ostra::editors::DocKind kind, const CString& path, BOOL show = TRUE);
  // The project's editor windows (the project file's list) from the open ones, before a
  // save; and after a read the windows the file names opened again in their stacking
  // order with their placements, the top one active (one that cannot be opened marks the
  // project changed).
  void CollectEditorWindows();
  void RestoreEditorWindows();
  void CloseDocument(COstraDocument* document);
  // How a program (the external editor) is started, and a file given to the desktop's
  // program for it; tests put their own in.
  std::function<bool(const std::vector<std::string>&)> m_startProgram;
  std::function<bool(const std::string&)> m_openWithDesktop;

  // --- Project commands and path services.
  CString GetProjectFolder() const;
  BOOL OpenProject(const CString& path);
  BOOL SaveProject(const CString& path);
  BOOL SaveCurrentProject();
  BOOL QuerySaveProject();
  void ResetProjectView();
  // Makes a project of the path chosen for it, for the microcontroller; the New dialog's
  // Project entry.
  void CreateProject(const CString& mcu);
  void PrepareSettingsMenu();

  // --- Build commands.
  void Build();
  void Clean(BOOL report);
  void BuildSelectedFile();
  BOOL CompileFile(const CString& relativePath);
  BOOL AssembleFile(const CString& relativePath);
  LRESULT OnBuildEnd(WPARAM, LPARAM);
  // The plan a build runs: the project's own, unless a test puts another in. kind: 0 the
  // project, 1 a C source, 2 an assembly source.
  std::function<ostra::build::BuildEngine::Plan(int kind, const std::string& source)> m_makePlan;
  // The Library settings dialog: the force-link flag and the position among the searched
  // libraries, given and changed; false when cancelled. RunLibrarySettings unless a test
  // puts another in.
  std::function<BOOL(BOOL& forceLink, int& position, int searchedCount)> m_librarySettings;
  BOOL RunLibrarySettings(BOOL& forceLink, int& position, int searchedCount);
  // How the debugger is started: the argument vector and the working folder.
  std::function<bool(const std::vector<std::string>&, const std::string&)> m_startDebugger;

  // --- Command handlers.
  void OnFileNew();
  void OnFileOpen();
  void OnFileSave();
  void OnFileSaveAs();
  void OnFileSaveAll();
  void OnFileSaveProject();
  void OnFileCloseProject();
  void OnViewProject() { ShowProjectBar(); }
  void OnViewOutput() { ShowOutputBar(); }
  void OnProjectAddFile();
  void OnProjectBuild() { Build(); }
  void OnProjectRebuild();
  void OnProjectBuildSelected() { BuildSelectedFile(); }
  void OnProjectCancelBuild();
  void OnProjectClean() { Clean(TRUE); }
  void OnProjectDebug();
  void OnWindowCloseAll() { CloseAllDocuments(); }
  void OnCloseActive();
  void OnEditJumpLine();
  void OnEnvSystemPath();
  void OnEnvOther();
  void OnOptionsCompiler();
  void OnOptionsTarget();
  LRESULT OnActiveApp(WPARAM, LPARAM);

  void OnUpdateBuildSelected(CCmdUI* pCmdUI);
  void OnUpdateSave(CCmdUI* pCmdUI);
  void OnUpdateLinePane(CCmdUI* pCmdUI);

  DECLARE_MESSAGE_MAP()

 private:
  BOOL createBars();
  void restoreBarLayout();
  void saveWindowPlacement();
  // The window's place and the bars, as Exit keeps them.
  void saveFrameSettings();
  BOOL m_bEndRequestSeen = FALSE;
  // The rule of the command table for the id: TRUE when the id has one (pCmdUI then set).
  BOOL applyEnableRule(UINT id, CCmdUI* pCmdUI);
  BOOL startBuild(int kind, const std::string& source);
  BOOL toolExists(const char* tool, const std::string& folder);
  BOOL startExternalEditor(const CString& templateText, const CString& path, int line);
  void handleSettingsCommand(UINT index);
  void afterOptionSheet(BOOL changed);
  void updateStatusPanes();

  CToolBar m_wndToolBar;
  CStatusBar m_wndStatusBar;
  CTreeBar m_wndTreeBar;
  COutputBar m_wndOutputBar;
};

CMainFrame* GetMainFrame();

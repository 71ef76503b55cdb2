// The application object of Ostra: the one open project, the recent file and project
// lists, the option dialogs' font and the start and end of the program. Its settings go
// to the current user's registry store under Software\Vorne\Ostra.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editors/EditorHost.h"
#include "ostra/OstraProject.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/RecentFileList.h"
#include "platform/ui/WinTypes.h"

class CMainFrame;

// The recent lists of the File menu's Files and Projects submenus: a list fills its whole
// submenu from its first command on.
class COstraRecentList : public CRecentFileList {
 public:
  COstraRecentList(UINT firstCommand, LPCTSTR section, int size);
  void UpdateMenu(CCmdUI* pCmdUI) override;

 private:
  UINT m_nFirstCommand;
};

// Tells and asks the user through the user-interface service, and starts programs of the
// family.
class COstraHost : public ostra::ProjectHost {
 public:
  void ShowMessage(int id, const std::string& text, ostra::MessageIcon icon) override;
  bool AskOkCancel(int id, const std::string& text) override;
  bool StartProgram(const std::vector<std::string>& args) override;
  // Tests put their own starter in.
  std::function<bool(const std::vector<std::string>&)> m_startProgram;
};

class COstraApp : public CWinApp, public CEditorHost {
  DECLARE_DYNAMIC(COstraApp)
 public:
  // args: the command line's words after the program name.
  explicit COstraApp(std::vector<std::string> args = {});
  ~COstraApp() override;

  BOOL InitInstance() override;
  int ExitInstance() override;

  ostra::OstraProject& Project() { return m_project; }
  const ostra::OstraProject& Project() const { return m_project; }
  ostra::OstraSettings& Settings() { return m_project.settings(); }
  COstraHost& Host() { return m_host; }
  CMainFrame* MainFrame() const;

  // The recent file (projects false) or project list at a new size, its entries kept as
  // far as they fit; the size is stored. The same size changes nothing.
  void ResizeRecentList(bool projects, int size);

  // Empties the project: documents closed, the frame's project view reset, one
  // "_default" set of each kind.
  void ResetProject();
  // Writes the recent file and project lists to the settings, as the end of the program does.
  void SaveRecentLists();

  // --- CEditorHost.
  std::string ProjectFolder() const override { return m_project.GetProjectFolder(); }
  int NextNewDocument(ostra::editors::DocKind kind) override;
  const ostra::OstraSettings& Settings() const override { return m_project.settings(); }
  BOOL SaveDocumentAs(COstraDocument* document) override;
  std::string ProgramFolder() const override { return m_strProgramFolder; }
  void Report(const std::string& line) override;
  void EditorFont(LOGFONT& font, int& pointSize) const override;

  std::unique_ptr<COstraRecentList> m_pRecentProjectList;
  // The folder whose "keyword.def" the editors read: the program's; tests name another.
  std::string m_strProgramFolder;
  LOGFONT m_lfDialogFont;
  CString m_strLanguage;

  void OnAppAbout();
  void OnOpenRecentFile(UINT id);
  void OnOpenRecentProject(UINT id);
  void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);
  void OnUpdateRecentProjectMenu(CCmdUI* pCmdUI);
  void OnHelpFinder();

  // The main frame the start makes; tests replace it.
  std::function<std::unique_ptr<CMainFrame>()> m_makeMainFrame;
  // What start-up does when a tool folder is not set in place of the System path dialog
  // (tests); true when the folders were confirmed.
  std::function<bool()> m_askToolFolders;

  DECLARE_MESSAGE_MAP()

 private:
  BOOL openCommandLineProject();
  std::unique_ptr<COstraRecentList> makeRecentList(bool projects, int size);
  void checkToolFolders();
  void restoreWindowPlacement();

  std::vector<std::string> m_args;
  COstraHost m_host;
  ostra::OstraProject m_project;
  std::unique_ptr<CMainFrame> m_pMainFrame;
};

COstraApp* GetOstraApp();

// The option dialogs' font for the user's language name.
LOGFONT DialogFontForLanguage(const CString& languageName);

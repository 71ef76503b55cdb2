// The environment dialogs of the File menu: System path, the folders of the tools and of
// the system include, library and device definition files; Other, the editor, recent-list
// and build-log preferences. Both run headless on their members; OK of Other checks them.
#pragma once

#include <string>

#include "options/PageModel.h"
#include "ostra/ToolSettings.h"
#include "platform/ui/Dialog.h"

class CFileEnvBuildTool : public CDialog {
 public:
  static constexpr UINT kTemplate = 187;
  explicit CFileEnvBuildTool(const ostra::OstraSettings& settings, CWnd* parent = nullptr);

  void DoDataExchange(CDataExchange* pDX) override;
  // The six folders into the tool keys, in the order the tools read them.
  void WriteFolders() const;

  CString m_strTarnExePath, m_strDolvoExePath, m_strVexoExePath, m_strDclPath, m_strIncPath, m_strLibPath;

  DECLARE_MESSAGE_MAP()

 private:
  void OnBrowse(UINT id);
  const ostra::OstraSettings& m_settings;
};

class CFileEnvOther : public CDialog {
 public:
  static constexpr UINT kTemplate = 133;
  // projectFolder: where a relative log path is looked for.
  CFileEnvOther(const ostra::OstraSettings& settings, std::string projectFolder, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  // The members' check of OK: the first refused field (the members trimmed as OK trims).
  ostra::options::LeaveCheck CheckValues();

  int m_nEditorChoice = 0;
  int m_bWordWrap = 0;
  int m_bColour = 0;
  LOGFONT m_lfFont{};
  int m_nFontTwips = 0;
  CString m_strExtEditor;
  CString m_strOpenArgs;
  CString m_strTagJumpArgs;
  // The numbers as typed; read with RecentFiles and RecentProjects after OK.
  CString m_strRecentFiles;
  CString m_strRecentProjects;
  unsigned RecentFiles() const;
  unsigned RecentProjects() const;
  int m_bSysIncDisplay = 0;
  int m_bDeleteResponse = 0;
  int m_bBuildLog = 0;
  CString m_strLogPath;

  void OnEditorChoice();
  void OnBuildLog();
  void OnFont();
  void OnBrowseEditor();
  void OnBrowseLog();

  DECLARE_MESSAGE_MAP()

 private:
  void enableGroups();
  std::string m_projectFolder;
};

// The Library settings dialog: a library's force-link flag and its place among the
// libraries the linker searches.
class CLinkDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 161;
  explicit CLinkDlg(CWnd* parent = nullptr) : CDialog(kTemplate, parent) {}
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnForceLink();

  int m_nCount = 0;       // libraries searched in link order
  int m_bForceLink = 0;
  int m_nPosition = -1;   // 0-based place among them

  DECLARE_MESSAGE_MAP()

 private:
  void enableOrder();
};

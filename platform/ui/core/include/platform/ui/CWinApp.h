// The application object of a windowed program, as far as the programs use it now: one
// object per process, current from its construction to its destruction and reached by
// the program and by every library loaded into it through AfxGetApp (this library is
// shared, so all of them see the same one); its settings profile; its message boxes;
// its main window, document templates and recent-file list; the last stop of command
// routing. The event loop is the toolkit back end's (it calls InitInstance, OnIdle and
// ExitInstance).
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/afx/CString.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/UiService.h"

class CDocTemplate;
class CRecentFileList;
class CWnd;

class CWinApp : public CCmdTarget {
  DECLARE_DYNAMIC(CWinApp)
 public:
  // appName is the caption of the application's message boxes.
  explicit CWinApp(LPCTSTR appName = nullptr);
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  // The settings profile: the full path of an INI file. Until one is named every read
  // gives its default and every write fails.
  void SetProfileName(const CString& path) { m_strProfileName = path; }
  // The settings go to the current user's registry store instead, one key per section
  // under Software\<company>\<application name>.
  void SetRegistryKey(LPCTSTR company);
  const CString& GetAppName() const { return m_strAppName; }

  UINT GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue) const;
  BOOL WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value) const;
  // Read as into the framework's buffer of 4096 bytes: at most 4095 come back.
  CString GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue = nullptr) const;
  // A null value removes the entry, a null entry the whole section.
  BOOL WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value) const;
  // The integers under their entries in one write of the profile, in this order: all of
  // them or, when it cannot be written, none.
  BOOL WriteProfileInts(LPCTSTR section, const std::vector<std::pair<CString, int>>& entries) const;
  const CString& GetProfileName() const { return m_strProfileName; }

  // The framework's message box: the text under the application's name, through the
  // current user-interface service. Help ids are accepted and ignored.
  virtual int DoMessageBox(LPCTSTR prompt, UINT type, UINT helpId);

  // Start and end of the program: FALSE from InitInstance ends it at once; ExitInstance
  // writes the recent-file list and returns the exit code.
  virtual BOOL InitInstance() { return TRUE; }
  virtual int ExitInstance();
  // Idle time: updates the main frame's bars; TRUE asks for more idle time (never here,
  // so an idle program waits without using the processor).
  virtual BOOL OnIdle(LONG count);
  // An exception escaped a handler: the program ends through its exit processing after
  // this returns (the back end closes the main window and leaves the loop).
  virtual void OnHandlerException(const char* what);

  CWnd* m_pMainWnd = nullptr;

  // The templates, owned by the application, in the order added.
  void AddDocTemplate(CDocTemplate* docTemplate);

  // The recent-file list of the File menu, made by the program (LoadStdProfileSettings
  // makes the plain one); null until then.
  std::unique_ptr<CRecentFileList> m_pRecentFileList;
  void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);
  void OnOpenRecentFile(UINT id);
  // Opens a file by name (a recent file, a dropped file); the plain application opens
  // nothing. FALSE when it was not opened.
  virtual BOOL OpenDocumentFile(LPCTSTR path);

  void OnAppExit();
  // Help: shown when a help book is installed; none is, so these do nothing.
  void OnHelpFinder() {}
  void OnHelp() {}
  void OnContextHelp() {}

  DECLARE_MESSAGE_MAP()

 private:
  std::vector<std::unique_ptr<CDocTemplate>> m_templates;
  CString m_strAppName;
  CString m_strProfileName;
  CString m_strRegistryKey;  // "Software\company\application\", empty for the INI profile
};

// The current application object, or null when none exists.
CWinApp* AfxGetApp();

// The current application's message box (the console service's without one).
int AfxMessageBox(LPCTSTR text, UINT type = MB_OK, UINT helpId = 0);

// The application object of a windowed program, as far as the programs use it now: one
// object per process, current from its construction to its destruction and reached by
// the program and by every library loaded into it through AfxGetApp (this library is
// shared, so all of them see the same one); its settings profile; its message boxes.
// The event loop and the idle processing join with the toolkit back end.
#pragma once

#include "platform/afx/CString.h"
#include "platform/ui/UiService.h"

class CWinApp {
 public:
  // appName is the caption of the application's message boxes.
  explicit CWinApp(LPCTSTR appName = nullptr);
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  // The settings profile: the full path of an INI file. Until one is named every read
  // gives its default and every write fails.
  void SetProfileName(const CString& path) { m_strProfileName = path; }
  const CString& GetProfileName() const { return m_strProfileName; }

  UINT GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue) const;
  BOOL WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value) const;
  // Read as into the framework's buffer of 4096 bytes: at most 4095 come back.
  CString GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue = nullptr) const;
  // A null value removes the entry, a null entry the whole section.
  BOOL WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value) const;

  // The framework's message box: the text under the application's name, through the
  // current user-interface service. Help ids are accepted and ignored.
  virtual int DoMessageBox(LPCTSTR prompt, UINT type, UINT helpId);

  const CString& GetAppName() const { return m_strAppName; }

 private:
  CString m_strAppName;
  CString m_strProfileName;
};

// The current application object, or null when none exists.
CWinApp* AfxGetApp();

// The current application's message box (the console service's without one).
int AfxMessageBox(LPCTSTR text, UINT type = MB_OK, UINT helpId = 0);

// The File menu's load dialog: a file-open dialog with the loader's options and the
// address range to read. The options are plain members, set before and read after the
// dialog; the file and the address range are chosen through the user-interface service
// (the option controls join with the dialog controls of the window framework; until
// then the options keep the values they were preset with).
#pragma once

#include "platform/afx/CString.h"
#include "platform/ui/UiService.h"

class CLoadPrgFileDialog {
 public:
  // The dialog's face: its title, filter, default extension and start folder.
  explicit CLoadPrgFileDialog(FileDialogRequest request) : m_request(std::move(request)) {}

  // IDOK with the chosen path, else IDCANCEL. The options the target cannot use are
  // forced off first (flash content but on kinds 5, 7, 8; trace without trace memory;
  // coverage without executed marks or but on kinds 4 and 8).
  int DoModal();
  CString GetPathName() const { return m_strPath; }

  BOOL m_bLoadCode = 0;
  BOOL m_bLoadDebug = 0;
  BOOL m_bClearBreak = 0;
  BOOL m_bReset = 0;
  BOOL m_bClearTrace = 0;
  int m_nBlankValue = 0;  // 0 0FFH, 1 00H
  int m_nBlankKind = 0;   // 0 fixed value, 1 content of flash memory
  BOOL m_bCoverage = 0;
  CString m_strStart;
  CString m_strEnd;
  BOOL m_bNoClearBreak = 0;

 private:
  void forceUnavailableOptions();
  FileDialogRequest m_request;
  CString m_strPath;
};

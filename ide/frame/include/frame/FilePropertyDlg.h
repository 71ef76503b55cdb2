// The File properties dialog of the project window: a file's full path, its last write
// time, its option set and the files that depend on it (the project's objects and
// libraries, or a source's include files).
#pragma once

#include <string>
#include <vector>

#include "platform/ui/Dialog.h"

class CFilePropertyDlg : public CDialog {
 public:
  CFilePropertyDlg() : CDialog(146) {}

  // 0 the project, 1 a source, 2 an include file, 3 a library, object or other file.
  int m_nMode = 0;
  // The project file path for mode 0, else the item's mapped path.
  CString m_strTarget;

  // What the dialog shows, filled by Gather; false when a source's set is missing (the
  // message is shown and nothing is filled).
  bool Gather();
  CString m_strFileName;
  CString m_strModified;
  CString m_strSetName;
  std::vector<CString> m_dependents;
  BOOL m_bSetFieldsEnabled = TRUE;

  BOOL OnInitDialog() override;
};

// A file's last write time as the dialog shows it ("%H:%M:%S %Y/%m/%d", local time);
// empty when the file is not found.
CString LastModifiedText(const std::string& path);

// The about box: the debugger's version and the compiled-in versions of the libraries
// it uses, one row each, for the libraries that can be read in the program's folder.
// The simulator libraries belong to the simulator target (kind 4), the outside bridge
// library to the emulator used through it (kind 3).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Dialog.h"

class CVexoAboutDialog : public CDialog {
 public:
  enum { IDD = 103 };
  explicit CVexoAboutDialog(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

  CListCtrl m_list;      // 1047
  CString m_strVersion;  // 1470
};

// The rows of the library list for the target kind: display name and version of each
// library that the folder holds (the bridge library where the registry or the program's
// folder says), in the list's order.
std::vector<std::pair<std::string, std::string>> AboutLibraryRows(int iceType, const std::string& folder);

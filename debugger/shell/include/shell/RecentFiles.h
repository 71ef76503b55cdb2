// The File menu's recent-file list of Vexo: numbered "&1 " to "&0 ", ampersands doubled,
// greyed while the target runs or steps, while busy or while a macro runs; with the
// history option off the entries and the separator before them leave the menu.
#pragma once

#include "platform/ui/RecentFileList.h"

class CMyRecent : public CRecentFileList {
 public:
  // Section "Recent File List", entries "File%d", 10 of them, names of at most 30
  // characters.
  CMyRecent();
  void UpdateMenu(CCmdUI* pCmdUI) override;

  // The display name of an entry as the menu shows it, relative to the current folder.
  BOOL GetMenuName(CString& name, int index) const;
};

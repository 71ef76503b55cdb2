/*
 * Lets the user pick a folder, beginning at the tidied start path, and writes chosen only on
 * success, so a cancel leaves the caller's text alone.
 */
#include "options/FolderBrowser.h"

#include "options/FieldChecks.h"
#include "platform/ui/Resources.h"
#include "platform/ui/UiService.h"
#include "resources/OstraStringIds.h"

bool BrowseForFolder(CWnd*, const CString& start, CString& chosen) {
  const CString from(ostra::options::FolderBrowseStart(start.str()));
  CString folder;
  if (GetUiService().ChooseFolder(AfxLoadString(::IDS_SELECT_FOLDER), from, &folder) != IDOK || folder.IsEmpty())
    return false;
  chosen = folder;
  return true;
}

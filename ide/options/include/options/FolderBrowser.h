// The folder chooser of the environment dialogs and the option pages, under the title
// "Select folder", opened at the start folder made a folder (FolderBrowseStart).
#pragma once

#include "platform/afx/CString.h"

class CWnd;

// True and the chosen folder when the user picks one; false when cancelled.
bool BrowseForFolder(CWnd* owner, const CString& start, CString& chosen);

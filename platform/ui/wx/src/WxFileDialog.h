// The toolkit's file-open and file-save dialog of the user-interface service.
#pragma once

#include "platform/ui/UiService.h"

// IDOK with the chosen path (and the extra controls' values), else IDCANCEL.
int ShowToolkitFileDialog(const FileDialogRequest& request, CString* path);

class wxFileDialog;
// The dialog ShowToolkitFileDialog shows, while it is shown (the smoke tests act on it);
// null otherwise.
wxFileDialog* ShownToolkitFileDialog();

// The overwrite check of the editors' save dialog: a typed name that would overwrite a
// file is confirmed first ("%1 is existing.\nOverwrite?"). The name is tested with the
// default extension when it has none; the name the dialog returns stays as chosen.
#pragma once

#include "platform/afx/CString.h"

// The path the test looks at for a chosen name; defaultExt has its "." (".c"), or is empty.
CString OverwriteTestPath(const CString& chosen, const CString& defaultExt);
// True when nothing is there or the user answers Yes; No means the user chooses again.
bool ConfirmOverwrite(const CString& chosen, const CString& defaultExt);

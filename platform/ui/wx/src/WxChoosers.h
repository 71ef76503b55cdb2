// The folder, colour and font choosers of the user-interface service: the toolkit's
// folder and colour dialogs, and a font dialog of our own that can offer the fixed-pitch faces alone (the
// toolkit's own font dialog cannot), with a face, a style and a size list and a sample.
#pragma once

#include "platform/ui/UiService.h"

class wxWindow;

int ShowToolkitFolderChooser(wxWindow* parent, const CString& title, const CString& start, CString* chosen);
int ShowToolkitColorChooser(wxWindow* parent, COLORREF initial, COLORREF* chosen);
int ShowToolkitFontChooser(wxWindow* parent, const LOGFONT& initial, DWORD flags, FontChoice* chosen);

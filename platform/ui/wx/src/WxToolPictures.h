// The toolkit's side of the tool bar pictures (ToolPictures.h).
#pragma once

#include <wx/bitmap.h>
#include <wx/string.h>

#include "platform/ui/ToolPictures.h"

// The themed icon of that name at the tool bar's size; not IsOk() when the theme lacks it.
wxBitmap ThemedToolPicture(const char* name);
// The command's picture, or its tip's first letters where it has none.
wxBitmap ToolPicture(UINT commandId, const wxString& tip);

// The names the save dialogs give: a chosen name without an extension takes the default
// one, in the case given ("log" after a final ".", ".log" otherwise).
#pragma once

#include "platform/afx/CString.h"

CString NameWithExtension(const CString& chosen, const char* extension);

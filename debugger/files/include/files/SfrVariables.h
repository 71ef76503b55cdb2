// SFR variables for C expressions: after C debug information has been read, each
// reserved data symbol of the device definition that the SFR map or the SFR areas make
// usable becomes an SFR variable of the C-level store (a byte, a word, or a byte array
// for a whole SFR area). The absolute file reader calls it at a module end.
#pragma once

#include "shell/NqBaseApp.h"

// Registers the variables in `store` when the load flags carry LOAD_DEBUG_INFO (0x04),
// and then sets m_bCDebugInfo; returns 1.
int DeriveSfrVariables(CNqBaseApp& app, QuarnJ5& store, DWORD loadFlags);

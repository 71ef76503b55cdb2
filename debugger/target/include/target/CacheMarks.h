// The marks by which the caches of the target command layer are rebuilt lazily: a mark
// of 1 means the cache's owner must reload it before its next use. Anything that changes
// the target under a cache sets the mark (the connection set-up all of them); the owner
// clears it at its next use, never while the target runs or steps.
#pragma once

#include "platform/afx/AfxTypes.h"

extern BOOL g_bPcStale;              // the program counter of the register image
extern BOOL g_bCodeCacheStale;
extern BOOL g_bDataCacheStale;
extern BOOL g_bGeneralCacheStale;
extern BOOL g_bRegistersModified;    // a register was written since the SFR cache loaded
extern BOOL g_bRegisterImageStale;   // the rest of the register image
extern BOOL g_bTraceCacheStale;
extern BOOL g_bExecutedMarksStale;   // the instruction-executed marks

// Sets all eight.
void SetAllCacheMarks();

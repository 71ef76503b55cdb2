#include "target/CacheMarks.h"

#include <initializer_list>

BOOL g_bPcStale = 0;
BOOL g_bCodeCacheStale = 0;
BOOL g_bDataCacheStale = 0;
BOOL g_bGeneralCacheStale = 0;
BOOL g_bRegistersModified = 0;
BOOL g_bRegisterImageStale = 0;
BOOL g_bTraceCacheStale = 0;
BOOL g_bExecutedMarksStale = 0;

void SetAllCacheMarks() {
  for (BOOL* mark : {&g_bPcStale, &g_bCodeCacheStale, &g_bDataCacheStale, &g_bGeneralCacheStale, &g_bRegistersModified,
                     &g_bRegisterImageStale, &g_bTraceCacheStale, &g_bExecutedMarksStale})
    *mark = 1;
}

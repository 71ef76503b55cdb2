// The object whose lifetime brackets a connection: it makes the connection and, when
// that succeeds, every buffer and list that the command layer shares (the code and data
// cache tables, the trace record cache, the instruction-executed image and every target
// list), reached through the process-wide pointers below; they are null before the first
// set-up and after a release. A failed connection creates nothing, and its release only
// closes the connection.
#pragma once

#include <cstdint>

#include "target/AreaLists.h"
#include "target/BreakCollections.h"
#include "target/ChangeLists.h"
#include "target/ConditionLists.h"
#include "target/MemoryMaps.h"
#include "target/TargetConnection.h"

// One entry of a memory cache table: the byte with its map attribute, and whether it
// was loaded from the target.
struct CMemCacheEntry {
  CCodeByteCell m_Cell;
  BYTE m_bLoaded = 0;
};
constexpr std::size_t kCacheTableEntries = 0x10000;

// One trace record as the trace command delivers it.
struct CTraceRecord {
  DWORD m_dwPc = 0;       // linear, 20 bits
  BYTE m_nPsw = 0;
  DWORD m_dwRamAddress = 0;
  BYTE m_nData = 0;
  BYTE m_nProbe = 0;
  BYTE m_nAccess = 0;
  BYTE m_nCycle = 0;      // bit 0: the first cycle of an instruction
  WORD m_wDataWord = 0;
  BYTE m_nAccessForm = 0;
};
// A record of the trace cache, with whether it was loaded from the target.
struct CTraceCacheRecord : CTraceRecord {
  BYTE m_bValid = 0;
};
constexpr std::size_t kTraceBufferRecords = 0x40000;

// One address of the instruction-executed image.
struct CExecutedImageEntry {
  BYTE m_nMark = 0;
  BYTE m_bLoaded = 0;
};
constexpr std::size_t kExecutedImageEntries = 0x100000;

extern CMemCacheEntry* g_pCodeCacheTable;
extern CMemCacheEntry* g_pDataCacheTable;
extern CTraceCacheRecord* g_pTraceBuffer;
extern CExecutedImageEntry* g_pExecutedImage;
extern CCodeMemMapCollection* g_pCodeMemMap;
extern CDataMemMapCollection* g_pDataMemMap;
extern CGeneralMemMapCollection* g_pGeneralMemMap;
extern CRomWinCollection* g_pRomWinList;
extern CNvramMapCollection* g_pNvramMap;
extern CCodeMemMapAtrCollection* g_pCodeMemMapAtr;
extern CDataMemMapAtrCollection* g_pDataMemMapAtr;
extern CGeneralMemMapAtrCollection* g_pGeneralMemMapAtr;
extern CEepromExeMapCollection* g_pEepromExeMap;
extern CEepromMapCollection* g_pEepromMap;
extern CBrkStatCollection* g_pBrkStatList;
extern CPermBrkPointCollection* g_pPermBrkPoints;
extern CTmpBrkPointCollection* g_pRunToBrkPoints;
extern CTmpBrkPointCollection* g_pAddressBreaks;
extern CRamDataMatchBrkCollection* g_pRamMatchBreak1;
extern CRamDataMatchBrkCollection* g_pRamMatchBreak2;
extern CDataMatchStatusCollection* g_pDataMatchStatus;
extern CSyncOutTriggerCollection* g_pSyncOutTriggers1;
extern CSyncOutTriggerCollection* g_pSyncOutTriggers2;
extern CChangeCodeMemoryCollection* g_pChangeCodeMem;
extern CChangeGeneralMemoryCollection* g_pChangeGeneralMem;
extern CChangeDataMemoryCollection* g_pChangeDataMem;
extern CWatchRamCollection* g_pWatchRamList;
extern CTmpBrkPointCollection* g_pTracePcMatch;
extern CRamDataMatchBrkCollection* g_pTraceRamMatch;
extern CTraceModeStatusCollection* g_pTraceModeStatusList;

class CTargetResources : public CTargetConnection {
 public:
  // The connection of the five values, then the set-up. A buffer that cannot be had
  // gives status 4 (the trace buffer with the message "No Memory for Trace") and stays
  // null; the set-up goes on.
  CTargetResources(int32_t kind, int32_t transport, int32_t baudIndex, int32_t portIndex, int32_t debugMode);
  // Deletes every list and buffer, then closes the connection.
  ~CTargetResources() override;

 private:
  void createBuffers(int32_t debugMode);
  void createLists();
  void deleteLists();
};

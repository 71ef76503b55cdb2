// The set-up and release of the target resources.
#include "target/TargetResources.h"

#include <new>

#include "target/CacheMarks.h"

CMemCacheEntry* g_pCodeCacheTable = nullptr;
CMemCacheEntry* g_pDataCacheTable = nullptr;
CTraceCacheRecord* g_pTraceBuffer = nullptr;
CExecutedImageEntry* g_pExecutedImage = nullptr;
CCodeMemMapCollection* g_pCodeMemMap = nullptr;
CDataMemMapCollection* g_pDataMemMap = nullptr;
CGeneralMemMapCollection* g_pGeneralMemMap = nullptr;
CRomWinCollection* g_pRomWinList = nullptr;
CNvramMapCollection* g_pNvramMap = nullptr;
CCodeMemMapAtrCollection* g_pCodeMemMapAtr = nullptr;
CDataMemMapAtrCollection* g_pDataMemMapAtr = nullptr;
CGeneralMemMapAtrCollection* g_pGeneralMemMapAtr = nullptr;
CEepromExeMapCollection* g_pEepromExeMap = nullptr;
CEepromMapCollection* g_pEepromMap = nullptr;
CBrkStatCollection* g_pBrkStatList = nullptr;
CPermBrkPointCollection* g_pPermBrkPoints = nullptr;
CTmpBrkPointCollection* g_pRunToBrkPoints = nullptr;
CTmpBrkPointCollection* g_pAddressBreaks = nullptr;
CRamDataMatchBrkCollection* g_pRamMatchBreak1 = nullptr;
CRamDataMatchBrkCollection* g_pRamMatchBreak2 = nullptr;
CDataMatchStatusCollection* g_pDataMatchStatus = nullptr;
CSyncOutTriggerCollection* g_pSyncOutTriggers1 = nullptr;
CSyncOutTriggerCollection* g_pSyncOutTriggers2 = nullptr;
CChangeCodeMemoryCollection* g_pChangeCodeMem = nullptr;
CChangeGeneralMemoryCollection* g_pChangeGeneralMem = nullptr;
CChangeDataMemoryCollection* g_pChangeDataMem = nullptr;
CWatchRamCollection* g_pWatchRamList = nullptr;
CTmpBrkPointCollection* g_pTracePcMatch = nullptr;
CRamDataMatchBrkCollection* g_pTraceRamMatch = nullptr;
CTraceModeStatusCollection* g_pTraceModeStatusList = nullptr;

namespace {

constexpr DWORD kOnChipBlockSize = 3961;  // both transfer block sizes of target kind 3
constexpr const char* kNoMemoryForTrace = "No Memory for Trace";
constexpr UINT kNoHelp = static_cast<UINT>(-1);

template <class T>
T* make(std::size_t count) {
  return new (std::nothrow) T[count]();
}

template <class T>
void create(T*& pointer) {
  pointer = new (std::nothrow) T;
}

template <class T>
void destroy(T*& pointer) {
  delete pointer;
  pointer = nullptr;
}

template <class T>
void destroyArray(T*& pointer) {
  delete[] pointer;
  pointer = nullptr;
}

// A cache table of bytes 0, attribute N/A, none loaded.
CMemCacheEntry* makeCacheTable() {
  CMemCacheEntry* table = make<CMemCacheEntry>(kCacheTableEntries);
  if (table)
    for (std::size_t i = 0; i < kCacheTableEntries; ++i) table[i].m_Cell = CCodeByteCell(0, MAP_NA);
  return table;
}

}  // namespace

CTargetResources::CTargetResources(int32_t kind, int32_t transport, int32_t baudIndex, int32_t portIndex,
                                   int32_t debugMode)
    : CTargetConnection(kind, transport, baudIndex, portIndex, debugMode) {
  if (!IsOk()) return;
  if (kind == 3) g_dwReadBlockSize = g_dwWriteBlockSize = kOnChipBlockSize;
  createBuffers(debugMode);
  createLists();
}

void CTargetResources::createBuffers(int32_t debugMode) {
  if (!(g_pCodeCacheTable = makeCacheTable())) SetStatus(TARGET_ERROR);
  if (!(g_pDataCacheTable = makeCacheTable())) SetStatus(TARGET_ERROR);
  if (debugMode == 0 && !(g_pTraceBuffer = make<CTraceCacheRecord>(kTraceBufferRecords))) {
    SetStatus(TARGET_ERROR);
    GetNqBaseApp()->ShowMessage(kNoMemoryForTrace, MB_ICONSTOP | MB_SYSTEMMODAL, kNoHelp);
  }
  if (!(g_pExecutedImage = make<CExecutedImageEntry>(kExecutedImageEntries))) SetStatus(TARGET_ERROR);
}

void CTargetResources::createLists() {
  create(g_pCodeMemMap);
  create(g_pDataMemMap);
  create(g_pGeneralMemMap);
  create(g_pRomWinList);
  create(g_pNvramMap);
  create(g_pCodeMemMapAtr);
  create(g_pDataMemMapAtr);
  create(g_pGeneralMemMapAtr);
  create(g_pEepromExeMap);
  create(g_pEepromMap);
  create(g_pBrkStatList);
  create(g_pPermBrkPoints);
  create(g_pRunToBrkPoints);
  create(g_pAddressBreaks);
  create(g_pRamMatchBreak1);
  create(g_pRamMatchBreak2);
  create(g_pDataMatchStatus);
  create(g_pSyncOutTriggers1);
  create(g_pSyncOutTriggers2);
  create(g_pChangeCodeMem);
  create(g_pChangeGeneralMem);
  create(g_pChangeDataMem);
  create(g_pWatchRamList);
  create(g_pTracePcMatch);
  create(g_pTraceRamMatch);
  create(g_pTraceModeStatusList);
}

void CTargetResources::deleteLists() {
  destroy(g_pTraceModeStatusList);
  destroy(g_pTraceRamMatch);
  destroy(g_pTracePcMatch);
  destroy(g_pWatchRamList);
  destroy(g_pChangeDataMem);
  destroy(g_pChangeGeneralMem);
  destroy(g_pChangeCodeMem);
  destroy(g_pSyncOutTriggers2);
  destroy(g_pSyncOutTriggers1);
  destroy(g_pDataMatchStatus);
  destroy(g_pRamMatchBreak2);
  destroy(g_pRamMatchBreak1);
  destroy(g_pAddressBreaks);
  destroy(g_pRunToBrkPoints);
  destroy(g_pPermBrkPoints);
  destroy(g_pBrkStatList);
  destroy(g_pEepromMap);
  destroy(g_pEepromExeMap);
  destroy(g_pGeneralMemMapAtr);
  destroy(g_pDataMemMapAtr);
  destroy(g_pCodeMemMapAtr);
  destroy(g_pRomWinList);
  destroy(g_pNvramMap);
  destroy(g_pGeneralMemMap);
  destroy(g_pDataMemMap);
  destroy(g_pCodeMemMap);
}

CTargetResources::~CTargetResources() {
  deleteLists();
  FreeSimWatchRam();
  destroyArray(g_pExecutedImage);
  destroyArray(g_pTraceBuffer);
  destroyArray(g_pDataCacheTable);
  destroyArray(g_pCodeCacheTable);
}

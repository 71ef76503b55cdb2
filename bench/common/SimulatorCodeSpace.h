// The code address space of a stand-alone benchmark on the simulator up to an end above
// 0FFFFH: code memory to 0FFFFH and the physical segments above it in one map range each
// (user code), their caches and change lists, and the two memory objects the windows
// read through, current in the application while the object lives.
#pragma once

#include <memory>

#include "shell/DclLimits.h"
#include "shell/NqBaseApp.h"
#include "target/CodeMemoryAccess.h"
#include "target/DeviceAreas.h"
#include "target/GeneralMemoryAccess.h"
#include "target/MemoryMaps.h"
#include "target/TargetResources.h"

struct SimulatorCodeSpace {
  CNqBaseApp& app;
  CCodeMemMapCollection codeMap;
  CGeneralMemMapCollection generalMap;
  std::unique_ptr<CMemCacheEntry[]> cache{new CMemCacheEntry[kCacheTableEntries]};
  CChangeCodeMemoryCollection codeChanges;
  CChangeGeneralMemoryCollection generalChanges;
  CCodeMemoryAccess code{0};
  CGeneralMemoryAccess general{1, 0};

  SimulatorCodeSpace(CNqBaseApp& application, DWORD end) : app(application) {
    codeMap.AddTail(CCodeMemMapNode(CCodeAddress(0), CCodeAddress(0xFFFF), MAP_USER_CODE));
    generalMap.AddTail(CGeneralMemMapNode(CGeneralAddress(0x10000), CGeneralAddress(end), MAP_USER_CODE));
    g_pCodeMemMap = &codeMap;
    g_pGeneralMemMap = &generalMap;
    for (std::size_t i = 0; i < kCacheTableEntries; ++i) cache[i].m_Cell = CCodeByteCell(0, MAP_NA);
    g_pCodeCacheTable = cache.get();
    g_pChangeCodeMem = &codeChanges;
    g_pChangeGeneralMem = &generalChanges;
    DclLimits.codeEnd = 0xFFFF;
    DclLimits.generalStart = 0x10000;
    DclLimits.generalEnd = end;
    g_dwCodeEnd = end;
    g_GeneralAreaStart = CGeneralAddress(0x10000);
    g_GeneralAreaEnd = CGeneralAddress(end);
    code.SetImageTable(app.m_apImageBuffer);
    code.SetImageIndexTable(app.m_anImageOfSegment);
    code.SetImageCounter(&app.m_nImageBufferTop);
    general.SetImageTable(app.m_apImageBuffer);
    general.SetImageIndexTable(app.m_anImageOfSegment);
    general.SetImageCounter(&app.m_nImageBufferTop);
    app.m_pCodeMem = &code;
    app.m_pGeneralMem = &general;
  }
  ~SimulatorCodeSpace() {
    app.m_pCodeMem = nullptr;
    app.m_pGeneralMem = nullptr;
    g_pCodeMemMap = nullptr;
    g_pGeneralMemMap = nullptr;
    g_pCodeCacheTable = nullptr;
    g_pChangeCodeMem = nullptr;
    g_pChangeGeneralMem = nullptr;
  }
};

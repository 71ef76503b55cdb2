// The target layer's code and data memory objects as start-up leaves them, on the maps
// of a chip with code in every segment, and the program memories over them: what the
// program loading tests and benchmarks load through.
#pragma once

#include <memory>

#include "MapFixtures.h"
#include "files/TargetProgramMemory.h"
#include "target/ChangeLists.h"
#include "target/DeviceAreas.h"
#include "target/TargetResources.h"

// The code, general and data memory objects on their own maps (code 0-0FFFFH, the
// physical segments 1 to 15, RAM 8000H-0EFFFH), caches and change lists.
struct TargetMemories {
  ScopedMaps maps{{{0, 0xFFFF, MAP_USER_CODE}},
                  {{0, 0x7FFF, MAP_NA}, {0x8000, 0xEFFF, MAP_USER_DATA}, {0xF000, 0xFFFF, MAP_NA}},
                  {{0x10000, 0xFFFFF, MAP_USER_CODE}}};
  std::unique_ptr<CMemCacheEntry[]> codeCache{new CMemCacheEntry[kCacheTableEntries]};
  std::unique_ptr<CMemCacheEntry[]> dataCache{new CMemCacheEntry[kCacheTableEntries]};
  CChangeCodeMemoryCollection codeChanges;
  CChangeDataMemoryCollection dataChanges;
  CChangeGeneralMemoryCollection generalChanges;
  std::unique_ptr<CCodeMemoryAccess> code;
  std::unique_ptr<CGeneralMemoryAccess> general;
  std::unique_ptr<CDataMemoryAccess> data;
  std::unique_ptr<CTargetProgramMemories> program;

  explicit TargetMemories(CNqBaseApp& app) {
    for (std::size_t i = 0; i < kCacheTableEntries; ++i)
      codeCache[i].m_Cell = dataCache[i].m_Cell = CCodeByteCell(0, MAP_NA);
    g_pCodeCacheTable = codeCache.get();
    g_pDataCacheTable = dataCache.get();
    g_pChangeCodeMem = &codeChanges;
    g_pChangeDataMem = &dataChanges;
    g_pChangeGeneralMem = &generalChanges;
    g_GeneralAreaStart = CGeneralAddress(0x10000);
    g_GeneralAreaEnd = CGeneralAddress(0xFFFFF);
    DclLimits.codeStart = 0;
    DclLimits.codeEnd = 0xFFFF;
    DclLimits.dataStart = 0x8000;
    DclLimits.dataEnd = 0xEFFF;
    code = std::make_unique<CCodeMemoryAccess>(0);
    code->SetImageTable(app.m_apImageBuffer);
    code->SetImageIndexTable(app.m_anImageOfSegment);
    code->SetImageCounter(&app.m_nImageBufferTop);
    general = std::make_unique<CGeneralMemoryAccess>(1, 0);
    general->SetImageTable(app.m_apImageBuffer);
    general->SetImageIndexTable(app.m_anImageOfSegment);
    general->SetImageCounter(&app.m_nImageBufferTop);
    data = std::make_unique<CDataMemoryAccess>();
    program = std::make_unique<CTargetProgramMemories>(*code, *general, *data);
  }
  ~TargetMemories() {
    program.reset();
    code.reset();
    general.reset();
    data.reset();
    g_pCodeCacheTable = g_pDataCacheTable = nullptr;
    g_pChangeCodeMem = nullptr;
    g_pChangeDataMem = nullptr;
    g_pChangeGeneralMem = nullptr;
    g_GeneralAreaStart = CGeneralAddress(0x10000);
    g_GeneralAreaEnd = CGeneralAddress(0xFFFF);
  }
  const ProgramMemories& memories() const { return program->Memories(); }
};

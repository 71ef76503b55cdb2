// The image of DasmImage.h behind the scripted emulator.
#pragma once

#include "CodeMemoryBench.h"
#include "DasmImage.h"
#include "resources/VexoResourceSet.h"
#include "source/DasmDoc.h"

namespace dasm {

inline CodeMemorySetup ImageSetup() {
  return CodeMemorySetup{{{0, 0x7FF, MAP_USER_CODE}, {kDataStart, kCodeEnd, MAP_USER_DATA}}};
}

struct DasmBench : CodeMemoryBench {
  DWORD savedCodeEnd = g_dwCodeEnd;
  CVexoResourceSet resources{StringLanguage::English};

  DasmBench() : CodeMemoryBench(ImageSetup()) {
    AfxSetResourceSet(&resources);
    g_dwCodeEnd = kCodeEnd;
    put(0, ImageBytes());
    app().m_pCodeMem = &mem;
    AddImageSymbols(app().m_DbgInfo);
  }
  ~DasmBench() {
    app().m_pCodeMem = nullptr;
    g_dwCodeEnd = savedCodeEnd;
    AfxSetResourceSet(nullptr);
  }
};

}  // namespace dasm

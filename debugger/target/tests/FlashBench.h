// What a flash rewrite stands on beside its memory object: the application's flash
// geometry and load option, the flash command object, the read-only areas, and the
// scripted emulator's flash model with blocks of the same size.
#pragma once

#include <set>
#include <utility>
#include <vector>

#include "FakeIceFlash.h"
#include "FakeIceMemory.h"
#include "TargetBench.h"
#include "target/AreaLists.h"
#include "target/FlashCommand.h"

struct FlashGeometry {
  DWORD blockSize = 1024;
  DWORD flashEnd = 0xFFFF;  // the last address of the code flash
  WORD reservedTop = 0;
  WORD keptSize = 0;
  WORD loadOptions = 0;
  std::vector<std::pair<DWORD, DWORD>> readonly;
};

struct FlashParts {
  CNqBaseApp& app;
  CFlashCommand command;
  CReadonlyRangeCollection readonly;

  FlashParts(CNqBaseApp& application, FakeIce& ice, const FlashGeometry& g) : app(application) {
    app.m_dwFlashBlockSize = g.blockSize;
    app.m_dwFlashEnd = g.flashEnd;
    app.m_dwLastBlockStart = g.flashEnd + 1 - g.blockSize;
    app.m_wKeepOffset = g.reservedTop;
    app.m_wKeepSize = g.keptSize;
    app.m_wLoadOptions = g.loadOptions;
    app.m_pFlashCmd = &command;
    for (auto [first, last] : g.readonly)
      readonly.AddRange(CReadonlyRangeNode(CGeneralAddress(first), CGeneralAddress(last)));
    app.m_pReadonlyRanges = &readonly;
    app.m_bCheckWork = !g.readonly.empty();
    ice.model<FakeFlashModel>().blockSize = g.blockSize;
  }
  ~FlashParts() {
    app.m_pFlashCmd = nullptr;
    app.m_pReadonlyRanges = nullptr;
  }
};

// The byte a flash test finds at an address before it changes anything.
constexpr BYTE FlashOriginal(DWORD address) { return static_cast<BYTE>(address * 7 + (address >> 8) + 3); }

// The blocks (first addresses) of the memory reads of a kind, each once, in order.
inline std::vector<DWORD> BlocksRead(const FakeMemoryModel& target, WORD kind, DWORD blockSize) {
  std::vector<DWORD> blocks;
  for (const FakeMemoryReadRequest& r : target.reads) {
    const DWORD block = r.address - r.address % blockSize;
    if (r.kind == kind && (blocks.empty() || blocks.back() != block)) blocks.push_back(block);
  }
  return blocks;
}

// The ice's memory, erase and flash commands: the steps of a rewrite at which a failure
// can be injected.
inline const std::vector<uint16_t> kFlashSteps = {kFakeMemRd, kFakeBlockErs, kFakeMemWr};
inline int FlashStepCount(const FakeIce& ice) {
  int steps = 0;
  for (uint16_t code : kFlashSteps) steps += ice.count(code);
  return steps;
}

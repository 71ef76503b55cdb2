// What a flash rewrite stands on beside its memory object: the application's flash
// geometry and load option, the flash command object, the read-only areas, and the
// scripted emulator's flash model with blocks of the same size.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "FakeIceFlash.h"
#include "FakeIceMemory.h"
#include "TargetBench.h"
#include "resources/VexoStrings.h"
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

using FlashRanges = std::vector<std::pair<uint32_t, uint32_t>>;

// The flash of a kind holds FlashOriginal in the ranges.
inline void FillFlash(FakeIce& ice, WORD kind, const FlashRanges& ranges) {
  for (auto [first, last] : ranges)
    for (DWORD a = first; a <= last; ++a) ice.model<FakeMemoryModel>().set(kind, a, FlashOriginal(a));
}

// Every byte of [first, last] in the flash of the kind equals `expected`.
inline void ExpectFlashBytes(FakeIce& ice, WORD kind, DWORD first, DWORD last,
                             const std::function<BYTE(DWORD)>& expected) {
  const FakeMemoryModel& target = ice.model<FakeMemoryModel>();
  for (DWORD a = first; a <= last; ++a)
    if (target.get(kind, a) != expected(a)) {
      ADD_FAILURE() << std::hex << "byte " << a << " is " << int{target.get(kind, a)};
      return;
    }
}

// The flash was programmed only where erased, and nothing erased is left blank but the
// ranges given.
inline void ExpectSoundFlash(FakeIce& ice, const FlashRanges& blank = {}) {
  EXPECT_EQ(ice.model<FakeFlashModel>().overwrites, std::vector<uint32_t>{}) << "bytes programmed without their erase";
  EXPECT_EQ(ice.model<FakeFlashModel>().blankRanges(), blank) << "erased bytes left unwritten";
}

// A job on flash: run gives whether it reported success, expected the bytes it leaves.
template <class Bench>
struct FlashJob {
  const char* name;
  FlashGeometry geometry;
  std::function<bool(Bench&)> run;
  std::function<BYTE(DWORD)> expected;
};

// The job once to count its reads, erases and writes, then once for each of them with a
// failure injected there: the error is shown and reported, no block is erased before its
// content was read, only the failing block may stay erased, and running the job again
// completes it. Bench(setup, geometry, filled) fills the flash of the kind.
template <class Bench, class Setup>
void ExpectNoLossAtAnyFailure(const Setup& setup, const FlashRanges& filled, WORD kind, const FlashJob<Bench>& job) {
  SCOPED_TRACE(job.name);
  int steps = 0;
  {
    Bench b(setup, job.geometry, filled);
    ASSERT_TRUE(job.run(b));
    steps = FlashStepCount(b.ice);
  }
  ASSERT_GE(steps, 7);
  for (int step = 0; step < steps; ++step) {
    SCOPED_TRACE("failure at step " + std::to_string(step));
    Bench b(setup, job.geometry, filled);
    b.ice.failAfter(kFlashSteps, step, FakeFault::statusWord(0x6201));
    EXPECT_FALSE(job.run(b));
    EXPECT_EQ(b.mem.m_wStatus, TARGET_ERROR);
    EXPECT_EQ(b.boxTexts(), std::vector<std::string>{b.text(IDS_ICE_ERROR_6201)});
    const FakeFlashModel& flash = b.ice.template model<FakeFlashModel>();
    EXPECT_EQ(flash.overwrites, std::vector<uint32_t>{});
    const FlashRanges blank = flash.blankRanges();
    EXPECT_LE(blank.size(), 1u);
    for (auto [first, last] : blank) EXPECT_EQ(first / 1024, last / 1024) << "only the failing block stays erased";
    const std::vector<DWORD> read = BlocksRead(b.ice.template model<FakeMemoryModel>(), kind, 1024);
    for (DWORD erased : flash.erasedBlocks)
      EXPECT_NE(std::find(read.begin(), read.end(), erased), read.end()) << "block " << erased << " erased unread";
    EXPECT_TRUE(job.run(b));
    for (auto [first, last] : filled) ExpectFlashBytes(b.ice, kind, first, last, job.expected);
    ExpectSoundFlash(b.ice);
  }
}

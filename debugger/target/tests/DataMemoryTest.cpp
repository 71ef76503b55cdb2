// The data memory and SFR objects on the scripted emulator (kind 7 over USB).
#include <gtest/gtest.h>

#include "DataMemoryFamily.h"
#include "TargetBench.h"

namespace {

struct EmulatorDataProbe : DataProbe {
  TargetBench bench{7};
  explicit EmulatorDataProbe(const DataMemorySetup& setup) {
    bench.useEmulator(7);
    parts = std::make_unique<DataMemoryParts>(setup);
  }
  ~EmulatorDataProbe() override { parts.reset(); }
  FakeMemoryModel& memory() { return bench.ice.model<FakeMemoryModel>(); }
  bool isSimulator() const override { return false; }
  void put(DWORD first, const std::vector<BYTE>& bytes) override {
    for (std::size_t i = 0; i < bytes.size(); ++i) memory().set(0x3011, first + static_cast<DWORD>(i), bytes[i]);
  }
  BYTE at(DWORD address) override { return memory().get(0x3011, address); }
  std::vector<FakeMemoryCommand> heard(const char* name) override { return memory().of(name); }
  void failNext(uint16_t code, uint16_t statusWord) override {
    bench.ice.fail(code, FakeFault::statusWord(statusWord));
  }
  std::vector<std::string> boxTexts() override { return bench.boxTexts(); }
  std::string text(UINT id) override { return bench.text(id); }
  CNqBaseApp& app() override { return bench.app(); }
};

}  // namespace

TEST(DataMemory, EmulatorCases) {
  RunDataMemoryCases([](const DataMemorySetup& setup) { return std::make_unique<EmulatorDataProbe>(setup); });
}

TEST(DataMemory, AReplyOfNoBytesEndsTheRead) {
  EmulatorDataProbe p({});
  p.memory().readLimit = 0;
  CByteCell cell;
  p.data().Seek(CDataAddress(0x10)).ReadByte(cell);
  EXPECT_EQ(p.data().m_wStatus, TARGET_COMM_FAILED);
  EXPECT_EQ(p.heard("mem_rd").size(), 1u);
  p.sfr().Seek(CDataAddress(0xF810)).ReadByte(cell);
  EXPECT_EQ(p.sfr().m_wStatus, TARGET_COMM_FAILED);
  EXPECT_EQ(p.parts->cache[0xF810].m_bLoaded, 0) << "only delivered bytes are loaded";
  EXPECT_EQ(p.heard("mem_rd").size(), 2u);
}

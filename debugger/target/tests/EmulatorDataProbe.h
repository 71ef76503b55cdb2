// The data memory and SFR objects behind the scripted emulator (kind 7 over USB), as the
// data memory family's cases and the write-back of Change value read them.
#pragma once

#include "DataMemoryFamily.h"
#include "TargetBench.h"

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


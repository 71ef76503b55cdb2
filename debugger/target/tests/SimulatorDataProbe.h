// The data memory and SFR objects on the simulator, as the data memory family's cases and
// the write-back of Change value read them.
#pragma once

#include "DataMemoryFamily.h"
#include "SimTarget.h"

struct SimulatorDataProbe : DataProbe {
  SimTarget target;
  explicit SimulatorDataProbe(const DataMemorySetup& setup) { parts = std::make_unique<DataMemoryParts>(setup); }
  ~SimulatorDataProbe() override { parts.reset(); }
  bool isSimulator() const override { return true; }
  void put(DWORD first, const std::vector<BYTE>& bytes) override {
    target.sim().WriteDataMemory(first, static_cast<uint32_t>(bytes.size()), bytes.data());
  }
  BYTE at(DWORD address) override {
    BYTE value = 0;
    target.sim().ReadDataMemory(address, 1, &value);
    return value;
  }
  std::vector<FakeMemoryCommand> heard(const char*) override { return {}; }
  void failNext(uint16_t, uint16_t) override { ADD_FAILURE() << "no faults on the simulator"; }
  std::vector<std::string> boxTexts() override { return target.boxTexts(); }
  std::string text(UINT id) override { return target.text(id); }
  CNqBaseApp& app() override { return target.app(); }
};


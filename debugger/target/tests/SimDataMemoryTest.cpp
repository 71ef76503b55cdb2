// The data memory and SFR objects on the simulator.
#include <gtest/gtest.h>

#include "SimulatorDataProbe.h"

TEST(SimDataMemory, SimulatorCases) {
  RunDataMemoryCases([](const DataMemorySetup& setup) { return std::make_unique<SimulatorDataProbe>(setup); });
}

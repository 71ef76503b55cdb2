// The simulator as start-up leaves it: bound, the chip's memory set (code to 0x7FFF, data
// to 0xFFFF, one map range each), the tests' program loaded and the core reset. The
// simulator tests run in a folder of their own (SimMain.cpp).
#pragma once

#include <cstdlib>
#include <string>

#include "TargetBench.h"

inline std::string simFolder() { return std::getenv("VEXO_SIM_TEST_FOLDER"); }

struct SimTarget : TargetBench {
  SimTarget() : TargetBench(4) {
    app().m_strProgramFolder = simFolder() + "/";
    if (!app().BindSimulator()) {
      ADD_FAILURE() << "the simulator did not bind";
      return;
    }
    CNqBaseApp::SimEntryPoints& s = sim();
    const uint32_t first[] = {0}, codeLast[] = {0x7FFF}, dataLast[] = {0xFFFF};
    const uint8_t attribute[] = {1};
    EXPECT_EQ(s.SetMemoryModel(0), 0);
    EXPECT_EQ(s.SetCodeMemorySize(0, 0x7FFF), 0);
    EXPECT_EQ(s.SetDataMemorySize(0, 0xFFFF), 0);
    EXPECT_EQ(s.SetMappingMIO(1, first, codeLast, attribute), 0);
    EXPECT_EQ(s.SetMappingPIO(1, first, dataLast, attribute), 0);
    EXPECT_EQ(s.LoadHexFile(VEXO_REGS_HEX), 0);
    EXPECT_EQ(s.SimReset(), 0);
  }
  CNqBaseApp::SimEntryPoints& sim() { return app().m_pfnSim; }
};

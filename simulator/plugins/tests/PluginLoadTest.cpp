// The plug-ins as the engine meets them: loaded by file name, entry points bound by name.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "fennet/MemoryBanks.h"
#include "platform/DynamicLibrary.h"
#include "platform/Path.h"
#include "platform/SharedMemory.h"
#include "simulator/CpApi.h"
#include "simulator/DbgApi.h"
#include "simulator/MemApi.h"
#include "simulator/PerApi.h"
#include "simulator/SimRecords.h"

namespace {

using platform::DynamicLibrary;

// The plug-ins lie in the build's bin folder, the test peripheral beside this program.
std::string binFolder() {
  // The environment variable, when set, takes precedence over the folder relative to this program.
  const char* folder = std::getenv("J5_BIN_DIR");
  return folder ? folder : platform::programFolder() + "../bin";
}

// The caller owns the library and must keep it loaded while it uses the returned entry points.
// ASSERT can't be used in a function that returns a value, so failures are only recorded here, and
// callers check an entry point for null before they go on.
template <typename Api>
Api loadAndBind(DynamicLibrary& library, const char* name) {
  Api api;
  EXPECT_TRUE(library.loadFrom(binFolder(), name)) << library.error();
  EXPECT_EQ(api.bind(library), Api::kCount);
  return api;
}

TEST(PluginLoad, FennetHoldsMemoryThatAnotherProcessSeesByName) {
  DynamicLibrary library;
  sim::MemApi mem = loadAndBind<sim::MemApi>(library, "Fennet.dll");
  ASSERT_NE(mem.SetVal, nullptr);
  // The engine's name ends in .dll; the loader turns it into the platform's .so.
  EXPECT_EQ(std::string(library.path()), binFolder() + "/Fennet.so");

  EXPECT_EQ(mem.SetVal(sim::kSpaceData, 0, 1), -1);  // no window yet
  ASSERT_EQ(mem.SetRange(sim::kSpaceData, 0, 0xFFFF), 0);
  EXPECT_EQ(mem.SetVal(sim::kSpaceData, 0xF000, 0x1A5), 0);  // truncated to a byte
  // The word's second byte would lie at 0x10000, outside the window.
  EXPECT_EQ(mem.SetWordVal(sim::kSpaceData, 0xFFFF, 0x1234), -1);
  uint32_t first = 0, last = 0;
  EXPECT_EQ(mem.GetRange(sim::kSpaceData, &first, &last), 0);
  EXPECT_EQ(last, 0xFFFFu);
  EXPECT_EQ(mem.GetRange(0x3023, &first, &last), -1);
  EXPECT_EQ(mem.GetVal(sim::kSpaceData, 0, nullptr), -1);

  uint8_t count = 9;
  // The call answers 0 for 17, yet the count read back is 0.
  EXPECT_EQ(mem.SetCount(sim::kSpaceCode, 17), 0);
  EXPECT_EQ(mem.GetCount(sim::kSpaceCode, &count), 0);
  EXPECT_EQ(count, 0);
  count = 9;
  // For a space without a bank the output is still set, to 0, in place of the preset 9.
  EXPECT_EQ(mem.GetCount(0x3000, &count), -1);
  EXPECT_EQ(count, 0);
  // Entry 15 is the last one, as 16 is refused below; the value is cut to its low 8 bits.
  EXPECT_EQ(mem.SetAttribute(sim::kSpaceGeneral, 15, 0x1FF), 0);
  uint8_t attribute = 0;
  EXPECT_EQ(mem.GetAttribute(sim::kSpaceGeneral, 15, &attribute), 0);
  EXPECT_EQ(attribute, 0xFF);
  EXPECT_EQ(mem.SetStartAddress(sim::kSpaceGeneral, 16, 0), -1);

  // The session is this process: a second process opens the bank by its name.
  std::string name = fennet::CMemoryBanks::objectName(sim::kSpaceData, static_cast<uint32_t>(::getpid()));
  pid_t child = ::fork();
  if (child == 0) {
    platform::SharedMemory view;
    if (!view.open(name) || view.data()[0xF000] != 0xA5) ::_exit(1);
    // Written by the child for the parent to read: 0xA5 at 0xF000 and 0x3C at 0xF001 make the word
    // 0x3CA5.
    view.data()[0xF001] = 0x3C;
    ::_exit(0);
  }
  // If waitpid stored nothing, -1 would not count as a normal exit and the test would fail.
  int status = -1;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  uint16_t word = 0;
  EXPECT_EQ(mem.GetWordVal(sim::kSpaceData, 0xF000, &word), 0);
  EXPECT_EQ(word, 0x3CA5);
}

TEST(PluginLoad, GriskKeepsTheDebugStateAcrossTheCBoundary) {
  DynamicLibrary library;
  sim::DbgApi dbg = loadAndBind<sim::DbgApi>(library, "Grisk.dll");
  ASSERT_NE(dbg.SetBreakParam, nullptr);

  BRKPARAM param{};
  param.address = 0xF1234;
  param.conditions[2].addressMask = 0xFFF0;
  param.dataPassCount = 7;
  param.enables = 3;
  EXPECT_EQ(dbg.SetBreakParam(param), 0);
  // Zeroed like `param`, so the reserved bytes, which GetBreakParam leaves alone, are equal and
  // the whole structures can be compared.
  BRKPARAM back{};
  EXPECT_EQ(dbg.GetBreakParam(&back), 0);
  EXPECT_EQ(std::memcmp(&back, &param, sizeof param), 0);

  // Low half first, then high half, read back as one 64-bit number.
  EXPECT_EQ(dbg.SetCycleCounter(0x89ABCDEF, 0x01234567), 0);
  int64_t cycles = 0;
  uint8_t overflow = 1;
  EXPECT_EQ(dbg.GetCycleCounter(&cycles, &overflow), 0);
  EXPECT_EQ(cycles, 0x0123456789ABCDEF);
  EXPECT_EQ(overflow, 0);

  EXPECT_EQ(dbg.ClearTracePointer(), 0);
  TRMEM record{};
  record.instructionAddress = 0x1234;
  uint16_t written = 0;
  EXPECT_EQ(dbg.WriteTraceMemory(0, 1, &written, &record), 0);
  uint32_t position = 0;
  // Preset to 1, so that the 0 expected below must come from the call.
  uint8_t wrapped = 1;
  EXPECT_EQ(dbg.GetTracePointer(&position, &wrapped), 0);
  EXPECT_EQ(position, 1u);
  EXPECT_EQ(wrapped, 0);
  uint32_t found = 0;
  EXPECT_EQ(dbg.SearchTraceMemory(sim::kSearchOlder, sim::kFieldInstructionAddress, 0x1234, 0xFFFFF, 1, &found), 0);
  EXPECT_EQ(found, 0u);

  uint16_t condition = 0;
  EXPECT_EQ(dbg.GetBreakCondition(&condition), 0);
  EXPECT_EQ(condition, 0x38);
  EXPECT_EQ(dbg.GetBreakStatus(nullptr), -1);
  EXPECT_EQ(dbg.SetIEVal(0, 1), -1);  // marks have no window yet
}

TEST(PluginLoad, HarloMultipliesStepByStep) {
  DynamicLibrary library;
  sim::CpApi cp = loadAndBind<sim::CpApi>(library, "Harlo.dll");
  ASSERT_NE(cp.Run, nullptr);
  // The identifier is set before the reset and must survive it, as the read of CR15 shows.
  cp.SetCoproID(0x81);
  cp.Reset();
  cp.SetReg(8, 0x80);  // multiply, unsigned, start enabled
  cp.SetReg(4, 0x34);
  cp.SetReg(5, 0x12);
  cp.SetReg(6, 0x10);
  // Last on purpose: this write starts 0x1234 x 0x10, and the four steps below leave 0x12340 in
  // CR0 to CR3.
  cp.SetReg(7, 0x00);
  for (int i = 0; i < 4; ++i) cp.Run();
  uint32_t bytes[4] = {};
  for (uint8_t i = 0; i < 4; ++i) cp.GetReg(i, &bytes[i]);
  EXPECT_EQ(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24, 0x1234u * 0x10u);
  uint32_t id = 0;
  EXPECT_EQ(cp.GetReg(15, &id), 0);
  EXPECT_EQ(id, 0x81u);
  EXPECT_EQ(cp.GetReg(16, &id), 4);
  uint8_t wait = 1;
  EXPECT_EQ(cp.GetWaitReq(&wait), 0);
  EXPECT_EQ(wait, 0);
}

TEST(PluginLoad, APeripheralIsDrivenAsTheEngineDrivesIt) {
  DynamicLibrary memoryLibrary;
  // The test reaches memory through this binding and the peripheral through one of its own, made
  // from the same path. Both must see the same bytes, or neither the compare value nor the request
  // would get across.
  sim::MemApi mem = loadAndBind<sim::MemApi>(memoryLibrary, "Fennet.dll");
  ASSERT_EQ(mem.SetRange(sim::kSpaceData, 0, 0xFFFF), 0);
  // With 3 here the third run step reaches the compare value.
  ASSERT_EQ(mem.SetVal(sim::kSpaceData, 0xF100, 3), 0);  // the tick's compare SFR
  ASSERT_EQ(mem.SetVal(sim::kSpaceData, 0xF014, 0), 0);

  DynamicLibrary library;
  ASSERT_TRUE(library.load("TickPeripheral.dll")) << library.error();  // beside this program
  sim::PerApi per;
  EXPECT_EQ(per.bind(library), 6);  // the four uncalled ones are optional
  EXPECT_EQ(per.GetSFR, nullptr);
  ASSERT_NE(per.Run, nullptr);

  PERINTINFO source{};
  source.requestAddress = 0xF014;
  // Bit 2 of the request byte, so the expected value is 1 << 2 = 0x04.
  source.requestBit = 2;
  std::strcpy(source.symbol, "TICKINT");
  per.SetSFRStartAdr(0xF100);
  // Must come before the first Run: without memory the peripheral reads its compare value as 0 and
  // would fire at every step.
  per.SetMemDllName(memoryLibrary.path().c_str());
  per.SetIntInfo(1, &source);
  per.Reset();

  uint8_t waits[3] = {};
  for (uint8_t& wait : waits) {
    // The wait request is taken before each step, so the three readings show the state after 0, 1
    // and 2 steps, all without a request. Only the reading after the loop follows the third step
    // and sees the wait cycle.
    per.GetWaitReq(&wait);
    per.Run();
  }
  uint8_t request = 0;
  mem.GetVal(sim::kSpaceData, 0xF014, &request);
  EXPECT_EQ(request, 0x04);
  uint8_t wait = 0;
  per.GetWaitReq(&wait);
  EXPECT_EQ(wait, sim::kWaitCycle);
  EXPECT_EQ(waits[0] | waits[1] | waits[2], 0);
}

}  // namespace

// The engine's construction from a description and its set-up members: plug-ins bound and
// configured, missing ones giving -2, memory sizes with the bank windows they leave, the
// ROM window, the default code and the lazily applied default layout.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "EngineFolder.h"
#include "engine/Sivromain.h"
#include "platform/SharedMemory.h"

namespace {


TEST(EngineSetup, LargeChipBindsEveryPluginAndConfiguresThePeripheral) {
  CEngineFolder folder;
  folder.useChip("M620.cs8");
  CSivromain engine(folder.path());
  EXPECT_EQ(engine.m_readIOfile(), 1);
  EXPECT_TRUE(engine.GetSetupErrors().empty());
  EXPECT_EQ(engine.GetDescription().generalWaitCycles, 2u);
  ASSERT_EQ(engine.m_SetDataMemorySize(0, 0xFFFF), 0);
  ASSERT_EQ(engine.m_SetCodeMemorySize(0, 0xFFFF), 0);

  // The coprocessor got the ID of the description.
  platform::DynamicLibrary harlo;
  ASSERT_TRUE(harlo.loadFrom(folder.path(), "Harlo.so"));
  sim::CpApi cp;
  cp.bind(harlo);
  uint32_t id = 0;
  ASSERT_EQ(cp.GetReg(15, &id), 0);
  EXPECT_EQ(id, 33u);

  // The tick peripheral counts to the value of its SFR at 0xF100 and then raises the
  // request bit 2 at 0xF014 through the memory plug-in the engine named.
  platform::DynamicLibrary tick;
  ASSERT_TRUE(tick.loadFrom(folder.path(), "TickPeripheral.so"));
  sim::PerApi per;
  per.bind(tick);
  uint8_t zero = 0, two = 2;
  ASSERT_EQ(engine.m_WriteDataMemory(0xF014, 1, &zero), 0);
  ASSERT_EQ(engine.m_WriteDataMemory(0xF100, 1, &two), 0);
  per.Reset();
  per.Run();
  per.Run();
  uint8_t request = 0;
  ASSERT_EQ(engine.m_ReadDataMemory(0xF014, 1, &request), 0);
  EXPECT_EQ(request, 0x04);
}

TEST(EngineSetup, MissingMemoryPluginLeavesEveryMemoryOperationWithoutEntryPoint) {
  CEngineFolder folder;
  folder.useChip("broken/NOPLUGIN.cs8");
  CSivromain engine(folder.path());
  EXPECT_EQ(engine.m_readIOfile(), 0);
  ASSERT_EQ(engine.GetSetupErrors().size(), 1u);
  EXPECT_NE(engine.GetSetupErrors()[0].find("[MEMORY] NAME: plug-in \"Fennetx.dll\" is not in the program folder"),
            std::string::npos);
  uint8_t byte = 0;
  uint32_t first[1] = {0}, last[1] = {0xFFFF};
  uint8_t attribute[1] = {1};
  uint16_t count = 0;
  EXPECT_EQ(engine.m_SetCodeMemorySize(0, 0xFFFF), -2);
  EXPECT_EQ(engine.m_SetDataMemorySize(0, 0xFFFF), -2);
  EXPECT_EQ(engine.m_SetCodeMemoryDefaultCode(0), -2);
  EXPECT_EQ(engine.m_WriteCodeMemory(0, 1, &byte), -2);
  EXPECT_EQ(engine.m_ReadCodeMemory(0, 1, &byte), -2);
  EXPECT_EQ(engine.m_ReadDataMemory(0, 1, &byte), -2);
  EXPECT_EQ(engine.m_WriteDataMemory(0, 1, &byte), -2);
  EXPECT_EQ(engine.m_WriteBitDataMemory(0, 1, 1), -2);
  EXPECT_EQ(engine.m_SetMappingMIO(1, first, last, attribute), -2);
  EXPECT_EQ(engine.m_GetMappingPIO(&count, first, last, attribute), -2);
  EXPECT_EQ(engine.m_FillMemoryJ5(sim::kSpaceCode, 0, 2, 1, 0), -2);
  EXPECT_EQ(engine.m_LoadHexFile(folder.write("p.hex", ":0100000041BE\n:00000001FF\n").c_str()), -2);
  // The debug plug-in did load: its members answer, though no code range could be set.
  EXPECT_EQ(engine.m_ReadIEMemory(0, 1, &byte), 2);
  EXPECT_EQ(engine.m_SetIECntAddress(0, 0xFFFF, nullptr), 0);
}

TEST(EngineSetup, PluginThatDoesNotLoadIsAnErrorAndLeavesItsEntryPointsNull) {
  CEngineFolder folder;
  folder.write("Broken.so", "not a shared library");
  folder.describe("[MEMORY]\nNAME=Broken.dll\n[DEBUG]\nNAME=Grisk.dll\n");
  CSivromain engine(folder.path());
  EXPECT_EQ(engine.m_readIOfile(), 1);  // the description itself is sound
  ASSERT_EQ(engine.GetSetupErrors().size(), 1u);
  EXPECT_EQ(engine.GetSetupErrors()[0].rfind("_default.cs8: [MEMORY] NAME: cannot load " + folder.path() + "Broken.so: ", 0),
            0u)
      << engine.GetSetupErrors()[0];
  uint8_t byte = 0;
  EXPECT_EQ(engine.m_ReadCodeMemory(0, 1, &byte), -2);
}

TEST(EngineSetup, PluginNamesWithFoldersAreRefusedAndNothingLoads) {
  CEngineFolder folder;
  folder.useChip("broken/PLUGPATH.cs8");
  CSivromain engine(folder.path());
  EXPECT_EQ(engine.GetSetupErrors().size(), 4u);
  uint8_t byte = 0;
  EXPECT_EQ(engine.m_ReadCodeMemory(0, 1, &byte), -2);
  EXPECT_EQ(engine.m_ReadIEMemory(0, 1, &byte), -2);
}

TEST(EngineSetup, CodeMemorySize) {
  struct Case {
    uint32_t first, last;
    int32_t result;
    Window range, code, general;
  };
  // Each case starts from data memory 0 to 0xFFFF and code memory 0 to 0xFFFFF.
  const Case cases[] = {
      {1, 0x1234, 0, {0, 0xFFFF}, {0, 0xFFFF}, {0, 0}},  // general shrinks to data's part
      {0x100, 0x3FFFE, 0, {0x100, 0x3FFFF}, {0x100, 0xFFFF}, {0, 0x2FFFF}},
      {0, 0xFFFFF, 0, {0, 0xFFFFF}, {0, 0xFFFF}, {0, 0xEFFFF}},
      {0, 0x100000, 5, {0, 0}, {0, 0}, {0, 0}},
      {0x100000, 0x200000, 5, {0, 0}, {0, 0}, {0, 0}},
      {0x200000, 0x100, 2, {0, 0}, {0, 0}, {0, 0}},  // 2 before 5
  };
  CEngineFolder folder;
  folder.useChip("M610.cs8");
  CSivromain engine(folder.path());
  Banks banks(folder);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.first << "-" << c.last);
    ASSERT_EQ(engine.m_SetDataMemorySize(0, 0xFFFF), 0);
    ASSERT_EQ(engine.m_SetCodeMemorySize(0, 0xFFFFF), 0);
    EXPECT_EQ(engine.m_SetCodeMemorySize(c.first, c.last), c.result);
    EXPECT_EQ(Window(engine.GetCodeMemoryFirst(), engine.GetCodeMemoryLast()), c.range);
    EXPECT_EQ(banks.window(sim::kSpaceCode), c.code);
    EXPECT_EQ(banks.window(sim::kSpaceGeneral), c.general);
  }
  // A failed size clears the data side too, until a valid size is set.
  EXPECT_EQ(engine.m_SetCodeMemorySize(3, 2), 2);
  EXPECT_EQ(banks.window(sim::kSpaceData), Window(0, 0));
  EXPECT_EQ(Window(engine.GetDataMemoryFirst(), engine.GetDataMemoryLast()), Window(0, 0));
}

TEST(EngineSetup, DataMemorySizeSharesTheGeneralWindowWithCode) {
  CEngineFolder folder;
  folder.useChip("M620.cs8");
  CSivromain engine(folder.path());
  Banks banks(folder);
  ASSERT_EQ(engine.m_SetCodeMemorySize(0, 0x3FFFF), 0);
  ASSERT_EQ(engine.m_SetDataMemorySize(0x8000, 0x5FFFF), 0);
  EXPECT_EQ(banks.window(sim::kSpaceData), Window(0x8000, 0xFFFF));
  EXPECT_EQ(banks.window(sim::kSpaceGeneral), Window(0, 0x4FFFF));
  // Data shrinking below code leaves the general window to code's part.
  ASSERT_EQ(engine.m_SetDataMemorySize(0x8000, 0xFFFF), 0);
  EXPECT_EQ(banks.window(sim::kSpaceGeneral), Window(0, 0x2FFFF));
  EXPECT_EQ(engine.m_SetDataMemorySize(0, 0x1000000), 5);
  EXPECT_EQ(banks.window(sim::kSpaceCode), Window(0, 0));
}

TEST(EngineSetup, RomWindowMemoryModelRevisionAndTargetName) {
  struct Case {
    uint32_t first, last;
    int32_t result;
    bool at0, at0x7FFF, at0x8000, at0xFFFF;
  };
  const Case cases[] = {
      {0x8000, 0xFFFF, 0, false, false, true, true},
      {0x0001, 0x7FFE, 0, true, true, false, false},  // widened to whole words
      {0, 0x10000, 2, false, false, false, false},
      {0x10000, 0x10001, 2, false, false, false, false},
      {0x200, 0x100, 2, false, false, false, false},
      {0, 0, 0, false, false, false, false},          // 0 to 0 is no window
  };
  CEngineFolder folder;
  folder.useChip("M610.cs8");
  CSivromain engine(folder.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.first << "-" << c.last);
    EXPECT_EQ(engine.m_SetRomWindowSize(c.first, c.last), c.result);
    EXPECT_EQ(engine.IsRomWinRange(0), c.at0);
    EXPECT_EQ(engine.IsRomWinRange(0x7FFF), c.at0x7FFF);
    EXPECT_EQ(engine.IsRomWinRange(0x8000), c.at0x8000);
    EXPECT_EQ(engine.IsRomWinRange(0xFFFF), c.at0xFFFF);
  }

  EXPECT_EQ(engine.GetMemoryModel(), 1u);
  EXPECT_EQ(engine.m_SetMemoryModel(0), 0);
  EXPECT_EQ(engine.m_SetMemoryModel(2), 16);
  EXPECT_EQ(engine.GetMemoryModel(), 0u);
  EXPECT_EQ(engine.m_SetCoreRevision("A3"), 0);
  EXPECT_EQ(engine.GetCoreRevision(), 3u);
  EXPECT_EQ(engine.m_SetCoreRevision("a3"), 0);
  EXPECT_EQ(engine.GetCoreRevision(), 1u);
  EXPECT_EQ(engine.GetTargetName(), "_default");
  EXPECT_EQ(engine.m_SetTargetName("ML620"), 0);
  EXPECT_EQ(engine.GetTargetName(), "ML620");
}

TEST(EngineSetup, DefaultCodeFillsCodeAndGeneralWindowsByWord) {
  ChipEngine chip("M610.cs8");
  CSivromain& engine = *chip;
  ASSERT_EQ(engine.m_SetDataMemorySize(0, 0xFFFF), 0);
  ASSERT_EQ(engine.m_SetCodeMemorySize(0, 0x1FFFF), 0);
  ASSERT_EQ(engine.m_SetCodeMemoryDefaultCode(0x12AB), 0);
  uint8_t low[4] = {}, high[4] = {};
  ASSERT_EQ(engine.m_ReadCodeMemory(0, 4, low), 0);
  ASSERT_EQ(engine.m_ReadCodeMemory(0x1FFFC, 4, high), 0);
  const uint8_t expected[4] = {0xAB, 0x12, 0xAB, 0x12};
  EXPECT_EQ(std::memcmp(low, expected, 4), 0);
  EXPECT_EQ(std::memcmp(high, expected, 4), 0);
  ASSERT_EQ(engine.m_ReadCodeMemory(0xFFFE, 4, low), 0);  // across segment 0's end
  EXPECT_EQ(std::memcmp(low, expected, 4), 0);
}

TEST(EngineSetup, ApiLogRecordsSizesAndWrittenBytes) {
  ChipEngine chip("M610.cs8");
  CSivromain& engine = *chip;
  ASSERT_EQ(engine.m_SetDataMemorySize(0, 0xFFFF), 0);
  ASSERT_EQ(engine.m_SetCodeMemorySize(0, 0xFFFF), 0);
  ASSERT_EQ(engine.m_SetCodeMemoryDefaultCode(0), 0);
  EXPECT_EQ(engine.m_LogStart(), 0);
  EXPECT_EQ(engine.m_LogState(), 1u);
  testing::internal::CaptureStdout();
  engine.m_SetRomWindowSize(0x8000, 0xFFFF);
  engine.m_SetCodeMemorySize(0x100, 0x1FFFF);
  const uint8_t bytes[] = {0xAB, 0xCD};
  engine.m_WriteCodeMemory(0x120, 2, bytes);
  std::string row = "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 \n";
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            " Result:\n RomWindow Range: 8000 - FFFF\n"
            " Result:\n Code Range: 100 - 1FFFF\n CMem Start: 100  End: FFFF\n GMem Start: 0  End: FFFF\n" +
                row + "AB CD 00 00 00 00 00 00 00 00 00 00 00 00 00 00 \n00 00 \n");
}

// The default layout is applied by the first member that needs it, to memory that no
// size call has touched: only a process that has never loaded the plug-ins has such.
TEST(EngineSetup, FirstMemoryAccessAppliesTheDefaultLayout) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto appliesDefaults = [] {
    ChipEngine chip("M610.cs8");
    CSivromain& engine = *chip;
    Banks banks(chip.folder);
    bool untouched = banks.window(sim::kSpaceCode).first > banks.window(sim::kSpaceCode).second;
    uint8_t code[2] = {}, rom = 0, general = 0;
    return untouched && engine.m_ReadCodeMemory(0x7FFE, 2, code) == 0 && code[0] == 0xFF && code[1] == 0xFF &&
           engine.GetCodeMemoryLast() == 0xFFFFF && engine.GetDataMemoryLast() == 0xFFFFFF &&
           banks.window(sim::kSpaceGeneral) == Window(0, 0xFEFFFF) && engine.IsRomWinRange(0x7FFF) &&
           !engine.IsRomWinRange(0x8000) && engine.m_ReadDataMemory(0x7FFF, 1, &rom) == 0 && rom == 0xFF &&
           engine.m_ReadDataMemory(0xFFFFFF, 1, &general) == 0 && general == 0xFF;
  };
  // The child ends without the process's clean-up, its own folder already removed.
  auto freshProcess = [&] { std::_Exit(appliesDefaults() ? 0 : 1); };
  EXPECT_EXIT(freshProcess(), testing::ExitedWithCode(0), "");
}

// A memory plug-in that cannot make its memory (its shared memory name is taken by a live
// holder) loads as missing, with a message: nothing loads or runs, every memory call says -2.
TEST(EngineSetup, MemoryThatCannotBeMadeIsAMissingPlugin) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto refused = [] {
    platform::SharedMemory taken;
    const std::string name = "_Sim_CodeMemory." + std::to_string(::geteuid()) + "." + std::to_string(::getpid());
    if (!taken.create(name, 16)) return false;
    ChipEngine chip("M610.cs8");
    bool said = false;
    for (const std::string& error : chip->GetSetupErrors()) said |= error.find("has no memory") != std::string::npos;
    uint8_t byte = 0;
    const std::string hex = chip.folder.write("p.hex", ":0100000000FF\n:00000001FF\n");
    const bool ok = said && !chip->HasMemory() && chip->m_LoadHexFile(hex.c_str()) == -2 &&
                    chip->m_ReadCodeMemory(0, 1, &byte) == -2 && chip->m_SimReset() == -2;
    taken.close();
    return ok;
  };
  auto freshProcess = [&] { std::_Exit(refused() ? 0 : 1); };
  EXPECT_EXIT(freshProcess(), testing::ExitedWithCode(0), "has no memory");
}

}  // namespace

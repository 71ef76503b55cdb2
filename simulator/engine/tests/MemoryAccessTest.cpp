// Memory as the core and the debugger reach it: the ROM window and general memory with
// their wait cycles, code and data ranges, the memory maps, fills and the marks.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineFolder.h"
#include "engine/Sivromain.h"

namespace {

// The W27 core differs from J5 in how it reads words through the ROM window.
const char kW27Description[] = "[CORE]\nFAMILY_ID=W27\n[MEMORY]\nNAME=Fennet.dll\n[DEBUG]\nNAME=Grisk.dll\n";

// A chip's engine with the layout of M620: code 0 to 0x3FFFF, data 0 to 0x37FFF, ROM
// window 0 to 0x7FFF; general map: 0x10000-0x1FFFF code and table (8, slow for data),
// 0x20000-0x37FFF user data (4).
struct Chip : ChipEngine {
  explicit Chip(const std::string& description) : ChipEngine(description) {
    EXPECT_TRUE(engine->GetSetupErrors().empty());
    const uint32_t first[] = {0x10000, 0x20000, 0x30000};
    const uint32_t last[] = {0x1FFFF, 0x2FFFF, 0x37FFF};
    const uint8_t attribute[] = {8, 4, 4};
    EXPECT_EQ(engine->m_SetMappingGIO(3, first, last, attribute), 0);
    EXPECT_EQ(engine->m_SetCodeMemorySize(0, 0x3FFFF), 0);
    EXPECT_EQ(engine->m_SetRomWindowSize(0, 0x7FFF), 0);
  }
};

// A data read of the core, byte or word, that reports the value read.
template <typename T>
std::function<int32_t(CSivromain&, uint32_t&)> reading(uint32_t address) {
  return [address](CSivromain& engine, uint32_t& value) {
    T read = 0;
    int32_t result;
    if constexpr (sizeof(T) == 1)
      result = engine.ReadDMemory(address, &read);
    else
      result = engine.ReadWordDMemory(address, &read);
    value = read;
    return result;
  };
}

TEST(MemoryAccess, RomWindowAndGeneralMemoryOweWaitCycles) {
  Chip m610("M610.cs8");  // no general memory wait
  Chip m620("M620.cs8");  // two wait cycles on general memory
  Chip w27(kW27Description);
  Banks banks(m610.folder);
  const uint8_t code[] = {0xC0, 0xC1, 0xC2, 0xC3};  // at 0x7FFD
  ASSERT_EQ(m610.engine->m_WriteCodeMemory(0x7FFD, 4, code), 0);
  banks.mem.SetVal(sim::kSpaceData, 0x7FFF, 0xD0);
  banks.mem.SetVal(sim::kSpaceData, 0x8000, 0xD1);

  struct Case {
    const char* what;
    Chip* chip;
    std::function<int32_t(CSivromain&, uint32_t&)> access;  // reports the value read
    uint32_t value;
    int32_t owed;
  };
  auto generalWait = [](uint32_t address) {
    return [address](CSivromain& e, uint32_t& value) {
      e.AddGeneralMemoryWait(address);
      value = 0;
      return 0;
    };
  };
  const Case cases[] = {
      {"ROM window byte reads code", &m610, reading<uint8_t>(0x7FFF), 0xC2, 1},
      {"data byte", &m610, reading<uint8_t>(0x8000), 0xD1, 0},
      {"word across the window's end", &m610, reading<uint16_t>(0x7FFF), 0xD1C2, 1},
      {"odd word in the window, J5", &m610, reading<uint16_t>(0x7FFD), 0xC1C0, 2},
      {"odd word in the window, W27", &w27, reading<uint16_t>(0x7FFD), 0xC1C0, 1},
      {"even word in the window, W27", &w27, reading<uint16_t>(0x7FFE), 0xC2C1, 2},
      {"general memory without wait", &m610, generalWait(0x20000), 0, 0},
      {"slow general memory without wait", &m610, generalWait(0x10000), 0, 1},
      {"general memory, wait 2", &m620, generalWait(0x37FFF), 0, 2},
      {"slow general memory, wait 2", &m620, generalWait(0x1FFFF), 0, 3},
      {"unmapped general memory, wait 2", &m620, generalWait(0x40000), 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CSivromain& engine = *c.chip->engine;
    int32_t before = engine.GetWaitCycleCount();
    uint32_t value = 0;
    EXPECT_EQ(c.access(engine, value), 0);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(engine.GetWaitCycleCount() - before, c.owed);
    if (c.owed > 0) {
      EXPECT_TRUE(engine.GetWaitFlag());
    }
  }

  // A write through the ROM window changes neither memory, and still costs its cycle.
  int32_t before = m610.engine->GetWaitCycleCount();
  EXPECT_EQ(m610.engine->WriteDMemory(0x7FFF, 0x55), 0);
  EXPECT_EQ(m610.engine->GetWaitCycleCount() - before, 1);
  EXPECT_EQ(banks.byte(sim::kSpaceCode, 0x7FFF), 0xC2);
  EXPECT_EQ(banks.byte(sim::kSpaceData, 0x7FFF), 0xD0);
}

TEST(MemoryAccess, CodeAndDataRanges) {
  struct Case {
    const char* what;
    uint32_t codeLast;
    bool data;  // a data write, else a code write
    uint32_t address, count;
    int32_t result;
  };
  const Case cases[] = {
      {"code across 0xFFFF into general", 0x1FFFF, false, 0xFFFF, 2, 0},
      {"code across 0xFFFF, range ends there", 0xFFFF, false, 0xFFFF, 2, 2},
      {"code above its range", 0x1FFFF, false, 0x20000, 1, 2},
      {"code at its last byte", 0x3FFFF, false, 0x3FFFF, 1, 0},
      {"data in segment 0", 0x3FFFF, true, 0xFFFE, 2, 0},
      {"data in general memory", 0x3FFFF, true, 0x37FFF, 1, 0},
      {"data above its range", 0x3FFFF, true, 0x38000, 1, 2},
  };
  Chip chip("M620.cs8");
  CSivromain& engine = *chip.engine;
  Banks banks(chip.folder);
  const uint8_t bytes[] = {0x11, 0x22};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(engine.m_SetCodeMemorySize(0, c.codeLast), 0);
    ASSERT_EQ(engine.m_SetDataMemorySize(0, 0x37FFF), 0);
    uint8_t back[2] = {};
    if (c.data) {
      EXPECT_EQ(engine.m_WriteDataMemory(c.address, c.count, bytes), c.result);
      if (c.result == 0) {
        EXPECT_EQ(engine.m_ReadDataMemory(c.address, c.count, back), 0);
      }
    } else {
      EXPECT_EQ(engine.m_WriteCodeMemory(c.address, c.count, bytes), c.result);
      if (c.result == 0) {
        EXPECT_EQ(engine.m_ReadCodeMemory(c.address, c.count, back), 0);
      }
    }
    if (c.result == 0) {
      EXPECT_EQ(std::memcmp(back, bytes, c.count), 0);
    }
  }
  // The first byte of a refused pair stays written.
  EXPECT_EQ(banks.byte(sim::kSpaceCode, 0xFFFF), 0x11);

  ASSERT_EQ(engine.m_SetDataMemorySize(0x8000, 0xFFFF), 0);
  uint8_t byte = 0;
  EXPECT_EQ(engine.m_ReadDataMemory(0x7000, 1, &byte), 2);
  EXPECT_EQ(engine.m_ReadDataMemory(0x10000, 1, &byte), 2);
  EXPECT_EQ(engine.m_WriteDataMemory(0x10000, 1, &byte), 2);

  // Bits and the DSR copy go through the same data writes.
  byte = 0x81;
  ASSERT_EQ(engine.m_WriteDataMemory(0x8000, 1, &byte), 0);
  EXPECT_EQ(engine.m_WriteBitDataMemory(0x8000, 11, 1), 0);  // bit 3
  EXPECT_EQ(engine.m_WriteBitDataMemory(0x8000, 0, 0), 0);
  EXPECT_EQ(banks.byte(sim::kSpaceData, 0x8000), 0x88);
  EXPECT_EQ(engine.m_WriteBitDataMemory(0x7000, 0, 1), 2);
  byte = 5;
  ASSERT_EQ(engine.m_WriteDataMemory(sim::kDsrAddress, 1, &byte), 0);
  EXPECT_EQ(engine.m_GetDSR(), 5);
  engine.m_SetDSR(7);
  EXPECT_EQ(banks.byte(sim::kSpaceData, sim::kDsrAddress), 7);
}

TEST(MemoryAccess, MapsSizeTheMemoryAndAnswerAttributes) {
  Chip chip("M610.cs8");
  CSivromain& engine = *chip.engine;
  const uint32_t first[] = {0x0000, 0x8000, 0x9000};
  const uint32_t last[] = {0x7FFF, 0x8FFF, 0x9FFF};
  const uint8_t code[] = {1, 11, 0};
  ASSERT_EQ(engine.m_SetMappingMIO(3, first, last, code), 0);
  EXPECT_EQ(engine.GetCodeMemoryLast(), 0xFFFFu);  // the last mapped entry ends below 0xFFFF

  uint16_t count = 0;
  uint32_t firstBack[16] = {}, lastBack[16] = {};
  uint8_t attributeBack[16] = {};
  ASSERT_EQ(engine.m_GetMappingMIO(&count, firstBack, lastBack, attributeBack), 0);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(lastBack[1], 0x8FFFu);
  EXPECT_EQ(attributeBack[1], 11);

  struct Probe {
    uint32_t address;
    uint8_t code, data;
  };
  const uint32_t dataFirst[] = {0xE000, 0xF000};
  const uint32_t dataLast[] = {0xEFFF, 0xFFFF};
  const uint8_t data[] = {12, 13};
  ASSERT_EQ(engine.m_SetMappingPIO(2, dataFirst, dataLast, data), 0);
  const Probe probes[] = {{0x0000, 1, 0}, {0x8FFF, 11, 0}, {0x9000, 0, 0}, {0xA000, 0, 0},
                          {0xE000, 0, 12}, {0xFFFF, 0, 13}, {0x1FFFF, 8, 8}, {0x38000, 0, 0}};
  for (const Probe& p : probes) {
    SCOPED_TRACE(testing::Message() << std::hex << p.address);
    EXPECT_EQ(engine.CheckCodeMapping(p.address), p.code);
    EXPECT_EQ(engine.CheckDataMapping(p.address), p.data);
  }
  EXPECT_TRUE(engine.IsRomWinRange_GMem(0x10000));
  EXPECT_FALSE(engine.IsRomWinRange_GMem(0x20000));

  const uint8_t refused[] = {5};
  const uint8_t zero[] = {0, 0, 0};
  EXPECT_EQ(engine.m_SetMappingPIO(1, first, last, refused), -1);
  EXPECT_EQ(engine.m_SetMappingMIO(0, first, last, code), -1);
  EXPECT_EQ(engine.m_SetMappingMIO(17, first, last, code), -1);
  EXPECT_EQ(engine.m_SetMappingMIO(1, last, first, code), -1);  // last below first
  // A map refused at its second range leaves the data map as it was.
  const uint8_t secondRefused[] = {12, 5};
  EXPECT_EQ(engine.m_SetMappingPIO(2, dataFirst, dataLast, secondRefused), -1);
  EXPECT_EQ(engine.CheckDataMapping(0xFFFF), 13);
  ASSERT_EQ(engine.m_SetMappingMIO(3, first, last, zero), 0);
  EXPECT_EQ(engine.GetCodeMemoryFirst(), 0u);
  EXPECT_EQ(engine.GetCodeMemoryLast(), 0xFFFFu);
  // A code map reaching past 0xFFFFF is refused as a code size.
  const uint32_t wide[] = {0x200000};
  EXPECT_EQ(engine.m_SetMappingMIO(1, first, wide, code), 5);
}

TEST(MemoryAccess, FillAndInstructionExecutedMarks) {
  Chip chip("M610.cs8");
  CSivromain& engine = *chip.engine;
  Banks banks(chip.folder);
  ASSERT_EQ(engine.m_SetDataMemorySize(0, 0xFFFF), 0);
  uint8_t clear[8] = {};
  ASSERT_EQ(engine.m_WriteDataMemory(0x8100, 8, clear), 0);
  // The last repetition may pass the end: 0x8100 to 0x8105 from a 2-byte pattern.
  EXPECT_EQ(engine.m_FillMemoryJ5(sim::kSpaceData, 0x8100, 0x8105, 2, 0xBBAA), 0);
  uint8_t back[8] = {};
  ASSERT_EQ(engine.m_ReadDataMemory(0x8100, 8, back), 0);
  const uint8_t expected[8] = {0xAA, 0xBB, 0xAA, 0xBB, 0xAA, 0xBB, 0, 0};
  EXPECT_EQ(std::memcmp(back, expected, 8), 0);
  EXPECT_EQ(engine.m_FillMemoryJ5(sim::kSpaceData, 0, 2, 0, 0), -1);
  EXPECT_EQ(engine.m_FillMemoryJ5(0x3000, 0, 2, 1, 0), -1);  // no such bank: no window
  // A fill far beyond the window ends with the window.
  EXPECT_EQ(engine.m_FillMemoryJ5(sim::kSpaceData, 0xFFFE, 0xFFFFFFFF, 1, 0x5A), 0);
  EXPECT_EQ(banks.byte(sim::kSpaceData, 0xFFFF), 0x5A);

  ASSERT_EQ(engine.m_SetCodeMemorySize(0x100, 0xFFFF), 0);
  EXPECT_EQ(engine.m_FillMemoryJ5(sim::kSpaceExecutedMarks, 0x100, 0x104, 1, 1), 0);
  EXPECT_EQ(engine.m_FillMemoryJ5(sim::kSpaceExecutedMarks, 0x104, 0x105, 1, 2), 0);
  uint8_t marks[5] = {};
  ASSERT_EQ(engine.m_ReadIEMemory(0x100, 5, marks), 0);
  EXPECT_EQ(marks[3], 1);
  EXPECT_EQ(marks[4], 2);
  EXPECT_EQ(engine.m_ReadIEMemory(0xFE, 1, marks), 2);
  EXPECT_EQ(engine.m_ReadIEMemory(0x100, 0, marks), -1);
  uint32_t count = 0;
  EXPECT_EQ(engine.m_SetIECntAddress(0, 0xFFFFF, &count), 0);
  EXPECT_EQ(count, 4u);  // only marks of exactly 1, only inside the code range
  EXPECT_EQ(engine.m_SetIECntAddress(0x102, 0x102, nullptr), 0);
}

// The default code is marked over whole blocks of the banks rather than written: reads of
// blocks never written, written and partly written must all see it where nothing else was
// written, from the code side and the data side alike.
TEST(MemoryAccess, TheDefaultCodeReadsTheSameWrittenOrNot) {
  ChipEngine chip("M610.cs8");
  CSivromain& engine = *chip;
  ASSERT_EQ(engine.m_SetCodeMemorySize(0, 0xFFFFF), 0);
  ASSERT_EQ(engine.m_SetDataMemorySize(0, 0xFFFFFF), 0);
  const uint8_t zeros[4] = {};
  ASSERT_EQ(engine.m_WriteDataMemory(0x8FFE, 4, zeros), 0);  // data memory takes no default code
  struct Write {
    bool data;
    uint32_t address;
    std::vector<uint8_t> bytes;
  };
  const Write writes[] = {
      {false, 0x1235, {0x5A}},            // code memory
      {false, 0x23456, {0x11, 0x22}},     // general memory, as code
      {true, 0x8FFF, {0x77, 0x78}},       // data memory, across a block's end
      {true, 0x345677, {0x99}},           // far data
      {true, 0x2FFFF, {0x44, 0x45}},      // general memory, as data, across a block's end
  };
  struct Read {
    const char* what;
    bool data;
    uint32_t address;
    std::vector<uint8_t> before, after;  // under the default code 0xFFFF, then 0x1234
  };
  const Read reads[] = {
      {"code never written", false, 0x4000, {0xFF, 0xFF, 0xFF}, {0x34, 0x12, 0x34}},
      {"code written", false, 0x1234, {0xFF, 0x5A, 0xFF}, {0x34, 0x12, 0x34}},
      {"general never written", false, 0x10000, {0xFF, 0xFF}, {0x34, 0x12}},
      {"general written as code", false, 0x23455, {0xFF, 0x11, 0x22, 0xFF}, {0x12, 0x34, 0x12, 0x34}},
      {"general written as code, read as data", true, 0x23456, {0x11, 0x22}, {0x34, 0x12}},
      {"data across a block's end", true, 0x8FFE, {0x00, 0x77, 0x78, 0x00}, {0x00, 0x77, 0x78, 0x00}},
      {"far data written", true, 0x345676, {0xFF, 0x99, 0xFF}, {0x34, 0x12, 0x34}},
      {"far data never written", true, 0xFFFFFE, {0xFF, 0xFF}, {0x34, 0x12}},
      {"general written as data across a block's end", true, 0x2FFFE, {0xFF, 0x44, 0x45, 0xFF},
       {0x34, 0x12, 0x34, 0x12}},
      {"general written as data, read as code", false, 0x30000, {0x45, 0xFF}, {0x34, 0x12}},
  };
  for (uint16_t code : {0xFFFF, 0x1234}) {
    ASSERT_EQ(engine.m_SetCodeMemoryDefaultCode(code), 0);
    if (code == 0xFFFF)
      for (const Write& w : writes) {
        const uint32_t count = static_cast<uint32_t>(w.bytes.size());
        ASSERT_EQ(w.data ? engine.m_WriteDataMemory(w.address, count, w.bytes.data())
                         : engine.m_WriteCodeMemory(w.address, count, w.bytes.data()),
                  0);
      }
    for (const Read& r : reads) {
      SCOPED_TRACE(testing::Message() << r.what << ", default code " << std::hex << code);
      const std::vector<uint8_t>& expected = code == 0xFFFF ? r.before : r.after;
      std::vector<uint8_t> back(expected.size());
      const uint32_t count = static_cast<uint32_t>(back.size());
      ASSERT_EQ(r.data ? engine.m_ReadDataMemory(r.address, count, back.data())
                       : engine.m_ReadCodeMemory(r.address, count, back.data()),
                0);
      EXPECT_EQ(back, expected);
    }
  }
}

}  // namespace

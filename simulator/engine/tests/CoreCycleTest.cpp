// The cycle loop around the instructions: reset, standby modes, register access, the
// cycles added by the ROM window, general memory and the core revision, predecoded words
// dropped by writes, and every one of the 65536 instruction words against the
// instruction set's table.
#include <gtest/gtest.h>

#include "CoreBench.h"
#include "isa/J5Isa.h"

namespace {

uint32_t reg(CoreBench& core, uint32_t number) {
  uint32_t v = 0;
  core.engine->m_ReadReg(number, &v);
  return v;
}

int64_t cyclesOf(CoreBench& core, uint32_t instructions) {
  int64_t first = core.engine->GetCoreCycles();
  for (uint32_t i = 0; i < instructions; ++i) core.step();
  return core.engine->GetCoreCycles() - first;
}

TEST(CoreCycles, ResetTakesStackAndEntryFromTheVectors) {
  CoreBench core("J5");
  const uint8_t vectors[] = {0x00, 0x10, 0x00, 0x02};
  ASSERT_EQ(core.engine->m_WriteCodeMemory(0, 4, vectors), 0);
  core.set("R3=7 EA=9 PSW=0x45 [F009]=3");
  ASSERT_EQ(core.engine->m_SimReset(), 0);
  EXPECT_EQ(core.differences("SP=0x1000 PC=0x0200 R3=0 EA=0 PSW=0 status=7 [F009]=0"), "");
  core.step();
  EXPECT_EQ(core.engine->GetInstructionAddress(), 0x200u);
  uint32_t count = 0;
  core.engine->m_GetCount(&count);
  EXPECT_EQ(count, 1u);
}

TEST(CoreCycles, RegistersKeepTheirWidth) {
  CoreBench core("J5");
  struct Case {
    uint32_t number, value, stored;
    int32_t result;
  } cases[] = {
      {sim::kRegCSR, 0x1F, 0xF, 0},     {sim::kRegPC, 0x12345, 0x2345, 0}, {3, 0x1FF, 0xFF, 0},
      {sim::kRegECSR1 + 2, 0x35, 5, 0}, {sim::kRegEPSW1, 0x1AB, 0xAB, 0},  {32 + 3, 0x1A5, 0xA5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(core.engine->m_WriteReg(c.number, c.value), c.result);
    EXPECT_EQ(reg(core, c.number), c.stored);
  }
  uint32_t v = 0;
  EXPECT_EQ(core.engine->m_ReadReg(60, &v), sim::kSimBadRegister);
  EXPECT_EQ(core.engine->m_WriteReg(60, 0), sim::kSimBadRegister);
  core.engine->m_WriteReg(sim::kRegPSW, 0);
  core.engine->m_WriteReg(49, 1);  // Z
  core.engine->m_WriteReg(54, 3);  // ELEVEL
  EXPECT_EQ(reg(core, sim::kRegPSW), 0x43u);
}

TEST(CoreCycles, StandbyRegistersHaltAndStop) {
  CoreBench core("J5");
  struct Case {
    const char* what;
    const char* program;
    uint8_t status;
    uint8_t control;  // 0xF009 afterwards
  } cases[] = {
      {"halt", "MOV R0, #1\n ST R0, 0F009H", 1, 1},
      {"stop after the unlock sequence",
       "MOV R0, #50H\n ST R0, 0F008H\n MOV R0, #0A0H\n ST R0, 0F008H\n MOV R0, #2\n ST R0, 0F009H", 2, 2},
      {"stop without it", "MOV R0, #2\n ST R0, 0F009H\n NOP", 0, 0},
      {"a broken sequence",
       "MOV R0, #50H\n ST R0, 0F008H\n MOV R0, #11H\n ST R0, 0F008H\n MOV R0, #0A0H\n"
       " ST R0, 0F008H\n MOV R0, #2\n ST R0, 0F009H\n NOP",
       0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint16_t> words = assembleAt(0x1000, std::string(" ") + c.program + "\nHERE: BAL HERE");
    core.load(0x1000, words);
    uint8_t zero = 0;
    core.engine->m_WriteDataMemory(0xF009, 1, &zero);
    core.engine->m_WriteDataMemory(0xF008, 1, &zero);
    core.engine->m_ExecuteCycles(100);
    EXPECT_EQ(core.engine->GetSimRun(), c.status == 0 ? 7 : c.status);
    EXPECT_EQ(core.value("[F009]"), c.control);
    EXPECT_EQ(core.value("[F008]"), 0u);  // the acceptor consumes what it is given
  }
  // The debugger's write of HLT halts the core in its next cycle.
  core.load(0x1000, assembleAt(0x1000, "HERE: BAL HERE"));
  core.set("[F009]=1");
  core.engine->m_ExecuteCycles(100);
  EXPECT_EQ(core.engine->GetSimRun(), 1);
}

TEST(CoreCycles, FetchWrapsInsideItsSegment) {
  CoreBench core("J5");
  core.load(0x1FFFE, {0x0105});         // MOV R1, #5 at 1:FFFE
  const uint8_t next[] = {0x06, 0x02};  // MOV R2, #6 at 1:0000
  core.engine->m_WriteCodeMemory(0x10000, 2, next);
  core.step();
  core.step();
  EXPECT_EQ(core.differences("R1=5 R2=6 CSR=1 PC=0x0002"), "");
  EXPECT_EQ(core.engine->GetInstructionAddress(), 0x10000u);
}

TEST(CoreCycles, WritesDropPredecodedWords) {
  CoreBench core("J5");
  core.load(0x1000, assembleAt(0x1000, " MOV R1, #1\n BAL 1000H"));
  core.step();
  core.step();
  const uint8_t other[] = {0x02, 0x01};  // MOV R1, #2
  core.engine->m_WriteCodeMemory(0x1000, 2, other);
  core.step();
  EXPECT_EQ(core.value("R1"), 2u);
  core.step();
  const std::string hex = core.folder.write("p.hex", ":021000000301EA\n:00000001FF\n");  // MOV R1, #3
  ASSERT_EQ(core.engine->m_LoadHexFile(hex.c_str()), 0);
  core.step();
  EXPECT_EQ(core.value("R1"), 3u);
  // The core's own store under a DSR prefix reaches code run from general memory.
  core.load(0x11000, assembleAt(0x1000, "TOP: MOV R1, #1\n EDSR\n ST R2, [EA]\n BAL TOP"));
  core.set("DSR=1 EA=0x1000 R2=3");
  for (int i = 0; i < 3; ++i) core.step();  // the prefix and its store are one step
  EXPECT_EQ(core.differences("R1=1 {11000}=3 PC=0x1000 CSR=1"), "");
  core.step();
  EXPECT_EQ(core.value("R1"), 3u);  // MOV R1, #3 now
}

TEST(CoreCycles, RevisionRomWindowAndGeneralMemoryAddCycles) {
  CoreBench j5("J5"), w27("W27"), slow("J5", "GM_WAITCYC=2\n");
  for (CoreBench* core : {&j5, &w27, &slow}) {
    const uint32_t first[] = {0x10000, 0x20000}, last[] = {0x1FFFF, 0x3FFFF};
    const uint8_t attribute[] = {7, 4};
    EXPECT_EQ(core->engine->m_SetMappingGIO(2, first, last, attribute), 0);
  }
  struct Case {
    const char* what;
    CoreBench* core;
    const char* program;
    const char* before;
    int64_t cycles;
    uint32_t instructions;
  } cases[] = {
      {"MUL then DIV", &j5, "MUL ER0, R2\n DIV ER0, R2", "R2=1", 26, 2},
      {"MUL then DIV on W27", &w27, "MUL ER0, R2\n DIV ER0, R2", "R2=1", 26, 2},
      {"a general memory byte: wait 2 and a slow area", &slow, "DW 0E301H\n L R1, [EA]", "EA=0x8000", 1 + 1 + 2 + 1, 1},
      {"a general memory byte in a fast area", &slow, "DW 0E302H\n L R1, [EA]", "EA=0x8000", 1 + 1 + 2, 1},
      {"a word in general memory owes per byte", &slow, "DW 0E302H\n L ER2, [EA]", "EA=0x8000", 1 + 2 + 4, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.core->load(0x1000, assembleAt(0x1000, std::string(" ") + c.program));
    c.core->set(c.before);
    EXPECT_EQ(cyclesOf(*c.core, c.instructions), c.cycles);
  }
  CoreBench a3("J5");
  a3.engine->m_SetCoreRevision("A3");
  a3.load(0x1000, {0xEBF7});
  EXPECT_EQ(cyclesOf(a3, 1), 3);
  j5.load(0x1000, {0xEBF7});
  EXPECT_EQ(cyclesOf(j5, 1), 1);
}

TEST(CoreCycles, RomWindowReadOwesOneCycle) {
  CoreBench core("J5");
  ASSERT_EQ(core.engine->m_SetRomWindowSize(0, 0x7FFF), 0);
  core.load(0x1000, assembleAt(0x1000, " L R1, [EA]\n L R1, [EA]\n L ER2, [EA]"));
  core.set("EA=0x0100");
  EXPECT_EQ(cyclesOf(core, 1), 2);
  core.set("EA=0x8000");
  EXPECT_EQ(cyclesOf(core, 1), 1);
  core.set("EA=0x0100");
  EXPECT_EQ(cyclesOf(core, 1), 4);
}

TEST(CoreCycles, CycleCounterOfTheDebugPluginFollows) {
  CoreBench core("J5");
  core.load(0x1000, assembleAt(0x1000, "LOOP: MUL ER0, R2\n BAL LOOP"));
  EXPECT_EQ(core.engine->m_ExecuteCycles(120), 120u);
  int64_t counted = 0;
  uint8_t overflow = 0;
  ASSERT_EQ(core.engine->m_SimReset(), 0);  // the counter starts again from 0
  core.engine->m_ExecuteCycles(24);
  platform::DynamicLibrary grisk;
  ASSERT_TRUE(grisk.loadFrom(core.folder.path(), "Grisk.so"));
  auto get = reinterpret_cast<int32_t (*)(int64_t*, uint8_t*)>(grisk.symbol("dbgApi_GetCycleCounter"));
  ASSERT_NE(get, nullptr);
  get(&counted, &overflow);
  EXPECT_EQ(counted, 24);
}

TEST(CoreCycles, ABurstMayEndInsideAnInstruction) {
  CoreBench core("J5");
  core.load(0x1000, assembleAt(0x1000, " MUL ER0, R2\n MOV R5, #1"));
  core.set("R0=3 R2=5");
  uint32_t count = 0;
  EXPECT_EQ(core.engine->m_ExecuteCycles(5), 5u);
  core.engine->m_GetCount(&count);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(core.engine->m_GetIdEnd(), 0u);
  EXPECT_EQ(core.value("ER0"), 15u);  // the instruction has run; its cycles go on
  EXPECT_EQ(core.engine->m_ExecuteCycles(4), 4u);
  core.engine->m_GetCount(&count);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(core.engine->m_GetIdEnd(), 1u);
  EXPECT_EQ(core.value("R5"), 0u);
  EXPECT_EQ(core.engine->m_ExecuteCycles(1), 1u);
  EXPECT_EQ(core.value("R5"), 1u);
  EXPECT_EQ(core.engine->GetCoreCycles(), 10);
}

// With runs recorded, each machine cycle leaves a trace record with the data access the
// instruction made in it: J5 moves a byte a cycle, W27 a word (or a byte in its half).
TEST(CoreCycles, TraceRecordsEachCycleWithItsAccess) {
  struct Record {
    uint32_t dataAddress;
    uint16_t data;
    uint8_t flags;  // J5: the first-cycle flag; W27: the flag byte
  };
  const struct {
    const char* family;
    const char* source;
    const char* before;
    std::vector<Record> records;
  } cases[] = {
      {"J5", "PUSH ER2", "ER2=0x1234", {{0x8EFE, 0x34, 1}, {0x8EFF, 0x12, 0}}},
      {"W27", "PUSH ER2", "ER2=0x1234", {{0x8EFE, 0x1234, 2}}},
      {"J5", "L R1, 8001H", "[8001]=0x5A", {{0, 0, 1}, {0x8001, 0x5A, 0}}},
      {"W27", "L R1, 8001H", "[8001]=0x5A", {{0, 0, 2 | 0xC0}, {0x8001, 0x5A00, 0x40}}},
      {"J5", "MOV R1, R2", "", {{0, 0, 1}}},
      {"J5", "B 1000H", "", {{0, 0, 1}, {0, 0, 0}}},  // only the first of its cycles is marked
      {"W27", "B 1000H", "", {{0, 0, 2 | 0xC0}, {0, 0, 0xC0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.family) + " " + c.source);
    CoreBench core(c.family);
    core.load(0x1000, assembleAt(0x1000, std::string("        ") + c.source));
    core.set(c.before);
    core.engine->SetRecordRuns(true);
    ASSERT_EQ(core.engine->m_SetBreakCondition(0), 0);  // the bench maps no code
    ASSERT_EQ(core.engine->m_ClearTracePointer(), 0);
    ASSERT_EQ(core.engine->m_SimStartPlain(), 0);
    core.step();
    uint32_t pointer = 0;
    uint8_t wrapped = 0;
    ASSERT_EQ(core.engine->m_GetTracePointer(&pointer, &wrapped), 0);
    ASSERT_EQ(pointer, c.records.size());
    std::vector<TRMEM> got(c.records.size());
    uint16_t read = 0;
    ASSERT_EQ(core.engine->m_ReadTraceMemory(0, static_cast<uint16_t>(got.size()), &read, got.data()), 0);
    const bool w27 = std::string(c.family) == "W27";
    for (std::size_t i = 0; i < got.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(got[i].instructionAddress, 0x1000u);
      EXPECT_EQ(got[i].dataAddress, c.records[i].dataAddress);
      EXPECT_EQ(w27 ? got[i].dataWord : got[i].data, c.records[i].data);
      EXPECT_EQ(got[i].cycleFlags, c.records[i].flags);
    }
  }
}

// A run longer than the trace ring, after a shorter one already handed over: the plug-in's
// ring holds the newest cycles in order, with no seam where a handed-over block or the
// ring's end lies.
TEST(CoreCycles, TraceRingHoldsTheNewestCyclesOfALongRunInOrder) {
  for (const char* family : {"J5", "W27"}) {
    SCOPED_TRACE(family);
    const bool w27 = std::string(family) == "W27";
    CoreBench core(family);
    // Five cycles a pass (1, 1, then 3), a period that does not divide the ring's size.
    core.load(0x1000, assembleAt(0x1000, "LOOP:   ADD R0, #1\n        ADD R1, #1\n        BAL LOOP\n"));
    core.engine->SetRecordRuns(true);
    ASSERT_EQ(core.engine->m_SetBreakCondition(0), 0);
    ASSERT_EQ(core.engine->m_ClearTracePointer(), 0);
    ASSERT_EQ(core.engine->m_SimStartPlain(), 0);
    uint32_t pointer = 0;
    uint8_t wrapped = 0;
    core.engine->m_ExecuteCycles(1001);
    ASSERT_EQ(core.engine->m_GetTracePointer(&pointer, &wrapped), 0);
    EXPECT_EQ(wrapped, 0);
    core.engine->m_ExecuteCycles(sim::kTraceRecords + 9001);
    ASSERT_EQ(core.engine->m_GetTracePointer(&pointer, &wrapped), 0);
    EXPECT_EQ(wrapped, 1);
    std::vector<TRMEM> got(sim::kTraceRecords);
    for (uint32_t first = 0; first < got.size(); first += 0x8000) {
      uint16_t read = 0;
      ASSERT_EQ(core.engine->m_ReadTraceMemory(first, 0x8000, &read, &got[first]), 0);
      ASSERT_EQ(read, 0x8000);
    }
    const uint8_t firstCycle = w27 ? 2 | 0xC0 : 1, laterCycle = w27 ? 0xC0 : 0;
    const struct {
      uint32_t address;
      uint8_t flags;
    } cycles[] = {{0x1000, firstCycle}, {0x1002, firstCycle}, {0x1004, firstCycle}, {0x1004, laterCycle},
                  {0x1004, laterCycle}};
    // The oldest record's place in the loop, from the first ADD R0 among the first five.
    std::size_t firstAdd = 0;
    while (firstAdd < std::size(cycles) && got[firstAdd].instructionAddress != 0x1000) ++firstAdd;
    ASSERT_LT(firstAdd, std::size(cycles));
    std::size_t phase = (std::size(cycles) - firstAdd) % std::size(cycles);
    for (std::size_t i = 0; i < got.size(); ++i, phase = (phase + 1) % std::size(cycles))
      if (got[i].instructionAddress != cycles[phase].address || got[i].cycleFlags != cycles[phase].flags)
        FAIL() << "record " << i << " of " << got.size() << ": " << std::hex << got[i].instructionAddress << " flags "
               << unsigned{got[i].cycleFlags};
  }
}

// Every word means what the core's decode table gives it: the words it leaves undefined
// report status 3 in one cycle, every other word runs, the words the assembler writes as
// their instruction set row, and each takes the words of its form (a 16-bit address or
// displacement after it) unless it changes PC itself.
TEST(CoreCycles, EveryWordRunsAsTheDecodeTableDefinesIt) {
  CoreBench core("J5");
  const j5isa::InstructionEncoding& isa = j5isa::instructionEncoding();
  auto undefinedWord = [](uint16_t w) {
    const unsigned top = w >> 12, n = (w >> 8) & 15, m = (w >> 4) & 15, x = w & 15;
    if (top == 8 && x == 15) return m >= 7 && (m & 1);
    if ((w & 0xFF00) == 0xE700 || (w & 0xFF00) == 0xEF00) return true;
    if (top == 0xF && x == 8) return true;
    return top == 0xF && x == 15 && n < 14;
  };
  auto words = [](uint16_t w) {
    const unsigned top = w >> 12, m = (w >> 4) & 15, x = w & 15;
    if (top == 9) return x == 8 || x == 9 || (x <= 7 && (m & 7) == 1) ? 2u : 1u;
    if (top == 0xA) return x == 8 || x == 9 || (x <= 2 && (w & 0x80)) ? 2u : 1u;
    return top == 0xF && (x <= 1 || x == 0xB || x == 0xC) ? 2u : 1u;
  };
  // Branches, calls, returns, software interrupts, BRK, the break code, POP PC, prefixes.
  auto movesPc = [](uint16_t w) {
    const unsigned top = w >> 12, n = (w >> 8) & 15, m = (w >> 4) & 15, x = w & 15;
    if (top == 0xC || (top == 0xF && x <= 3) || (w & 0xFF00) == 0xE500 || (w & 0xFF00) == 0xE300) return true;
    if (top == 0xF && x == 0xE && m >= 8 && m < 12) return (n & 2) != 0;
    if ((w & 0xF00F) == 0x900F) return true;
    return top == 0xF && x == 0xF && (n == 0xF || m == 0 || m == 1 || m == 6 || m == 7 || m == 9 || m == 0xF);
  };
  core.load(0x1000, {});  // the vectors
  for (uint32_t w = 0; w < 0x10000; ++w) {
    const uint16_t word = static_cast<uint16_t>(w);
    const uint8_t bytes[] = {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8), 0x00, 0x80};
    ASSERT_EQ(core.engine->m_WriteCodeMemory(0x1000, 4, bytes), 0);
    ASSERT_EQ(core.engine->m_SimReset(), 0);
    core.set("EA=0x8000 ER0=0x8000 ER2=0x8000 ER12=0x8000 ER14=0x8000 R4=1");
    core.step();
    const bool ranUndefined = core.engine->GetSimRun() == 3;
    ASSERT_EQ(ranUndefined, undefinedWord(word)) << std::hex << w;
    if (ranUndefined) {
      ASSERT_EQ(core.engine->GetCoreCycles(), 1) << std::hex << w;
    }
    if (!movesPc(word)) {
      ASSERT_EQ(core.value("PC"), 0x1000 + 2 * words(word)) << std::hex << w;
    }
    if (const j5isa::Row* row = isa.rowOfWord(word)) {
      ASSERT_EQ(row->words > 1, words(word) > 1) << std::hex << w;
    }
  }
}

}  // namespace

// The expression evaluator's target access on the scripted emulator: the memory spaces
// through the code, data and SFR objects after the area checks, and the register ids.
#include <gtest/gtest.h>

#include "CodeMemoryBench.h"
#include "DataMemoryFamily.h"
#include "FakeIceRegisters.h"
#include "target/AnlyExpVexo.h"
#include "target/DasmVexo.h"
#include "target/GeneralMemoryAccess.h"
#include "target/SfrMap.h"

namespace {

// Code: user code to 0x7FFF, then code and data; data: RAM, SFR, ROM window; general:
// segment 1. The SFR 0xF800 reads by byte, 0xF801 has no read access, 0xF802 none.
struct EvaluatorBench : CodeMemoryBench {
  // The base is built first, then the members in the order of their declaration, so app() and
  // parts can be used both in the initializer list and in the body.
  EvaluatorBench()
      : CodeMemoryBench(CodeMemorySetup{{{0, 0x7FFF, MAP_USER_CODE}, {0x8000, 0xFFFF, MAP_USER_CODE_DATA}}}),
        data(DataMemorySetup{{{0, 0x7FFF, MAP_USER_DATA}, {0x8000, 0xF7FF, MAP_ROM_WINDOW}, {0xF800, 0xF8FF, MAP_SFR}}}),
        evaluator(&app().m_DbgInfo) {
    // data brings a second set of maps with it. The code and general map pointers are therefore
    // set here to the base's set, whose general map is filled two lines down.
    g_pCodeMemMap = &parts.maps.code;
    g_pGeneralMemMap = &parts.maps.general;
    FillMap(parts.maps.general, {{0x10000, 0x17FFF, MAP_USER_CODE}, {0x18000, 0x1FFFF, MAP_USER_DATA}});
    g_pChangeGeneralMem = &generalChanges;
    g_GeneralAreaStart = CGeneralAddress(0x10000);
    g_GeneralAreaEnd = CGeneralAddress(0x1FFFF);
    // Made in the body and not in the initializer list, so that the general map, the change list
    // and the area bounds are in place before the object exists.
    general = std::make_unique<CGeneralMemoryAccess>(1, 0);
    app().m_pGeneralMem = general.get();
    app().m_pCodeMem = &mem;
    app().m_pDataMem = data.data.get();
    app().m_pSfrMem = data.sfr.get();
    app().m_pRegisterCmd = &registers;
    app().m_pSfrAreaInfo = new CSfrMapCollection;
    app().m_pSfrAreaInfo->AddTail(CSfrMapNode(CDataAddress(0xF800), SFR_BYTE_READ | SFR_BYTE_WRITE, 0, 0));
    app().m_pSfrAreaInfo->AddTail(CSfrMapNode(CDataAddress(0xF801), SFR_BYTE_WRITE, 0, 0));
    g_bRegisterImageStale = g_bPcStale = 1;
    put(0x0100, {0x11, 0x22, 0x33, 0x44});
    put(0x8000, {0x99});
    // Each byte holds the low byte of its own address, so a wrong address shows in the value: two
    // bytes from 0x0010 read as 0x1110, low byte first. Nothing is stored for the ROM window in
    // data memory, which is why its row expects 0.
    for (DWORD a : {0x0010u, 0x0011u, 0x7FFEu, 0x7FFFu, 0xF800u, 0xF801u})
      target().set(0x3011, a, static_cast<BYTE>(a));
    // In segment 1 the user code is stored under kind 0x3021 and the user data from 0x18000 on
    // under 0x3011, the kind of the data memory. The added 0x40 keeps the code bytes apart from
    // those of segment 0: 0x10000 holds 0x40 and 0x10001 holds 0x41.
    for (DWORD a : {0x10000u, 0x10001u, 0x17FFFu}) target().set(0x3021, a, static_cast<BYTE>(a + 0x40));
    target().set(0x3011, 0x18000, 0x5C);
    target().set(0x3011, 0x1FFFF, 0x77);
  }
  // The body runs before the members and the base are destroyed, so the application lets go of the
  // objects while they still exist. The general memory object goes before the pointer to its
  // change list is cleared.
  ~EvaluatorBench() {
    app().m_pCodeMem = nullptr;
    app().m_pDataMem = nullptr;
    app().m_pSfrMem = nullptr;
    app().m_pRegisterCmd = nullptr;
    app().m_pGeneralMem = nullptr;
    general.reset();
    g_pChangeGeneralMem = nullptr;
    g_GeneralAreaEnd = CGeneralAddress(0xFFFF);
  }
  void setRegister(WORD code, uint32_t value) { ice.model<FakeRegisterModel>().values[code] = value; }
  DataMemoryParts data;
  CRegisterCommand registers;
  CChangeGeneralMemoryCollection generalChanges;
  std::unique_ptr<CGeneralMemoryAccess> general;
  CAnlyExpVexo evaluator;
};

}  // namespace

TEST(EvaluatorAccess, MemorySpaces) {
  struct Case {
    const char* name;
    int space;
    DWORD address;
    int size;
    int result;
    std::uint64_t value;
  };
  // Bit spaces take a bit address, eight to a byte: 0x0011 * 8 + 5 is 0x8D, and 0x8D / 8 gives
  // byte 0x0011 again. A read that runs over the end of its range still succeeds with the bytes it
  // got: four bytes from 0x7FFE yield only 0xFE and 0xFF, so the value is 0xFFFE.
  const Case cases[] = {
      {"code", 0, 0x0100, 4, 1, 0x44332211},
      {"table", 10, 0x0101, 2, 1, 0x3322},
      {"code in a code-and-data range", 0, 0x8000, 1, 0, 0},
      {"data", 1, 0x0010, 2, 1, 0x1110},
      {"number and none read data", 5, 0x0011, 1, 1, 0x11},
      {"a ROM window", 12, 0x8000, 1, 1, 0},
      {"a bit's byte", 2, 0x0011 * 8 + 5, 1, 1, 0x11},
      {"a table bit's byte", 11, 0x0100 * 8 + 7, 1, 1, 0x11},
      {"an SFR with byte reads", 1, 0xF800, 1, 1, 0x00},
      {"an SFR without read access", 1, 0xF801, 1, 0, 0},
      {"an SFR without a definition", 1, 0xF802, 1, 0, 0},
      {"a read cut by the end of the range", 1, 0x7FFE, 4, 1, 0xFFFE},
      {"EDATA", 3, 0x0010, 1, 0, 0},
      {"XDATA", 7, 0x0010, 1, 0, 0},
      {"beyond the spaces", 13, 0x0010, 1, 0, 0},
      {"more than 8 bytes", 1, 0x0010, 9, 0, 0},
      {"a bit whose byte lies in segment 1 reads general memory", 2, 0x10000 * 8 + 3, 1, 1, 0x40},
      {"data at 0x10000 and up reads general memory", 1, 0x10000, 2, 1, 0x4140},
      {"general user data", 8, 0x18000, 1, 1, 0x5C},
      {"a general read cut by the end of the map", 0, 0x1FFFF, 2, 1, 0x77},
      {"general memory outside the map", 1, 0x20000, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EvaluatorBench b;
    // The start value shows whether a refused read leaves the caller's variable alone; 0xDEAD must
    // still be there when the result is 0.
    std::uint64_t value = 0xDEAD;
    EXPECT_EQ(b.evaluator.ReadSpaceValue(c.space, c.address, c.size, &value), c.result);
    EXPECT_EQ(value, c.result ? c.value : 0xDEAD);
  }
}

// The disassembler's code words come from code memory in segment 0 and from general
// memory above it.
TEST(EvaluatorAccess, DisassemblerCodeWords) {
  EvaluatorBench b;
  CDasmVexo dasm(&b.app().m_DbgInfo);
  WORD word = 0;
  EXPECT_TRUE(dasm.ReadCodeWord(0x0100, &word));
  EXPECT_EQ(word, 0x2211);
  EXPECT_TRUE(dasm.ReadCodeWord(0x10000, &word));
  EXPECT_EQ(word, 0x4140);
  EXPECT_FALSE(dasm.ReadCodeWord(0x20000, &word)) << "outside the general map";
}

TEST(EvaluatorAccess, EightByteReads) {
  // The space numbers here are not those of ReadSpaceValue: 2 takes a byte address in data memory,
  // where ReadSpaceValue takes a bit address, and 3 takes a register code as its address.
  EvaluatorBench b;
  std::uint64_t value = 0;
  EXPECT_EQ(b.evaluator.ReadMemoryBytes(0, 0x0100, 3, &value), 1);
  EXPECT_EQ(value, 0x332211u);
  EXPECT_EQ(b.evaluator.ReadMemoryBytes(2, 0x0010, 2, &value), 1) << "a frame variable";
  EXPECT_EQ(value, 0x1110u);
  EXPECT_EQ(b.evaluator.ReadMemoryBytes(1, 0xF801, 1, &value), 0);
  EXPECT_EQ(b.evaluator.ReadMemoryBytes(4, 0x0010, 1, &value), 0);
  // Register codes count R0 as 20, so R4 is code 24, the address read on the next line.
  b.setRegister(EMUREG_R0 + 4, 0x5A);
  EXPECT_EQ(b.evaluator.ReadMemoryBytes(3, 24, 1, &value), 1) << "space 3: a register code";
  EXPECT_EQ(value, 0x5Au);
}

TEST(EvaluatorAccess, Registers) {
  struct Case {
    const char* name;
    int code;
    BYTE psw;
    int result;
    std::uint64_t value;
  };
  // A code above 0xFF names two registers, the high half in its upper byte and the low half in its
  // lower one. 0x1617 is R2 (0x16) over R3 (0x17). The high half moves up by the width of the low
  // one: 8 bits over R3 gives 0x0203, 16 bits over ER0 gives 0x20100.
  const Case cases[] = {
      {"high CSR, low LR", 0x0402, 0, 1, 0x03 * 0x10000 + 0x1234},
      {"high PSW, low PC: PSW alone", 0x0701, 0xC2, 1, 0xC2},
      {"saved PSW at level 0", 8, 0x00, 1, 255},
      {"saved PSW at level 2", 8, 0x02, 1, 0x77},
      {"link register at level 1", 3, 0x01, 1, 0x4321},
      {"segment register at level 0", 6, 0x00, 1, 0x05},
      {"FP", 139, 0, 1, 0x0F0E},
      {"the PC", 1, 0, 1, 0x21000},
      {"carry", 17, 0x80, 1, 1},
      {"ER0 low, R2 high", 0x1624, 0, 1, 0x02 * 0x10000 + 0x0100},
      {"R3 low, R2 high", 0x1617, 0, 1, 0x0203},
      {"QR0 fills 64 bits", 48, 0, 1, 0x0706050403020100},
      {"no register 18", 18, 0, 0, 0},
      {"code 0", 0, 0, 0, 0},
      {"a coprocessor register without a coprocessor", 50, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EvaluatorBench b;
    // Rn holds n, so a joined register shows which bytes it took and in what order: ER0 is R1 over
    // R0, 0x0100.
    for (int n = 0; n < 16; ++n) b.setRegister(static_cast<WORD>(EMUREG_R0 + n), static_cast<uint32_t>(n));
    b.setRegister(EMUREG_LR, 0x1234);
    b.setRegister(EMUREG_ELR1, 0x4321);
    b.setRegister(EMUREG_CSR, 0x03);
    b.setRegister(EMUREG_LCSR, 0x05);
    // EMUREG_EPSW1 + 1 is the saved PSW of level 2. The row's PSW picks the level: 0x02 reads this
    // 0x77, while level 0 has no saved PSW and gives 255.
    b.setRegister(EMUREG_EPSW1 + 1, 0x77);
    b.setRegister(EMUREG_PSW, c.psw);
    b.ice.model<FakeRegisterModel>().pc = 0x21000;
    std::uint64_t value = 0xDEAD;
    EXPECT_EQ(b.evaluator.ReadRegister(c.code, &value), c.result);
    EXPECT_EQ(value, c.result ? c.value : 0xDEAD);
  }
}

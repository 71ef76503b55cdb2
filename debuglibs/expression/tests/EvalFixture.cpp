#include "EvalFixture.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "AbsImage.h"
#include "DebugRecordLoader.h"

using namespace absimage;

namespace {

// Symbol usage codes of the files.
enum Usage : unsigned { U_CODE = 0, U_DATA = 1, U_BIT = 2, U_NUMBER = 7 };

Body& symbol(Body& b, unsigned usage, unsigned segment, std::uint32_t value, const std::string& name) {
  return b.u16(0).u8(usage).u16(0).u8(0).u8(2).u8(segment).u32(value).name(name);
}

Body asmSymbols(std::initializer_list<std::tuple<unsigned, unsigned, std::uint32_t, const char*>> symbols) {
  Body b;
  b.u8(0);
  for (auto& [usage, segment, value, name] : symbols) symbol(b, usage, segment, value, name);
  return b;
}

// Type descriptors.
const std::initializer_list<unsigned> kInt = {0, 1};
const std::initializer_list<unsigned> kChar = {0, 0};

// Unit "main": main() at 0x100..0x17F and add() at 0x180..0x1BF, with globals, a static,
// locals, an argument, a label, struct, union-free bit fields, an enum and a typedef.
// Unit "util": code in segment 1 with a local assembler symbol.
Image program() {
  Image image;
  moduleStart(image, "main");
  code(image, 0, 0x100, 0x100);
  Body pub;
  pub.u8(0);
  symbol(pub, U_CODE, 0, 0x100, "_main").u8(0);
  symbol(pub, U_CODE, 1, 0x20, "farfn");
  image.add(0x16, pub);
  image.add(0x10, Body{}.u8(0).name("main"));
  image.add(0x12, asmSymbols({{U_CODE, 0, 0x105, "L1"}, {U_DATA, 0, 0x200, "buf"}, {U_NUMBER, 0, 0x1234, "COUNT"},
                              {U_BIT, 0, 0x1003, "flag"}}));
  image.add(0x12, Body{}.u8(2).u16(1).u16(0).u32(200).name("main.asm"));
  image.add(0x11, Body{}.u8(0));
  // main(): i (frame 2) and the register variable r (ER0); rr names a register never read.
  image.add(0x13, Body{}.u8(4).u16(1)
                     .u8(0x01).u16(2).u16(2).u16(1).name("i").type(kInt)
                     .u8(0x05).u16(2).u16(36).u16(1).name("r").type(kInt)
                     .u8(0x05).u16(2).u16(99).u16(1).name("rr").type(kInt));
  image.add(0x13, Body{}.u8(3).u16(2).u8(0x01).u16(2).u16(4).name("a").type(kInt));
  image.add(0x13, Body{}.u8(6).u16(1).u16(0).u8(0).u32(0x112).u16(1).name("L2"));
  // struct point (5): x, y, z; struct bits (6): lo : 3 (char), mid : 4, hi : 9.
  image.add(0x13, Body{}.u8(7).u16(0).u16(0).u16(5).u16(3).u32(6).name("point")
                     .u8(0x01).u32(2).u32(0).name("x").type(kInt)
                     .u8(0x01).u32(2).u32(2).name("y").type(kInt)
                     .u8(0x01).u32(2).u32(4).name("z").type(kInt));
  image.add(0x13, Body{}.u8(7).u16(0).u16(0).u16(6).u16(3).u32(2).name("bits")
                     .u8(0x11).u32(3).u32(0).name("lo").type(kChar)
                     .u8(0x10).u32(4).u32(3).name("mid").type(kInt)
                     .u8(0x10).u32(9).u32(7).name("hi").type(kInt));
  image.add(0x13, Body{}.u8(12).u16(0).u16(0).u16(7).u16(3).name("color").u32(0).name("RED").u32(1).name("GREEN")
                     .u32(2).name("BLUE"));
  image.add(0x13, Body{}.u8(13).u16(0).u16(0).u8(0).name("byte_t").type(kChar));
  image.add(0x13, Body{}.u8(1)
                     .u8(0).u8(0).u16(0).u32(0x100).u8(0).name("main").type({2, 1, 0, 0, 0, 0})
                     .u8(0).u8(0).u16(0).u32(0x180).u8(0).name("add").type({2, 2, 0, 0, 0, 0, 0, 1})
                     .u8(0).u8(0x41).u16(2).u32(0x400).u8(0).name("counter").type(kInt)
                     .u8(0).u8(0x40).u16(2).u32(0x402).u8(0).name("paint").type({0, 10, 7, 0})
                     .u8(0).u8(0x42).u16(6).u32(0x404).u8(0).name("pt").type({0, 5, 5, 0})
                     .u8(0).u8(0x42).u16(2).u32(0x40A).u8(0).name("pp").type({3, 0, 0, 5, 5, 0})
                     .u8(0).u8(0x43).u16(20).u32(0x410).u8(0).name("arr").type({1, 10, 0, 0, 1})
                     .u8(0).u8(0x43).u16(12).u32(0x430).u8(0).name("matrix").type({1, 2, 0, 1, 3, 0, 0, 1})
                     .u8(0).u8(0x41).u16(4).u32(0x440).u8(0).name("ratio").type({0, 3})
                     .u8(0).u8(0x41).u16(8).u32(0x444).u8(0).name("big").type({0, 4})
                     .u8(0).u8(0x43).u16(2).u32(0x450).u8(0).name("pch").type({3, 0, 0, 0})
                     .u8(0).u8(0x42).u16(2).u32(0x470).u8(0).name("flags").type({0, 5, 6, 0})
                     .u8(0).u8(0x41).u16(2).u32(0x474).u8(0).name("fp").type({3, 0, 2, 3, 0, 0, 0, 0, 0, 1})
                     .u8(0).u8(0x41).u16(2).u32(0x478).u8(0).name("s").type(kInt)
                     .u8(0).u8(0x40).u16(2).u32(0x47A).u8(0).name("shade").type({0, 10, 7, 0})
                     .u8(0).u8(0x48).u16(2).u32(0x47C).u8(0).name("hidden").type(kInt)
                     .u8(0).u8(0x40).u16(2).u32(0x47E).u8(0).name("notype").type({})
                     .u8(0).u8(0x41).u16(2).u32(0x9000).u8(0).name("ghost").type(kInt)
                     .u8(0).u8(0x62).u16(2).u32(0x480).u8(0).name("farpp").type({3, 0, 3, 0, 0, 0}));
  image.add(0x13, Body{}.u8(2).u16(0).u8(0x40).u16(1).u32(0x460).u8(0).name("s_state").type(kChar));
  image.add(0x13, Body{}.u8(9).u16(1).u16(0).u16(0).u8(0).u16(1).u16(1).u16(0).u16(0).u32(0x100).u32(0x17F));
  image.add(0x13, Body{}.u8(9).u16(2).u16(0).u16(0).u8(0).u16(1).u16(1).u16(0).u16(0).u32(0x180).u32(0x1BF));
  image.add(0x11, Body{}.u8(3));
  moduleEnd(image);

  moduleStart(image, "util");
  code(image, 1, 0x0000, 0x40);
  image.add(0x10, Body{}.u8(0).name("util"));
  image.add(0x12, asmSymbols({{U_CODE, 1, 0x5, "L1"}}));
  moduleEnd(image);
  return image;
}

}  // namespace

bool TableTarget::bytes(const std::map<DWORD, BYTE>& memory, DWORD address, int size, std::uint64_t* value) {
  EXPECT_LE(size, 8) << "a read larger than its result";
  if (size > 8) return false;
  std::uint64_t v = 0;
  for (int i = 0; i < size; ++i) {
    auto at = memory.find(address + static_cast<DWORD>(i));
    if (at == memory.end()) return false;
    v |= std::uint64_t(at->second) << (8 * i);
  }
  *value = v;
  return true;
}

int TableTarget::ReadSpaceValue(int space, DWORD address, int size, std::uint64_t* value) {
  ++reads;
  *value = 0;
  switch (space) {
    case SYM_BIT:
    case SYM_NVBIT:
    case SYM_TBIT: {
      std::uint64_t byte = 0;
      if (!bytes(space == SYM_TBIT ? code : data, address / 8, 1, &byte)) return 0;
      *value = (byte >> (address % 8)) & 1;
      return 1;
    }
    case SYM_CODE:
    case SYM_TABLE: return bytes(code, address, size, value);
    default: return address <= 0xFFFF && bytes(data, address, size, value);
  }
}

int TableTarget::ReadMemoryBytes(int kind, DWORD address, int size, std::uint64_t* value) {
  ++reads;
  *value = 0;
  if (kind == 3) return ReadRegister(static_cast<int>(address), value);
  return bytes(kind == 0 ? code : data, address, size, value);
}

int TableTarget::ReadRegister(int reg, std::uint64_t* value) {
  ++reads;
  auto at = registers.find(reg);
  if (at == registers.end()) return 0;
  *value = at->second;
  return 1;
}

void TableTarget::put(std::map<DWORD, BYTE>& memory, DWORD address, std::uint64_t value, int size) {
  for (int i = 0; i < size; ++i) memory[address + static_cast<DWORD>(i)] = static_cast<BYTE>(value >> (8 * i));
}

void EvalTest::SetUp() {
  char pattern[] = "/tmp/j5-lumevo-XXXXXX";
  dir = ::mkdtemp(pattern);
  std::string path = dir + "/prog.abs";
  program().save(path);
  std::string error;
  ASSERT_TRUE(loadDebugRecords(path, store, error)) << error;
  symInfo reserved{SYM_DATA, 0, 0, 0xF020, 1, "SFR_P0"};
  ASSERT_TRUE(store.setRsrvSym(reserved));
  symInfo segment{SYM_CODE, 0, 0, 0x100, 0x100, "CSEG_main"};
  ASSERT_TRUE(store.setSegSym(segment));

  exp = std::make_unique<TableTarget>(&store);
  TableTarget& t = *exp;
  float ratio = 1.5f;
  double big = 2.25;
  std::uint32_t ratioBits = 0;
  std::uint64_t bigBits = 0;
  std::memcpy(&ratioBits, &ratio, 4);
  std::memcpy(&bigBits, &big, 8);
  t.put(t.data, 0x200, 0x44332219, 8);   // buf; its low byte holds the BIT symbol flag (bit 3)
  t.put(t.data, 0x300, 0xA5A5A5A5, 4);   // around ER2
  t.put(t.data, 0x2FE, 0x5A5A, 2);
  t.put(t.data, 0x400, 0x1234, 2);       // counter
  t.put(t.data, 0x402, 2, 2);            // paint = BLUE
  t.put(t.data, 0x404, 0x000300020001ull, 6);  // pt = {1, 2, 3}
  t.put(t.data, 0x40A, 0x404, 2);        // pp = &pt
  for (int i = 0; i < 10; ++i) t.put(t.data, 0x410 + 2 * i, 10 * i, 2);   // arr
  for (int i = 0; i < 6; ++i) t.put(t.data, 0x430 + 2 * i, 100 + i, 2);   // matrix
  t.put(t.data, 0x440, ratioBits, 4);
  t.put(t.data, 0x444, bigBits, 8);
  t.put(t.data, 0x450, 0x460, 2);        // pch = &s_state
  t.put(t.data, 0x460, 0x41, 2);         // s_state
  t.put(t.data, 0x470, 5 | 6 << 3 | 300 << 7, 3);  // flags
  t.put(t.data, 0x474, 0x180, 2);        // fp = add
  t.put(t.data, 0x478, 7, 2);            // s
  t.put(t.data, 0x47A, 9, 2);            // shade: no enumerator
  t.put(t.data, 0x47C, 1, 4);
  t.put(t.data, 0x480, 0x490, 2);        // farpp: its pointers are far (3 bytes)
  t.put(t.data, 0x490, 0x010460, 3);
  t.put(t.data, 0x7FFE, 5, 2);           // i
  t.put(t.data, 0x8004, 9, 2);           // a
  t.put(t.data, 0xFF20, 0x77, 1);
  t.put(t.code, 0x100, 0x11119876, 4);
  t.registers = {{EXP_REG_R0, 0x2A}, {EXP_REG_ER0, 0xBEEF}, {EXP_REG_ER0 + 1, 0x0300}, {EXP_REG_EA, 0x410},
                 {EXP_REG_FP, 0x8000}, {EXP_REG_BP, 0x300}, {EXP_REG_PSW, 0xC3}};
}

void EvalTest::TearDown() {
  exp.reset();
  std::filesystem::remove_all(dir);
}

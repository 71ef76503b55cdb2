// Data image files reach the targets through the target layer's memory objects: one table
// loaded into the simulator (the bytes read back from its data memory, and from its
// memory of the physical segments) and into the scripted emulator (every memory write
// with the memory kind it went out with).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <vector>

#include "FakeIceMemory.h"
#include "ProgramLines.h"
#include "SimWithSegment1.h"
#include "TargetMemories.h"
#include "files/DataImageLoaders.h"
#include "files/TargetDataImageMemory.h"
#include "platform/Text.h"

namespace {

enum Form { RamHex, RamS, Icd, Fpga };
const std::string kIcdS0 = "S00900004A352049434586\n";
std::string sFile(const std::string& records) { return kS0 + records + kS8; }

// Data RAM at 8000H-0EFFFH beside the SFR area from 0F000H, and segment 1 as user data.
struct DataImageTarget {
  TargetMemories m;
  CSfrMemoryAccess sfr;
  CTargetDataImageMemory memory;
  explicit DataImageTarget(CNqBaseApp& app) : m(app), memory(app, *m.data, *m.general, sfr) {
    FillMap(m.maps.data, {{0, 0x7FFF, MAP_NA}, {0x8000, 0xEFFF, MAP_USER_DATA}, {0xF000, 0xFFFF, MAP_SFR}});
    FillMap(m.maps.general, {{0x10000, 0x1FFFF, MAP_USER_DATA}});
    DclLimits.dataEnd = 0xFFFF;
    DclLimits.sfrStart = 0xF000;
    DclLimits.sfrEnd = 0xFFFF;
    DclLimits.generalStart = 0x10000;
    DclLimits.generalEnd = 0x1FFFF;
  }
  ~DataImageTarget() { DclLimits = {}; }

  int load(Form form, const std::string& path, DWORD start, DWORD end) {
    CDataAddress first(start), last(end);
    switch (form) {
      case RamHex: return CRamHexFileLoader(path, first, last, memory).Load();
      case RamS: return CRamSRecordFileLoader(path, first, last, memory).Load();
      case Icd: return CRamSRecordFileLoader(path, first, last, memory).LoadIcd();
      case Fpga: return CFpgaDataFileLoader(path, first, last, memory).Load();
    }
    return -2;
  }
};

// The bytes a case looks at start at 0, whatever an earlier case left.
struct DataSim : SimWithSegment1 {
  DataSim() {
    const std::vector<uint8_t> zeros(0x1000);
    EXPECT_EQ(sim().WriteDataMemory(0x8000, 0x1000, zeros.data()), 0);
    EXPECT_EQ(sim().WriteCodeMemory(0x10000, 0x1000, zeros.data()), 0);
  }
  BYTE byteAt(DWORD address) {
    uint8_t value = 0;
    if (address >= 0x10000) return bytes(address, 1)[0];
    EXPECT_EQ(sim().ReadDataMemory(address, 1, &value), 0);
    return value;
  }
};

struct LoadCase {
  const char* what;
  Form form;
  std::string file;
  int result;
  std::string emulatorWrites;       // "kind address+count" of each memory write
  std::map<DWORD, BYTE> simulator;  // bytes the simulator holds afterwards
  std::string boxes = "";
  DWORD start = 0, end = 0x1FFFF;
};

const std::vector<LoadCase>& Cases() {
  static const std::vector<LoadCase> cases = {
      {"records at 8100H and 8110H go as one block", RamHex,
       HexData(0x8100, Bytes(16)) + HexData(0x8110, Bytes(16, 17)) + kHexEnd, 1, "3011 008100+32",
       {{0x8100, 1}, {0x811F, 32}}},
      {"a record straddling the range", RamHex, HexData(0x81FC, Bytes(8)) + kHexEnd, 1, "3011 008200+4",
       {{0x81FF, 0}, {0x8200, 5}, {0x8203, 8}, {0x8204, 0}}, "", 0x8200, 0x82FF},
      {"data RAM and the physical segment", RamS, sFile(S2Line(0x8300, {0x31, 0x32}) + S2Line(0x10000, {3, 4})), 1,
       "3011 008300+2 3011 010000+2", {{0x8300, 0x31}, {0x8301, 0x32}, {0x10000, 3}, {0x10001, 4}}},
      {"a record outside the RAM areas keeps the blocks written before", RamS,
       sFile(S2Line(0x8400, {0x41}) + S2Line(0x8500, {0x51}) + S2Line(0x7000, {2})), 0, "3011 008400+1",
       {{0x8400, 0x41}, {0x8500, 0}},
       "Canceling load for invalid region."},
      {"the ICD file's target setting memory", Icd, kIcdS0 + S2Line(0x100000, Bytes(4)) + kS8, 1, "3021 100000+4", {},
       "", 0x100000, 0xFFFFFF},
      {"the FPGA file", Fpga, "S0030000FC\n" + S2Line(0x000010, {7, 8}) + kS8, 1, "3025 000010+2", {}, "", 0,
       0xFFFFFF},
  };
  return cases;
}

std::string writeFile(const TargetBench& b, const std::string& text) {
  std::ofstream(b.f.dir / "image.dat", std::ios::binary) << text;
  return b.f.path("image.dat");
}

std::string joined(const std::vector<std::string>& texts) {
  std::string all;
  for (const std::string& text : texts) all += (all.empty() ? "" : " | ") + text;
  return all;
}

TEST(DataImagesOnTheSimulator, LoadsReachDataAndSegmentMemory) {
  for (const LoadCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    DataSim t;
    DataImageTarget target(t.app());
    EXPECT_EQ(target.load(c.form, writeFile(t, c.file), c.start, c.end), c.result);
    for (auto [address, value] : c.simulator) EXPECT_EQ(t.byteAt(address), value) << std::hex << address;
    EXPECT_EQ(joined(t.boxTexts()), c.boxes);
  }
}

TEST(DataImagesOnTheEmulator, EachBlockGoesWithItsMemoryKind) {
  for (const LoadCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    TargetBench b(7);
    b.useEmulator(7);
    DataImageTarget target(b.app());
    EXPECT_EQ(target.load(c.form, writeFile(b, c.file), c.start, c.end), c.result);
    std::string writes;
    for (const FakeMemoryCommand& w : b.ice.model<FakeMemoryModel>().of("mem_wr"))
      writes += platform::format("%s%04X %06X+%u", writes.empty() ? "" : " ", w.kind, w.address, w.count);
    EXPECT_EQ(writes, c.emulatorWrites);
    EXPECT_EQ(joined(b.boxTexts()), c.boxes);
  }
}

}  // namespace

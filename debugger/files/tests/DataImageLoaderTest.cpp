// The data image loaders over small files, each read with LF and with CR LF line ends:
// the names they open, what each form accepts and refuses with which message, and the
// blocks that reach the target with the memory each goes to.
#include <gtest/gtest.h>

#include "FakeDataImageMemory.h"
#include "ProgramFileFixture.h"
#include "ProgramLines.h"
#include "files/DataImageLoaders.h"

namespace {

enum Kind { RamHex, RamS, Icd, Fpga };
const char* const kLineEnds[] = {"\n", "\r\n"};
const std::string kIcdS0 = "S00900004A352049434586\n";

struct LoadCase {
  const char* what;
  Kind kind;
  std::string file;
  int result;
  std::string blocks;
  std::string boxes = "";
  DWORD start = 0, end = 0xFFFF;
  std::string name = "data.ram";  // the name given
  std::string onDisk = "";        // the file's name, when another
  DWORD writeBlock = 895;
  std::vector<FakeDataImageMemory::Area> dataMap = {{0, 0xEFFF, 8}, {0xF000, 0xFFFF, 4096}};
  DWORD failWriteAt = 0xFFFFFFFF;  // a block starting there is refused
};

struct LoaderFixture : ProgramFileFixture {
  FakeDataImageMemory memory;
  int load(Kind kind, const std::string& name, DWORD start, DWORD end) {
    CDataAddress first(start), last(end);
    switch (kind) {
      case RamHex: {
        CRamHexFileLoader loader(path(name), first, last, memory);
        return loader.IsOpen() ? loader.Load() : 7012;
      }
      case RamS:
      case Icd: {
        CRamSRecordFileLoader loader(path(name), first, last, memory);
        return !loader.IsOpen() ? 7012 : kind == Icd ? loader.LoadIcd() : loader.Load();
      }
      case Fpga: {
        CFpgaDataFileLoader loader(path(name), first, last, memory);
        return loader.IsOpen() ? loader.Load() : 7012;
      }
    }
    return 0;
  }
  std::string blocks() const {
    std::string all;
    for (const std::string& block : memory.blocks) all += (all.empty() ? "" : " ") + block;
    return all;
  }
};

void check(const std::vector<LoadCase>& cases) {
  for (const char* lineEnd : kLineEnds)
    for (const LoadCase& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (lineEnd[0] == '\r' ? " (CR LF)" : " (LF)"));
      LoaderFixture f;
      f.memory.writeBlock = c.writeBlock;
      f.memory.dataMap = c.dataMap;
      f.memory.failWriteAt = c.failWriteAt;
      f.write(c.onDisk.empty() ? c.name : c.onDisk, c.file, lineEnd);
      EXPECT_EQ(f.load(c.kind, c.name, c.start, c.end), c.result);
      EXPECT_EQ(f.blocks(), c.blocks);
      EXPECT_EQ(f.boxes(), c.boxes);
      if (c.result != 7012) {
        EXPECT_EQ(f.memory.flushes, 1);
      }
    }
}

std::string sFile(const std::string& records) { return kS0 + records + kS8; }

TEST(DataImageLoaders, IntelHexRecords) {
  check({
    {"a name without extension opens .ram", RamHex, HexData(0x100, {1}), 1, "data 000100+1", "", 0, 0xFFFF, "data", "data.ram"},
    {"a name ending in a dot", RamHex, HexData(0x100, {1}), 1, "data 000100+1", "", 0, 0xFFFF, "data.", "data.ram"},
    {".RAM opens .ram, or the file of another case", RamHex, HexData(0x100, {1}), 1, "data 000100+1", "", 0, 0xFFFF,
     "DATA.RAM", "DATA.ram"},
    {"another extension is opened as it is", RamHex, HexData(0x100, {1}), 1, "data 000100+1", "", 0, 0xFFFF, "data.XNV"},
    {"a file that is not there", RamHex, "", 7012, "", "Error opening file", 0, 0xFFFF, "none.ram", "other.ram"},
    {"an empty file", RamHex, "", 1, ""},
    {"a record straddling the range", RamHex, HexData(0xFC, Bytes(8)), 1, "data 000100+4", "", 0x100, 0x1FF},
    {"a record outside the range is passed over unread", RamHex, ":0402000001020304FF\n" + HexData(0x100, {7}), 1,
     "data 000100+1", "", 0x100, 0x1FF},
    {"lines after the end record load", RamHex, kHexEnd + HexData(0x100, {7}), 1, "data 000100+1"},
    {"lines starting with 1 or 0 are passed over", RamHex, "1" + HexData(0x100, {7}) + "0 START 100H 0H C\n" + HexData(0x200, {8}),
     1, "data 000200+1"},
    {"a count-0 record of type 2", RamHex, HexData(0x100, {7}) + HexLine(2, 0, {}), 0, "", "Error reading file"},
    {"records at 0x100 and 0x110 are one block", RamHex, HexData(0x100, Bytes(16)) + HexData(0x110, Bytes(16)), 1,
     "data 000100+32"},
    {"a record at 0x120 after one at 0x100 starts a new block", RamHex, HexData(0x100, Bytes(16)) + HexData(0x120, Bytes(16)),
     1, "data 000100+16 data 000120+16"},
    {"a block up to the write size", RamHex, HexData(0x100, Bytes(16)) + HexData(0x110, Bytes(16)), 1,
     "data 000100+16 data 000110+16", "", 0, 0xFFFF, "data.ram", "", 20},
    {"a record longer than the write size goes in pieces", RamHex, HexData(0x100, Bytes(8)), 1,
     "data 000100+3 data 000103+3 data 000106+2", "", 0, 0xFFFF, "data.ram", "", 3},
    {"a checksum error", RamHex, ":0101000007F0\n", 0, "", "Checksum error"},
    {"a record cut short", RamHex, ":0401000001", 0, "", "Error reading file"},
    {"bytes past data segment 0 are dropped", RamHex, HexData(0xFFFE, Bytes(4)), 1, "data 00FFFE+2", "", 0, 0xFFFFF},
    // Address records place the data after them as in a program file; none is data itself.
    {"a linear address record of segment 0", RamHex, HexLine(4, 0, {0, 0}) + HexData(0x100, {7}), 1, "data 000100+1"},
    {"records after a linear address of segment 1 are past the data area", RamHex,
     HexLine(4, 0, {0, 1}) + HexData(0x100, {7}) + HexLine(4, 0, {0, 0}) + HexData(0x200, {8}), 1, "data 000200+1", "",
     0, 0xFFFFF},
    {"a segment address record", RamHex, HexLine(2, 0, {0x10, 0}) + HexData(0x100, {7}) + HexLine(2, 0, {0, 0}) +
     HexData(0x300, {9}), 1, "data 000300+1", "", 0, 0xFFFFF},
    {"start address records", RamHex, HexLine(5, 0, {0, 0, 1, 0}) + HexLine(3, 0, {0, 0, 1, 0}) + HexData(0x100, {7}), 1,
     "data 000100+1"},
    {"an unknown type", RamHex, HexLine(7, 0x100, {7}), 0, "", "Error reading file"},
  });
}

TEST(DataImageLoaders, SRecords) {
  check({
    {"a RAM data file", RamS, sFile(S2Line(0x100, {1, 2}) + S2Line(0x200, {3})), 1, "data 000100+2 data 000200+1"},
    {"the other header", RamS, "S00F000054657A2C30312C30302C4A35F9\n" + S2Line(0x200, {3}) + kS8, 1, "data 000200+1"},
    {"lower case, comments and empty lines", RamS, ";made by hand\n\n" + kS0 + "s2" + S2Line(0x100, {1}).substr(2) + kS8, 1,
     "data 000100+1"},
    {"a file starting with S2", RamS, S2Line(0x100, {1}) + sFile(""), 0, "",
     "Invalid S2 record encountered. Object file may be damaged. Check version number of generating program."},
    {"an S8 before the header", RamS, kS8, 0, "",
     "Invalid S8 record encountered. Object file may be damaged. Check version number of generating program."},
    {"a second header", RamS, kS0 + kS0, 0, "",
     "Invalid S0 record encountered. Object file may be damaged. Check version number of generating program."},
    {"another S8 is passed over", RamS, kS0 + "S804000100FA\n" + S2Line(0x100, {1}) + kS8, 1, "data 000100+1"},
    {"nothing is read after the end line", RamS, sFile(S2Line(0x100, {1})) + S2Line(0x200, {2}) + "x\n", 1, "data 000100+1"},
    {"S1 records are passed over", RamS, sFile("S1050100010100\n" + S2Line(0x100, {1})), 1, "data 000100+1"},
    {"no end line", RamS, kS0 + S2Line(0x100, {1}), 1, "data 000100+1", "File ends in middle of record."},
    {"a line of another character", RamS, kS0 + S2Line(0x100, {1}) + ":00000001FF\n" + S2Line(0x200, {2}), -1,
     "data 000100+1",
     "Invalid S0 record encountered. Object file may be damaged. Check version number of generating program."},
    {"a record outside the RAM areas", RamS, sFile(S2Line(0x100, {1}) + S2Line(0x200, {2}) + S2Line(0xF000, {3})), 0,
     "data 000100+1", "Canceling load for invalid region."},
    {"physical-segment memory from 0x10000", RamS, sFile(S2Line(0xFFFE, Bytes(4)) + S2Line(0x20000, {9})), 1,
     "data 00FFFE+2 general 010000+2 general 020000+1", "", 0, 0x2FFFF, "data.ram", "", 895, {{0, 0xFFFF, 16}}},
    {"a count below 4", RamS, kS0 + "S203000100FC\n" + kS8, 0, "", "Error reading file"},
    {"a checksum error", RamS, sFile("S20500010001F0\n"), 0, "", "Checksum error"},
    {"a failed write keeps the blocks before", RamS, sFile(S2Line(0x100, {1}) + S2Line(0x300, {2}) + S2Line(0x500, {3})), 0,
     "data 000100+1 data 000300+1", "", 0, 0xFFFF, "data.ram", "", 895, {{0, 0x2FF, 8}, {0x300, 0xEFFF, 16}}, 0x300},
    {"the ICD header and the target setting memory", Icd, kIcdS0 + S2Line(0x100000, Bytes(4)) + kS8, 1, "icd 100000+4", "",
     0x100000, 0xFFFFFF, "target.icd"},
    {"the ICD file refuses the debugger's header", Icd, sFile(S2Line(0x100000, Bytes(4))), 0, "",
     "Invalid S0 record encountered. Object file may be damaged. Check version number of generating program.", 0x100000,
     0xFFFFFF, "target.icd"},
    {"the FPGA file: any header, records without one", Fpga, "S2" + S2Line(0, {1}).substr(2) + "S0030000FC\n" + S2Line(0x123456, {2}) + kS8,
     1, "fpga 000000+1 fpga 123456+1", "", 0, 0xFFFFFF, "fpga.dat"},
  });
}

// Stop during a load: OK ends it with 0 and drops the pending block, Cancel goes on.
TEST(DataImageLoaders, Stop) {
  for (int answer : {IDOK, IDCANCEL}) {
    SCOPED_TRACE(answer);
    LoaderFixture f;
    f.write("data.ram", sFile(S2Line(0x100, {1}) + S2Line(0x101, {2})));
    f.ui.QueueAnswer(answer);
    f.ui.PressStopAtPump(3);
    EXPECT_EQ(f.load(RamS, "data.ram", 0, 0xFFFF), answer == IDOK ? 0 : 1);
    EXPECT_EQ(f.blocks(), answer == IDOK ? "" : "data 000100+2");
    EXPECT_EQ(f.boxes(), "Cancel?");
  }
}

// The NVRAM image of a program is found beside it whatever the case of its name.
TEST(DataImageLoaders, CompanionOfAProgram) {
  ProgramFileFixture f;
  f.write("prog.xnv", "");
  f.write("PROG2.SNV", "");
  EXPECT_EQ(FindDataImageCompanion(f.path("prog.hex"), false), f.path("prog.xnv"));
  EXPECT_EQ(FindDataImageCompanion(f.path("prog.hex"), true), "");
  EXPECT_EQ(FindDataImageCompanion(f.path("PROG2.s"), true), f.path("PROG2.SNV"));
  EXPECT_EQ(FindDataImageCompanion(f.path("none.hex"), false), "");
}

}  // namespace

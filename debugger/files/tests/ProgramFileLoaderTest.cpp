// The program file loaders over small files, each case read with LF and with CR LF line
// ends: what each form accepts, what it refuses with which message, which blocks the
// memories receive and what reaches the target, and which symbols are registered.
#include <gtest/gtest.h>

#include "ProgramFileFixture.h"
#include "ProgramLines.h"
#include "files/ProgramFileLoaders.h"
#include "target/TargetConnection.h"

namespace {

constexpr unsigned kAll = LOAD_CONTENT | LOAD_SYMBOLS | LOAD_CLEAR_SYMBOLS;
const char* const kLineEnds[] = {"\n", "\r\n"};

struct LoadCase {
  const char* what;
  std::string file;
  int result;
  std::string blocks;      // the blocks the memories were given
  std::string target;      // what reached the target
  std::string boxes = "";
  std::string symbols = "";
  unsigned flags = kAll;
  DWORD start = 0, end = 0xFFFFF;
  DWORD writeBlock = 895;
  std::string symFile = "";  // the S-record file's companion, when there is one
};

struct Outcome {
  int result;
  std::string blocks, target, boxes, symbols;
};

Outcome runLoad(bool sRecords, const LoadCase& c, const char* lineEnd) {
  ProgramFileFixture f;
  g_dwWriteBlockSize = c.writeBlock;
  std::string name = sRecords ? "prog.s" : "prog.hex";
  f.write(name, c.file, lineEnd);
  if (!c.symFile.empty()) f.write("prog.sym", c.symFile, lineEnd);
  std::unique_ptr<CProgramFileLoader> loader;
  if (sRecords)
    loader = std::make_unique<CSRecordFileLoader>(f.path(name), c.flags, CCodeAddress(c.start), CCodeAddress(c.end), f.memories());
  else
    loader = std::make_unique<CHexFileLoader>(f.path(name), c.flags, CCodeAddress(c.start), CCodeAddress(c.end), f.memories());
  EXPECT_TRUE(loader->IsOpen());
  int result = loader->Load();
  std::map<uint32_t, uint8_t> target(f.code.target.begin(), f.code.target.end());
  target.insert(f.general.target.begin(), f.general.target.end());
  return {result, f.blocks(), DumpBytes(target), f.boxes(), f.symbols()};
}

void check(bool sRecords, const std::vector<LoadCase>& cases) {
  for (const char* lineEnd : kLineEnds)
    for (const LoadCase& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (lineEnd[0] == '\r' ? " (CR LF)" : " (LF)"));
      Outcome o = runLoad(sRecords, c, lineEnd);
      EXPECT_EQ(o.result, c.result);
      EXPECT_EQ(o.blocks, c.blocks);
      EXPECT_EQ(o.target, c.target);
      EXPECT_EQ(o.boxes, c.boxes);
      EXPECT_EQ(o.symbols, c.symbols);
    }
}

const std::string kSymbols = "0 START 100H 0 C\n0 COUNT 8000H 0 D\n0 LIMIT 12345678H 0 N\n $\n";

TEST(HexFileLoader, RecordsRangesAndFailures) {
  check(false, {
    {"a data record", HexData(0x100, {1, 2, 3}) + kHexEnd, 1, "000100+3", "000100:010203"},
    {"an empty file", "", 1, "", ""},
    {"type 02 selects segment 1", HexLine(2, 0, {0x10, 0}) + HexData(0x10, {7, 8}), 1, "010010+2", "010010:0708"},
    {"type 02 selects segment 15", ":02000002F0000C\n" + HexData(0, {9}), 1, "0F0000+1", "0F0000:09"},
    {"type 04 selects segment 2", HexLine(4, 0, {0, 2}) + HexData(0, {9}), 1, "020000+1", "020000:09"},
    {"types 03 and 05 are passed over", HexLine(3, 0, {0, 0, 1, 0}) + HexLine(5, 0, {0, 0, 1, 0}) + HexData(0, {1}),
     1, "000000+1", "000000:01"},
    {"type 06 is refused", HexLine(6, 0, {1}), 0, "", "", "Error reading file"},
    {"an empty data record is refused", HexData(0x100, {}), 0, "", "", "Error reading file"},
    {"a record straddling the range's start", HexData(0x1000, Bytes(8)), 1, "001004+4", "001004:05060708",
     "", "", kAll, 0x1004},
    {"a record straddling the range's end", HexData(0x1000, Bytes(8)), 1, "001000+2", "001000:0102",
     "", "", kAll, 0, 0x1001},
    {"a wrong checksum outside the range", ":0100000001FF\n", 0, "", "", "Checksum error", "", kAll, 0x1000},
    {"records after the end record", kHexEnd + HexData(0x20, {5}), 1, "000020+1", "000020:05"},
    {"a record cut by the end of the file", ":0300000001", 0, "", "", "Error reading file"},
    {"consecutive records merge", HexData(0x100, Bytes(16)) + HexData(0x110, Bytes(16, 17)), 1, "000100+32",
     "000100:0102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F20"},
    {"merging stops at the write block", HexData(0x100, Bytes(16)) + HexData(0x110, Bytes(16, 17)), 1,
     "000100+16 000110+16", "000100:0102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F20", "", "",
     kAll, 0, 0xFFFFF, 20},
    {"a record longer than the write block goes in pieces", HexData(0x100, Bytes(10)), 1,
     "000100+4 000104+4 000108+2", "000100:0102030405060708090A", "", "", kAll, 0, 0xFFFFF, 4},
    {"a gap starts a new block", HexData(0x100, {1}) + HexData(0x102, {2}), 1, "000100+1 000102+1",
     "000100:01FF02"},
    {"a segment boundary starts a new block", HexData(0xFFFF, {1}) + HexLine(2, 0, {0x10, 0}) + HexData(0, {2}), 1,
     "00FFFF+1 010000+1", "00FFFF:01 010000:02"},
    {"a record crossing into the next segment is cut there", HexData(0xFFFE, {1, 2, 3}), 1, "00FFFE+2 010000+1",
     "00FFFE:0102 010000:03"},
    {"symbols without content register alone", kSymbols + HexData(0x100, {1}), 1, "", "", "", "COUNT:1:0:8000 LIMIT:5:0:12345678 START:0:0:100",
     LOAD_SYMBOLS},
    {"symbol lines are passed over without symbols", kSymbols + HexData(0x100, {1}), 1, "000100+1", "000100:01",
     "", "", LOAD_CONTENT},
    {"names never registered", "0 ?12 1H 0 C\n0 ? 2H 0 C\n0 _$X 3H 0 C\n0 ?A 4H 0 C\n0 ?1B 5H 0 c\n", 1, "", "",
     "", "?1B:0:0:5 ?A:0:0:4"},
    {"an unknown kind registers nothing", "0 ODD 1H 0 Q\n0 EVEN 2H 0 TB\n", 1, "", "",
     "Invalid debugging information in file", "EVEN:11:0:2"},
    {"a symbol line cut short", "0 NAME 12", 0, "", "", "Error reading file"},
    {"a line that begins with 1 is passed over", "1:0000000000\n" + HexData(0, {4}), 1, "000000+1", "000000:04"},
  });
}

}  // namespace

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

// The fields after target have defaults and are filled by position, so a case that changes a late
// one must spell out those before it: the write block of 20 needs boxes, symbols, flags, start and
// end in front.
struct LoadCase {
  const char* what;
  std::string file;
  int result;
  std::string blocks;      // the blocks the memories were given
  std::string target;      // what reached the target
  std::string boxes = "";
  std::string symbols = "";
  unsigned flags = kAll;
  // Both bounds are inclusive: of eight bytes at 0x1000, a start of 0x1004 keeps the last four and
  // an end of 0x1001 the first two.
  DWORD start = 0, end = 0xFFFFF;
  // Upper limit for the bytes of one block. Two 16-byte records merge into 32 under 895 but stay
  // apart under 20, and ten bytes under 4 go out as 4, 4 and 2.
  DWORD writeBlock = 895;
  std::string symFile = "";  // the S-record file's companion, when there is one
};

struct Outcome {
  int result;
  std::string blocks, target, boxes, symbols;
};

// Runs one case in a fixture of its own, so that no memory, box or symbol carries over. The write
// block and the files are put in place first, because the loader takes the path and the memories
// at construction.
Outcome runLoad(bool sRecords, const LoadCase& c, const char* lineEnd) {
  ProgramFileFixture f;
  f.writeBlock = c.writeBlock;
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
  // One map can hold both memories: by default code ends at 0xFFFF and the physical segments begin
  // at 0x10000, so the insert meets no address already there.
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

// Each symbol line gives the name, the value with an H, the segment and the kind. The kinds C, D
// and N come out as the types 0, 1 and 5. In an Intel HEX file the records after the " $" line are
// still read.
const std::string kSymbols = "0 START 100H 0 C\n0 COUNT 8000H 0 D\n0 LIMIT 12345678H 0 N\n $\n";

// Types 02 and 04 count in different units: 1000H in type 02 is shifted by 4 bits to 0x10000,
// segment 1, while the 2 in type 04 is the segment itself. The checksum is verified even outside
// the range: the bytes of ":0100000001FF" before the last sum to 2, which needs FE. The end record
// does not stop this reader. In the gap case the FF between 01 and 02 is the fake memory's fill,
// as the loader handed over two separate blocks.
TEST(HexFileLoader, RecordsRangesAndFailures) {
  // Of the names in the table, ?12, ? and _$X register nothing, while ?A and ?1B do; a lower-case
  // kind c counts as C. An unknown kind only raises a message: the load goes on to the next line
  // and returns 1.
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

// START and FAR are the two that register. The line with a leading blank does not, and neither
// does AFTER, which follows the " $" line. FAR has value 0 in segment 1, so it shows as FAR:0:1:0.
const std::string kSymFile = "0 START 100H 0 C\n0 FAR 0H 1 C\n 0 NOT 1H 0 C\n $\n0 AFTER 2H 0 C\n";

// An S0 has to come first, and just once. S804000000FB ends the reading, but an S8 with address
// 000100 is passed over. Without S8 the bytes still reach the target and the result is 1, though a
// message appears. The count covers three address bytes and the checksum, so 4 means no data and
// less is refused. The checksum is the complement of the sum: 06+00+01+00+01+02 is 0A, hence F5.
// Unlike in Intel HEX, a wrong one outside the range raises no error.
TEST(SRecordFileLoader, RecordsRangesAndFailures) {
  const std::string s2 = S2Line(0x100, {1, 2, 3});
  check(true, {
    {"a header, a record and the end", kS0 + s2 + kS8, 1, "000100+3", "000100:010203"},
    {"the other header", "S00F000054657A2C30312C30302C4A35F9\n" + s2 + kS8, 1, "000100+3", "000100:010203"},
    {"an empty file", "", 1, "", ""},
    {"an address in segment 1", kS0 + S2Line(0x10020, {7}) + kS8, 1, "010020+1", "010020:07"},
    {"S2 before S0", s2 + kS0 + kS8, 0, "", "",
     "Invalid S2 record encountered. Object file may be damaged. Check version number of generating program."},
    {"S8 before S0", kS8, 0, "", "",
     "Invalid S8 record encountered. Object file may be damaged. Check version number of generating program."},
    {"a second S0", kS0 + kS0, 0, "", "",
     "Invalid S0 record encountered. Object file may be damaged. Check version number of generating program."},
    {"an S0 with a trailing blank", "S00E00004A352044454255474745520D \n" + s2 + kS8, 0, "", "",
     "Invalid S0 record encountered. Object file may be damaged. Check version number of generating program."},
    {"no S8", kS0 + s2, 1, "000100+3", "000100:010203", "File ends in middle of record."},
    {"records after S804000000FB", kS0 + kS8 + S2Line(0x200, {1}), 1, "", ""},
    {"another S8 is passed over", kS0 + "S804000100FA\n" + s2 + kS8, 1, "000100+3", "000100:010203"},
    {"S1 is refused", kS0 + "S1050100010279\n" + kS8, 0, "", "", "Error reading file"},
    {"S3 is refused", kS0 + "S30701000100010276\n" + kS8, 0, "", "", "Error reading file"},
    {"a count below 4", kS0 + "S203000100\n" + kS8, 0, "", "", "Error reading file"},
    {"a count of 4 holds no data", kS0 + S2Line(0x100, {}) + kS8, 1, "", ""},
    {"a wrong checksum", kS0 + "S2060001000100\n" + kS8, 0, "", "", "Checksum error"},
    {"a wrong checksum outside the range", kS0 + "S2060001000100\n" + kS8, 1, "", "", "", "", kAll, 0x1000},
    {"a record straddling the range's start", kS0 + S2Line(0x1000, Bytes(8)) + kS8, 1, "001004+4",
     "001004:05060708", "", "", kAll, 0x1004},
    {"a record cut by the end of the file", kS0 + "S2070001", 0, "", "", "Error reading file"},
    {"consecutive records merge", kS0 + S2Line(0x100, Bytes(2)) + S2Line(0x102, Bytes(2, 3)) + kS8, 1,
     "000100+4", "000100:01020304"},
    {"lines of other kinds are passed over", kS0 + "S5030001FB\nxyz\n\n" + s2 + kS8, 1, "000100+3",
     "000100:010203"},
    {"lower-case s", "s00E00004A352044454255474745520D\ns2060001000102F5\ns804000000FB\n", 1, "000100+2",
     "000100:0102"},
    {"the symbol file first", kS0 + s2 + kS8, 1, "000100+3", "000100:010203", "", "FAR:0:1:0 START:0:0:100", kAll,
     0, 0xFFFFF, 895, kSymFile},
    {"symbols without content", kS0 + s2 + kS8, 1, "", "", "", "FAR:0:1:0 START:0:0:100", LOAD_SYMBOLS, 0,
     0xFFFFF, 895, kSymFile},
    {"no symbols asked for", kS0 + s2 + kS8, 1, "000100+3", "000100:010203", "", "", LOAD_CONTENT, 0, 0xFFFFF,
     895, kSymFile},
    {"a failure in the symbol file stops the load", kS0 + s2 + kS8, 0, "", "", "Error reading file", "", kAll, 0,
     0xFFFFF, 895, "0 CUT"},
  });
}

// What the memories report at the end of a load: skipped areas, a block that starts off
// the map, a failed send; and where a load leaves the marks and the program's name.
TEST(ProgramFileLoaders, EndOfLoad) {
  for (bool sRecords : {false, true}) {
    SCOPED_TRACE(sRecords ? "S-records" : "Intel HEX");
    std::string name = sRecords ? "prog.s" : "prog.hex";
    // The same program in both forms: eight bytes at 0x100 for code memory and one at 0x10000 for
    // the physical segments, so both memories have something to send.
    std::string file = sRecords ? kS0 + S2Line(0x100, Bytes(8)) + S2Line(0x10000, {9}) + kS8
                                : HexData(0x100, Bytes(8)) + HexLine(2, 0, {0x10, 0}) + HexData(0, {9});
    auto load = [&](ProgramFileFixture& f) {
      f.write(name, file);
      std::unique_ptr<CProgramFileLoader> loader;
      if (sRecords)
        loader = std::make_unique<CSRecordFileLoader>(f.path(name), kAll, CCodeAddress(0), CCodeAddress(0xFFFFF), f.memories());
      else
        loader = std::make_unique<CHexFileLoader>(f.path(name), kAll, CCodeAddress(0), CCodeAddress(0xFFFFF), f.memories());
      return loader->Load();
    };
    {
      ProgramFileFixture f;
      f.app->m_bHasExecutedMemory = 1;
      EXPECT_EQ(load(f), 1);
      // Total and bytes sent before: 8 code bytes plus 1 give 9, with none sent yet; the second
      // memory follows with 8 behind it.
      EXPECT_EQ(f.code.sends, std::vector<std::string>{"9/0"});
      EXPECT_EQ(f.general.sends, std::vector<std::string>{"9/8"});
      // One bit per word: 0x100 is word 0x80, which is bit 0 of byte 0x10, and four words set the
      // low four bits.
      EXPECT_EQ(f.app->m_abLoadedCode[0x10], 0x0F);  // the words of 0x100-0x107
      EXPECT_EQ(f.dataCacheReloads, 1);
      // A successful load records the path; the failed send below leaves it empty.
      EXPECT_EQ(g_strProgramPath.str(), f.path(name));
    }
    {
      ProgramFileFixture f;
      // The area that may not be loaded lies inside the record, so the block starts on the map and
      // is accepted, and just two of its eight bytes are left out.
      f.code.areas = {{0, 0x103, 2}, {0x104, 0x105, 512}, {0x106, 0xFFFF, 2}};
      EXPECT_EQ(load(f), 1);
      EXPECT_EQ(f.boxes(), "Invalid region were included. They were skipped.\r\n00H:0104H - 00H:0105H\n");
      // The area that may not be loaded is never sent.
      EXPECT_EQ(DumpBytes(f.code.target), "000100:01020304 000106:0708");
    }
    {
      ProgramFileFixture f;
      // The code bytes start at 0x100, below the first area, so their block is refused; the
      // physical segments are sent nothing either, though their own area is intact.
      f.code.areas = {{0x200, 0xFFFF, 2}};
      EXPECT_EQ(load(f), 0);
      EXPECT_TRUE(f.code.sends.empty());
      EXPECT_TRUE(f.general.sends.empty());
    }
    {
      ProgramFileFixture f;
      f.code.failSend = true;
      // The area with attribute 1 puts something on the skipped list, without which the two forms
      // would show no difference after the failed send.
      f.code.areas = {{0, 0x103, 2}, {0x104, 0x105, 1}, {0x106, 0xFFFF, 2}};
      EXPECT_EQ(load(f), 0);
      EXPECT_TRUE(f.general.sends.empty());
      // Only the S-record form still reports the skipped areas after a failed send.
      EXPECT_EQ(f.boxes().empty(), !sRecords);
      EXPECT_TRUE(g_strProgramPath.IsEmpty());
    }
  }
}

// A block the memory refuses ends an Intel HEX load at once; in S-records a record longer
// than the write block that fails in a piece ends only that record's writing: the records
// after it still reach the memory, though nothing is sent.
TEST(ProgramFileLoaders, RefusedBlock) {
  for (bool sRecords : {false, true}) {
    SCOPED_TRACE(sRecords ? "S-records" : "Intel HEX");
    ProgramFileFixture f;
    // Splits the record at 0x1FE into 0x1FE+2 and 0x200+2. The first piece starts off the map and
    // the second would be accepted, so its absence from the blocks shows that the rest of the
    // record was dropped.
    f.writeBlock = 2;
    f.code.areas = {{0x200, 0xFFFF, 2}};
    std::string name = sRecords ? "prog.s" : "prog.hex";
    f.write(name, sRecords ? kS0 + S2Line(0x1FE, Bytes(4)) + S2Line(0x300, {5}) + S2Line(0x400, {6}) + kS8
                           : HexData(0x1FE, Bytes(4)) + HexData(0x300, {5}) + HexData(0x400, {6}));
    std::unique_ptr<CProgramFileLoader> loader;
    if (sRecords)
      loader = std::make_unique<CSRecordFileLoader>(f.path(name), kAll, CCodeAddress(0), CCodeAddress(0xFFFFF), f.memories());
    else
      loader = std::make_unique<CHexFileLoader>(f.path(name), kAll, CCodeAddress(0), CCodeAddress(0xFFFFF), f.memories());
    EXPECT_EQ(loader->Load(), 0);
    EXPECT_EQ(f.blocks(), sRecords ? "0001FE+2 000300+1" : "0001FE+2");
    EXPECT_TRUE(f.code.sends.empty());
  }
}

// Stop and the question "Cancel?": OK ends the load with nothing sent, Cancel goes on; under
// a macro "Processing canceled" follows.
TEST(ProgramFileLoaders, StopAsksToCancel) {
  // symbolPhase puts a prog.sym beside the file, so that the stop meets the symbol file, which is
  // read before the records.
  struct Case {
    bool sRecords, symbolPhase, macro;
    int answer, result;
    std::string boxes;
  } cases[] = {
      {false, false, false, IDOK, 0, "Cancel?"},
      {false, false, false, IDCANCEL, 1, "Cancel?"},
      {false, false, true, IDOK, 0, "Cancel?"},
      {true, false, false, IDOK, 0, "Cancel?"},
      {true, false, false, IDCANCEL, 1, "Cancel?"},
      {true, true, false, IDOK, 0, "Cancel?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.sRecords << c.symbolPhase << c.macro << c.answer);
    ProgramFileFixture f;
    f.app->m_bMacroRunning = c.macro;
    std::string name = c.sRecords ? "prog.s" : "prog.hex";
    f.write(name, c.sRecords ? kS0 + S2Line(0x100, {1}) + S2Line(0x200, {2}) + kS8
                             : HexData(0x100, {1}) + HexData(0x200, {2}));
    if (c.symbolPhase) f.write("prog.sym", kSymFile);
    std::unique_ptr<CProgramFileLoader> loader;
    if (c.sRecords)
      loader = std::make_unique<CSRecordFileLoader>(f.path(name), kAll, CCodeAddress(0), CCodeAddress(0xFFFFF), f.memories());
    else
      loader = std::make_unique<CHexFileLoader>(f.path(name), kAll, CCodeAddress(0), CCodeAddress(0xFFFFF), f.memories());
    f.ui.PressStopAtPump(1);
    f.ui.QueueAnswer(c.answer);
    EXPECT_EQ(loader->Load(), c.result);
    EXPECT_EQ(f.boxes(), c.boxes);
    EXPECT_EQ(f.textLog.text, c.macro ? "\r\nProcessing canceled" : "");
    EXPECT_EQ(f.code.sends.empty(), c.result == 0);
  }
}

// LOAD_CLEAR_SYMBOLS drops the user symbols and an absolute program's debug information
// before the file's symbols come; without it they stay.
TEST(ProgramFileLoaders, ClearSymbols) {
  // The list needs one element type, so the combined flags are made unsigned like kAll.
  for (unsigned flags : {kAll, unsigned{LOAD_CONTENT | LOAD_SYMBOLS}}) {
    SCOPED_TRACE(flags);
    ProgramFileFixture f;
    symInfo old;
    old.name = "OLD";
    f.app->m_DbgInfo.addSymbol(old);
    f.app->m_bDebugInfoLoaded = 1;
    g_strProgramName = "MODULE";
    f.write("prog.hex", "0 NEW 1H 0 C\n" + kHexEnd);
    EXPECT_EQ(CHexFileLoader(f.path("prog.hex"), flags, CCodeAddress(0), CCodeAddress(0xFFFFF), f.memories()).Load(), 1);
    bool cleared = flags & LOAD_CLEAR_SYMBOLS;
    EXPECT_EQ(f.symbols(), cleared ? "NEW:0:0:1" : "NEW:0:0:1 OLD:0:0:0");
    EXPECT_EQ(f.app->m_bDebugInfoLoaded, cleared ? 0 : 1);
    EXPECT_EQ(g_strProgramName.IsEmpty(), cleared);
    // A global that still holds MODULE after the pass that clears nothing.
    g_strProgramName.Empty();
  }
}

// A name without an extension, or with a bare dot, is completed with one that fits the form and
// exists on disk. An extension that is spelled out is taken as it is, so prog.hex does not find
// prog.HEX; that row relies on a file system that tells case apart.
TEST(ProgramFileLoaders, FileNames) {
  struct Case {
    bool sRecords;
    const char* given;
    const char* onDisk;
    bool opens;
  } cases[] = {
      {false, "prog", "prog.hex", true},   {false, "prog.", "prog.hex", true}, {false, "prog", "prog.HEX", true},
      {false, "prog.HEX", "prog.HEX", true}, {false, "prog.txt", "prog.txt", true}, {false, "prog.hex", "prog.HEX", false},
      {true, "prog", "prog.s", true},      {true, "prog.S", "prog.S", true},   {true, "prog.mot", "prog.mot", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.given) + " with " + c.onDisk);
    ProgramFileFixture f;
    f.write(c.onDisk, c.sRecords ? kS0 + kS8 : kHexEnd);
    std::unique_ptr<CProgramFileLoader> loader;
    if (c.sRecords)
      loader = std::make_unique<CSRecordFileLoader>(f.path(c.given), kAll, CCodeAddress(0), CCodeAddress(0xFFFFF), f.memories());
    else
      loader = std::make_unique<CHexFileLoader>(f.path(c.given), kAll, CCodeAddress(0), CCodeAddress(0xFFFFF), f.memories());
    EXPECT_EQ(loader->IsOpen(), c.opens);
    EXPECT_EQ(f.boxes(), c.opens ? "" : "Error opening file");
    if (c.opens) {
      // The path holds the completed name as found on disk: prog becomes prog.HEX when that is the
      // file.
      EXPECT_EQ(loader->m_strPath.str(), f.path(c.onDisk));
    }
  }
}

}  // namespace

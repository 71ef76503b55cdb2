// The program file savers over a fake target whose bytes tell their addresses: the names
// they save under, the records of a range with its unusable areas, the segment records,
// the range clipped to the highest code address, the symbols, the warning of left-out
// bytes, Stop, and the failures of the write and of the rename, which leave the old
// target whole and no temporary file behind.
#include <gtest/gtest.h>

#include <cerrno>

#include "ProgramLines.h"
#include "SaverFixture.h"
#include "files/SavingFile.h"
#include "files/ProgramFileSavers.h"
#include "target/TargetConnection.h"

namespace {

using Area = FakeProgramMemory::Area;
// With kBoth the Intel HEX saver puts the symbol lines ahead of the data in the one file, while
// the S-record saver writes them to a .sym file of their own.
constexpr unsigned kData = SAVE_DATA, kBoth = SAVE_DATA | SAVE_SYMBOLS;
const std::string kSkipped = "This file include invalid areas.\r\nThey were skipped.";

// Rows are filled by position, so the order of the fields matters. The fields with defaults come
// last so that a plain row can stop early; a row that needs a late one, such as symFile, has to
// spell out everything before it.
struct SaveCase {
  const char* what;
  bool sRecords;
  std::string name;
  // Both ends belong to the range: 0x1005 to 0x1008 is four bytes.
  DWORD start, end;
  // 1 for a finished save, 0 for a name refused before saving, -1 for a range or write that fails
  // inside Save.
  int result;
  std::string saved;     // the file the target then holds ("" for none)
  std::string contents;  // its text
  // The texts of the message boxes shown, joined with " | "; empty means that no box may appear.
  std::string boxes = "";
  // With 0 the bytes are still left out, but no box tells of it.
  BOOL warn = 1;
  unsigned options = kData;
  // Each area is first address, last address and kind. In these rows bytes of kind 2, 4 and 1024
  // are saved and those of 1, 8, 16 and 512 left out; an address that no area covers is left out
  // too.
  std::vector<Area> code = {{0, 0xFFFF, 2}};
  std::vector<Area> general = {{0x10000, 0xFFFFF, 2}};
  // Goes into g_dwCodeEnd. With 0x1007, a range of 0x1000 to 0x2000 saves just the eight bytes up
  // to 0x1007, while a start of 0x1008 ends in the range error.
  DWORD codeEnd = 0xFFFFF;
  // Empty also means that prog.sym must not exist, since the test adds it to the expected folder
  // listing only for a text given here.
  std::string symFile = "";  // the S-record saver's symbol file
};

// Symbol lines have to be part of the argument, because they stand before the data and the end
// record stays last.
std::string hexRecords(const std::string& records) { return records + kHexEnd; }
std::string sRecords(const std::string& records) { return kS0 + records + kS8; }

// Records break at multiples of 16, not after 16 bytes from the start: 0x1005 to 0x1016 gives 11
// bytes up to 0x100F and then 7 from 0x1010. A range of at most 16 bytes, such as 0x1005 to
// 0x1008, may fit in one record.
TEST(ProgramFileSavers, NamesRangesAreasAndSymbols) {
  // An Intel HEX address has 16 bits, so a segment record comes before data above 0xFFFF. For
  // 0xF0010 it holds F000 and the data record has offset 0x0010; its checksum is 0C because 02 +
  // 02 + F0 is F4 and F4 + 0C is 100. S2 records hold 24-bit addresses and need no such record.
  const std::vector<SaveCase> cases = {
    {"no extension gets .hex", false, "prog", 0x1005, 0x1016, 1, "prog.hex",
     hexRecords(HexData(0x1005, Bytes(11, 0x05)) + HexData(0x1010, Bytes(7, 0x10)))},
    {"a name ending in a dot gets .s", true, "prog.", 0x1005, 0x1016, 1, "prog.s",
     sRecords(S2Line(0x1005, Bytes(11, 0x05)) + S2Line(0x1010, Bytes(7, 0x10)))},
    {".HEX is saved as .hex", false, "PROG.HEX", 0x1005, 0x1008, 1, "PROG.hex", hexRecords(HexData(0x1005, Bytes(4, 5)))},
    {"a short range is one record (S)", true, "prog.S", 0x1005, 0x1008, 1, "prog.s", sRecords(S2Line(0x1005, Bytes(4, 5)))},
    {".bin is refused", false, "prog.bin", 0x1000, 0x100F, 0, "", "", "Invalid extension specified"},
    {".hex is refused by the S-record saver", true, "prog.hex", 0x1000, 0x100F, 0, "", "", "Invalid extension specified"},
    {"from segment 0 into segment 1", false, "prog", 0xFFF0, 0x1000F, 1, "prog.hex",
     hexRecords(HexData(0xFFF0, Bytes(16, 0xF0)) + ":020000021000EC\n" + HexData(0, Bytes(16, 0)))},
    {"a range in segment 1 starts with its segment record", false, "prog", 0x10000, 0x10003, 1, "prog.hex",
     hexRecords(":020000021000EC\n" + HexData(0, Bytes(4, 0)))},
    {"segment 15", false, "prog", 0xF0010, 0xF0011, 1, "prog.hex", hexRecords(":02000002F0000C\n" + HexData(0x10, {0x10, 0x11}))},
    {"S-records carry linear addresses", true, "prog", 0xFFFC, 0x10003, 1, "prog.s",
     sRecords(S2Line(0xFFFC, Bytes(4, 0xFC)) + S2Line(0x10000, Bytes(4, 0)))},
    {"a short range is cut where the segment ends", false, "prog", 0xFFFC, 0x10003, 1, "prog.hex",
     hexRecords(HexData(0xFFFC, Bytes(4, 0xFC)) + ":020000021000EC\n" + HexData(0, Bytes(4, 0)))},
    {"unusable bytes ahead of a record's usable ones", false, "prog", 0x1000, 0x100F, 1, "prog.hex",
     hexRecords(HexData(0x100A, Bytes(6, 0x0A))), "", 1, kData, {{0, 0x0FFF, 2}, {0x1000, 0x1009, 1}, {0x100A, 0xFFFF, 4}}},
    {"unusable bytes inside a record split it", false, "prog", 0x1000, 0x100F, 1, "prog.hex",
     hexRecords(HexData(0x1000, Bytes(4, 0)) + HexData(0x1008, Bytes(8, 8))), kSkipped, 1, kData,
     {{0, 0x1003, 2}, {0x1004, 0x1007, 512}, {0x1008, 0xFFFF, 2}}},
    {"usable bytes followed by unusable ones", true, "prog", 0x1000, 0x100F, 1, "prog.s",
     sRecords(S2Line(0x1000, Bytes(12, 0))), kSkipped, 1, kData, {{0, 0x100B, 2}, {0x100C, 0xFFFF, 8}}},
    {"no usable byte in a record", false, "prog", 0x1000, 0x101F, 1, "prog.hex", hexRecords(HexData(0x1010, Bytes(16, 0x10))),
     kSkipped, 1, kData, {{0x1010, 0xFFFF, 2}}},
    {"left out while no address was given: no warning", false, "prog", 0x1000, 0x100F, 1, "prog.hex",
     hexRecords(HexData(0x1000, Bytes(4, 0)) + HexData(0x1008, Bytes(8, 8))), "", 0, kData,
     {{0, 0x1003, 2}, {0x1004, 0x1007, 1}, {0x1008, 0xFFFF, 2}}},
    {"a higher segment's record goes with its first byte", false, "prog", 0x10000, 0x1002F, 1, "prog.hex",
     hexRecords(":020000021000EC\n" + HexData(0x10, Bytes(16, 0x10))), kSkipped, 1, kData, {{0, 0xFFFF, 2}},
     {{0x10000, 0x10003, 1}, {0x10004, 0x1001F, 2}, {0x10020, 0xFFFFF, 8}}},
    {"a segment left out whole keeps its segment record", false, "prog", 0x1FFF0, 0x2000F, 1, "prog.hex",
     hexRecords(":020000021000EC\n:020000022000DC\n" + HexData(0, Bytes(16, 0))), kSkipped, 1, kData, {{0, 0xFFFF, 2}},
     {{0x10000, 0x1FFFF, 16}, {0x20000, 0xFFFFF, 1024}}},
    {"the end is lowered to the highest code address", true, "prog", 0x1000, 0x2000, 1, "prog.s",
     sRecords(S2Line(0x1000, Bytes(8, 0))), "", 1, kData, {{0, 0xFFFF, 2}}, {{0x10000, 0xFFFFF, 2}}, 0x1007},
    {"a start above it", false, "prog", 0x1008, 0x2000, -1, "", "", "Specified address out of valid range", 1, kData,
     {{0, 0xFFFF, 2}}, {{0x10000, 0xFFFFF, 2}}, 0x1007},
    {"a start above the end", true, "prog", 0x1008, 0x1007, -1, "", "", "Specified address out of valid range"},
    {"symbols asked for when there are none (HEX)", false, "prog", 0x1000, 0x1001, 1, "prog.hex",
     hexRecords(" $\n" + HexData(0x1000, {0, 1})), "", 1, kBoth},
    {"symbols asked for when there are none (S)", true, "prog", 0x1000, 0x1001, 1, "prog.s", sRecords(S2Line(0x1000, {0, 1})),
     "", 1, kBoth, {{0, 0xFFFF, 2}}, {{0x10000, 0xFFFFF, 2}}, 0xFFFFF, " $\n"},
    {"symbols only", false, "prog", 0x1000, 0x1001, 1, "prog.hex", hexRecords(" $\n"), "", 1, SAVE_SYMBOLS},
  };
  // A new fixture for each row gives it an empty folder, box list and memory, so rows can be added
  // or moved freely.
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.what);
    SaverFixture f;
    f.code.areas = c.code;
    f.general.areas = c.general;
    // The fill is widened to whole 16-byte lines, 0x1005 to 0x1016 becoming 0x1000 to 0x101F, and
    // split at 0x10000 between the two memories. When the range lies in one segment only, the call
    // for the other memory gets a start above its end and must fill nothing.
    SaverFixture::fillTarget(f.code, c.start & 0xFFFF0, std::min<DWORD>(c.end | 0xF, 0xFFFF));
    SaverFixture::fillTarget(f.general, std::max<DWORD>(c.start & 0xFFFF0, 0x10000), c.end | 0xF);
    // This is a global, so each row sets its own value before the saver is built; a limit of
    // 0x1007 from one row must not cut the next.
    g_dwCodeEnd = c.codeEnd;
    std::unique_ptr<CProgramFileSaver> saver;
    CCodeAddress start(c.start), end(c.end);
    if (c.sRecords)
      saver = std::make_unique<CSRecordFileSaver>(f.out(c.name), c.options, start, end, c.warn, f.memories());
    else
      saver = std::make_unique<CHexFileSaver>(f.out(c.name), c.options, start, end, c.warn, f.memories());
    // A refused name shows its box in the constructor, so Save is not called and the row counts as
    // 0.
    int result = saver->IsReady() ? saver->Save() : 0;
    // The saver goes before the folder is listed, so the listing shows what remains after its
    // destructor has run.
    saver.reset();
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(f.boxes(), c.boxes);
    std::string expectedEntries = c.saved;
    if (!c.symFile.empty()) expectedEntries += " prog.sym";
    // The whole folder is compared, so a temporary file left behind fails the row just as a
    // missing target does.
    EXPECT_EQ(f.outEntries(), expectedEntries);
    if (!c.saved.empty()) {
      EXPECT_EQ(f.readOut(c.saved), c.contents);
    }
    if (!c.symFile.empty()) {
      EXPECT_EQ(f.readOut("prog.sym"), c.symFile);
    }
  }
}

// Symbols of every kind, in the lines the loaders read back.
TEST(ProgramFileSavers, SymbolLines) {
  // The line holds name, value, segment and kind. Value and segment are in hexadecimal without
  // leading zeros, so segment 0xF reads "FH", and the type picks the letters at the end.
  struct Case {
    BYTE type;
    DWORD value;
    BYTE segment;
    const char* line;
  } cases[] = {{0, 0x100, 0, "0 START 100H 0H C\n"},    {1, 0x8000, 0, "0 START 8000H 0H D\n"},
               {2, 0x40007, 0, "0 START 40007H 0H B\n"}, {5, 0x12345678, 0, "0 START 12345678H 0H N\n"},
               {8, 0xE000, 0, "0 START E000H 0H ND\n"},  {9, 0x70000, 0, "0 START 70000H 0H NB\n"},
               {10, 0x2000, 1, "0 START 2000H 1H T\n"},  {11, 0x1000F, 0xF, "0 START 1000FH FH TB\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Both savers must write the same lines; they differ in the file that takes them and in the
    // end record, which only the HEX form adds.
    for (bool sForm : {false, true}) {
      SaverFixture f;
      symInfo symbol;
      symbol.type = c.type;
      symbol.value = c.value;
      symbol.segment = c.segment;
      symbol.name = "START";
      // The symbol has to be in the debug information before Save, or the output would be just the
      // closing " $" line.
      f.app->m_DbgInfo.addSymbol(symbol);
      std::unique_ptr<CProgramFileSaver> saver;
      if (sForm)
        saver = std::make_unique<CSRecordFileSaver>(f.out("p"), SAVE_SYMBOLS, CCodeAddress(0), CCodeAddress(0), 1, f.memories());
      else
        saver = std::make_unique<CHexFileSaver>(f.out("p"), SAVE_SYMBOLS, CCodeAddress(0), CCodeAddress(0), 1, f.memories());
      ASSERT_EQ(saver->Save(), 1);
      // " $" closes the symbol block even when it is empty. No data record follows, as
      // SAVE_SYMBOLS alone ignores the bytes of the range.
      std::string lines = std::string(c.line) + " $\n";
      EXPECT_EQ(f.readOut(sForm ? "p.sym" : "p.hex"), sForm ? lines : lines + kHexEnd);
    }
  }
}

// Stop during the records: OK ends the save and keeps the old target; Cancel goes on;
// while a macro runs Stop ends it at once, unasked.
TEST(ProgramFileSavers, Stop) {
  struct Case {
    const char* what;
    bool macro;
    // An answer is queued only where a question is expected.
    int answer;  // 0: no question
    int result;
  } cases[] = {{"OK", false, IDOK, 0}, {"Cancel", false, IDCANCEL, 1}, {"a macro runs", true, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool sForm : {false, true}) {
      SaverFixture f;
      f.app->m_bMacroRunning = c.macro;
      std::string name = sForm ? "prog.s" : "prog.hex";
      // The unnamed stream is destroyed at the end of the statement, so "old" is on disk and the
      // file closed before the saver opens its target.
      std::ofstream(f.out(name)) << "old";
      if (c.answer) f.ui.QueueAnswer(c.answer);
      // Stop has to be set up before Save. The range 0x1000 to 0x10FF makes 16 records, which
      // leaves plenty to write when the second pump comes.
      f.ui.PressStopAtPump(2);
      std::unique_ptr<CProgramFileSaver> saver;
      CCodeAddress start(0x1000), end(0x10FF);
      if (sForm)
        saver = std::make_unique<CSRecordFileSaver>(f.out(name), kBoth, start, end, 1, f.memories());
      else
        saver = std::make_unique<CHexFileSaver>(f.out(name), kBoth, start, end, 1, f.memories());
      EXPECT_EQ(saver->Save(), c.result);
      saver.reset();
      EXPECT_EQ(f.boxes(), c.answer ? "Cancel?" : "");
      // This compares two truths: the old text must survive exactly when the save was stopped, and
      // must be gone when Cancel let it go on.
      EXPECT_EQ(f.readOut(name) == "old", c.result == 0);
      // A stopped S-record save must not leave a prog.sym either, although its symbols were asked
      // for; the file appears only with the finished save.
      EXPECT_EQ(f.outEntries(), sForm && c.result == 1 ? "prog.s prog.sym" : name);
    }
  }
}

// Every write of a save fails in turn (a full disk, any other cause), and then the
// rename: each leaves the old targets whole and no temporary file.
TEST(ProgramFileSavers, FailuresLeaveTheOldFiles) {
  for (bool sForm : {false, true}) {
    SCOPED_TRACE(sForm ? "S-records" : "Intel HEX");
    // Counting and failing runs share this function, so that write number n means the same write
    // in both. The savers are temporaries and are destroyed before the caller looks at the folder.
    auto save = [sForm](SaverFixture& f) {
      symInfo symbol;
      symbol.name = "START";
      f.app->m_DbgInfo.addSymbol(symbol);
      std::ofstream(f.out(sForm ? "prog.s" : "prog.hex")) << "old";
      if (sForm) std::ofstream(f.out("prog.sym")) << "old";
      CCodeAddress start(0x1000), end(0x103F);
      if (sForm) return CSRecordFileSaver(f.out("prog"), kBoth, start, end, 1, f.memories()).Save();
      return CHexFileSaver(f.out("prog"), kBoth, start, end, 1, f.memories()).Save();
    };
    int writes = 0;
    {
      SaverFixture f;
      // Zeros and false inject no fault; the object only counts. The enclosing block ends its life
      // before the loop creates others.
      ScopedSaveFaults counting(0, 0, false);
      ASSERT_EQ(save(f), 1);
      writes = counting.m_nWrites;
      ASSERT_GE(writes, 7);  // the symbol lines, four records and the end at least
    }
    struct Fault {
      // Counted from 1; 0 means that no write fails, which the rename fault uses.
      int write;
      int error;
      bool rename;
      const char* box;
    };
    std::vector<Fault> faults;
    for (int n = 1; n <= writes; ++n) {
      // A full disk has a box of its own, and another cause, here EIO, gets the general one.
      faults.push_back({n, ENOSPC, false, "Disk full"});
      faults.push_back({n, EIO, false, "Error writing file"});
    }
    // The S-record save has two files to rename, the records and the symbols, and each failed
    // rename shows its box, so the text appears twice.
    faults.push_back({0, 0, true, sForm ? "Error changing file name | Error changing file name" : "Error changing file name"});
    for (const Fault& fault : faults) {
      SCOPED_TRACE(fault.rename ? std::string("the rename") : "write " + std::to_string(fault.write) + " " + fault.box);
      SaverFixture f;
      ScopedSaveFaults injected(fault.write, fault.error, fault.rename);
      EXPECT_EQ(save(f), -1);
      EXPECT_EQ(f.boxes(), fault.box);
      // With symbols there are two old files, and a fault in either one's writing must spare both.
      EXPECT_EQ(f.outEntries(), sForm ? "prog.s prog.sym" : "prog.hex");
      EXPECT_EQ(f.readOut(sForm ? "prog.s" : "prog.hex"), "old");
      if (sForm) {
        EXPECT_EQ(f.readOut("prog.sym"), "old");
      }
    }
  }
}

// A target that cannot be written is refused before anything is written, and an
// existing one is neither created nor changed by the test.
TEST(ProgramFileSavers, TargetThatCannotBeWritten) {
  SaverFixture f;
  // A folder that bears the target's name exists but cannot be opened for writing as a file.
  std::filesystem::create_directory(f.out("folder.hex"));
  CHexFileSaver folder(f.out("folder.hex"), kData, CCodeAddress(0), CCodeAddress(0xF), 1, f.memories());
  EXPECT_FALSE(folder.IsReady());
  // Here the parent folder is missing. The saver must not create it, which the listing at the end
  // proves.
  CHexFileSaver missingFolder(f.out("none/prog.hex"), kData, CCodeAddress(0), CCodeAddress(0xF), 1, f.memories());
  EXPECT_FALSE(missingFolder.IsReady());
  // Both boxes come from the constructors, as Save is never called here.
  EXPECT_EQ(f.boxes(), "Cannot write specified file | Cannot write specified file");
  EXPECT_EQ(f.outEntries(), "folder.hex");
}

// Two saves into one folder at once, both ready before either writes, do not meet.
TEST(ProgramFileSavers, TwoSavesAtOnce) {
  SaverFixture f;
  SaverFixture::fillTarget(f.code, 0x1000, 0x101F);
  // The first and third savers share the target a.hex, and the second shares only the stem, so
  // temporary files named after the target or the stem alone would collide.
  CHexFileSaver first(f.out("a"), kData, CCodeAddress(0x1000), CCodeAddress(0x1003), 1, f.memories());
  CSRecordFileSaver second(f.out("a"), kBoth, CCodeAddress(0x1010), CCodeAddress(0x1013), 1, f.memories());
  CHexFileSaver third(f.out("a"), kData, CCodeAddress(0x1010), CCodeAddress(0x1011), 1, f.memories());
  ASSERT_TRUE(first.IsReady() && second.IsReady() && third.IsReady());
  // The savers run in another order than they were built, so nothing may depend on the first one
  // built finishing first.
  EXPECT_EQ(second.Save(), 1);
  EXPECT_EQ(first.Save(), 1);
  EXPECT_EQ(third.Save(), 1);
  // The third save ran last and replaces the first one's file whole: two bytes from 0x1010 and
  // nothing of 0x1000.
  EXPECT_EQ(f.readOut("a.hex"), hexRecords(HexData(0x1010, {0x10, 0x11})));
  EXPECT_EQ(f.readOut("a.s"), sRecords(S2Line(0x1010, Bytes(4, 0x10))));
  // All three savers still exist here, so their temporary files must be gone once Save returns,
  // not just after destruction.
  EXPECT_EQ(f.outEntries(), "a.hex a.s a.sym");
}

// A failed read of the target ends the save with -1 and keeps the old target.
TEST(ProgramFileSavers, FailedRead) {
  // One address for each of the two memories, both inside the 16-byte line that is saved: 0x1003
  // in 0x1000 to 0x100F, and 0x10012 in 0x10010 to 0x1001F.
  for (DWORD at : {0x1003u, 0x10012u}) {
    SCOPED_TRACE(at);
    SaverFixture f;
    std::ofstream(f.out("prog.hex")) << "old";
    (at < 0x10000 ? f.code : f.general).failReadAt = at;
    CHexFileSaver saver(f.out("prog"), kData, CCodeAddress(at & ~0xFu), CCodeAddress(at | 0xF), 1, f.memories());
    EXPECT_EQ(saver.Save(), -1);
    EXPECT_EQ(f.readOut("prog.hex"), "old");
    EXPECT_EQ(f.outEntries(), "prog.hex");
  }
}

}  // namespace

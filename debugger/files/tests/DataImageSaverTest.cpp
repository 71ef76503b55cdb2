// The data image savers over a fake data side whose bytes tell which memory gave them:
// the names they save under, the records of a range and of each NVRAM range, the areas a
// record's first address must lie in, the SFR save ranges cut to the request, the head
// lines, Stop, and the failures of the write and of the rename.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "FakeDataImageMemory.h"
#include "ProgramLines.h"
#include "SaverFixture.h"
#include "files/SavingFile.h"
#include "files/DataImageLoaders.h"
#include "files/DataImageSavers.h"
#include "target/AreaLists.h"
#include "target/TargetResources.h"

namespace {

using Area = FakeDataImageMemory::Area;
enum Kind { Ram, Sfr, Xnv, Snv };
const std::string kSkipped = "This file include invalid areas.\r\nThey were skipped.";

// n bytes from `first` as the memory gives them.
std::vector<unsigned> bytesOf(DWORD first, unsigned n, BYTE (*memory)(DWORD) = FakeDataImageMemory::DataByte) {
  std::vector<unsigned> bytes;
  for (unsigned i = 0; i < n; ++i) bytes.push_back(memory(first + i));
  return bytes;
}
std::vector<unsigned> generalBytes(DWORD first, unsigned n) { return bytesOf(first, n, FakeDataImageMemory::GeneralByte); }
std::vector<unsigned> sfrBytes(DWORD first, unsigned n) { return bytesOf(first, n, FakeDataImageMemory::SfrByte); }
std::string ramFile(const std::string& records) { return kS0 + records + kS8; }

struct Range {
  DWORD first, last;
};

struct DataSaveCase {
  const char* what;
  Kind kind;
  std::string name;
  int result;
  std::string saved;
  std::string contents;
  std::string boxes = "";
  DWORD start = 0, end = 0;
  std::vector<Range> ranges = {};  // NVRAM or SFR save ranges
  std::vector<Area> dataMap = {{0, 0xFFFF, 8}};
  std::vector<Area> generalMap = {{0x10000, 0xFFFFF, 16}};
  BOOL warn = 1;
  CString comment = "";
};

struct DataSaverFixture : SaverFixture {
  FakeDataImageMemory memory;
  CNvramMapCollection nvram;
  CSfrsavRangeCollection sfrRanges;
  DataSaverFixture() {
    g_pNvramMap = &nvram;
    app->m_pSfrSaveRanges = &sfrRanges;
  }
  ~DataSaverFixture() {
    g_pNvramMap = nullptr;
    app->m_pSfrSaveRanges = nullptr;
  }
  std::unique_ptr<CDataImageSaver> make(Kind kind, const std::string& name, DWORD start = 0, DWORD end = 0,
                                        const CString& comment = "", BOOL warn = 1) {
    CDataAddress first(start), last(end);
    switch (kind) {
      case Ram:
        return std::make_unique<CRamSRecordFileSaver>(out(name), first, last, comment, warn, memory);
      case Sfr:
        return std::make_unique<CSfrSRecordFileSaver>(out(name), first, last, comment, warn, memory);
      case Xnv:
        return std::make_unique<CXnvFileSaver>(out(name), memory);
      case Snv:
        return std::make_unique<CSnvFileSaver>(out(name), memory);
    }
    return nullptr;
  }
};

TEST(DataImageSavers, NamesRangesAreasAndHeadLines) {
  const std::vector<Area> kSfrAndRomWindow = {{0, 0x7FFF, 8}, {0x8000, 0x8003, 8192}, {0x8004, 0xEFFF, 16},
                                              {0xF000, 0xF007, 4096}, {0xF008, 0xFFFF, 8}};
  const std::vector<DataSaveCase> cases = {
    {"no extension gets .ram", Ram, "data", 1, "data.ram", ramFile(S2Line(0x100, bytesOf(0x100, 2))), "", 0x100, 0x101},
    {"a name ending in a dot", Sfr, "data.", 1, "data.ram", ramFile(""), "", 0x100, 0x101},
    {".RAM is saved as .ram", Ram, "DATA.RAM", 1, "DATA.ram", ramFile(S2Line(0x100, bytesOf(0x100, 2))), "", 0x100, 0x101},
    {".bin is refused", Ram, "data.bin", 0, "", "", "Invalid extension specified", 0x100, 0x101},
    {".bin is refused by the SFR saver", Sfr, "data.bin", 0, "", "", "Invalid extension specified", 0x100, 0x101},
    {"the NVRAM savers keep another name", Xnv, "image.bin", 1, "image.bin", kHexEnd},
    {".XNV is saved as .xnv", Xnv, "image.XNV", 1, "image.xnv", kHexEnd},
    {"no extension gets .snv", Snv, "image", 1, "image.snv", kS0 + kS8},
    {"a record up to the first multiple of 16", Ram, "data", 1, "data.ram",
     ramFile(S2Line(0x105, bytesOf(0x105, 11)) + S2Line(0x110, bytesOf(0x110, 7))), "", 0x105, 0x116},
    {"a short range", Ram, "data", 1, "data.ram", ramFile(S2Line(0x105, bytesOf(0x105, 4))), "", 0x105, 0x108},
    {"data memory, then physical-segment memory", Ram, "data", 1, "data.ram",
     ramFile(S2Line(0xFFF0, bytesOf(0xFFF0, 16)) + S2Line(0x10000, generalBytes(0x10000, 16))), "", 0xFFF0, 0x1000F},
    {"records starting in the ROM window and in the SFR area are left out", Ram, "data", 1, "data.ram",
     ramFile(S2Line(0x7FF0, bytesOf(0x7FF0, 16)) + S2Line(0x8010, bytesOf(0x8010, 16))), kSkipped, 0x7FF0, 0x801F,
     {}, kSfrAndRomWindow},
    {"... whatever the later bytes of the record", Ram, "data", 1, "data.ram", ramFile(S2Line(0xF010, bytesOf(0xF010, 4))),
     kSkipped, 0xF000, 0xF013, {}, kSfrAndRomWindow},
    {"... without a word when no range was given", Ram, "data", 1, "data.ram", ramFile(S2Line(0xF010, bytesOf(0xF010, 4))),
     "", 0xF000, 0xF013, {}, kSfrAndRomWindow, {{0x10000, 0xFFFFF, 16}}, 0},
    {"physical-segment areas SD, UD, SCD and UCD", Ram, "data", 1, "data.ram",
     ramFile(S2Line(0x10000, generalBytes(0x10000, 16)) + S2Line(0x10010, generalBytes(0x10010, 16)) +
             S2Line(0x10020, generalBytes(0x10020, 16)) + S2Line(0x10030, generalBytes(0x10030, 16))),
     kSkipped, 0x10000, 0x1005F, {}, {{0, 0xFFFF, 8}},
     {{0x10000, 0x1000F, 8}, {0x10010, 0x1001F, 16}, {0x10020, 0x1002F, 32}, {0x10030, 0x1003F, 64},
      {0x10040, 0x1004F, 2}}},
    {"a range that is none", Ram, "data", -1, "", "", "Specified address out of valid range", 0x200, 0x1FF},
    {"SFR save ranges cut to the request", Sfr, "sfr", 1, "sfr.ram",
     ramFile(S2Line(0xF080, sfrBytes(0xF080, 16)) + S2Line(0xF090, sfrBytes(0xF090, 16)) + S2Line(0xF0A0, sfrBytes(0xF0A0, 16)) +
             S2Line(0xF0B0, sfrBytes(0xF0B0, 16)) + S2Line(0xF0C0, sfrBytes(0xF0C0, 16)) + S2Line(0xF0D0, sfrBytes(0xF0D0, 16)) +
             S2Line(0xF0E0, sfrBytes(0xF0E0, 16)) + S2Line(0xF0F0, sfrBytes(0xF0F0, 16)) + S2Line(0xF800, sfrBytes(0xF800, 9))),
     "", 0xF080, 0xF808, {{0xF000, 0xF0FF}, {0xF800, 0xF80F}, {0xF900, 0xF90F}}, {{0, 0xEFFF, 8}, {0xF000, 0xFFFF, 4096}}},
    {"records of SFR save ranges starting outside the SFR area", Sfr, "sfr", 1, "sfr.ram",
     ramFile(S2Line(0xF010, sfrBytes(0xF010, 16))), kSkipped, 0xEFF0, 0xF01F, {{0xEFF0, 0xF01F}},
     {{0, 0xEFFF, 8}, {0xF000, 0xF004, 8}, {0xF005, 0xFFFF, 4096}}},
    {"an SFR save range whose start lies above its end", Sfr, "sfr", -1, "", "", "Specified address out of valid range",
     0xF000, 0xF0FF, {{0xF010, 0xF00F}}},
    {"NVRAM records from the range's start (HEX)", Xnv, "image", 1, "image.xnv",
     HexData(0xE005, bytesOf(0xE005, 16)) + HexData(0xE015, bytesOf(0xE015, 16)) + kHexEnd, "", 0, 0,
     {{0xE005, 0xE024}}},
    {"NVRAM records from the range's start (S)", Snv, "image", 1, "image.snv",
     ramFile(S2Line(0xE005, bytesOf(0xE005, 16)) + S2Line(0xE015, bytesOf(0xE015, 16)) + S2Line(0xE025, bytesOf(0xE025, 2))),
     "", 0, 0, {{0xE005, 0xE026}}},
    {"every NVRAM range", Xnv, "image", 1, "image.xnv",
     HexData(0xE000, bytesOf(0xE000, 2)) + HexData(0xE100, bytesOf(0xE100, 1)) + kHexEnd, "", 0, 0,
     {{0xE000, 0xE001}, {0xE100, 0xE100}}},
    {"the HEX image holds segment 0 only", Xnv, "image", 1, "image.xnv", HexData(0xFFFE, bytesOf(0xFFFE, 2)) + kHexEnd,
     kSkipped, 0, 0, {{0xFFFE, 0x10001}, {0x20000, 0x2000F}}},
    {"the S-record image holds every segment", Snv, "image", 1, "image.snv",
     ramFile(S2Line(0xFFFE, bytesOf(0xFFFE, 4)) + S2Line(0x20000, bytesOf(0x20000, 1))), "", 0, 0,
     {{0xFFFE, 0x10001}, {0x20000, 0x20000}}},
    {"the comment line", Ram, "data", 1, "data.ram", ";test run\n" + ramFile(S2Line(0x100, bytesOf(0x100, 1))), "", 0x100,
     0x100, {}, {{0, 0xFFFF, 8}}, {{0x10000, 0xFFFFF, 16}}, 1, "test run"},
    {"a comment of two lines keeps its first", Sfr, "data", 1, "data.ram", ";first\n" + ramFile(""), "", 0x100, 0x100, {},
     {{0, 0xFFFF, 8}}, {{0x10000, 0xFFFFF, 16}}, 1, "first\r\nsecond"},
  };
  for (const DataSaveCase& c : cases) {
    SCOPED_TRACE(c.what);
    DataSaverFixture f;
    f.memory.dataMap = c.dataMap;
    f.memory.generalMap = c.generalMap;
    for (const Range& r : c.ranges) {
      DATARANGE range{CDataAddress(r.first), CDataAddress(r.last)};
      (c.kind == Sfr ? static_cast<CList<DATARANGE>&>(f.sfrRanges) : f.nvram).AddTail(range);
    }
    std::unique_ptr<CDataImageSaver> saver = f.make(c.kind, c.name, c.start, c.end, c.comment, c.warn);
    int result = saver->IsReady() ? saver->Save() : 0;
    saver.reset();
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(f.boxes(), c.boxes);
    EXPECT_EQ(f.outEntries(), c.saved);
    if (!c.saved.empty()) {
      EXPECT_EQ(f.readOut(c.saved), c.contents);
    }
  }
}

// Stop during the records, a failed read, and every write and the rename failing in
// turn: the old target stays as it was and no temporary file is left.
TEST(DataImageSavers, StopAndFailuresLeaveTheOldFile) {
  for (Kind kind : {Ram, Sfr, Xnv, Snv}) {
    SCOPED_TRACE(kind);
    std::string name = kind == Xnv ? "image.xnv" : kind == Snv ? "image.snv" : "data.ram";
    auto prepare = [&](DataSaverFixture& f) {
      std::ofstream(f.out(name)) << "old";
      f.memory.dataMap = {{0, 0xEFFF, 8}, {0xF000, 0xFFFF, 4096}};
      f.nvram.AddTail(DATARANGE(CDataAddress(0xE000), CDataAddress(0xE03F)));
      f.sfrRanges.AddTail(DATARANGE(CDataAddress(0xF000), CDataAddress(0xF03F)));
      DWORD start = kind == Sfr ? 0xF000 : 0xE000;
      return f.make(kind, name, start, start + 0x3F, "comment");
    };
    int writes = 0;
    {
      DataSaverFixture f;
      ScopedSaveFaults counting(0, 0, false);
      ASSERT_EQ(prepare(f)->Save(), 1);
      writes = counting.m_nWrites;
      ASSERT_GE(writes, 5);
    }
    struct Failure {
      std::string what;
      std::function<void(DataSaverFixture&)> arrange;
      int result;
      std::string box;
      int write = 0, error = 0;
      bool rename = false;
    };
    std::vector<Failure> failures = {
      {"Stop, OK", [](DataSaverFixture& f) { f.ui.QueueAnswer(IDOK), f.ui.PressStopAtPump(2); }, 0, "Cancel?"},
      {"Stop in a macro", [](DataSaverFixture& f) { f.app->m_bMacroRunning = 1, f.ui.PressStopAtPump(2); }, 0, ""},
      {"a failed read", [kind](DataSaverFixture& f) { f.memory.failReadAt = kind == Sfr ? 0xF013 : 0xE013; }, -1, ""},
      {"the rename", [](DataSaverFixture&) {}, -1, "Error changing file name", 0, 0, true},
    };
    for (int n = 1; n <= writes; ++n) {
      failures.push_back({"write " + std::to_string(n), [](DataSaverFixture&) {}, -1, "Disk full", n, ENOSPC});
      failures.push_back({"write " + std::to_string(n), [](DataSaverFixture&) {}, -1, "Error writing file", n, EIO});
    }
    for (const Failure& failure : failures) {
      SCOPED_TRACE(failure.what + " " + failure.box);
      DataSaverFixture f;
      std::unique_ptr<CDataImageSaver> saver = prepare(f);
      failure.arrange(f);
      ScopedSaveFaults injected(failure.write, failure.error, failure.rename);
      EXPECT_EQ(saver->Save(), failure.result);
      saver.reset();
      EXPECT_EQ(f.boxes(), failure.box);
      EXPECT_EQ(f.outEntries(), name);
      EXPECT_EQ(f.readOut(name), "old");
    }
  }
}

// Saves of every kind into one folder at once, all ready before any writes, do not meet.
TEST(DataImageSavers, SavesAtOnce) {
  DataSaverFixture f;
  f.nvram.AddTail(DATARANGE(CDataAddress(0xE000), CDataAddress(0xE000)));
  std::unique_ptr<CDataImageSaver> savers[] = {f.make(Ram, "a", 0x100, 0x100), f.make(Snv, "a"), f.make(Xnv, "a"),
                                               f.make(Ram, "b", 0x200, 0x200)};
  for (auto& saver : savers) ASSERT_TRUE(saver->IsReady());
  for (auto& saver : savers) EXPECT_EQ(saver->Save(), 1);
  EXPECT_EQ(f.outEntries(), "a.ram a.snv a.xnv b.ram");
  EXPECT_EQ(f.readOut("a.ram"), ramFile(S2Line(0x100, {0x00})));
  EXPECT_EQ(f.readOut("b.ram"), ramFile(S2Line(0x200, {0x00})));
  EXPECT_EQ(f.readOut("a.snv"), ramFile(S2Line(0xE000, {0x00})));
  EXPECT_EQ(f.readOut("a.xnv"), HexData(0xE000, {0x00}) + kHexEnd);
}

// What each saver writes, its loader reads back into the same places, and srec_cat reads
// the same bytes.
TEST(DataImageSavers, LoadBack) {
  struct Case {
    Kind kind;
    const char* name;
    const char* form;  // srec_cat's
  } cases[] = {{Ram, "data.ram", "-Motorola"}, {Xnv, "image.xnv", "-Intel"}, {Snv, "image.snv", "-Motorola"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataSaverFixture f;
    f.memory.dataMap = {{0, 0xEFFF, 16}, {0xF000, 0xFFEF, 4096}, {0xFFF0, 0xFFFF, 8}};
    f.nvram.AddTail(DATARANGE(CDataAddress(0xE003), CDataAddress(0xE02A)));
    f.nvram.AddTail(DATARANGE(CDataAddress(0xFFFE), CDataAddress(0xFFFF)));
    std::unique_ptr<CDataImageSaver> saver = f.make(c.kind, c.name, 0xEFF8, 0x10013, "saved by the test", 0);
    ASSERT_EQ(saver->Save(), 1);
    std::map<uint32_t, uint8_t> expected;
    auto expect = [&](DWORD first, DWORD last, BYTE (*memory)(DWORD)) {
      for (DWORD a = first; a <= last; ++a) expected[a] = memory(a);
    };
    if (c.kind == Ram) {
      expect(0xEFF8, 0xEFFF, FakeDataImageMemory::DataByte);
      expect(0xFFF0, 0xFFFF, FakeDataImageMemory::DataByte);
      expect(0x10000, 0x10013, FakeDataImageMemory::GeneralByte);
    } else {
      expect(0xE003, 0xE02A, FakeDataImageMemory::DataByte);
      expect(0xFFFE, 0xFFFF, FakeDataImageMemory::DataByte);
    }
    EXPECT_EQ(DumpBytes(ReadBackBySrecCat(f.out(c.name), c.form)), DumpBytes(expected));

    FakeDataImageMemory target;
    target.dataMap = {{0, 0xFFFF, 16}};
    CDataAddress start(0), end(c.kind == Ram ? 0x1FFFF : 0xFFFF);
    int loaded = c.kind == Xnv ? CRamHexFileLoader(f.out(c.name), start, end, target).Load()
                               : CRamSRecordFileLoader(f.out(c.name), start, end, target).Load();
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(DumpBytes(std::map<uint32_t, uint8_t>(target.written.begin(), target.written.end())), DumpBytes(expected));
    EXPECT_EQ(f.boxes(), "");
  }
}

}  // namespace

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AbsImage.h"
#include "DebugRecordLoader.h"
#include "quarn/QuarnJ5.h"

using namespace absimage;
namespace fs = std::filesystem;

namespace {

// Type descriptors: int, a function of number n, an enum of type number t.
constexpr unsigned kInt = 1;
std::initializer_list<unsigned> intType = {0, kInt};

// Two modules compiled with C debug information, as Kasmo and Trel lay them out:
// main (code 0x100..0x17F) with main() and add(), util (code 0x10000..0x1003F) with helper().
struct Program {
  Image image;
  std::uint32_t badTagAt = 0;

  Program() {
    moduleStart(image, "main");
    code(image, 0, 0x100, 0x80);
    image.add(0x16, Body{}.u8(0).u16(0).u8(0).u16(0).u8(0).u8(2).u8(0).u32(0x100).name("_main"));
    image.add(0x10, Body{}.u8(0).name("main"));
    image.add(0x12, Body{}.u8(0).u16(0).u8(0).u16(0).u8(0).u8(2).u8(0).u32(0x105).name("L1"));
    image.add(0x12, Body{}.u8(2).u16(1).u16(0).u32(200).name("main.asm"));
    image.add(0x10, Body{}.u8(3).name("main"));
    image.add(0x11, Body{}.u8(0));
    // C lines of main.c (file 1): line 10 at 0x100, 11 at 0x110, 20 at 0x140.
    image.add(0x13, Body{}.u8(8).u16(0).u16(1).u16(1).u8(0)
                       .u16(0).u16(10).u16(0).u16(0).u32(0x100)
                       .u16(0).u16(11).u16(0).u16(0).u32(0x110)
                       .u16(0).u16(20).u16(0).u16(0).u32(0x140));
    // Locals of main(): "i" in block 1 (frame 2) and again in block 3 (frame 4), "x" in block 3.
    image.add(0x13, Body{}.u8(4).u16(1)
                       .u8(0).u16(2).u16(2).u16(1).name("i").type(intType)
                       .u8(0).u16(2).u16(4).u16(3).name("i").type(intType)
                       .u8(0).u16(1).u16(6).u16(3).name("x").type({0, 0}));
    image.add(0x13, Body{}.u8(5).u16(1).u16(0).u8(0).u16(2).u16(1).u32(0x300).u8(0).u16(1).name("calls").type(intType));
    image.add(0x13, Body{}.u8(3).u16(2).u8(0).u16(2).u16(0xFFFE).name("a").type(intType)
                       .u8(0).u16(2).u16(0xFFFC).name("b").type(intType));
    image.add(0x13, Body{}.u8(6).u16(1).u16(0).u8(0).u32(0x105).u16(1).name("L1").u32(0x112).u16(2).name("L2"));
    // struct point (type 5) with members x, y, z: two records, the second repeating the header.
    image.add(0x13, Body{}.u8(7).u16(0).u16(0).u16(5).u16(3).u32(6).name("point")
                       .u8(0).u32(2).u32(0).name("x").type(intType)
                       .u8(0).u32(2).u32(2).name("y").type(intType));
    image.add(0x13, Body{}.u8(7).u16(0).u16(0).u16(5).u16(3).u32(6).name("point")
                       .u8(0).u32(2).u32(4).name("z").type(intType));
    // struct broken (type 9): its second record names another type number.
    image.add(0x13, Body{}.u8(7).u16(0).u16(0).u16(9).u16(2).u32(4).name("broken")
                       .u8(0).u32(2).u32(0).name("p").type(intType));
    badTagAt = image.add(0x13, Body{}.u8(7).u16(0).u16(0).u16(8).u16(2).u32(4).name("broken")
                                  .u8(0).u32(2).u32(2).name("q").type(intType));
    // enum color (type 7): RED, GREEN in one record, BLUE in the next.
    image.add(0x13, Body{}.u8(12).u16(0).u16(0).u16(7).u16(3).name("color").u32(0).name("RED").u32(1).name("GREEN"));
    image.add(0x13, Body{}.u8(12).u16(0).u16(0).u16(7).u16(3).name("color").u32(2).name("BLUE"));
    // union u inside block 3 of main().
    image.add(0x13, Body{}.u8(11).u16(1).u16(3).u16(11).u16(1).u32(2).name("u").u8(0).u32(2).name("w").type(intType));
    image.add(0x13, Body{}.u8(13).u16(0).u16(0).u8(0).name("byte_t").type({0, 0}));
    image.add(0x13, Body{}.u8(13).u16(1).u16(3).u8(0).name("local_t").type(intType));
    image.add(0x13, Body{}.u8(14).u16(1).u16(4));
    // Globals: main() and add() (J5 function elements), counter (size 2), paint (enum color).
    image.add(0x13, Body{}.u8(1)
                       .u8(0).u8(0).u16(0).u32(0x100).u8(0).name("main").type({2, 1, 0, 0, 0, 0})
                       .u8(0).u8(0).u16(0).u32(0x140).u8(0).name("add").type({2, 2, 0, 0, 0, 0, 0, kInt})
                       .u8(0).u8(0).u16(2).u32(0x400).u8(0).name("counter").type(intType)
                       .u8(0).u8(0).u16(2).u32(0x402).u8(0).name("paint").type({0, 10, 7, 0}));
    image.add(0x13, Body{}.u8(2).u16(0).u8(0).u16(1).u32(0x410).u8(0).name("s_state").type({0, 0}));
    image.add(0x13, Body{}.u8(10).u16(1).u16(1).u32(30).name("main.c"));
    // Blocks: main() 1 = 2 = 0x100..0x13F, 3 = 0x110..0x11F; add() 1 = 0x140..0x17F.
    image.add(0x13, Body{}.u8(9).u16(1).u16(0).u16(0).u8(0).u16(3)
                       .u16(1).u16(0).u16(0).u32(0x100).u32(0x13F)
                       .u16(2).u16(0).u16(0).u32(0x100).u32(0x13F)
                       .u16(3).u16(0).u16(0).u32(0x110).u32(0x11F));
    image.add(0x13, Body{}.u8(9).u16(2).u16(0).u16(0).u8(0).u16(1).u16(1).u16(0).u16(0).u32(0x140).u32(0x17F));
    image.add(0x11, Body{}.u8(3));
    moduleEnd(image);

    moduleStart(image, "util");
    code(image, 1, 0x0000, 0x40);
    image.add(0x10, Body{}.u8(0).name("util"));
    image.add(0x10, Body{}.u8(3).name("util"));
    image.add(0x11, Body{}.u8(0));
    image.add(0x13, Body{}.u8(8).u16(0).u16(1).u16(1).u8(1).u16(0).u16(5).u16(0).u16(0).u32(0x0000)
                       .u16(0).u16(7).u16(0).u16(0).u32(0x0020));
    // counter again, larger: this record wins.
    image.add(0x13, Body{}.u8(1)
                       .u8(0).u8(0).u16(0).u32(0).u8(1).name("helper").type({2, 1, 0, 0, 0, 0})
                       .u8(0).u8(0).u16(4).u32(0x500).u8(0).name("counter").type({0, 2}));
    image.add(0x13, Body{}.u8(10).u16(1).u16(1).u32(12).name("util.c"));
    image.add(0x13, Body{}.u8(9).u16(1).u16(0).u16(0).u8(1).u16(1).u16(1).u16(0).u16(0).u32(0).u32(0x3F));
    image.add(0x11, Body{}.u8(3));
    moduleEnd(image);

    // An assembler module: lines 3 and 4 of boot.asm at 0x0 and 0x10.
    moduleStart(image, "startup");
    code(image, 0, 0x0000, 0x20);
    image.add(0x10, Body{}.u8(0).name("startup"));
    image.add(0x12, Body{}.u8(2).u16(1).u16(0).u32(9).name("boot.asm"));
    image.add(0x12, Body{}.u8(3).u16(0).u16(0).u8(0).u32(3).u16(0).u32(0x0).u16(1).u32(0x10));
    image.add(0x10, Body{}.u8(3).name("startup"));
    moduleEnd(image);
  }
};

struct Loaded : ::testing::Test {
  std::string path;
  Program program;
  QuarnJ5 store;
  void SetUp() override {
    char pattern[] = "/tmp/j5-quarn-XXXXXX";
    path = std::string(::mkdtemp(pattern)) + "/prog.abs";
    program.image.save(path);
    std::string error;
    ASSERT_TRUE(loadDebugRecords(path, store, error)) << error;
  }
  void TearDown() override { fs::remove_all(fs::path(path).parent_path()); }
  std::vector<std::string> names(VarRecordList* list) {
    std::vector<std::string> out;
    for (POSITION pos = list->GetHeadPosition(); pos;) out.push_back(list->GetNext(pos).name.str());
    return out;
  }
};

}  // namespace

TEST_F(Loaded, CLinesMapBothWaysAcrossUnits) {
  struct Case {
    DWORD address;
    const char* unit;
    const char* file;
    DWORD line;
  } cases[] = {{0x0, "startup", "boot.asm", 3},    {0x1F, "startup", "boot.asm", 4},
               {0x100, "main", "main.c", 10},      {0x11F, "main", "main.c", 11}, {0x17F, "main", "main.c", 20},
               {0x10000, "util", "util.c", 5}, {0x1003F, "util", "util.c", 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    ASSERT_TRUE(store.findLine(c.address));
    EXPECT_EQ(store.getLine().unitName, c.unit);
    EXPECT_EQ(store.getLine().fileName, c.file);
    EXPECT_EQ(store.getLine().lineNo, c.line);
    ASSERT_TRUE(store.findAddress(c.unit, c.file, c.line));
    const adrInfo& range = store.getAddress()->GetHead();
    EXPECT_LE(range.startAdr, c.address);
    EXPECT_GE(range.endAdr, c.address);
  }
  EXPECT_FALSE(store.findLine(0x200));
  EXPECT_EQ(store.getErrorNo(), 1u);
}

TEST_F(Loaded, BlockScopedLocalWinsOverOuterAndGlobal) {
  struct Case {
    const char* name;
    DWORD address;
    BOOL found;
    DWORD frame;
  } cases[] = {
      {"i", 0x115, 1, 4},       // block 3 inside block 1: the inner record
      {"i", 0x105, 1, 2},       // block 1 only
      {"x", 0x105, 0, 0},       // declared in block 3 alone
      {"x", 0x110, 1, 6},
      {"calls", 0x130, 1, 0x300},
      {"s_state", 0x105, 0, 0}, // a static global is no local
      {"i", 0x150, 0, 0},       // add() has no "i"
      {"i", 0x200, 0, 0},       // no function there
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "@" + std::to_string(c.address));
    ASSERT_EQ(store.findLocal(c.name, c.address), c.found);
    if (c.found) {
      EXPECT_EQ(store.getVariableRecord().address, c.frame);
      EXPECT_EQ(store.getVariableRecord().unit, store.getUnitCInfo("main"));
    }
  }
  ASSERT_TRUE(store.findStaticGlobal("s_state", DWORD(0x105)));
  EXPECT_EQ(store.getVariableRecord().address, 0x410u);
  ASSERT_TRUE(store.findLocalAll(DWORD(0x115)));
  EXPECT_EQ(names(store.getLocalAll()).size(), 3u);  // calls (block 1), then i and x (block 3)
  EXPECT_EQ(store.getLocalAll()->GetHead().name, "calls");
  ASSERT_TRUE(store.findArgumentAll("add"));
  EXPECT_EQ(store.getArgumentAll()->GetCount(), 2);
  ASSERT_TRUE(store.findArgument("b", 0x150));
  EXPECT_EQ(store.getVariableRecord().address, 0xFFFCu);
}

TEST_F(Loaded, GlobalsFunctionsAndSfrs) {
  // The assembler-level symbols came along: the public "_main" and the local "L1".
  ASSERT_TRUE(store.findFirstSymName("_main", SYM_CLASS_PUBLIC | 0x1, ""));
  EXPECT_EQ(store.getSymNameInfo().value, 0x100u);
  ASSERT_TRUE(store.findFirstSymName("L1", SYM_CLASS_LOCAL | 0x1, "main"));
  EXPECT_EQ(store.getSymNameInfo().value, 0x105u);
  EXPECT_FALSE(store.findFirstSymName("L1", SYM_CLASS_LOCAL | 0x1, "util"));

  ASSERT_TRUE(store.findGlobal("counter"));
  resultVarRecord counter = store.getVariableRecord();
  EXPECT_EQ(counter.size, 4u);  // the larger record won
  EXPECT_EQ(counter.address, 0x500u);
  EXPECT_EQ(counter.unit, store.getUnitCInfo("util"));

  funcBlkInfo* add = store.getFuncInfo("add");
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->startAdr, 0x140u);
  EXPECT_EQ(store.getFuncInfo(DWORD(0x150)), add);
  EXPECT_EQ(store.getFuncInfo(DWORD(0x180)), nullptr);
  ASSERT_TRUE(store.findFuncName(0x10010));
  EXPECT_EQ(store.getFuncName(), "helper");
  ASSERT_TRUE(store.findGlobal("add"));
  // The J5 form reads the function element's extra word.
  Hierarchy fn = store.getVariableRecord().type.GetHead();
  EXPECT_EQ(fn.kind, 2);
  EXPECT_EQ(fn.value1, 2);
  EXPECT_EQ(store.getVariableRecord().type.GetCount(), 2);

  HierarchyList sfrType;
  sfrType.AddTail(Hierarchy{0, 0, 0, 0});
  EXPECT_TRUE(store.setSfr(0, 1, 1, 0xF020, 0, "P0", &sfrType));
  EXPECT_FALSE(store.setSfr(0, 1, 1, 0xF021, 0, "counter", nullptr));
  EXPECT_EQ(store.getErrorNo(), 100u);
  ASSERT_TRUE(store.findGlobal("P0"));
  EXPECT_EQ(store.getVariableRecord().unit, nullptr);
  EXPECT_EQ(store.getVariableRecord().address, 0xF020u);
  EXPECT_FALSE(store.findEnumMenba("P0", 0, 0x100));  // an SFR has no unit
}

TEST_F(Loaded, TagsTypedefsEnumeratorsAndLabels) {
  ASSERT_TRUE(store.findStruct("point", 0x105));
  resultSuUnEnumRecord* point = store.getSuUnEnumRecord();
  EXPECT_EQ(point->typeId, 5);
  EXPECT_EQ(point->size, 6u);
  EXPECT_EQ(names(point->members), (std::vector<std::string>{"x", "y", "z"}));
  EXPECT_EQ(names(store.getLocalAll()), (std::vector<std::string>{"x", "y", "z"}));
  // A continuation that names another type number ends the members early, yet the tag is found.
  ASSERT_TRUE(store.findStruct("broken", 0x105));
  EXPECT_EQ(store.getSuUnEnumRecord()->memberCount, 2);
  EXPECT_EQ(names(store.getSuUnEnumRecord()->members), (std::vector<std::string>{"p"}));
  ASSERT_TRUE(store.findEnumId(7, store.getUnitCInfo("main")));
  EXPECT_EQ(store.getSuUnEnumRecord()->members->GetTail().address, 2u);
  EXPECT_TRUE(store.findUnion("u", 0x115));
  EXPECT_FALSE(store.findUnion("u", 0x105));

  ASSERT_TRUE(store.findEnumMenba("paint", 2, 0x105));
  EXPECT_EQ(store.getEnumMenba(), "BLUE");
  EXPECT_FALSE(store.findEnumMenba("paint", 9, 0x105));

  ASSERT_TRUE(store.findTypedef("local_t", 0x115));
  EXPECT_EQ(store.getTypedef().type.GetHead().value1, kInt);
  EXPECT_FALSE(store.findTypedef("local_t", 0x105));
  EXPECT_TRUE(store.findTypedef("byte_t", 0x10010));

  ASSERT_TRUE(store.findLabel("L2", 0x105));
  const resultLabelRecordList& record = store.getLabel()->GetHead();
  ASSERT_EQ(record.labels.GetCount(), 1);
  EXPECT_EQ(record.labels.GetHead().address, 0x112u);
  EXPECT_FALSE(store.findLabel("L9", 0x105));
  ASSERT_TRUE(store.findLabelAll("main"));
  EXPECT_EQ(store.getLabelAll()->GetHead().labels.GetCount(), 2);
  EXPECT_FALSE(store.findLabelAll("add"));
}

TEST_F(Loaded, AChangedDebugFileIsRefused) {
  ASSERT_TRUE(store.findGlobal("counter"));
  struct timespec times[2] = {{0, UTIME_OMIT}, {1000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  EXPECT_FALSE(store.findGlobal("counter"));
  EXPECT_EQ(store.getErrorNo(), 101u);
  EXPECT_FALSE(store.findLocal("i", 0x105));
  // Reloading takes the file as it now is.
  store.reStartDbgInfo(path.c_str());
  std::string error;
  ASSERT_TRUE(loadDebugRecords(path, store, error)) << error;
  EXPECT_TRUE(store.findGlobal("counter"));
  fs::remove(path);
  EXPECT_FALSE(store.findGlobal("counter"));
  EXPECT_EQ(store.getErrorNo(), 101u);
}

TEST_F(Loaded, OffsetsOutsideTheRecordsAreRefused) {
  DWORD fileSize = static_cast<DWORD>(program.image.bytes.size());
  struct Case {
    const char* what;
    DWORD offset;
  } cases[] = {{"past the end", fileSize + 10}, {"in the last checksum", fileSize - 1},
               {"a record header", 1}, {"far away", 0xFFFFFFF0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(store.setOneVarRecord(CDB_GLOBAL, c.offset));
    EXPECT_EQ(store.getErrorNo(), 102u);
  }
  // A tag offset must designate the numbers after a record's subtype.
  EXPECT_FALSE(store.setSuUnEnumRecord(CDB_STRUCT, program.badTagAt + 5));
  EXPECT_EQ(store.getErrorNo(), 102u);
  // Read from its continuation record, the tag reads that record's member and reports it
  // incomplete.
  EXPECT_FALSE(store.setSuUnEnumRecord(CDB_STRUCT, program.badTagAt + 4));
  EXPECT_EQ(names(store.getSuUnEnumRecord()->members), (std::vector<std::string>{"q"}));
}

TEST(QuarnLoading, NamesAndBlocksFollowTheirRules) {
  QuarnJ5 store;
  store.startDbgInfo("/nonexistent/prog.abs");
  EXPECT_TRUE(store.startUnit("m"));
  EXPECT_FALSE(store.startUnit("m"));
  EXPECT_TRUE(store.setStaticGlobalVar("s", 10));
  EXPECT_FALSE(store.setGlobalVar("s", 20));
  EXPECT_EQ(store.getErrorNo(), 100u);
  EXPECT_FALSE(store.setStaticGlobalVar("s", 30));
  EXPECT_TRUE(store.setStaticGlobalVar("", 30));
  // Without a readable file a second record of a global leaves the first.
  EXPECT_TRUE(store.setGlobalVar("g", 100));
  EXPECT_TRUE(store.setGlobalVar("g", 200));

  EXPECT_TRUE(store.setStruct(0, 0, 5, "_Notag", 40));
  EXPECT_TRUE(store.setStruct(0, 0, 6, "pt", 50));
  EXPECT_FALSE(store.setStruct(0, 0, 7, "pt", 60));
  EXPECT_EQ(store.getErrorNo(), 100u);
  unitCInfo* unit = store.getUnitCInfo("m");
  DWORD offset = 0;
  EXPECT_TRUE(unit->tagIds.Lookup(5, offset) && offset == 40);
  EXPECT_TRUE(unit->tagIds.Lookup(7, offset) && offset == 60);
  EXPECT_FALSE(unit->tags.Lookup("_Notag", offset));

  EXPECT_TRUE(store.setBlk(1, 1, 0x20, 0x10));  // end below start: nothing
  EXPECT_EQ(store.getFuncInfo(DWORD(0x18)), nullptr);
  EXPECT_TRUE(store.setBlk(1, 2, 0x10, 0x2F));  // not the function-level block
  EXPECT_EQ(store.getFuncInfo(DWORD(0x18)), nullptr);
  EXPECT_TRUE(store.setBlk(1, 1, 0x10, 0x2F));
  EXPECT_NE(store.getFuncInfo(DWORD(0x18)), nullptr);
  EXPECT_TRUE(store.setBlk(2, 1, 0x40, 0x4F));
  EXPECT_EQ(store.getFuncInfo(DWORD(0x35)), nullptr);

  EXPECT_TRUE(store.setLocalVar(1, 1, "v", 70));
  EXPECT_TRUE(store.setLocalVar(1, 1, "v", 80));  // same block: ignored
  EXPECT_TRUE(store.setLocalVar(1, 2, "v", 90));
  varInfo* v = nullptr;
  ASSERT_TRUE(store.getFuncInfo(DWORD(0x18))->variables.Lookup("v", v));
  EXPECT_EQ(v->entries.GetCount(), 2);
  EXPECT_EQ(v->entries.GetHead().offset, 70u);
}

TEST(QuarnLoading, BlockChoiceWhenTheInnerEntryCameFirst) {
  // Outer block 1 starts where inner block 3 starts: the outer entry, met second, only
  // overlaps the inner range, takes the choice and the look-up fails.
  QuarnJ5 store;
  store.startDbgInfo("/nonexistent/prog.abs");
  store.startUnit("m");
  store.setBlk(1, 1, 0x100, 0x1FF);
  store.setBlk(1, 3, 0x100, 0x17F);
  store.setLocalVar(1, 3, "i", 10);
  store.setLocalVar(1, 1, "i", 20);
  varEntry chosen;
  funcBlkInfo* func = store.getFuncInfo(DWORD(0x120));
  EXPECT_FALSE(store.findVarMap(CDB_LOCAL | CDB_STATIC_LOCAL, func, "i", 0x120, chosen));
  EXPECT_EQ(chosen.offset, 20u);
  EXPECT_TRUE(store.findVarMap(CDB_LOCAL | CDB_STATIC_LOCAL, func, "i", 0x190, chosen));
  EXPECT_EQ(chosen.offset, 20u);
}

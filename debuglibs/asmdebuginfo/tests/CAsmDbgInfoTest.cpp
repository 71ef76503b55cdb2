#include "ambrel/CAsmDbgInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

symInfo sym(const char* name, BYTE type = SYM_CODE, BYTE segment = 0, DWORD value = 0, DWORD size = 0) {
  symInfo s;
  s.name = name;
  s.type = type;
  s.segment = segment;
  s.value = value;
  s.size = size;
  return s;
}

std::vector<std::pair<DWORD, DWORD>> ranges(CList<adrInfo>* list) {
  std::vector<std::pair<DWORD, DWORD>> out;
  for (POSITION pos = list->GetHeadPosition(); pos;) {
    const adrInfo& a = list->GetNext(pos);
    out.emplace_back(a.startAdr, a.endAdr);
  }
  return out;
}

// Two units, each with two source files, loaded as a debugger would.
struct TwoUnits : ::testing::Test {
  CAsmDbgInfo store;
  void SetUp() override {
    store.m_maxAddress = 0xFFFFFF;
    store.startDbgInfo();
    store.startUnit("main");
    store.setAsmFileInfo(0, 40, "main.asm");
    store.setAsmFileInfo(1, 12, "defs.inc");
    store.setContent(0x100, 0x10F);
    store.setAsmLineNo(0, 10, 0x100);
    store.setAsmLineNo(0, 11, 0x104);
    store.setAsmLineNo(1, 3, 0x108);  // an included file's statement
    store.setContent(0x200, 0x203);
    store.setAsmLineNo(0, 20, 0x200);
    store.setAsmLineNo(0, 10, 0x202);  // a line whose code is split in two ranges
    store.endUnit();
    store.startUnit("util");
    store.setAsmFileInfo(0, 30, "util.asm");
    store.setContent(0x10000, 0x1001F);
    store.setAsmLineNo(0, 5, 0x10000);
    store.setAsmLineNo(0, 6, 0x10010);
    store.endUnit();
    store.endDbgInfo();
  }
};

}  // namespace

TEST_F(TwoUnits, AddressToLineAcrossUnits) {
  struct Case {
    DWORD address;
    const char* unit;
    const char* file;
    DWORD line, start, end;
    BOOL first;
  } cases[] = {
      {0x100, "main", "main.asm", 10, 0x100, 0x103, 1}, {0x106, "main", "main.asm", 11, 0x104, 0x107, 0},
      {0x10F, "main", "defs.inc", 3, 0x108, 0x10F, 0},  {0x201, "main", "main.asm", 20, 0x200, 0x201, 0},
      {0x203, "main", "main.asm", 10, 0x202, 0x203, 0}, {0x10000, "util", "util.asm", 5, 0x10000, 0x1000F, 1},
      {0x1001F, "util", "util.asm", 6, 0x10010, 0x1001F, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    ASSERT_TRUE(store.findAsmLine(c.address));
    lineInfo line = store.getLine();
    EXPECT_EQ(line.unitName, c.unit);
    EXPECT_EQ(line.fileName, c.file);
    EXPECT_EQ(line.lineNo, c.line);
    EXPECT_EQ(line.startAdr, c.start);
    EXPECT_EQ(line.endAdr, c.end);
    EXPECT_EQ(store.isAsmFirstAddress(c.address), c.first);
    if (!c.first) {
      EXPECT_EQ(store.getErrorNo(), 5u);
    }
    ASSERT_TRUE(store.findAsmUnitName(c.address));
    EXPECT_EQ(store.getUnitName(), c.unit);
  }
}

TEST_F(TwoUnits, LineToAddressAcrossUnits) {
  struct Case {
    const char* unit;
    const char* file;
    DWORD line;
    std::vector<std::pair<DWORD, DWORD>> ranges;
  } cases[] = {
      {"main", "main.asm", 10, {{0x100, 0x103}, {0x202, 0x203}}},
      {"main", "defs.inc", 3, {{0x108, 0x10F}}},
      {"util", "util.asm", 6, {{0x10010, 0x1001F}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_TRUE(store.findAsmAddress(c.unit, c.file, c.line));
    EXPECT_EQ(ranges(store.getAddress()), c.ranges);
  }
  ASSERT_TRUE(store.findUnitRange("main"));
  EXPECT_EQ(ranges(store.getUnitRange()), (std::vector<std::pair<DWORD, DWORD>>{{0x100, 0x10F}, {0x200, 0x203}}));
  ASSERT_TRUE(store.findTotalLine("main", "defs.inc"));
  EXPECT_EQ(store.getTotalLine(), 12u);
  ASSERT_NE(store.getUnitAll(), nullptr);
  EXPECT_EQ(store.getUnitAll()->GetCount(), 2);
  ASSERT_NE(store.getAsmFileAll("main"), nullptr);
  EXPECT_EQ(store.getAsmFileAll("main")->GetCount(), 2);
  // In the order they were recorded.
  EXPECT_EQ(store.getAsmFileAll("main")->GetHead(), "main.asm");
  EXPECT_EQ(store.getAsmFileAll("main")->GetTail(), "defs.inc");
}

TEST_F(TwoUnits, LookUpFailuresGiveTheirErrorNumbers) {
  struct Case {
    const char* what;
    BOOL result;
    DWORD error;
  };
  ASSERT_TRUE(store.findAsmLine(0x104));
  ASSERT_TRUE(store.findAsmAddress("main", "defs.inc", 3));
  std::vector<Case> cases;
  auto check = [&](const char* what, BOOL result) { cases.push_back({what, result, store.getErrorNo()}); };
  check("line outside every content", store.findAsmLine(0x300));
  check("unit outside every content", store.findAsmUnitName(0x50));
  check("first address outside", store.isAsmFirstAddress(0x300));
  check("address of an unknown unit", store.findAsmAddress("none", "main.asm", 1));
  check("address of an unknown file", store.findAsmAddress("main", "none.asm", 1));
  check("address of a line without code", store.findAsmAddress("main", "main.asm", 99));
  check("range of an unknown unit", store.findUnitRange("none"));
  check("total of an unknown unit", store.findTotalLine("none", "main.asm"));
  check("total of an unknown file", store.findTotalLine("main", "none.asm"));
  DWORD expected[] = {1, 1, 1, 2, 3, 4, 2, 2, 12};
  ASSERT_EQ(cases.size(), std::size(expected));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_FALSE(cases[i].result);
    EXPECT_EQ(cases[i].error, expected[i]);
  }
  EXPECT_EQ(store.getAsmFileAll("none"), nullptr);
  EXPECT_EQ(store.getErrorNo(), 2u);
  // A failed find leaves the result of the last successful one of its family.
  EXPECT_EQ(store.getLine().lineNo, 11u);
  EXPECT_EQ(ranges(store.getAddress()), (std::vector<std::pair<DWORD, DWORD>>{{0x108, 0x10F}}));
}

TEST(AsmDbgLines, ContentStartBeforeFirstLineAndUnitsBeforeTheEnd) {
  CAsmDbgInfo store;
  store.startDbgInfo();
  EXPECT_TRUE(store.startUnit("u"));
  EXPECT_FALSE(store.startUnit("u"));  // the existing unit is current again
  store.setAsmFileInfo(0, 9, "u.asm");
  store.setContent(0x100, 0x1FF);
  store.setAsmLineNo(0, 1, 0x180);
  store.endUnit();
  EXPECT_EQ(store.getUnitAll(), nullptr);
  EXPECT_FALSE(store.findAsmLine(0x17F));
  EXPECT_EQ(store.getErrorNo(), 5u);
  store.endDbgInfo();
  ASSERT_TRUE(store.findAsmLine(0x1FF));
  EXPECT_EQ(store.getLine().endAdr, 0x1FFu);  // clipped to the content end
}

TEST(AsmDbgLines, RepeatedAddressRenumbersTheEntryBefore) {
  struct Case {
    WORD file1;
    DWORD line1;
    WORD file2;
    DWORD line2;
    DWORD keptLine;
  } cases[] = {{0, 5, 0, 7, 7}, {0, 7, 0, 5, 7}, {0, 7, 1, 5, 5}, {0, 7, 0, 7, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keptLine * 100 + c.line2);
    CAsmDbgInfo store;
    store.m_maxAddress = 0xFFFFFF;
    store.startDbgInfo();
    store.startUnit("u");
    store.setAsmFileInfo(0, 9, "a.asm");
    store.setAsmFileInfo(1, 9, "b.asm");
    store.setContent(0x10, 0x1F);
    EXPECT_TRUE(store.setAsmLineNo(c.file1, c.line1, 0x10));
    EXPECT_TRUE(store.setAsmLineNo(c.file2, c.line2, 0x10));
    ASSERT_TRUE(store.findAsmLine(0x10));
    EXPECT_EQ(store.getLine().lineNo, c.keptLine);
    // Both entries stay findable by their lines; the second keeps the maximum address.
    ASSERT_TRUE(store.findAsmAddress("u", c.file2 ? "b.asm" : "a.asm", c.line2));
    EXPECT_EQ(ranges(store.getAddress()).back().second, 0xFFFFFFu);
  }
}

TEST(AsmDbgLines, AUnitMadeCurrentAgainKeepsItsEarlierEnds) {
  CAsmDbgInfo store;
  store.m_maxAddress = 0xFFFFFF;
  store.startDbgInfo();
  store.startUnit("u");
  store.setAsmFileInfo(0, 9, "a.asm");
  store.setContent(0x10, 0x2F);
  store.setAsmLineNo(0, 1, 0x10);
  store.startUnit("v");
  store.startUnit("u");
  store.setAsmLineNo(0, 2, 0x20);
  ASSERT_TRUE(store.findAsmLine(0x1F));
  EXPECT_EQ(store.getLine().endAdr, 0xFFFFFFu);  // no cursor: the earlier entry keeps its end
  // From here on the cursor is back: the new entry ends where the next one starts.
  store.setAsmLineNo(0, 3, 0x28);
  ASSERT_TRUE(store.findAsmAddress("u", "a.asm", 2));
  EXPECT_EQ(ranges(store.getAddress()), (std::vector<std::pair<DWORD, DWORD>>{{0x20, 0x27}}));
}

TEST(AsmDbgLines, AnAddressAlreadyPresentIsRefused) {
  CAsmDbgInfo store;
  store.startDbgInfo();
  store.startUnit("u");
  store.setAsmFileInfo(0, 9, "a.asm");
  store.setContent(0, 0xFF);
  store.setAsmLineNo(0, 1, 0x10);
  store.setAsmLineNo(0, 2, 0x20);
  EXPECT_FALSE(store.setAsmLineNo(0, 3, 0x10));
  EXPECT_FALSE(store.findAsmAddress("u", "a.asm", 3));
  ASSERT_TRUE(store.findAsmLine(0x10));
  EXPECT_EQ(store.getLine().lineNo, 1u);
}

TEST(AsmDbgSymbols, EachKindFollowsItsDuplicateRules) {
  CAsmDbgInfo store;
  store.startDbgInfo();
  store.startUnit("u");
  ASSERT_TRUE(store.setRsrvSym(sym("P0", SYM_DATA, 0, 0x20)));
  ASSERT_TRUE(store.setPubSym(sym("main")));
  ASSERT_TRUE(store.setComSym(sym("buf", SYM_DATA, 0, 0x100, 4)));
  ASSERT_TRUE(store.setSegSym(sym("CODE1")));
  struct Case {
    const char* what;
    BOOL result;
    DWORD error;  // 0: unchanged from before the call
  };
  auto run = [&](const char* what, auto&& op, BOOL result, DWORD error) {
    SCOPED_TRACE(what);
    store.findFirstSymValue(0xDEAD, 0);  // leaves error 7 behind
    EXPECT_EQ(op(), result);
    EXPECT_EQ(store.getErrorNo(), error ? error : 7u);
  };
  run("segment named like a public", [&] { return store.setSegSym(sym("main")); }, 0, 11);
  run("segment named like a reserved", [&] { return store.setSegSym(sym("P0")); }, 0, 11);
  run("segment again", [&] { return store.setSegSym(sym("CODE1", SYM_CODE, 2)); }, 1, 0);
  run("common named like a public", [&] { return store.setComSym(sym("main", SYM_DATA, 0, 0, 8)); }, 1, 0);
  run("smaller common", [&] { return store.setComSym(sym("buf", SYM_DATA, 0, 0x200, 2)); }, 1, 0);
  run("larger common", [&] { return store.setComSym(sym("buf", SYM_DATA, 0, 0x300, 8)); }, 1, 0);
  run("public named like a segment", [&] { return store.setPubSym(sym("CODE1")); }, 0, 11);
  run("public twice", [&] { return store.setPubSym(sym("main")); }, 0, 11);
  run("local named like a reserved", [&] { return store.setLocalSym(sym("P0")); }, 0, 11);
  run("name starting with a digit", [&] { return store.setPubSym(sym("1st")); }, 0, 10);
  run("name with a bad character", [&] { return store.setPubSym(sym("a-b")); }, 0, 10);
  run("empty name", [&] { return store.setPubSym(sym("")); }, 1, 0);
  run("user symbol named like a public", [&] { return store.addSymbol(sym("main")); }, 0, 11);
  run("user name that is a pattern", [&] { return store.addSymbol(sym("ma?n")); }, 0, 11);
  run("new user symbol", [&] { return store.addSymbol(sym("$tmp", SYM_NUMBER, 0, 5)); }, 1, 0);
  run("change of an unknown public", [&] { return store.changePubSym(sym("nope")); }, 0, 6);
  run("delete of an unknown segment", [&] { return store.delSegSym("nope"); }, 0, 8);
  run("local delete in an unknown unit", [&] { return store.delLocalSym("x", "none"); }, 0, 2);
  run("local delete outside every content", [&] { return store.delLocalSym("x", DWORD(0x500)); }, 0, 1);

  // The larger common replaced the first one; the value map follows.
  ASSERT_TRUE(store.findFirstSymName("buf", SYM_CLASS_COMMON | 0x2, "*"));
  EXPECT_EQ(store.getSymNameInfo().value, 0x300u);
  EXPECT_FALSE(store.findFirstSymValue(0x100, SYM_CLASS_COMMON | 0x2));
  // A public takes the place of a common of its name.
  ASSERT_TRUE(store.setPubSym(sym("buf", SYM_DATA, 0, 0x300)));
  EXPECT_FALSE(store.findFirstSymName("buf", SYM_CLASS_COMMON | 0xFFFF, "*"));
  EXPECT_TRUE(store.findFirstSymName("buf", SYM_CLASS_PUBLIC | 0xFFFF, "*"));
}

TEST(AsmDbgSymbols, NameSearchWalksClassesInOrderAndFiltersTypes) {
  CAsmDbgInfo store;
  store.startDbgInfo();
  store.startUnit("mod1");
  store.setContent(0x1000, 0x1FFF);
  store.setLocalSym(sym("loop1", SYM_CODE, 0, 0x1010));
  store.setLocalSym(sym("lbuf", SYM_DATA, 0, 0x80));
  store.endUnit();
  store.startUnit("mod2");
  store.setContent(0x2000, 0x2FFF);
  store.setLocalSym(sym("loop2", SYM_CODE, 0, 0x2010));
  store.endUnit();
  store.setPubSym(sym("lpub", SYM_CODE, 0, 0x1000));
  store.setSegSym(sym("lseg", SYM_CODE, 0, 0x1000));
  store.setRsrvSym(sym("LCD", SYM_DATA, 0, 0xF00));
  store.addSymbol(sym("luser", SYM_NUMBER, 0, 3));
  store.endDbgInfo();

  auto names = [&](BOOL first) {
    std::vector<std::string> out;
    for (BOOL ok = first; ok; ok = store.findNextSymName()) out.push_back(store.getSymNameInfo().name.str());
    return out;
  };
  // Locals come first (unit by unit), then user, public, segment; "LCD" has another case.
  std::vector<std::string> all = names(store.findFirstSymName("l*", 0xFFFFFFFF, "*"));
  ASSERT_EQ(all.size(), 6u);
  EXPECT_EQ(std::set<std::string>(all.begin(), all.begin() + 3), (std::set<std::string>{"loop1", "lbuf", "loop2"}));
  EXPECT_EQ(std::vector<std::string>(all.begin() + 3, all.end()), (std::vector<std::string>{"luser", "lpub", "lseg"}));
  EXPECT_EQ(store.getErrorNo(), 6u);
  EXPECT_FALSE(store.findNextSymName());  // the search ended
  EXPECT_EQ(store.getErrorNo(), 6u);

  EXPECT_EQ(names(store.findFirstSymName("l*", SYM_CLASS_LOCAL | 0x1, "mod1")), (std::vector<std::string>{"loop1"}));
  EXPECT_EQ(names(store.findFirstSymName("loop?", SYM_CLASS_LOCAL | 0x1, DWORD(0x2400))),
            (std::vector<std::string>{"loop2"}));
  EXPECT_TRUE(names(store.findFirstSymName("loop?", SYM_CLASS_LOCAL | 0x1, DWORD(0x9000))).empty());
  EXPECT_EQ(names(store.findFirstSymName("*", SYM_CLASS_RESERVED | 0x2, "*")), (std::vector<std::string>{"LCD"}));

  // Emptying for another program keeps the reserved symbols only.
  store.reStartDbgInfo();
  EXPECT_EQ(names(store.findFirstSymName("*", 0xFFFFFFFF, "*")), (std::vector<std::string>{"LCD"}));
}

TEST(AsmDbgSymbols, ValueSearchUsesLinearValuesAndClassOrder) {
  CAsmDbgInfo store;
  store.startDbgInfo();
  store.startUnit("u");
  store.setContent(0, 0xFFFF);
  store.setLocalSym(sym("flagL", SYM_BIT, 1, 0x10));
  store.endUnit();
  store.setPubSym(sym("flagP", SYM_BIT, 1, 0x10));
  store.setPubSym(sym("dataP", SYM_DATA, 1, 0x10));  // linear 0x10010, not 0x80010
  store.setRsrvSym(sym("flagR", SYM_BIT, 1, 0x10));
  store.addSymbol(sym("flagU", SYM_BIT, 1, 0x10));
  store.endDbgInfo();

  std::vector<std::string> found;
  for (BOOL ok = store.findFirstSymValue(0x80010, 0x3F0000 | 0x4); ok; ok = store.findNextSymValue())
    found.push_back(store.getSymValueInfo().name.str());
  EXPECT_EQ(found, (std::vector<std::string>{"flagL", "flagU", "flagP", "flagR"}));
  EXPECT_EQ(store.getErrorNo(), 7u);
  ASSERT_TRUE(store.findFirstSymValue(0x10010, SYM_CLASS_PUBLIC | 0x2));
  EXPECT_EQ(store.getSymValueInfo().name, "dataP");
  EXPECT_FALSE(store.findFirstSymValue(0x80010, SYM_CLASS_PUBLIC | 0x2));  // no DATA there

  // Deleting and changing keep the value map in step.
  ASSERT_TRUE(store.delPubSym("flagP"));
  ASSERT_TRUE(store.changeSymbol(sym("flagU", SYM_BIT, 2, 0x10)));
  found.clear();
  for (BOOL ok = store.findFirstSymValue(0x80010, 0x3F0000 | 0x4); ok; ok = store.findNextSymValue())
    found.push_back(store.getSymValueInfo().name.str());
  EXPECT_EQ(found, (std::vector<std::string>{"flagL", "flagR"}));
  ASSERT_TRUE(store.findFirstSymValue(0x100010, SYM_CLASS_USER | 0x4));
  ASSERT_TRUE(store.delSymbolAll());
  EXPECT_FALSE(store.findFirstSymValue(0x100010, SYM_CLASS_USER | 0x4));
}

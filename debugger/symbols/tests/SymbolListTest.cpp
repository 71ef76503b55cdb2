// The symbol list's records, texts, order and pages, and the add and change rules, over a
// store filled as a program's load fills it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "ProgramSymbols.h"
#include "resources/VexoStrings.h"
#include "symbols/SymbolEdits.h"
#include "symbols/SymbolListing.h"

namespace {

// Publics, two units' locals, a segment and a reserved SFR name.
struct Program : ::testing::Test {
  CAsmDbgInfo store;
  void SetUp() override { FillProgramSymbols(store); }
  std::vector<std::string> texts(const SymbolPage& page) {
    std::vector<std::string> out;
    for (const SymbolRow& r : page.rows) out.push_back(r.Text().str());
    std::sort(out.begin(), out.end());
    return out;
  }
};

SymbolChange changeOf(const char* name, const char* unit, int kindNumber) {
  SymbolChange c;
  c.name = name;
  c.unit = unit;
  c.kindNumber = kindNumber;
  return c;
}

// The evaluator of the tests: numbers in C syntax, "bad" refused with message 1003.
bool evaluate(const CString& text, DWORD* number, UINT* message) {
  char* end = nullptr;
  *number = static_cast<DWORD>(std::strtoul(text.GetString(), &end, 0));
  if (*end) *message = 1003;
  return !*end;
}

}  // namespace

TEST(SymbolRecords, ValueTextsByKindAttributeAndFormat) {
  struct Case {
    symInfo s;
    int kind, format;
    const char* text;
  } cases[] = {
      {symbol("b", SYMATTR_BIT, 0, 0xF000 * 8 + 3), SYMKIND_PUBLIC, 1, "00:F000H.3"},
      {symbol("b", SYMATTR_BIT, 0, 0xF000 * 8 + 3), SYMKIND_PUBLIC, 0, "491523"},
      {symbol("c", SYMATTR_CODE, 1, 0x2345), SYMKIND_PUBLIC, 1, "01:2345H"},
      {symbol("n", SYMATTR_NUMBER, 0, 0x1234), SYMKIND_PUBLIC, 1, "1234H"},
      {symbol("n", SYMATTR_NUMBER, 0, 0x1234), SYMKIND_PUBLIC, 2, "????"},
      {symbol("s", SYMATTR_CODE, 0, 0x1000, 0x100), SYMKIND_SEGMENT, 1, "00:1000H - 00:10FFH"},
      {symbol("s", SYMATTR_CODE, 0, 0x1000, 0), SYMKIND_COMMUNAL, 0, "Size 0"},
  };
  for (const Case& c : cases) EXPECT_EQ(SymbolValueText(c.s, c.kind, c.format), c.text) << c.text;
  EXPECT_STREQ(SymbolAttributeName(3), "????");
}

TEST(SymbolRecords, NumbersSplitByAttributeAndTheChangeDialogsTexts) {
  struct Case {
    BYTE type;
    DWORD number;
    BYTE segment;
    DWORD value;
    const char* changeText;
  } cases[] = {
      {SYMATTR_BIT, 0xF000 * 8 + 3, 0, 0xF000 * 8 + 3, "0F000H.3"},
      {SYMATTR_CODE, 0x12345, 1, 0x2345, "01H:2345H"},
      {SYMATTR_DATA, 0xA000, 0, 0xA000, "00H:0A000H"},
      {SYMATTR_DATA, 0xA01234, 0xA0, 0x1234, "0A0H:1234H"},
      {SYMATTR_NUMBER, 0xABCD1234, 0, 0xABCD1234, "0ABCD1234H"},
      {SYMATTR_NONE, 0x31234, 3, 0x1234, "31234H"},
  };
  for (const Case& c : cases) {
    symInfo s = symbol("x", c.type, 0, 0);
    StoreSymbolNumber(s, c.number);
    EXPECT_EQ(s.segment, c.segment) << c.changeText;
    EXPECT_EQ(s.value, c.value) << c.changeText;
    EXPECT_EQ(ComposedSymbolValue(s), c.number);
    EXPECT_EQ(SymbolChangeValueText(s), c.changeText);
  }
}

TEST(SymbolRecords, OrderIsThreeWayAndTheJumpTakesTheByteAddress) {
  SymbolRow low{symbol("b", SYMATTR_NUMBER, 0, 1), ""}, high{symbol("a", SYMATTR_NUMBER, 0, 0x90000000), ""};
  EXPECT_LT(CompareSymbolRows(low, high, 1, false, false), 0) << "values from 80000000H on sort above";
  EXPECT_GT(CompareSymbolRows(low, high, 1, true, false), 0);
  EXPECT_GT(CompareSymbolRows(low, high, 0, false, false), 0);
  SymbolRow inMain{symbol("z", SYMATTR_CODE, 0, 0), "main"}, inUtil{symbol("a", SYMATTR_CODE, 0, 0), "util"};
  EXPECT_LT(CompareSymbolRows(inMain, inUtil, 0, false, true), 0) << "locals compare with their unit";

  const SymbolPlace bit = SymbolJumpPlace(symbol("b", SYMATTR_BIT, 0, 0xF000 * 8 + 3));
  EXPECT_EQ(bit.window, SymbolWindow::Data);
  EXPECT_EQ(bit.address, 0xF000u);
  EXPECT_EQ(SymbolJumpPlace(symbol("t", SYMATTR_TBIT, 1, 0x100 * 8)).address, 0x10100u);
  EXPECT_EQ(SymbolJumpPlace(symbol("c", SYMATTR_CODE, 1, 0x2345)).window, SymbolWindow::Code);
  EXPECT_EQ(SymbolJumpPlace(symbol("q", 4, 0, 0)).window, SymbolWindow::None);

  CString unit, name;
  SplitUnitName("main::loop", &unit, &name);
  EXPECT_EQ(unit, "main");
  EXPECT_EQ(name, "loop");
}

TEST_F(Program, ListingsByKindPatternUnitAndAttribute) {
  CSymbolListing listing(store);
  struct Case {
    SymbolFilter filter;
    std::vector<std::string> rows;
    bool unitBox;
  };
  SymbolFilter noBits;
  for (int i = 0; i < kSymbolAttributes; ++i) noBits.attributes[i] = kListAttributeOrder[i] != SYMATTR_BIT;
  const Case cases[] = {
      {{}, {"_flag", "_main", "_weigh"}, false},
      {{SYMKIND_PUBLIC, {true, true, true, true, true, true, true, true, true}, "_w*", ""}, {"_weigh"}, false},
      {noBits, {"_main", "_weigh"}, false},
      {{SYMKIND_LOCAL, {true, true, true, true, true, true, true, true, true}, "", ""},
       {"main::count", "main::loop", "util::loop"}, true},
      {{SYMKIND_LOCAL, {true, true, true, true, true, true, true, true, true}, "", "util"}, {"loop"}, true},
      {{SYMKIND_RESERVED, {true, true, true, true, true, true, true, true, true}, "", "util"}, {"P0"}, false},
      {{SYMKIND_SEGMENT, {true, true, true, true, true, true, true, true, true}, "", ""}, {"$$code"}, false},
  };
  for (const Case& c : cases) {
    const SymbolPage page = listing.First(c.filter);
    EXPECT_EQ(texts(page), c.rows) << c.filter.kind << " " << c.filter.name.str();
    EXPECT_EQ(page.unitBoxEnabled, c.unitBox) << c.filter.kind;
    EXPECT_FALSE(page.more);
  }
}

TEST(SymbolListing, PagesOf1001AndTheNextPageGoesOnWhereTheLastStopped) {
  for (int total : {1001, 1002, 3000}) {
    CAsmDbgInfo store;
    store.startDbgInfo();
    for (int i = 0; i < total; ++i) store.setPubSym(symbol(("_s" + std::to_string(i)).c_str(), SYMATTR_CODE, 0, i));
    store.endDbgInfo();
    CSymbolListing listing(store);
    std::set<std::string> seen;
    SymbolPage page = listing.First({});
    int pages = 1;
    for (;;) {
      ASSERT_LE(page.rows.size(), kSymbolPageRows);
      for (const SymbolRow& r : page.rows) EXPECT_TRUE(seen.insert(r.symbol.name.str()).second) << "listed twice";
      if (!page.more) break;
      EXPECT_EQ(page.rows.size(), kSymbolPageRows);
      // A search in between, as the change dialog makes, does not disturb the next page.
      store.findFirstSymName("_s7", 0x240000 | kAllAttributeBits, "*");
      page = listing.More();
      ++pages;
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(total)) << total;
    EXPECT_EQ(pages, (total + 1000) / 1001) << total;
    EXPECT_TRUE(listing.More().rows.empty()) << "the listing has ended";
  }
}

TEST_F(Program, AddingAUserSymbolChecksNameValueAndStore) {
  struct Case {
    const char* name;
    const char* value;
    int attribute;
    UINT message;
    SymbolField focus;
  } cases[] = {
      {"", "1", 0, IDS_ITEM_NOT_OPTIONAL, SymbolField::Name},
      {"R5", "1", 0, IDS_RESERVED_WORD, SymbolField::Name},
      {"CODE", "1", 0, IDS_RESERVED_WORD, SymbolField::Name},
      {"P0", "1", 0, IDS_RESERVED_WORD, SymbolField::Name},  // the device's reserved symbol
      {"probe", "", 0, IDS_ITEM_NOT_OPTIONAL, SymbolField::Value},
      {"probe", "bad", 0, 1003, SymbolField::Value},
      {"_main", "1", 0, 11, SymbolField::Name},  // "Specified symbol already defined"
  };
  for (const Case& c : cases) {
    const SymbolEditResult r = AddUserSymbol(store, c.name, c.value, c.attribute, evaluate);
    EXPECT_FALSE(r.done) << c.name;
    EXPECT_EQ(r.message, c.message) << c.name;
    EXPECT_EQ(r.focus, c.focus) << c.name;
  }
  EXPECT_TRUE(AddUserSymbol(store, "r5", "0x12345", 1, evaluate).done) << "the word table compares exactly";
  ASSERT_TRUE(store.findFirstSymName("r5", SYM_CLASS_USER | kAllAttributeBits, "*"));
  EXPECT_EQ(store.getSymNameInfo().segment, 1);
  EXPECT_EQ(store.getSymNameInfo().value, 0x2345u);
  EXPECT_TRUE(AddUserSymbol(store, "bit3", std::to_string(0xF000 * 8 + 3).c_str(), 5, evaluate).done);
  ASSERT_TRUE(store.findFirstSymName("bit3", SYM_CLASS_USER | kAllAttributeBits, "*"));
  EXPECT_EQ(SymbolChangeValueText(store.getSymNameInfo()), "0F000H.3");
  EXPECT_EQ(texts(CSymbolListing(store).First({})),
            (std::vector<std::string>{"_flag", "_main", "_weigh", "bit3", "r5"}))
      << "user symbols list under Public";
}

TEST_F(Program, ChangingAValueKeepsTheAttributeAndRefusesWhatCannotChange) {
  bool cancelled = false;
  SymbolChange change = changeOf("_weigh", "", 3);
  ASSERT_TRUE(FindSymbolToChange(store, change));
  EXPECT_EQ(SymbolChangeValueText(change.record), "01H:2345H");
  EXPECT_TRUE(ChangeSymbolValue(store, change, "_weigh", "0x20400", evaluate, &cancelled).done);
  EXPECT_EQ(change.number, 0x20400u);
  ASSERT_TRUE(store.findFirstSymName("_weigh", SYM_CLASS_PUBLIC | kAllAttributeBits, "*"));
  EXPECT_EQ(store.getSymNameInfo().segment, 2);
  EXPECT_EQ(store.getSymNameInfo().type, SYMATTR_CODE);

  SymbolChange local = changeOf("loop", "util", 4);
  ASSERT_TRUE(FindSymbolToChange(store, local));
  EXPECT_EQ(local.record.value, 0x220u) << "the unit's own";
  EXPECT_TRUE(ChangeSymbolValue(store, local, "loop", "0x230", evaluate, &cancelled).done);
  ASSERT_TRUE(store.findFirstSymName("loop", SYM_CLASS_LOCAL | kAllAttributeBits, "util"));
  EXPECT_EQ(store.getSymNameInfo().value, 0x230u);

  const std::string longName(256, 'a');
  EXPECT_EQ(ChangeSymbolValue(store, change, longName.c_str(), "1", evaluate, &cancelled).message, IDS_SYMBOL_TOO_LONG);
  EXPECT_EQ(ChangeSymbolValue(store, change, "_weigh", "", evaluate, &cancelled).message, IDS_ITEM_NOT_OPTIONAL);
  EXPECT_EQ(ChangeSymbolValue(store, change, "nosuch", "1", evaluate, &cancelled).focus, SymbolField::Name);
  EXPECT_EQ(ChangeSymbolValue(store, change, "_weigh", "bad", evaluate, &cancelled).message, 1003u);
  SymbolChange reserved = changeOf("P0", "", 5);
  EXPECT_EQ(ChangeSymbolValue(store, reserved, "P0", "1", evaluate, &cancelled).message, IDS_CANNOT_REDEFINE_SYMBOL);
  EXPECT_TRUE(cancelled);
}

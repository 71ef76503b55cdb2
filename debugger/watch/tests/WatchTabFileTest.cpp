// A tab's rows through a watch item file: saved and loaded again, the refusals with their
// messages, the chip question, the row limit and the debug mode's filter.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "AppFixture.h"
#include "ScriptedWatchSources.h"
#include "platform/ui/Resources.h"
#include "resources/VexoResourceSet.h"
#include "watch/WatchItemFile.h"
#include "watch/WatchTabFile.h"

namespace {

// The builder works on the same sources and tree that the tests read, so both are declared before
// it: members are built in this order and destroyed in reverse. The constructor installs the
// resource set globally, and the destructor body takes it out again while the member it points to
// still exists.
struct Tab {
  AppFixture f;
  CVexoResourceSet resources{StringLanguage::English};
  ScriptedWatchSources sources;
  CWatchRowTree tree;
  CWatchRowBuilder builder{sources, tree};

  Tab() {
    AfxSetResourceSet(&resources);
    // "main" is the one result in CODE memory, which the debug mode case depends on. An expression
    // with no entry here, such as "gone", does not evaluate.
    sources.results = {{"result", Result(6, 22, 1, "int", 32, 0xE000)},
                       {"main", Result(2, 1, 0, "CODE", 0, 0x200)},
                       {"count", Result(6, 22, 1, "int", 41, 0xE002)}};
  }
  ~Tab() { AfxSetResourceSet(nullptr); }

  void add(const char* expression, DWORD radix = 0, DWORD mode = EXP_MODE_C) {
    builder.AddWatchItemCopy(CWatchItemNode(expression, nullptr, 1, 0, 1, radix, 0, mode));
  }
  int read(const std::string& path, const char* chip = "M610", int debugMode = 0) {
    return ReadWatchItemFile(path, builder, tree, sources, chip, debugMode);
  }
  std::vector<std::string> expressions() const {
    std::vector<std::string> names;
    for (const auto& row : tree.Roots()) names.push_back(row->item->m_strExpression.str());
    return names;
  }
  // No box at all reads as an empty text, so a case that expects "" passes when nothing was shown.
  std::string lastBox() const { return f.ui.Boxes().empty() ? "" : f.ui.Boxes().back().text; }
  void writeBytes(const std::string& path, const std::string& bytes) const { std::ofstream(path, std::ios::binary) << bytes; }
};

// Makes the bytes of a list file without going through a tab, so a list can hold expressions that
// do not evaluate or carry another chip's name.
std::string ListOf(std::initializer_list<const char*> expressions, const char* chip = "M610") {
  std::vector<CWatchItemNode> items;
  for (const char* e : expressions) items.emplace_back(e, nullptr, 1, 0, 1, 0, 0, 4);
  // Pointers are taken after the last item is in place, because a growing vector moves its
  // elements and would leave earlier pointers dangling.
  std::vector<const CWatchItemNode*> pointers;
  for (const CWatchItemNode& item : items) pointers.push_back(&item);
  return FormatWatchItemFile(chip, pointers);
}

}  // namespace

TEST(WatchTabFile, ThreeItemsSavedAndLoadedIntoAnEmptyTab) {
  Tab tab;
  tab.add("result", 1);
  tab.add("main", 0, EXP_MODE_ASM);
  tab.add("count", 2);
  const std::string path = tab.f.path("tab.wi");
  ASSERT_TRUE(WriteWatchItemFile(path, tab.tree, "M610"));

  tab.tree.DeleteAll();
  // The value was 32 when the list was saved. Finding 33 after the load shows that the file brings
  // back the expression, radix and mode, while the value comes from the evaluator.
  tab.sources.results["result"].value = 33;  // evaluated afresh
  ASSERT_EQ(tab.read(path), 1);
  EXPECT_EQ(tab.expressions(), (std::vector<std::string>{"result", "main", "count"}));
  const CWatchRow& first = *tab.tree.Roots()[0];
  EXPECT_EQ(first.item->m_nRadix, 1u);
  EXPECT_EQ(first.texts[WATCH_COL_VALUE], "33");
  EXPECT_EQ(tab.tree.Roots()[1]->item->m_nExpMode, static_cast<DWORD>(EXP_MODE_ASM));
  EXPECT_EQ(tab.tree.Roots()[2]->item->m_nRadix, 2u);
  EXPECT_TRUE(tab.f.ui.Boxes().empty());
}

TEST(WatchTabFile, RefusalsAndQuestions) {
  // A result of 1 means the list was read and -1 that it was refused. The version case overwrites
  // the two bytes at offset 68 with 02 01, low byte first, which makes 0x0102. The cut case keeps
  // 120 bytes: the whole first item goes in, the broken second one is dropped, and the read still
  // counts as a success with no message.
  struct Case {
    const char* name;
    std::string bytes;  // empty: no file at all
    std::vector<int> answers;
    int result;
    const char* message;
    std::vector<std::string> rows;
    int debugMode = 0;
  } cases[] = {
      {"no file", "", {}, -1, "Error opening file", {}},
      {"not a watch item file", std::string(80, 'x'), {}, -1, "Not watch item list file", {}},
      {"version 0x0102", ListOf({"result"}).replace(68, 2, "\x02\x01"), {}, -1,
       "Aborting because watch item list file wrong version", {}},
      {"another chip answered No", ListOf({"result"}, "M620"), {IDNO}, -1,
       "Mismatch between target chip and file.\r\nRead errors may result.\r\nContinue anyway?", {}},
      {"another chip answered Yes", ListOf({"result"}, "M620"), {IDYES}, 1,
       "Mismatch between target chip and file.\r\nRead errors may result.\r\nContinue anyway?", {"result"}},
      {"an item that does not evaluate goes in", ListOf({"gone", "result"}), {}, 1, "", {"gone", "result"}},
      {"debug mode 1 leaves code memory out", ListOf({"main", "result", "gone"}), {}, 1, "", {"result", "gone"}, 1},
      {"a file cut inside its second item", ListOf({"result", "count"}).substr(0, 120), {}, 1, "", {"result"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new tab for each case keeps rows, boxes and queued answers from reaching the next one.
    Tab tab;
    const std::string path = tab.f.path("list.wi");
    if (!c.bytes.empty()) tab.writeBytes(path, c.bytes);
    // The chip question is asked during the read, so its answer has to be waiting beforehand.
    for (int answer : c.answers) tab.f.ui.QueueAnswer(answer);
    EXPECT_EQ(tab.read(path, "M610", c.debugMode), c.result);
    EXPECT_EQ(tab.lastBox(), c.message);
    EXPECT_EQ(tab.expressions(), c.rows);
  }
}

TEST(WatchTabFile, TenItemsIntoTwoHundredFiftyRowsAddFour) {
  Tab tab;
  // The limit is 254 rows, so 250 rows leave room for four of the ten items.
  for (int i = 0; i < 250; ++i) tab.add("result");
  const std::string path = tab.f.path("ten.wi");
  tab.writeBytes(path, ListOf({"count", "count", "count", "count", "count", "count", "count", "count", "count", "count"}));
  // A partly read list still returns 1; the six items left out share one message box.
  EXPECT_EQ(tab.read(path), 1);
  EXPECT_EQ(tab.tree.CountRoots(), 254);
  ASSERT_EQ(tab.f.ui.Boxes().size(), 1u);
  EXPECT_EQ(tab.lastBox(), "Too many watch item.");
  EXPECT_EQ(tab.read(path), -1) << "a full tab reads nothing";
}

TEST(WatchTabFile, AnEmptyTabOrAnUnwritablePlaceSavesNothing) {
  Tab tab;
  const std::string path = tab.f.path("empty.wi");
  EXPECT_FALSE(WriteWatchItemFile(path, tab.tree, "M610"));
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(tab.f.ui.Boxes().empty());

  tab.add("result");
  // A directory under the target name makes the write fail without depending on file permissions.
  std::filesystem::create_directory(tab.f.path("folder.wi"));
  EXPECT_FALSE(WriteWatchItemFile(tab.f.path("folder.wi"), tab.tree, "M610"));
  EXPECT_EQ(tab.lastBox(), "Cannot write specified file");
  EXPECT_TRUE(std::filesystem::is_directory(tab.f.path("folder.wi"))) << "the old target stays";
}

// Watch rows of real programs on the simulator: call.c, structs.c and watched.c built by
// the chain at /SD, loaded through File > Load and run to the self-branch at the end of
// main, each item evaluated and read through the application as the watch window does.
// The values are those the end-to-end runner prints for the same variables.
#include <regex>
#include <string>
#include <vector>

#include "CallSession.h"
#include "platform/Text.h"
#include "watch/AppWatchSources.h"
#include "watch/WatchRowBuilder.h"

namespace {

struct Row {
  std::string value, type, memory, address;
  friend bool operator==(const Row&, const Row&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Row& r) {
    return out << "{" << r.value << " | " << r.type << " | " << r.memory << " | " << r.address << "}";
  }
};

Row RowOf(const CWatchRow& row) {
  return {row.texts[WATCH_COL_VALUE].str(), row.texts[WATCH_COL_TYPE].str(), row.texts[WATCH_COL_MEMORY].str(),
          row.texts[WATCH_COL_ADDRESS].str()};
}

struct WatchSession : CallSession {
  CAppWatchSources sources;
  CWatchRowTree tree;
  CWatchRowBuilder builder{sources, tree};

  WatchSession(const char* program, const std::string& stem) : CallSession(program) { runTo(lastOfMain(stem)); }

  // The last word of main's code segment, the self-branch that ends the program.
  DWORD lastOfMain(const std::string& stem) {
    std::smatch m;
    const std::regex segment("[0-9A-F]{2}:[0-9A-F]+ +([0-9A-F]{2}):([0-9A-F]+) +[0-9A-F]+\\([0-9]+\\) +\\$\\$main\\$" +
                             stem + "\n");
    if (!std::regex_search(map, m, segment)) {
      ADD_FAILURE() << "no segment of main";
      return 0;
    }
    return (std::stoul(m[1], nullptr, 16) << 16 | std::stoul(m[2], nullptr, 16)) - 1;
  }
  // The data symbol's address text, from the map's symbol list ("_result  00:EFE6  DATA").
  std::string addressOf(const std::string& name) {
    std::smatch m;
    if (!std::regex_search(map, m, std::regex("\n" + name + " +([0-9A-F]{2}):([0-9A-F]{4}) +DATA"))) {
      ADD_FAILURE() << name << " is not in the map";
      return "";
    }
    return m[1].str() + ":" + m[2].str() + "H";
  }
  // A new top-level row of the expression, built as the watch builds a row it adds.
  CWatchRow& add(const char* expression, EXP_MODE mode = EXP_MODE_C, DWORD radix = 0) {
    watchResult r;
    const bool ok = sources.Evaluate(expression, sources.ProgramCounter(), mode, &r);
    CWatchRow* row = tree.InsertRow(expression);
    row->item = std::make_unique<CWatchItemNode>(expression, ok ? &r : nullptr, 1, 0, 1, radix, 0, mode);
    builder.BuildItemRow(*row->item, row, FALSE, FALSE, 0);
    return *row;
  }
  // The child rows without their addresses, which the link chose.
  static std::vector<Row> children(const CWatchRow& row) {
    std::vector<Row> rows;
    for (const auto& child : row.children) {
      rows.push_back(RowOf(*child));
      rows.back().address.clear();
    }
    return rows;
  }
  static std::vector<std::string> labels(const CWatchRow& row) {
    std::vector<std::string> texts;
    for (const auto& child : row.children) texts.push_back(child->texts[WATCH_COL_EXPRESSION].str());
    return texts;
  }
};

}  // namespace

TEST(WatchSession, CallGlobalsAndThePsw) {
  WatchSession s(VEXO_WATCH_CALL_PROGRAM, "call");
  // _result=0x0020, _wide=0x0001869E, _count=0x0029 from the runner.
  EXPECT_EQ(RowOf(s.add("result")), (Row{"0x20", "int", "RAM", s.addressOf("_result")}));
  EXPECT_EQ(RowOf(s.add("result", EXP_MODE_C, 1)), (Row{"32", "int", "RAM", s.addressOf("_result")}));
  EXPECT_EQ(RowOf(s.add("wide")), (Row{"0x1869E", "long", "RAM", s.addressOf("_wide")}));
  EXPECT_EQ(RowOf(s.add("count", EXP_MODE_C, 1)), (Row{"41", "int", "RAM", s.addressOf("_count")}));
  EXPECT_EQ(RowOf(s.add("nosuch")).value, "Cannot evaluate expression");

  RegPSW psw;
  s.app->m_pRegisterCmd->GetPSW(psw);
  const CWatchRow& row = s.add("PSW", EXP_MODE_ASM);
  EXPECT_EQ(RowOf(row).value, platform::format("%02XH", static_cast<unsigned>(psw.m_value)));
  EXPECT_EQ(s.labels(row), (std::vector<std::string>{"ELEVEL", "HC", "MIE", "OV", "S", "Z", "C"}));
  ASSERT_EQ(row.children.size(), 7u);
  EXPECT_EQ(row.children[6]->texts[WATCH_COL_VALUE].str(), platform::format("%XH", (psw.m_value >> 7) & 1));
  EXPECT_EQ(RowOf(s.add("ER0", EXP_MODE_ASM)).value.back(), 'H');
}

TEST(WatchSession, StructsMembersPointersAndArraysOfStructures) {
  WatchSession s(VEXO_WATCH_STRUCTS_PROGRAM, "structs");
  // _copy=0x00050003, _t2=0x000186A000640003, _low_byte=0x34 from the runner.
  const CWatchRow& copy = s.add("copy");
  EXPECT_EQ(RowOf(copy), (Row{"", "struct pair", "RAM", s.addressOf("_copy")}));
  EXPECT_EQ(s.labels(copy), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(s.children(copy)[1].value, "0x5");
  EXPECT_EQ(copy.children[1]->item->m_strExpression, "(copy).b");

  const CWatchRow& t2 = s.add("t2", EXP_MODE_C, 1);
  EXPECT_EQ(s.children(t2), (std::vector<Row>{{"3", "char", "RAM", ""}, {"100", "int", "RAM", ""},
                                               {"100000", "long", "RAM", ""}}));

  const CWatchRow& tp = s.add("tp");
  EXPECT_EQ(RowOf(tp).type, "struct triple*");
  EXPECT_EQ(s.labels(tp), (std::vector<std::string>{"tag", "n", "big"}));
  EXPECT_EQ(s.children(tp)[0].value, "0x41 'A'");
  EXPECT_EQ(s.children(tp)[2].value, "0x11170");
  EXPECT_EQ(s.children(tp)[0].memory, "") << "reached through the pointer";

  const CWatchRow& arr = s.add("arr");
  EXPECT_EQ(s.labels(arr), (std::vector<std::string>{"[0]", "[1]", "[2]"}));
  ASSERT_EQ(arr.children.size(), 3u);
  EXPECT_EQ(s.children(*arr.children[2]), (std::vector<Row>{{"0x2", "int", "RAM", ""}, {"0xA", "int", "RAM", ""}}));

  EXPECT_EQ(RowOf(s.add("low_byte")), (Row{"0x34 '4'", "unsigned char", "RAM", s.addressOf("_low_byte")}));
}

TEST(WatchSession, TextArraysEnumerationsAndBitFields) {
  WatchSession s(VEXO_WATCH_WATCHED_PROGRAM, "watched");
  EXPECT_EQ(RowOf(s.add("name")).value, "\"abc\"");
  const CWatchRow& table = s.add("table");
  EXPECT_EQ(RowOf(table).value, "");
  EXPECT_EQ(s.labels(table), (std::vector<std::string>{"[0]", "[1]", "[2]"}));
  EXPECT_EQ(s.children(table)[2].value, "0x1E");
  EXPECT_EQ(RowOf(s.add("shade")).value, "GREEN (0x2)");
  EXPECT_EQ(RowOf(s.add("odd")).value, "0x7");
  const Row mode = RowOf(s.add("state.mode"));
  EXPECT_EQ(mode.value, "0x5");
  EXPECT_EQ(mode.address, s.addressOf("_state") + ".1");
  EXPECT_EQ(RowOf(s.add("text")).value, "\"J5\"");
  const CWatchRow& many = s.add("many");
  ASSERT_EQ(many.children.size(), 20u);
  EXPECT_EQ(s.labels(*many.children[19]), (std::vector<std::string>{"ready", "mode"}));
  EXPECT_EQ(s.children(*many.children[19])[1].value, "0x3");
}

// The switch-table markers of a function: each bracket becomes a record of its cases in
// ascending order, with its table's place and "_$M" number; a huge or a changed place is
// reported; the tables code selection queues follow the file's data block.
#include "../../../selection/tests/unit/YorvaFixture.h"
#include "Pass2.h"

namespace {

using yorva_test::function_block;
using yorva_test::YorvaTest;

// Puts the cases into one string in the record's own order, so that a single comparison checks
// values, labels and sorting. Every case is followed by a space, the last one too.
std::string casesOf(const yorva::SwitchRecord& r) {
  std::string s;
  for (const yorva::SwitchCase& c : r.cases) s += std::to_string(c.value) + ":" + c.label + " ";
  return s;
}

TEST_F(YorvaTest, EachSwitchBracketBecomesARecordOfItsCases) {
  // The outer bracket lists 3, 1 and 2 out of order with a far bracket nested between them, so the
  // inner case 7 must not slip into the outer record. A third bracket is empty and has no prefix.
  const std::string body =
      "\tn.SWITCH_TABLE_BEGIN\n\tcmpi\t_x,\t#03h\n\tjmpee\t_$L3\n\tcmpi\t_x,\t#01h\n\tjmpee\t_$L1\n"
      "\tf.SWITCH_TABLE_BEGIN\n\tcmpi\t_y,\t#07h\n\tjmpee\t_$L2\n\tf.SWITCH_TABLE_END\n"
      "\tcmpi\t_x,\t#02h\n\tjmpee\t_$L2\n\tn.SWITCH_TABLE_END\n"
      "\tSWITCH_TABLE_BEGIN\n\tSWITCH_TABLE_END\n_$L1 :\n_$L2 :\n_$L3 :\n";
  yorva_test::RunResult r = read(function_block(body));
  EXPECT_EQ(r.status, 0) << r.console;
  const std::vector<yorva::SwitchRecord>& records = pass_->writer.function.switches.records;
  // Records stand in the order their brackets open: the outer one is first although it closes
  // after the inner.
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(casesOf(records[0]), "1:_$L1 2:_$L2 3:_$L3 ");
  EXPECT_EQ(records[0].case_count, 3);
  EXPECT_EQ(records[0].low, 1);
  EXPECT_EQ(records[0].high, 3);
  EXPECT_EQ(records[0].table_kind, 1);
  EXPECT_EQ(casesOf(records[1]), "7:_$L2 ");
  EXPECT_EQ(records[1].table_kind, 2);
  EXPECT_EQ(records[1].low, records[1].high);
  EXPECT_NE(records[0].table_number, records[1].table_number);
  EXPECT_EQ(records[2].case_count, 0);
  EXPECT_EQ(records[2].table_kind, 1) << "the near default";
}

// Huge is refused at both ends of a bracket. The second bracket opens as near and closes as far,
// which counts as two places for one table.
TEST_F(YorvaTest, AHugeOrAChangedTablePlaceIsReported) {
  yorva_test::RunResult r = read(function_block("\th.SWITCH_TABLE_BEGIN\n\th.SWITCH_TABLE_END\n"
                                                "\tn.SWITCH_TABLE_BEGIN\n\tf.SWITCH_TABLE_END\n"));
  EXPECT_NE(r.console.find("E6018 : Variable cannot be qualified with huge 'SWITCH_TABLE_BEGIN'"), std::string::npos)
      << r.console;
  EXPECT_NE(r.console.find("Variable cannot be qualified with huge 'SWITCH_TABLE_END'"), std::string::npos);
  EXPECT_NE(r.console.find("E6017 : More than one data access specifier for variable"), std::string::npos);
  // These errors must leave no assembly file behind.
  EXPECT_FALSE(std::filesystem::exists("x.asm"));
}

TEST_F(YorvaTest, QueuedTablesFollowTheDataBlockOfTheFile) {
  write("x.int", ";; Compile Options : /T M610 /MS \n\ntype\t\"M610\"\n" + function_block("_$L1 :\n") +
                     "\nDATASEG_INFO '' BEGIN\n\textrn\tdata : _k\nDATASEG_INFO END\n");
  // The pass is made by hand because the hook and the console must be in place before the run.
  pass_ = std::make_unique<yorva::Pass2>();
  // Plays the part of code selection by queueing a table that refers to the function's label.
  yorva::set_function_hook(*pass_, [](yorva::Pass2& p) { p.writer.switch_texts.push_back("\n_$M0 :\n\tdw\t_$L1\n"); });
  std::FILE* console = std::tmpfile();
  pass_->diag.console = console;
  EXPECT_EQ(yorva::run_yorva(*pass_, {"Yorva", "/TARN", "x.int"}), 0);
  std::fclose(console);
  std::ifstream in("x.asm");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The table is queued while the function is handled, before the data block has been read, so its
  // text has to be held back until that block is written.
  EXPECT_NE(text.find("\textrn\tdata : _k\n\n_$M0 :\n\tdw\t_$L1\n"), std::string::npos) << text;
}

}  // namespace

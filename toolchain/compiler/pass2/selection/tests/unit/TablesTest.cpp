#include <cstring>
#include <string>
#include <vector>

#include "FlowGraph.h"
#include "Labels.h"
#include "Pass2.h"
#include "SortedItems.h"
#include "Tables.h"
#include "YorvaFixture.h"

namespace {

using yorva_test::YorvaTest;

// Blocks follow from the count: the 65th item of a kind of 64 per block opens block 1,
// and the 33rd block of a kind that grows by 32 takes the block table to 64 entries.
TEST(TablesTest, BlocksAndBlockTablesGrowWithTheCount) {
  yorva::Pass2 p;
  for (int i = 0; i < 64; ++i) yorva::table_new(p, yorva::TK_TreeNodes);
  EXPECT_EQ(p.tables.pools.blocks_allocated(yorva::TK_TreeNodes), 1u);
  yorva::table_new(p, yorva::TK_TreeNodes);
  EXPECT_EQ(p.tables.pools.blocks_allocated(yorva::TK_TreeNodes), 2u);
  EXPECT_EQ(yorva::table_count(p, yorva::TK_TreeNodes), 65u);
  for (int i = 65; i < 32 * 64; ++i) yorva::table_new(p, yorva::TK_TreeNodes);
  EXPECT_EQ(p.tables.pools.table_capacity(yorva::TK_TreeNodes), 32u);
  yorva::table_new(p, yorva::TK_TreeNodes);
  EXPECT_EQ(p.tables.pools.table_capacity(yorva::TK_TreeNodes), 64u);
}

// An emptied kind hands out item 0 again, at the same place and zeroed; items never move.
TEST(TablesTest, AnEmptiedKindStartsAgainZeroed) {
  yorva::Pass2 p;
  auto* first = static_cast<unsigned char*>(yorva::table_new(p, yorva::TK_StatementItems));
  std::memset(first, 0xAB, 16);
  for (int i = 0; i < 200; ++i) yorva::table_new(p, yorva::TK_StatementItems);
  EXPECT_EQ(yorva::table_item(p, yorva::TK_StatementItems, 0), first);
  yorva::reset_function_tables(p);
  auto* again = static_cast<unsigned char*>(yorva::table_new(p, yorva::TK_StatementItems));
  EXPECT_EQ(again, first);
  EXPECT_EQ(std::vector<unsigned char>(again, again + 16), std::vector<unsigned char>(16, 0));
  // A kind of the file keeps its items at the end of a function.
  yorva::table_new(p, yorva::TK_GlobalSymbols);
  yorva::reset_function_tables(p);
  EXPECT_EQ(yorva::table_count(p, yorva::TK_GlobalSymbols), 1u);
}

// A kind holds items 0 to 65534; one more stops the pass with F1003.
TEST(TablesTest, TheItemAfterTheLastStopsThePass) {
  yorva::Pass2 p;
  p.options.marker_mode = true;
  p.options.args = {"Yorva"};
  std::FILE* console = std::tmpfile();
  p.diag.console = console;
  for (int i = 0; i < 65535; ++i) yorva::table_new(p, yorva::TK_SwitchWords);
  EXPECT_EQ(yorva::table_count(p, yorva::TK_SwitchWords), 65535u);
  try {
    yorva::table_new(p, yorva::TK_SwitchWords);
    ADD_FAILURE() << "no stop";
  } catch (const yorva::PassStop& stop) {
    EXPECT_EQ(stop.status, 3);
  }
  std::rewind(console);
  char line[128] = {};
  ASSERT_NE(std::fgets(line, sizeof line, console), nullptr);
  EXPECT_STREQ(line, "Fatal Error : F1003 : Insufficient memory\n");
  std::fclose(console);
}

TEST(TablesTest, NameHash) {
  yorva::Pass2 p;
  EXPECT_EQ(yorva::table_name_hash(p, ""), 0u);
  EXPECT_EQ(yorva::table_name_hash(p, "A"), 65u);
  // "AAA" gives 1365; the fourth "A" makes 5525 (0x1595), whose bit 12 folds back into bit 0.
  EXPECT_EQ(yorva::table_name_hash16("AAA"), 1365u);
  EXPECT_EQ(yorva::table_name_hash16("AAAA"), 5524u);
  // Bytes count as signed: a byte above 127 lowers the hash.
  EXPECT_EQ(yorva::table_name_hash16("\xff"), 0xFFFFu ^ 0xF);
  EXPECT_EQ(p.tables.current_hash, 65u);
}

TEST(TablesTest, ArenaRequestsNeverSpanChunks) {
  yorva::Pass2 p;
  yorva::start_arenas(p);
  char* a = yorva::file_arena_alloc(p, 5000);
  char* b = yorva::file_arena_alloc(p, 200);
  EXPECT_EQ(yorva::table_count(p, yorva::TK_FileArena), 2u);
  EXPECT_NE(a + 5000, b);
  char* c = yorva::file_arena_alloc(p, 100);
  EXPECT_EQ(b + 200, c);
}

// Every predecessor and successor of a block stays on its lists.
TEST(TablesTest, FlowEdgesKeepEveryPredecessor) {
  yorva::Pass2 p;
  for (int i = 0; i < 4; ++i) yorva::table_new(p, yorva::TK_Blocks);
  yorva::add_flow_edge(p, 0, 3);
  yorva::add_flow_edge(p, 1, 3);
  yorva::add_flow_edge(p, 2, 3);
  yorva::add_flow_edge(p, 0, 1);
  std::vector<int> preds;
  for (std::uint16_t e = yorva::block_record(p, 3)->preds; e; e = yorva::flow_edge(p, e)->next_pred)
    preds.push_back(yorva::flow_edge(p, e)->from);
  EXPECT_EQ(preds, (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(yorva::block_record(p, 0)->succ1, 4u);
  EXPECT_EQ(yorva::block_record(p, 0)->succ2, 2u);
  yorva::reserve_block_order(p, 300);
  EXPECT_GE(p.tables.block_order.capacity, 301u);
}

int byValueDescending(yorva::Pass2&, std::uint16_t a, std::uint16_t b) { return (b % 7) - (a % 7); }

TEST(TablesTest, SortedIteration) {
  yorva::Pass2 p;
  EXPECT_EQ(yorva::sorted_iteration_begin(p, 5, 5), 0);
  EXPECT_EQ(yorva::sorted_iteration_next(p), 0u);
  yorva::sort_items(p, 1, 40, byValueDescending);
  std::vector<std::uint16_t> order;
  for (std::uint16_t n; (n = yorva::sorted_iteration_next(p)) != 0;) order.push_back(n);
  ASSERT_EQ(order.size(), 39u);
  for (std::size_t i = 1; i < order.size(); ++i) EXPECT_GE(order[i - 1] % 7, order[i] % 7);
}

// At ENDFN a label used but never defined is E6005, one defined but never used W6002 (at
// /W3), both at the line of the token last shifted.
TEST(TablesTest, LabelCheck) {
  yorva::Pass2 p;
  p.options.marker_mode = true;
  p.options.args = {"Yorva"};
  p.options.warning_level = 3;
  char* out = nullptr;
  std::size_t size = 0;
  p.diag.console = ::open_memstream(&out, &size);
  p.diag.file_open = true;
  p.diag.file_name = "x.int";
  p.diag.line = 9;
  p.diag.token_line = 7;
  yorva::start_arenas(p);
  yorva::use_label_entry(p, "_$S2");
  yorva::define_label_entry(p, "_$S5");
  yorva::define_label_entry(p, "_$L3");
  yorva::check_labels(p, 1);
  yorva::check_labels(p, 0);
  std::fclose(p.diag.console);
  EXPECT_EQ(std::string(out, size),
            "x.int(7) : Error : E6005 : Label not defined '_$S2'\nx.int(7) : Warning : W6002 : '_$S5': unreferenced label\n");
  std::free(out);
  EXPECT_EQ(p.diag.line, 9u);
  EXPECT_EQ(yorva::find_label(p, "_$S5"), nullptr);
}

}  // namespace

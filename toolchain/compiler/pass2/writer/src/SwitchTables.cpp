/*
 * Turns the switch markers of the intermediate file into records of cases, and moves the finished
 * table texts to the data stream. The begin marker opens a record and puts its index on a stack;
 * the end marker takes the innermost one and searches the function's statements between the two
 * for cases. The statement trees of the bracket must therefore still exist when the end marker is
 * read.
 */
#include "SwitchTables.h"

#include <algorithm>

#include "AsmText.h"
#include "Diag.h"
#include "Labels.h"
#include "OperandTrees.h"
#include "Parser.h"
#include "Pass2.h"
#include "TargetPasses.h"

namespace yorva {

namespace {

constexpr std::uint16_t kHugeKind = 3;       // "h.": no table lies in huge memory
constexpr std::uint8_t kEqualCondition = 9;  // of jmpee

// The access prefix of the marker line ("n." 1, "f." 2 ...), 0 without one.
std::uint16_t markerKind(const Pass2& p) { return p.parser.rule_length > 1 ? production_value(p, 1).sub_code : 0; }

bool isCaseCompare(const OperandTreeNode* n) {
  return n && n->kind == NK_Operator && n->op == TO_Compare && n->right && n->right->kind == NK_Constant;
}

// Records are stored in the order of their begin markers, so a nested switch has a higher index
// than its outer one. With an outer range of 10 to 50 and an inner one of 20 to 30, statement 25
// is a case of the inner switch only. A record still open has last_statement 0 and matches
// nothing.
bool inClosedInner(const SwitchTableState& s, std::size_t outer, std::uint16_t statement) {
  for (std::size_t i = outer + 1; i < s.records.size(); ++i)
    if (statement > s.records[i].first_statement && statement <= s.records[i].last_statement) return true;
  return false;
}

// A compare of the switch value with a number followed by a jump on equal is a case.
void collectCases(Pass2& p, std::size_t index) {
  SwitchTableState& s = p.writer.function.switches;
  SwitchRecord& r = s.records[index];
  for (std::uint16_t b = 0; b < block_count(p); ++b) {
    for (StatementItem* item = block_statements(p, b); item; item = item->next) {
      if (item->number <= r.first_statement || item->number > r.last_statement || !isCaseCompare(item->tree)) continue;
      if (inClosedInner(s, index, item->number)) continue;
      const StatementItem* jump = item->next;
      // The jump must be the very next statement and test for equality; a compare followed by
      // another kind of jump gives no case.
      if (!jump || !jump->tree || jump->tree->kind != NK_Control || jump->tree->op != CO_ConditionalJump ||
          jump->tree->condition != kEqualCondition)
        continue;
      if (r.cases.empty()) r.block = b;
      const LabelEntry* label = jump->tree->label;
      // Values are signed 16-bit numbers, so 0FFFFh becomes -1 and sorts before 0.
      r.cases.push_back({static_cast<std::int16_t>(item->tree->right->value->constant), label && label->name ? label->name : ""});
    }
  }
  std::stable_sort(r.cases.begin(), r.cases.end(), [](const SwitchCase& a, const SwitchCase& b) { return a.value < b.value; });
}

}  // namespace

void switch_table_begin(Pass2& p) {
  SwitchTableState& s = p.writer.function.switches;
  SwitchRecord r;
  r.table_kind = markerKind(p);
  if (r.table_kind == kHugeKind) report_error(p, E6018, {"SWITCH_TABLE_BEGIN"});
  r.first_statement = p.trees.statement_counter;
  r.block = p.trees.block;
  // The size before the push is the index of the new record. An index stays valid when a nested
  // switch makes the vector grow; a pointer would not.
  s.open.push_back(s.records.size());
  s.records.push_back(std::move(r));
}

void switch_table_end(Pass2& p) {
  SwitchTableState& s = p.writer.function.switches;
  if (s.open.empty()) return;
  const std::size_t index = s.open.back();
  s.open.pop_back();
  SwitchRecord& r = s.records[index];
  const std::uint16_t kind = markerKind(p);
  if (kind == kHugeKind) report_error(p, E6018, {"SWITCH_TABLE_END"});
  if (r.table_kind && kind && kind != r.table_kind) report_error(p, E6017);
  // The begin marker's prefix wins, then the end marker's, then the data access option: without
  // prefixes, option value 2 gives a far table and other values a near one.
  if (!r.table_kind) r.table_kind = kind ? kind : p.options.data_access == 2 ? 2 : 1;
  r.last_statement = p.trees.statement_counter;
  collectCases(p, index);
  r.case_count = static_cast<std::uint16_t>(r.cases.size());
  if (!r.cases.empty()) {
    r.low = r.cases.front().value;
    r.high = r.cases.back().value;
  }
  r.table_number = next_far_label_number(p);
}

void write_switch_tables(Pass2& p) {
  std::vector<std::string>& texts = p.writer.switch_texts;
  if (texts.empty()) return;
  switch_stream(p, WS_Data);
  for (const std::string& t : texts) current_stream(p) += t;
  restore_stream(p);
  texts.clear();
  // The tables left the data stream in their segment; the next table names its own again.
  p.writer.current_segment = p.writer.table_segment;
  p.writer.table_segment = -1;
}

}  // namespace yorva

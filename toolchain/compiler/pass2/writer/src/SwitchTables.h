// The jump tables of a function's switches. The switch-table markers of the intermediate
// file bracket a switch's compare chain; each bracket becomes a record of its cases (value
// and label, in ascending order of value), where its table lies (near or far) and the
// number of the table's "_$M" label, from which code selection makes the indexed jump and
// the table's text. Those texts wait in a queue until the data of the file is written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace yorva {

struct Pass2;

struct SwitchCase {
  std::int16_t value = 0;
  std::string label;  // the name of the case's label
};

struct SwitchRecord {
  std::uint16_t block = 0;           // where the compare chain starts
  std::uint16_t case_count = 0;
  std::int16_t high = 0, low = 0;    // the last and the first case's value
  std::uint16_t table_kind = 0;      // 1 near, else far; 0 while none is known
  std::uint16_t table_number = 0;    // of its "_$M" label
  std::uint16_t first_statement = 0, last_statement = 0;  // the statements it brackets
  std::vector<SwitchCase> cases;
};

// Of the function.
struct SwitchTableState {
  std::vector<SwitchRecord> records;
  std::vector<std::size_t> open;  // the brackets not closed yet, innermost last
};

// The actions of the two marker lines.
void switch_table_begin(Pass2& p);
void switch_table_end(Pass2& p);
// The queued table texts go to the data stream.
void write_switch_tables(Pass2& p);

}  // namespace yorva

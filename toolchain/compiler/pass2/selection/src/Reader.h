// The intermediate file reader: the loop over the file's lines and units, and the reader's
// own part of the reductions: the function header's optimisation switches, the quoted
// tokens' values for the writer, and the facts of the function being read. After a syntax
// error the parser gives up the rest of the unit; the loop starts it again on the next
// line, so lines are passed over, quietly, until one begins a unit (a FUNCTION line, a
// block, a setting), and the ENDFN of a later function makes syntax errors heard again.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "ReductionArguments.h"

namespace yorva {

struct Pass2;
struct LabelEntry;

struct ReaderState {
  std::uint16_t operation = 0;       // of the most recent mnemonic of the function
  std::uint16_t last_operation = 0;
  std::uint16_t return_value_size = 0;
  // The "diff." mark of a pointer difference: 1 on subi, 2 on subp. It holds for the line
  // after the subtraction too, whose division or shift scales the difference, and goes at
  // the line after that or once a fold has used it.
  std::uint8_t pointer_difference = 0;
  std::uint8_t difference_lines = 0;    // lines begun since the mark was set
  bool in_function = false;          // a FUNCTION line without its ENDFN yet
  bool in_data_block = false;        // between a block's BEGIN and its end: strings stay as written
  bool function_interrupt = false;
  std::array<std::uint8_t, kFunctionFlags> function_flags{};
  std::uint8_t opt_switch = 0;       // the last "opton" (1) or "optoff" (2) line, 0 none
  std::uint16_t zp_setting = 0;
  std::string segment_name;          // a quoted segment name that no reduction took yet
  std::uint16_t position_first = 0;  // of the last quoted position
  std::uint16_t position_second = 0;
  std::uint16_t quoted_number = 0;
  LabelEntry** label_slot = nullptr;
};

// Reads the whole current file.
void read_intermediate_file(Pass2& p);

void position_value(const Pass2& p, std::uint16_t& first, std::uint16_t& second);
// 1 when the last quoted number is not 0, 2 when it is 0.
int quoted_number_kind(const Pass2& p);
bool segment_name_pending(const Pass2& p);
void copy_segment_name(const Pass2& p, std::string& buffer);
// 1 for the call and software-interrupt operations 221-224.
int is_call_operation(std::uint16_t code);
// F4001 when the chain stack of the unary-operator actions already holds more than 500
// entries; they call it before each push.
void check_chain_stack_depth(Pass2& p, std::size_t depth);
bool function_is_interrupt(const Pass2& p);
// For "_main": an interrupt declaration is W4025 and is dropped.
void check_main_interrupt(Pass2& p);
// The command line's optimisation switches, which the function headers change.
void save_command_line_optimisation(Pass2& p);
void restore_command_line_optimisation(Pass2& p);

}  // namespace yorva

// The option table and its handlers. parse_options compares, for each option argument,
// the row's compared count of characters after the "/" with the row's name, rows in table
// order, with case; the first row that matches runs its handler.
#include "Options.h"

#include <cstring>

#include "Diag.h"
#include "Pass2.h"
#include "Reader.h"
#include "Usage.h"
#include "compiler/OptionNumber.h"
#include "platform/CommandLine.h"

namespace yorva {

namespace {

const std::string& currentArgument(const Pass2& p) { return p.options.args[p.options.arg_index]; }

// The argument cut after "/" and the row's name, as the duplicate and after-file errors
// show it.
std::string cutArgument(const Pass2& p, int row) {
  return currentArgument(p).substr(0, 1 + std::strlen(p.options.table[row].name));
}

void duplicateOption(Pass2& p, int row) { option_fatal(p, F0009, {cutArgument(p, row)}); }
void afterSourceFile(Pass2& p, int row) { option_fatal(p, F0020, {cutArgument(p, row)}); }
void inForceOnly(Pass2&, int) {}

bool anyInForce(const Pass2& p, std::initializer_list<int> rows) {
  for (int row : rows)
    if (option_given(p, row)) return true;
  return false;
}

void check_optimisation_option(Pass2& p, int row) {
  if (option_given(p, O_Od)) option_fatal(p, F0012);
  if ((row == O_Om || row == O_Ot) && anyInForce(p, {O_Om, O_Ot})) option_fatal(p, F0012);
  p.options.optimisation_given = true;
}

void set_no_optimisation(Pass2& p, int) {
  if (p.options.optimisation_given) option_fatal(p, F0012);
  option_set(p, O_Zs);
}

void set_memory_model(Pass2& p, int row) {
  if (p.options.memory_model != 0) option_fatal(p, F0025, {currentArgument(p)});
  p.options.memory_model = row == O_MS ? 1 : 2;
}

void set_data_access(Pass2& p, int row) {
  if (p.options.data_access != 0) option_fatal(p, F0024, {currentArgument(p)});
  if (row == O_far && option_given(p, O_nofar)) option_fatal(p, F0026);
  p.options.data_access = row == O_near ? 1 : 2;
}

void check_nofar(Pass2& p, int) {
  if (option_given(p, O_far)) option_fatal(p, F0026);
}

void set_debug_information(Pass2& p, int) { p.options.debug_information = true; }

void set_stack_size(Pass2& p, int row) {
  std::string text = option_value_text(p, 2, F0003);
  std::uint32_t n = option_number(p, text, F0005);
  if (n == 0 || n > 65535) option_fatal(p, F0006);
  p.options.stack_size = static_cast<std::uint16_t>(n);
  p.options.table[row].argument = text;
}

void set_identifier_length(Pass2& p, int) {
  std::uint32_t n = option_number(p, option_value_text(p, 2, F0004), F0007);
  if (n < 31 || n > 254) option_fatal(p, F0008);
  p.options.identifier_length = static_cast<std::uint16_t>(n);
}

void set_warning_level(Pass2& p, int) {
  std::uint32_t n = option_number(p, option_value_text(p, 1, F0019), F0017);
  if (n > 3) option_fatal(p, F0018);
  p.options.warning_level = static_cast<std::uint16_t>(n);
}

void set_assembly_name(Pass2& p, int row) { p.options.table[row].argument = option_value_text(p, 2, F0000); }

void check_register_push_pop(Pass2& p, int) {
  if (anyInForce(p, {O_Od, O_Orpn})) option_fatal(p, F0012);
  option_set(p, O_Orp);
  p.options.optimisation_given = true;
}

void check_register_push_pop_off(Pass2& p, int) {
  if (option_given(p, O_Orp)) option_fatal(p, F0012);
}

struct RowDefinition {
  const char* name;
  OptionHandler handler;
  std::uint32_t flags;
};

constexpr RowDefinition kRows[kOptionRows] = {
    {"Om", check_optimisation_option, 0x1B},     {"Ot", check_optimisation_option, 0x1B},
    {"Od", set_no_optimisation, 0x1B},           {"Oa", check_optimisation_option, 0x1B},
    {"Og", check_optimisation_option, 0x1B},     {"Ol", check_optimisation_option, 0x1B},
    {"MS", set_memory_model, 0x1B},              {"ML", set_memory_model, 0x1B},
    {"near", set_data_access, 0x1D},             {"far", set_data_access, 0x1C},
    {"SD", set_debug_information, 0x1B},         {"SS", set_stack_size, 0x1A},
    {"SL", set_identifier_length, 0x1A},         {"Fa", set_assembly_name, 0x02},
    {"SYS", inForceOnly, 0x1C},                  {"W", set_warning_level, 0x01},
    {"LE", inForceOnly, 0x1B},                   {"Zs", inForceOnly, 0x1B},
    {"Lv", inForceOnly, 0x1B},                   {"Za", inForceOnly, 0x1B},
    {"ZA2", inForceOnly, 0x1C},                  {"nofar", check_nofar, 0x1E},
    {"$nsout", inForceOnly, 0x1F},               {"Orp", check_register_push_pop, 0x1C},
    {"Orpn", check_register_push_pop_off, 0x1D},
};

int matchRow(const Pass2& p, const std::string& arg) {
  const char* after = arg.c_str() + 1;
  for (int row = 0; row < kOptionRows; ++row) {
    const OptionTableRow& r = p.options.table[row];
    if (std::strncmp(after, r.name, r.flags & OF_Compared) == 0) return row;
  }
  return -1;
}

}  // namespace

OptionState::OptionState() {
  for (int row = 0; row < kOptionRows; ++row) table[row] = {kRows[row].name, "", kRows[row].handler, kRows[row].flags};
}

bool option_given(const Pass2& p, int row) { return (p.options.table[row].flags & OF_InForce) != 0; }
void option_set(Pass2& p, int row) { p.options.table[row].flags |= OF_InForce; }
void option_clear(Pass2& p, int row) { p.options.table[row].flags &= ~std::uint32_t{OF_InForce}; }
const std::string& option_argument(const Pass2& p, int row) { return p.options.table[row].argument; }

void option_set_given(Pass2& p, int row, bool on) {
  if (on) p.options.table[row].flags |= OF_Given | OF_InForce;
  else p.options.table[row].flags &= ~std::uint32_t{OF_Given | OF_InForce};
}

std::string option_value_text(Pass2& p, std::size_t n, CommandMessage m) {
  OptionState& o = p.options;
  const std::string& arg = currentArgument(p);
  if (arg.compare(1, 2, "Fa") == 0) return arg.substr(3);
  if (arg.size() > 1 + n) return arg.substr(1 + n);
  if (o.arg_index + 1 >= o.args.size()) option_fatal(p, m);
  return o.args[++o.arg_index];
}

std::uint32_t option_number(Pass2& p, const std::string& text, CommandMessage m) {
  auto value = compiler::decimal_option_value(text);
  if (!value) option_fatal(p, m);
  return *value;
}

void parse_options(Pass2& p) {
  OptionState& o = p.options;
  for (++o.arg_index; o.arg_index < o.args.size() && platform::isOptionWord(o.args[o.arg_index]); ++o.arg_index) {
    int row = matchRow(p, o.args[o.arg_index]);
    if (row < 0) option_fatal(p, F0002, {o.args[o.arg_index]});
    OptionTableRow& r = o.table[row];
    r.handler(p, row);
    r.flags |= OF_Given | OF_InForce;
    if (r.flags & OF_Once) r.handler = duplicateOption;
  }
}

void resolve_optimisation(Pass2& p) {
  if (!p.options.optimisation_given && !option_given(p, O_Od)) {
    option_set(p, O_Og);
    option_clear(p, O_Oa);
    option_clear(p, O_Om);
  } else if (option_given(p, O_Oa) && !option_given(p, O_Og) && !option_given(p, O_Ol)) {
    option_set(p, O_Og);
  }
  if (option_given(p, O_Om) || option_given(p, O_Ot)) option_set(p, O_Og);
  else if (option_given(p, O_Od)) option_set(p, O_Oa);
  if (option_given(p, O_Om) && !option_given(p, O_Orpn)) option_set(p, O_Orp);
}

void process_command_line(Pass2& p) {
  OptionState& o = p.options;
  if (o.args.size() <= 1) {
    print_usage(p);
    throw PassStop{0};
  }
  o.arg_index = 0;
  parse_options(p);
  if (o.arg_index >= o.args.size()) option_fatal(p, F0000);
  for (OptionTableRow& r : o.table)
    if (r.flags & OF_BeforeFile) r.handler = afterSourceFile;
  save_command_line_optimisation(p);
  resolve_optimisation(p);
  if (o.memory_model == 0) o.memory_model = 1;
  if (o.data_access == 0) o.data_access = 1;
}

void options_after_file(Pass2& p) {
  if (!option_given(p, O_Fa)) p.options.table[O_Fa].flags &= ~std::uint32_t{OF_Given};
  parse_options(p);
}

}  // namespace yorva

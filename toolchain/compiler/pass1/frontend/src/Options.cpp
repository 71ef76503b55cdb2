// The option table and its handlers. scan_options compares, for each argument that is an
// option, the row's compared length of characters after the "/" with the row's name, rows
// from 0 upwards (the "W" row is passed over for "/Wc" and "/Wa", so that they reach their
// own rows); the first row that matches runs its handler.
#include "Options.h"

#include <cctype>
#include <cstring>

#include "Diag.h"
#include "MessageTable.h"
#include "Pass1.h"
#include "compiler/OptionNumber.h"
#include "platform/CommandLine.h"

namespace yelta {

namespace {

void noEffect(Pass1&, int) {}

std::size_t comparedLength(const OptionTableRow& row) { return row.flags & OF_Compared; }

const std::string& currentArgument(const Pass1& p) { return p.options.args[p.options.arg_index]; }

// The argument cut after the compared name, as the duplicate and after-source errors show it.
std::string cutArgument(const Pass1& p, int row) {
  return currentArgument(p).substr(0, 1 + std::strlen(p.options.table[row].name));
}

void duplicateOption(Pass1& p, int row) { option_fatal(p, F0014, {cutArgument(p, row)}); }

void afterSourceFile(Pass1& p, int row) { option_fatal(p, F0033, {cutArgument(p, row)}); }

void storeType(Pass1& p, int row) { p.options.table[row].value = option_operand(p, 1, F0005); }

bool givenAnyOf(const Pass1& p, std::initializer_list<int> rows) {
  for (int r : rows)
    if (option_given(p, r)) return true;
  return false;
}

void checkOptimization(Pass1& p, int row) {
  if (option_given(p, O_Od) || ((row == O_Om || row == O_Ot) && givenAnyOf(p, {O_Om, O_Ot}))) option_fatal(p, F0020);
  p.options.optimization_seen = true;
}

void disableOptimization(Pass1& p, int) {
  if (givenAnyOf(p, {O_Om, O_Ot, O_Ol, O_Oa, O_Og, O_Orp})) option_fatal(p, F0020);
}

void registerPushPop(Pass1& p, int row) {
  if (givenAnyOf(p, {O_Od, O_Orpn})) option_fatal(p, F0020);
  set_option_given(p, row);
  p.options.optimization_seen = true;
}

void noRegisterPushPop(Pass1& p, int row) {
  if (option_given(p, O_Orp)) option_fatal(p, F0020);
  set_option_given(p, row);
}

void memoryModel(Pass1& p, int row) {
  if (p.options.memory_model != 0) option_fatal(p, F0016);
  p.options.memory_model = row == O_MS ? 1 : 2;
}

void dataAccess(Pass1& p, int row) {
  if (p.options.data_access != 0) option_fatal(p, F0017);
  if (row == O_far && option_given(p, O_nofar)) option_fatal(p, F0056);
  p.options.data_access = row == O_near ? 1 : 2;
}

void restrictFar(Pass1& p, int) {
  if (option_given(p, O_far)) option_fatal(p, F0056);
}

void preprocessOnly(Pass1& p, int row) {
  if (p.options.mode == RM_Preprocess) option_fatal(p, F0015);
  if (option_given(p, O_LE)) option_fatal(p, F0019);
  if (option_given(p, O_Fi)) option_fatal(p, F0055);
  if (option_given(p, O_CT)) option_fatal(p, F0018);
  if (option_given(p, O_Zg)) option_fatal(p, F0032);
  p.options.mode = RM_Preprocess;
  p.options.keep_comments = row == O_PC;
}

void listFile(Pass1& p, int) {
  if (p.options.mode == RM_Preprocess) option_fatal(p, F0019);
}

void includeFolder(Pass1& p, int) { p.options.include_folders.push_back(option_operand(p, 1, F0003)); }

void callTreeFile(Pass1& p, int row) {
  p.options.table[row].value = option_operand(p, 2, F0004);
  if (p.options.mode == RM_Preprocess) option_fatal(p, F0018);
}

void stackSize(Pass1& p, int) {
  std::uint32_t n = parse_option_number(p, option_operand(p, 2, F0006), F0009);
  if (n < 1 || n > 65535) option_fatal(p, F0010);
  if (n % 2) option_fatal(p, F0011);
  p.options.stack_size = n;
}

void identifierLength(Pass1& p, int) {
  std::uint32_t n = parse_option_number(p, option_operand(p, 2, F0007), F0012);
  if (n < 31 || n > 254) option_fatal(p, F0013);
  p.options.identifier_length = static_cast<int>(n);
}

// Up to "=" the name: "_" or a letter, then "_", letters and digits.
bool isIdentifierPrefix(const std::string& text, std::size_t end) {
  if (end == 0) return false;
  for (std::size_t i = 0; i < end; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (!(c == '_' || std::isalpha(c) || (i > 0 && std::isdigit(c)))) return false;
  }
  return true;
}

void defineMacro(Pass1& p, int) {
  std::string operand = option_operand(p, 1, F0008);
  std::size_t eq = operand.find('=');
  std::size_t end = eq == std::string::npos ? operand.size() : eq;
  if (!isIdentifierPrefix(operand, end)) option_fatal(p, F0024);
  CommandLineMacro m;
  m.name = operand.substr(0, end);
  m.has_equals = eq != std::string::npos;
  m.replacement = m.has_equals ? operand.substr(eq + 1) : "1";
  p.options.macros.push_back(std::move(m));
}

void undefineMacro(Pass1& p, int) {
  std::string name = option_operand(p, 1, F0026);
  if (!isIdentifierPrefix(name, name.size())) option_fatal(p, F0025);
  std::erase_if(p.options.macros, [&](const CommandLineMacro& m) { return m.name == name; });
}

void intermediateName(Pass1& p, int row) {
  // The name is always attached, and may be empty.
  p.options.table[row].value = currentArgument(p).substr(3);
  if (p.options.mode == RM_Preprocess) option_fatal(p, F0055);
}

void prototypes(Pass1& p, int) {
  if (p.options.mode == RM_Preprocess) option_fatal(p, F0032);
}

void warningLevel(Pass1& p, int) {
  std::uint32_t n = parse_option_number(p, option_operand(p, 1, F0029), F0027);
  if (n > 3) option_fatal(p, F0028);
  p.options.warning_level = static_cast<int>(n);
}

// One item naming a warning of the table, "W" and digits or the digits alone (the driver
// passes its numbers bare); its mark makes it an error.
void markWarningAsError(Pass1& p, std::string_view item) {
  if (!item.empty() && item[0] == 'W') item.remove_prefix(1);
  if (item.empty()) option_fatal(p, F0030);
  auto number = compiler::decimal_option_value(item);
  int row = number ? warning_row_of_number(*number) : -1;
  if (row < 0) option_fatal(p, F0030);
  p.diag.as_error[row] = 1;
}

// Moves to the next argument of the list; running past the last one is F0000.
std::string_view nextListArgument(Pass1& p) {
  if (p.options.arg_index + 1 >= p.options.args.size()) option_fatal(p, F0000);
  ++p.options.arg_index;
  return currentArgument(p);
}

// An argument made only of warning items and commas ("5032", "W5032,5033"): no source
// file name, so the list goes on through it.
bool warningItems(std::string_view arg) {
  return !arg.empty() && std::isdigit(static_cast<unsigned char>(arg.back())) &&
         arg.find_first_not_of("W0123456789,") == std::string_view::npos;
}

// Items separated by commas; a comma may end one argument or begin the next, and after an
// item that ends its argument the list goes on when the next argument begins with one or
// holds items alone (as the driver passes "/Wc 5031 5032").
void warningsAsErrors(Pass1& p, int) {
  std::string_view text = std::string_view(currentArgument(p)).substr(3);
  if (text.empty()) text = nextListArgument(p);
  for (;;) {
    std::size_t comma = text.find(',');
    markWarningAsError(p, text.substr(0, comma));
    if (comma != std::string_view::npos) {
      text.remove_prefix(comma + 1);
      if (text.empty()) text = nextListArgument(p);
      continue;
    }
    const auto& args = p.options.args;
    if (p.options.arg_index + 1 >= args.size()) return;
    const std::string& next = args[p.options.arg_index + 1];
    if (!next.empty() && next[0] == ',') {
      text = nextListArgument(p).substr(1);
      if (text.empty()) text = nextListArgument(p);
      continue;
    }
    if (!warningItems(next)) return;
    text = nextListArgument(p);
  }
}

struct RowDefinition {
  const char* name;
  OptionHandler handler;
  std::uint8_t flags;
};

constexpr RowDefinition kRows[kOptionRows] = {
    {"T", storeType, 0x19},         {"SD", noEffect, 0x1B},          {"Om", checkOptimization, 0x1B},
    {"Ot", checkOptimization, 0x1B}, {"Od", disableOptimization, 0x1B}, {"Ol", checkOptimization, 0x1B},
    {"Oa", checkOptimization, 0x1B}, {"Og", checkOptimization, 0x1B}, {"MS", memoryModel, 0x1B},
    {"ML", memoryModel, 0x1B},      {"near", dataAccess, 0x1D},      {"far", dataAccess, 0x1C},
    {"LP", preprocessOnly, 0x1B},   {"PC", preprocessOnly, 0x1B},    {"LE", listFile, 0x1B},
    {"ST", noEffect, 0x1B},         {"I", includeFolder, 0x11},      {"CT", callTreeFile, 0x1A},
    {"SS", stackSize, 0x1A},        {"SL", identifierLength, 0x1A},  {"D", defineMacro, 0x01},
    {"J", noEffect, 0x1A},          {"Fi", intermediateName, 0x02},  {"PF", noEffect, 0x1B},
    {"U", undefineMacro, 0x01},     {"W", warningLevel, 0x01},       {"Za", noEffect, 0x1B},
    {"Zg", prototypes, 0x1B},       {"NOWIN", noEffect, 0x1E},       {"Ff", noEffect, 0x1B},
    {"KJ", noEffect, 0x1B},         {"Wc", warningsAsErrors, 0x02},  {"Wa", noEffect, 0x03},
    {"Zp", noEffect, 0x1B},         {"SYS", noEffect, 0x1C},         {"nofar", restrictFar, 0x1E},
    {"Zc", noEffect, 0x1B},         {"Orp", registerPushPop, 0x1C},  {"Orpn", noRegisterPushPop, 0x1D},
};

int matchRow(const Pass1& p, const std::string& arg) {
  const char* after = arg.c_str() + 1;
  for (int row = 0; row < kOptionRows; ++row) {
    if (row == O_W && arg.size() > 2 && (arg[2] == 'c' || arg[2] == 'a')) continue;
    const OptionTableRow& r = p.options.table[row];
    if (std::strncmp(after, r.name, comparedLength(r)) == 0) return row;
  }
  return -1;
}

// With no optimisation option and no /Od, /Ol and /Og are in force and /Oa and /Om are
// not; /Oa alone brings /Ol and /Og; /Om or /Ot bring /Ol and /Og, else /Od brings /Oa;
// /Om without /Orpn brings /Orp. Only the in-force bits change.
void giveRows(Pass1& p, std::initializer_list<int> rows) {
  for (int row : rows) set_option_given(p, row);
}

void settleOptimization(Pass1& p) {
  for (int row : {O_Om, O_Ot, O_Od, O_Ol, O_Oa, O_Og, O_Orp, O_Orpn})
    p.options.pragma_defaults[row] = p.options.table[row].flags;
  settle_implied_optimization(p, p.options.optimization_seen);
}

}  // namespace

void settle_implied_optimization(Pass1& p, bool optimization_given) {
  if (!optimization_given && !option_given(p, O_Od)) {
    giveRows(p, {O_Ol, O_Og});
    clear_option_given(p, O_Oa);
    clear_option_given(p, O_Om);
  }
  if (option_given(p, O_Oa) && !option_given(p, O_Og) && !option_given(p, O_Ol)) giveRows(p, {O_Ol, O_Og});
  if (option_given(p, O_Om) || option_given(p, O_Ot)) giveRows(p, {O_Ol, O_Og});
  else if (option_given(p, O_Od)) giveRows(p, {O_Oa});
  if (option_given(p, O_Om) && !option_given(p, O_Orpn)) giveRows(p, {O_Orp});
}

OptionState::OptionState() {
  for (int row = 0; row < kOptionRows; ++row) table[row] = {kRows[row].name, "", kRows[row].handler, kRows[row].flags};
}

bool option_given(const Pass1& p, int row) { return (p.options.table[row].flags & OF_Given) != 0; }
void set_option_given(Pass1& p, int row) { p.options.table[row].flags |= OF_Given; }
void clear_option_given(Pass1& p, int row) { p.options.table[row].flags &= static_cast<std::uint8_t>(~OF_Given); }
const std::string& option_value(const Pass1& p, int row) { return p.options.table[row].value; }

std::string option_operand(Pass1& p, std::size_t compared, int message_row) {
  OptionState& o = p.options;
  const std::string& arg = o.args[o.arg_index];
  if (arg.size() > 1 + compared) return arg.substr(1 + compared);
  if (o.arg_index + 1 >= o.args.size()) option_fatal(p, static_cast<CommandMessage>(message_row));
  return o.args[++o.arg_index];
}

std::uint32_t parse_option_number(Pass1& p, const std::string& text, int message_row) {
  auto value = compiler::decimal_option_value(text);
  if (!value) option_fatal(p, static_cast<CommandMessage>(message_row));
  return *value;
}

void scan_options(Pass1& p) {
  OptionState& o = p.options;
  for (++o.arg_index; o.arg_index < o.args.size() && platform::isOptionWord(o.args[o.arg_index]); ++o.arg_index) {
    int row = matchRow(p, o.args[o.arg_index]);
    if (row < 0) option_fatal(p, F0002, {o.args[o.arg_index]});
    OptionTableRow& r = o.table[row];
    r.handler(p, row);
    r.flags |= OF_Seen | OF_Given;
    if (r.flags & OF_Once) r.handler = duplicateOption;
  }
}

void parse_command_line(Pass1& p) {
  OptionState& o = p.options;
  if (o.args.size() <= 1) {
    print_usage(p, true);
    throw PassStop{0};
  }
  o.arg_index = 0;
  scan_options(p);
  if (o.mode == RM_Compile && !option_given(p, O_T)) option_fatal(p, F0021);
  if (o.arg_index >= o.args.size()) option_fatal(p, F0000);
  for (OptionTableRow& r : o.table)
    if (r.flags & OF_BeforeSource) r.handler = afterSourceFile;
  settleOptimization(p);
  if (o.memory_model == 0) o.memory_model = 1;
  if (o.data_access == 0) o.data_access = 1;
}

void next_file_options(Pass1& p) {
  if (!option_given(p, O_Fi)) p.options.table[O_Fi].flags &= static_cast<std::uint8_t>(~OF_Seen);
  scan_options(p);
}

}  // namespace yelta

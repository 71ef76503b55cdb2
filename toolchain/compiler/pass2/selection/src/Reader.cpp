/*
 * Feeds the intermediate file to the parser line by line and holds small actions that work on the
 * reader's state in Pass2. The switch reductions store a function's flags in
 * p.reader.function_flags; apply_function_flags later copies them over the given marks in the
 * option table and resolves the result. Because that overwrites the command line's own marks,
 * save_command_line_optimisation has to run before the first such call, and
 * restore_command_line_optimisation puts the saved marks back.
 */
#include "Reader.h"

#include "Diag.h"
#include "LineInput.h"
#include "Options.h"
#include "Parser.h"
#include "Pass2.h"
#include "ReaderGrammar.h"
#include "StatementActions.h"
#include "Tables.h"

namespace yorva {

namespace {

constexpr int kOptimisationRows[6] = {O_Od, O_Om, O_Ot, O_Ol, O_Og, O_Oa};

char* skipBlanks(char* s) {
  while (*s == ' ' || *s == '\t' || *s == '\v' || *s == '\f' || *s == '\r') ++s;
  return s;
}

}  // namespace

void read_intermediate_file(Pass2& p) {
  start_arenas(p);
  // An empty string from read_next_line ends the loop, and lines that open with ## are dropped
  // before the parser sees them.
  for (char* line = read_next_line(p); line[0] != '\0'; line = read_next_line(p)) {
    while (line[0] == '#' && line[1] == '#') line = read_next_line(p);
    p.scanner.position = skipBlanks(line);
    parse(p);
  }
}

void position_value(const Pass2& p, std::uint16_t& first, std::uint16_t& second) {
  first = p.reader.position_first;
  second = p.reader.position_second;
}

int quoted_number_kind(const Pass2& p) { return p.reader.quoted_number != 0 ? 1 : 2; }
bool segment_name_pending(const Pass2& p) { return !p.reader.segment_name.empty(); }
void copy_segment_name(const Pass2& p, std::string& buffer) { buffer = p.reader.segment_name; }
void clear_segment_name(Pass2& p) { p.reader.segment_name.clear(); }

int is_call_operation(std::uint16_t code) { return code >= 221 && code <= 224 ? 1 : 0; }

// A depth of 500 still passes; 501 is the first that reports F4001.
void check_chain_stack_depth(Pass2& p, std::size_t depth) {
  if (depth > 500) report_fatal(p, F4001);
}

bool function_is_interrupt(const Pass2& p) { return p.reader.function_interrupt; }

void check_main_interrupt(Pass2& p) {
  if (!p.reader.function_interrupt) return;
  report_warning_at_token(p, W4025);
  p.reader.function_interrupt = false;
}

void save_command_line_optimisation(Pass2& p) {
  for (int i = 0; i < 6; ++i) p.options.command_line_optimisation[i] = option_given(p, kOptimisationRows[i]);
}

// Zs is set again after the six marks are back, and only if its own Given flag stands.
void restore_command_line_optimisation(Pass2& p) {
  for (int i = 0; i < 6; ++i) option_set_given(p, kOptimisationRows[i], p.options.command_line_optimisation[i]);
  if (p.options.table[O_Zs].flags & OF_Given) option_set(p, O_Zs);
}

// The switches of the FUNCTION line: each _ON or _OFF stores its flag.
void function_flag_od(Pass2& p, int on) { p.reader.function_flags[FF_OD] = static_cast<std::uint8_t>(on); }
void function_flag_om(Pass2& p, int on) { p.reader.function_flags[FF_OM] = static_cast<std::uint8_t>(on); }
void function_flag_ot(Pass2& p, int on) { p.reader.function_flags[FF_OT] = static_cast<std::uint8_t>(on); }
void function_flag_ol(Pass2& p, int on) { p.reader.function_flags[FF_OL] = static_cast<std::uint8_t>(on); }
void function_flag_og(Pass2& p, int on) { p.reader.function_flags[FF_OG] = static_cast<std::uint8_t>(on); }
void function_flag_oa(Pass2& p, int on) { p.reader.function_flags[FF_OA] = static_cast<std::uint8_t>(on); }
// The value is kept twice, and apply_function_flags has no row for it, so it does not reach the
// option table from there.
void function_flag_zp(Pass2& p, int on) {
  p.reader.function_flags[FF_ZP] = static_cast<std::uint8_t>(on);
  p.reader.zp_setting = static_cast<std::uint16_t>(on);
}
void function_flag_orp(Pass2& p, int on) { p.reader.function_flags[FF_ORP] = static_cast<std::uint8_t>(on); }
void function_flag_orpn(Pass2& p, int on) { p.reader.function_flags[FF_ORPN] = static_cast<std::uint8_t>(on); }

// Every function is compiled with the switches the first pass recorded for it.
void apply_function_flags(Pass2& p) {
  static constexpr std::pair<int, int> kRows[] = {{FF_OD, O_Od}, {FF_OM, O_Om}, {FF_OT, O_Ot}, {FF_OL, O_Ol},
                                                  {FF_OG, O_Og}, {FF_OA, O_Oa}, {FF_ORP, O_Orp}, {FF_ORPN, O_Orpn}};
  for (auto [flag, row] : kRows) option_set_given(p, row, p.reader.function_flags[flag] != 0);
  // This has to follow the loop, since it reads the Od mark just stored: an FF_OD of 1 turns Zs on
  // even when Zs itself was not given.
  if (option_given(p, O_Od) || (p.options.table[O_Zs].flags & OF_Given)) option_set(p, O_Zs);
  else option_clear(p, O_Zs);
  // Worked out afresh for each function, so a switch of the previous one does not linger; Od alone
  // leaves it false.
  p.options.optimisation_given = false;
  for (int row : {O_Om, O_Ot, O_Ol, O_Og, O_Oa})
    if (option_given(p, row)) p.options.optimisation_given = true;
  resolve_optimisation(p);
  OptionSwitch(p);
}

}  // namespace yorva

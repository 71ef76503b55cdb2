// The command line of Yorva: the option table with its 25 rows, the handlers run when an
// option is met, the resolved optimisation settings and the address sizes the code
// selection reads. The table is part of the run's state, since handlers are replaced while
// the command line is read (a once-only option's handler becomes the duplicate error, and
// the options that must stand before the first file get the after-file error once it is
// reached) and the function headers of the intermediate file change the in-force bits.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "MessageTable.h"

namespace yorva {

struct Pass2;

enum OptionRow : int {
  O_Om, O_Ot, O_Od, O_Oa, O_Og, O_Ol, O_MS, O_ML, O_near, O_far, O_SD, O_SS, O_SL, O_Fa, O_SYS,
  O_W, O_LE, O_Zs, O_Lv, O_Za, O_ZA2, O_nofar, O_nsout, O_Orp, O_Orpn,
  kOptionRows
};

enum OptionFlag : std::uint32_t {
  OF_Compared = 0x07,    // characters compared after the "/" (the zero included for exact names)
  OF_Once = 0x08,        // a second one is the duplicate error
  OF_BeforeFile = 0x10,  // only before the first file
  OF_Given = 0x20,       // given on the command line (or by the function header)
  OF_InForce = 0x40,
};

using OptionHandler = void (*)(Pass2&, int row);

struct OptionTableRow {
  const char* name;
  std::string argument;  // the text that gave the option's value
  OptionHandler handler;
  std::uint32_t flags;
};

struct OptionState {
  OptionState();
  std::array<OptionTableRow, kOptionRows> table;
  std::vector<std::string> args;  // the pass's own argument list; [0] is the program's name
  std::vector<std::string> response_files;  // read for the argument list
  std::size_t arg_index = 0;
  bool marker_mode = false;        // "/TARN" was met
  std::uint8_t memory_model = 0;   // 0 unset, 1 small, 2 large
  std::uint16_t data_access = 0;   // 0 unset, 1 near, 2 far
  bool debug_information = false;  // /SD
  std::uint16_t stack_size = 0;    // 0 when /SS is not given
  std::uint16_t identifier_length = 31;
  std::uint16_t warning_level = 1;
  bool optimisation_given = false;
  // The in-force bits of /Od /Om /Ot /Ol /Og /Oa as the command line left them.
  std::array<bool, 6> command_line_optimisation{};
  std::uint8_t code_address_bytes = 2;
  std::uint8_t code_address_words = 1;
  std::uint8_t data_address_words = 1;
  std::int8_t exit_status = 0;
};

bool option_given(const Pass2& p, int row);  // in force
void option_set(Pass2& p, int row);
void option_clear(Pass2& p, int row);
const std::string& option_argument(const Pass2& p, int row);
// Both the given and the in-force bit, as a function header sets and clears them.
void option_set_given(Pass2& p, int row, bool on);

// The usage (and status 0) without arguments; the options before the first file; the
// defaults. Stops with the command-line fatal errors.
void process_command_line(Pass2& p);
// Runs the options from the argument after the current one up to the next file.
void parse_options(Pass2& p);
// Between files: a /Fa that served its file is forgotten, then the next options.
void options_after_file(Pass2& p);
// The optimisation rules, run after the command line and after every function header.
void resolve_optimisation(Pass2& p);
// The value of the current option: after "/Fa" whatever follows; else the characters after
// the n compared ones; else the next argument (none: the command-line fatal error m).
std::string option_value_text(Pass2& p, std::size_t n, CommandMessage m);
// The value of a text of decimal digits, or the command-line fatal error m.
std::uint32_t option_number(Pass2& p, const std::string& text, CommandMessage m);

}  // namespace yorva

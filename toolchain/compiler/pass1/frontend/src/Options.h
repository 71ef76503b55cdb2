// The command line of Yelta: the option table with its 39 rows, the handlers that run
// when an option is met, and the settled values the rest of the pass reads. The table is
// part of the run's state, since handlers are replaced while the command line is read (a
// once-only option's handler becomes the duplicate error, and options that must stand
// before the first source get the after-source error once it is reached).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace yelta {

struct Pass1;

enum OptionRow : int {
  O_T, O_SD, O_Om, O_Ot, O_Od, O_Ol, O_Oa, O_Og, O_MS, O_ML, O_near, O_far, O_LP, O_PC, O_LE,
  O_ST, O_I, O_CT, O_SS, O_SL, O_D, O_J, O_Fi, O_PF, O_U, O_W, O_Za, O_Zg, O_NOWIN, O_Ff, O_KJ,
  O_Wc, O_Wa, O_Zp, O_SYS, O_nofar, O_Zc, O_Orp, O_Orpn,
  kOptionRows
};

enum OptionFlag : std::uint8_t {
  OF_Compared = 0x07,      // characters compared after the "/" (the zero included for exact names)
  OF_Once = 0x08,          // a second one is the duplicate error
  OF_BeforeSource = 0x10,  // only before the first source file
  OF_Seen = 0x20,          // asked for in this run (by the command line or a pragma)
  OF_Given = 0x40,         // in force
};

using OptionHandler = void (*)(Pass1&, int row);

struct OptionTableRow {
  const char* name;
  std::string value;
  OptionHandler handler;
  std::uint8_t flags;
};

enum RunMode : int { RM_Compile = 0, RM_Preprocess = 1 };

struct CommandLineMacro {
  std::string name;
  std::string replacement;  // "1" when the option had no "="
  bool has_equals = false;
};

struct OptionState {
  std::array<OptionTableRow, kOptionRows> table;
  std::vector<std::string> args;  // the pass's own argument list; [0] is the program's name
  std::size_t arg_index = 0;
  bool by_driver = false;         // argument 0 is "TARN"
  bool marker_seen = false;       // "/tarn" met
  RunMode mode = RM_Compile;
  bool keep_comments = false;     // /PC
  int memory_model = 0;           // 0 unset, 1 small, 2 large
  int data_access = 0;            // 0 unset, 1 near, 2 far
  int data_pointer_size = 2;
  int function_pointer_size = 2;
  bool far_code = false;
  bool far_data = false;
  int warning_level = 1;
  int identifier_length = 31;
  std::uint32_t stack_size = 0;
  bool optimization_seen = false;
  std::vector<std::string> include_folders;  // /I, in command-line order
  std::vector<CommandLineMacro> macros;      // /D, in command-line order
  // The optimisation rows' flags as the command line left them, before the defaults were
  // settled: the Optimization pragma starts from these.
  std::array<std::uint8_t, kOptionRows> pragma_defaults{};
  bool source_given_Ol = false;  // /Ol and /ST as the command line gave them; pragmas
  bool source_given_ST = false;  // change them during a file
  std::uint8_t exit_status = 0;

  OptionState();
};

bool option_given(const Pass1& p, int row);
void set_option_given(Pass1& p, int row);
void clear_option_given(Pass1& p, int row);
const std::string& option_value(const Pass1& p, int row);
// The optimisation options that others bring with them (/Ol and /Og unless an optimisation
// option or /Od was given, and so on), as after the command line.
void settle_implied_optimization(Pass1& p, bool optimization_given);

// Reads the options up to the first source file and settles the defaults; prints the
// usage text and stops with status 0 when there is no argument.
void parse_command_line(Pass1& p);
// Reads the options from the argument after the current one up to the next source file.
void scan_options(Pass1& p);
// Between sources: a /Fi without a name of its own stays; then the next options.
void next_file_options(Pass1& p);

// The operand of the current option: the characters after the compared name when there
// are any (for /Fi always), else the next argument; none raises the row's fatal message.
std::string option_operand(Pass1& p, std::size_t compared, int message_row);
// Accepts only decimal digits (else the row's fatal message).
std::uint32_t parse_option_number(Pass1& p, const std::string& text, int message_row);

// The usage text; paged, it waits for Enter between its halves when standard input is a
// terminal.
void print_usage(Pass1& p, bool paged);

}  // namespace yelta

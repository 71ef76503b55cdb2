/*
 * Runs the whole pass: it answers standard requests, reads the command line, then takes the source
 * arguments one by one through opening, compiling or preprocessing, totals and reset. All state
 * lives in one Pass1, so what must not leak from one source into the next is cleared between them,
 * while exit_status keeps the worst result. Fatal stops travel as exceptions to run_yelta, which
 * turns them into a status and closes what is still open.
 */
#include "PassDriver.h"

#include <cctype>
#include <ctime>
#include <new>

#include "Arguments.h"
#include "CallTree.h"
#include "CompileMode.h"
#include "Diag.h"
#include "Intermediate.h"
#include "IntermediateWriter.h"
#include "Lex.h"
#include "Macros.h"
#include "Pass1.h"
#include "Pragma.h"
#include "Preprocess.h"
#include "compiler/StandardRequest.h"
#include "platform/Path.h"

namespace yelta {

namespace {

void printBanner(Pass1& p) {
  std::fputs("YELTA C Compiler, Ver.3.41.8\nJ5 tool set, Copyright (C) Vorne\n\n", p.diag.console);
}

void takeTimeStamp(Pass1& p) {
  std::time_t now = std::time(nullptr);
  localtime_r(&now, &p.stamp);
}

// Far data or far code makes the matching pointer 3 instead of 2. The options must be parsed
// before this and the sizes set before the first source is opened.
void setDerivedSizes(Pass1& p) {
  OptionState& o = p.options;
  o.data_pointer_size = o.data_access == 2 ? 3 : 2;
  o.function_pointer_size = o.memory_model == 2 ? 3 : 2;
  o.far_code = o.memory_model == 2;
  o.far_data = o.data_access == 2;
}

// True when another argument stands behind the current one: with 3 arguments, index 1 gives true
// and index 2 false.
bool argumentsFollow(const Pass1& p) { return p.options.arg_index + 1 < p.options.args.size(); }

std::string lowered(std::string text) {
  // The cast to unsigned char matters, since tolower is undefined for negative char values.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

void runMode(Pass1& p) {
  if (p.options.mode == RM_Compile) compile_source_file(p);
  else preprocess_file(p);
}

void closeSource(Pass1& p) {
  while (p.reader.files.size() > 1) pop_source_file(p);
  // Include files are already popped by the loop, so this closes the source itself, and only its
  // failure is fatal.
  if (!p.reader.files.empty() && !pop_source_file(p)) option_fatal(p, F1000);
}

// Each source: its time stamp, its macros, the mode routine, its totals, the reset.
void passDriver(Pass1& p) {
  OptionState& o = p.options;
  // Pragmas may change these during a file; each file starts from the command line's.
  o.source_given_Ol = option_given(p, O_Ol);
  o.source_given_ST = option_given(p, O_ST);
  if (option_given(p, O_CT)) open_call_tree_file(p);
  while (o.arg_index < o.args.size()) {
    takeTimeStamp(p);
    // A fatal stop cuts the call tree back to this point, the earlier sources' trees kept.
    if (option_given(p, O_CT)) start_call_tree_source(p);
    set_up_work_arrays(p);
    open_source_file(p);
    reset_file_pairs(p);
    runMode(p);
    closeSource(p);
    print_file_totals(p);
    if (option_given(p, O_CT)) print_call_tree(p);
    // Has to run while arg_index still names the finished source, because the reset looks at
    // whether an argument follows it.
    reset_for_next_file(p);
    free_work_arrays(p);
    next_file_options(p);
  }
  if (option_given(p, O_CT)) close_call_tree_file(p);
}

void runPass(Pass1& p, const std::vector<std::string>& process_args) {
  if (compiler::answer_standard_request(process_args, [&] { printBanner(p); }, [&] { print_usage(p, false); })) return;
  build_argument_list(p, process_args);
  if (!p.options.by_driver) printBanner(p);
  parse_command_line(p);
  setDerivedSizes(p);
  passDriver(p);
}

}  // namespace

void open_source_file(Pass1& p) {
  OptionState& o = p.options;
  const std::string& arg = o.args[o.arg_index];
  std::string file = platform::fileNameOf(arg);
  std::size_t dot = platform::extensionDot(file);
  std::string extension = dot == std::string::npos ? "" : file.substr(dot);
  // Compiling accepts .c and .h in either case, so "MAIN.C" passes and a name without a dot fails;
  // preprocessing takes any extension.
  if (o.mode == RM_Compile && lowered(extension) != ".c" && lowered(extension) != ".h") option_fatal(p, F0001);
  // Without a dot, substr with npos takes the whole name as the base.
  p.source = {arg, platform::folderOf(arg), file.substr(0, dot), extension};
  std::fprintf(p.diag.console, "%s\n", arg.c_str());
  define_predefined_macros(p);
  apply_command_line_macros(p);
  p.writer = WriterState{};
  p.writer.unit_name = encode_unit_name(p.source.base);
  // Its path is written into the intermediate file, between quotes and on comment lines.
  if (o.mode == RM_Compile && path_unfit_for_intermediate(arg)) option_fatal(p, F0050, {arg});
  switch (push_source_file(p, arg, arg)) {
    case compiler::LineReader::OpenResult::Ok: break;
    case compiler::LineReader::OpenResult::CannotMeasure: option_fatal(p, F0023);
    default: option_fatal(p, F0050, {arg});
  }
  p.source_names.push_back(arg);
  p.input_files.push_back(arg);
  // A source whose first block cannot be read, such as an empty one, stops here before any
  // parsing.
  if (!current_source(p).reader->read_block()) report_fatal(p, F2002);
  if (!option_given(p, O_SS)) o.stack_size = 0;
  reset_pragma_settings(p);
  p.semantics = SemanticState{};
}

void print_file_totals(Pass1& p) {
  OptionState& o = p.options;
  if (o.mode == RM_Compile) {
    // Finishing comes before the counts are printed and turned into a status, so anything it
    // reports is included.
    finish_compilation(p);
    std::fprintf(p.diag.console, "\nError(s)     :  %hu\nWarning(s)   :  %hu\n", p.diag.errors, p.diag.warnings);
  } else {
    finish_preprocessing(p);
  }
  // A failed preprocessing must not pass for success either, though it prints no totals.
  std::uint8_t status = p.diag.errors ? 2 : p.diag.warnings ? 1 : 0;
  // The status only rises: errors in the first source give 2, and a clean second source leaves it
  // at 2.
  if (status > o.exit_status) o.exit_status = status;
}

void reset_for_next_file(Pass1& p) {
  // After the last source nothing is reset.
  if (!argumentsFollow(p)) return;
  clear_macros(p);
  reset_pools(p);
  p.diag.errors = 0;
  p.diag.warnings = 0;
  p.diag.syntax_reported = p.diag.syntax_error_seen = false;
  p.list.page = 0;
  p.list.lines_on_page = 0;
  reset_nesting(p);
  if (p.options.source_given_Ol) set_option_given(p, O_Ol);
  else clear_option_given(p, O_Ol);
  if (p.options.source_given_ST) set_option_given(p, O_ST);
  else clear_option_given(p, O_ST);
  std::fputs("\n", p.diag.console);
}

int run_yelta(Pass1& p, const std::vector<std::string>& process_args) {
  int status;
  try {
    // Handlers of one try do not catch what a sibling handler throws, so the out-of-memory case
    // sits in an inner try and the stop raised by report_fatal reaches the handlers outside.
    try {
      runPass(p, process_args);
      status = p.options.exit_status;
    } catch (const std::bad_alloc&) {
      report_fatal(p, F1003);
    }
  } catch (const PassStop& stop) {
    status = stop.status;
  } catch (const ListingAbandoned&) {
    status = 3;
  }
  // Whatever way the run ended, nothing of it stays half written.
  abandon_call_tree(p);
  close_source_files(p);
  stop_outputs(p);
  std::fflush(p.diag.console);
  return status;
}

int run_yelta(const std::vector<std::string>& process_args, std::FILE* console) {
  Pass1 p;
  // Set before the run, since the banner is already written to this stream.
  p.diag.console = console;
  return run_yelta(p, process_args);
}

}  // namespace yelta

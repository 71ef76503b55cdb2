#include "PassDriver.h"

#include <new>

#include "Arguments.h"
#include "AssemblyFile.h"
#include "Pass2.h"
#include "Usage.h"
#include "compiler/CrashGuard.h"
#include "compiler/StandardRequest.h"
#include "platform/Path.h"

namespace yorva {

namespace {

void printBanner(Pass2& p) {
  std::fputs("YORVA C Compiler, Ver.3.41.8\nJ5 tool set, Copyright (C) Vorne\n\n", p.diag.console);
}

void setAddressSizes(Pass2& p) {
  OptionState& o = p.options;
  o.code_address_bytes = o.memory_model == 2 ? 3 : 2;
  o.code_address_words = o.memory_model == 2 ? 2 : 1;
  o.data_address_words = o.data_access == 2 ? 2 : 1;
}

// A floating-point trap in marker mode names the file and the line being read.
void prepareTrapLine(Pass2& p) {
  if (driver_mode(p)) compiler::clear_trap_line();
  else compiler::set_trap_line(p.diag.file_name + "(", &p.diag.line, ") : Fatal Error : F1005 : Floating point overflow\n");
}

// Each file: the writer's set-up, the file, the reading and code generation, the totals,
// the clean-up, then the options that stand before the next file.
void fileLoop(Pass2& p) {
  while (p.options.arg_index < p.options.args.size()) {
    pass2_file_init(p);
    open_intermediate_file(p);
    start_assembly_file(p);
    if (!close_line_input(p)) option_fatal(p, F0023);
    finish_file(p);
    pass2_file_term(p);
    free_file_list(p);
    options_after_file(p);
  }
}

void runPass(Pass2& p, const std::vector<std::string>& process_args) {
  if (compiler::answer_standard_request(process_args, [&] { printBanner(p); }, [&] { print_usage(p, false); })) return;
  expand_arguments(p, process_args);
  if (!program_is_exactly_tarn(p)) printBanner(p);
  process_command_line(p);
  setAddressSizes(p);
  fileLoop(p);
}

}  // namespace

void open_intermediate_file(Pass2& p) {
  const std::string& arg = p.options.args[p.options.arg_index];
  std::string file = platform::fileNameOf(arg);
  const std::size_t dot = platform::extensionDot(file);
  p.source = {platform::folderOf(arg), file.substr(0, dot), dot == std::string::npos ? "" : file.substr(dot), arg};
  std::string name = arg;
  if (!program_begins_with_tarn(p)) std::fprintf(p.diag.console, "%s\n", arg.c_str());
  open_line_input(p, arg);
  // The driver names its intermediate file "~$" and the source's name, in a folder of its
  // own: the names the pass writes are the source's, as if it lay here. Its messages count
  // the lines of the intermediate file, so they name that file as /#1 keeps it, never the
  // source, whose lines these are not.
  if (program_begins_with_tarn(p) && p.source.base.rfind("~$", 0) == 0) {
    p.source.base.erase(0, 2);
    p.source.folder.clear();
    p.source.header = p.source.base + p.source.extension;
    name = file;
  }
  p.diag.file_name = name;
  p.diag.file_open = true;
  p.diag.line = 0;
  prepareTrapLine(p);
  if (!option_given(p, O_SS)) p.options.stack_size = 0;
  start_line_input(p);
}

void finish_file(Pass2& p) {
  // After a syntax error the recovery passed over the function's end: the error has been
  // reported and counted, so the file ends with its totals.
  if (p.reader.in_function && !p.diag.end_of_file_flag) report_fatal(p, F2002);
  finish_assembly_file(p);
  if (!driver_mode(p))
    std::fprintf(p.diag.console, "\nError(s)     :  %hu\nWarning(s)   :  %hu\n", p.diag.errors, p.diag.warnings);
  const std::int8_t status = p.diag.errors ? 2 : p.diag.warnings ? 1 : 0;
  if (status > p.options.exit_status) p.options.exit_status = status;
}

int run_yorva(Pass2& p, const std::vector<std::string>& process_args) {
  int status;
  try {
    try {
      runPass(p, process_args);
      status = p.options.exit_status;
    } catch (const std::bad_alloc&) {
      report_fatal(p, F1003);
    }
  } catch (const PassStop& stop) {
    status = stop.status;
  }
  close_line_input(p);
  compiler::clear_trap_line();
  std::fflush(p.diag.console);
  return status;
}

int run_yorva(const std::vector<std::string>& process_args, std::FILE* console) {
  Pass2 p;
  p.diag.console = console;
  return run_yorva(p, process_args);
}

}  // namespace yorva

#include "Driver.h"

#include "Arguments.h"
#include "Inputs.h"
#include "Messages.h"
#include "OptionTable.h"
#include "Run.h"
#include "Sources.h"
#include "Usage.h"
#include "Versions.h"
#include "platform/Path.h"
#include "platform/Interrupt.h"

namespace tarn {

namespace {

int compileAll(Run& run, const std::vector<std::string>& process_args) {
  print_banner(run.console);
  // The check reads the program files before any argument is looked at.
  if (process_args.size() > 1 && process_args[1] == "/V") check_versions(run);
  collect_arguments(run, process_args);
  if (run.args.size() == 1) {
    print_usage(run.console);
    return 0;
  }
  scan_options(run);
  if (!run.preprocess_only && !run.seen[O_T]) driver_fatal(run, F0021);
  for (SourceWork& work : run.sources) compile_source(run, work);
  return run.largest_status;
}

// After a failed first pass, whose include files are not known, the listing replaces only
// a missing file or an earlier listing.
bool mayReplaceCalltree(const Run& run) {
  const std::string& target = run.calltree_target;
  if (!run.included_unknown || !platform::pathExists(target)) return true;
  return begins_with_line(target, "TARN C Compiler, Ver.3.41, Calltree Listing") ||
         begins_with_line(target, "YELTA C Compiler, Ver.3.41.8, Calltree Listing");
}

// The call-tree listing replaces its target at the end of a run, unless it was interrupted
// or the target is an input (a refusal already reported when it was found).
int finishCalltree(Run& run, int status) {
  if (!run.calltree) return status;
  if (platform::interruptRequested() || names_an_input(run, run.calltree_target)) {
    run.calltree->discard();
    return status;
  }
  if (!mayReplaceCalltree(run)) {
    run.calltree->discard();
    std::fputs("\n", run.console);
  } else if (run.calltree->commit()) {
    return status;
  }
  try {
    driver_fatal(run, F0053);
  } catch (const DriverStop& stop) {
    return stop.status;
  }
}

}  // namespace

int run_tarn(const std::vector<std::string>& process_args, std::FILE* console) {
  Run run;
  run.console = console;
  int status;
  try {
    try {
      status = compileAll(run, process_args);
    } catch (const std::bad_alloc&) {
      driver_fatal(run, F0022);
    }
  } catch (const DriverStop& stop) {
    status = stop.status;
  }
  status = finishCalltree(run, status);
  std::fflush(console);
  return status;
}

}  // namespace tarn

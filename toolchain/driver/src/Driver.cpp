#include "Driver.h"

#include "Arguments.h"
#include "Messages.h"
#include "OptionTable.h"
#include "Run.h"
#include "Sources.h"
#include "Usage.h"
#include "Versions.h"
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

// The call-tree listing replaces its target at the end of a run, unless it was interrupted.
int finishCalltree(Run& run, int status) {
  if (!run.calltree) return status;
  if (platform::interruptRequested()) {
    run.calltree->discard();
    return status;
  }
  if (run.calltree->commit()) return status;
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

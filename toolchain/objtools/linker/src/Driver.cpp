#include "Driver.h"

#include <algorithm>
#include <new>
#include <string>

#include "Cmdline.h"
#include "Filenames.h"
#include "Link.h"
#include "Messages.h"
#include "Outmap.h"
#include "PASS1.h"
#include "Unref.h"
#include "platform/Interrupt.h"

namespace trel {

namespace {

// A file that cannot be completed is fatal error 3, raised on the way out.
int closeFailed(Link& link, const std::string& name, int status) {
  link.where.name = name;
  try {
    link_fatal(link, Msg::CannotCloseFile);
  } catch (const RunStop& stop) {
    return std::max(status, stop.status);
  }
}

// The outputs on the way out: a partial absolute file replaces nothing unless /Z asks
// to keep it; the ABL file stays as written; the map gets every message of the run.
int settleOutputs(Link& link, int status) {
  bool complete = status <= kExitWarnings;
  if (link.absFile.isOpen()) {
    if (!complete && !link.settings.has(OPT_Z))
      link.absFile.discard();
    else if (!link.absFile.commit())
      status = closeFailed(link, link.absName, status);
  }
  if (link.ablFile.isOpen() && !link.ablFile.commit()) status = closeFailed(link, link.ablName, status);
  if (link.mapOpen) {
    std::fputs(link.messageLog.c_str(), link.mapFile.stream());
    link.mapOpen = false;
    if (!link.mapFile.commit()) status = closeFailed(link, link.mapName, status);
  }
  return status;
}

// Stops the run after a phase that counted errors.
void stopCheck(Link& link, const char* phase) {
  if (link.errors == 0) return;
  linkPrint(link, "\n\n Discontinue!  %s error detected.", phase);
  throw RunStop{kExitErrors};
}

void runPhases(Link& link, int argc, char** argv) {
  linkPrint(link, "%s, Ver.%d.%02d\n%s\n\n", "TREL Object Linker", 1, 51, "Copyright (C) Vorne");
  parse_command_line(link, argc, argv);
  // Names first: an input that is also an output must stop the link before any file changes.
  form_file_names(link);
  pass1_run(link);
  stopCheck(link, "Loading");
  if (!link.settings.has(OPT_LA)) remove_unreferenced_segments(link);
  // What pass 1 found, in the map: modules, symbols, target and memory.
  write_map_summary(link);
  // Allocation, pass 2 and the rest of the map are not part of this linker yet: say so
  // and fail, so that no build takes the missing absolute file for a finished link.
  linkPrint(link, "\n\n Discontinue!  Allocation is not available in this version of the linker.\n");
  throw RunStop{kExitErrors};
}

}  // namespace

int run_trel(Link& link, int argc, char** argv) {
  platform::installInterruptFlag();
  int status = kExitSuccess;
  try {
    runPhases(link, argc, argv);
  } catch (const RunStop& stop) {
    status = stop.status;
  } catch (const std::bad_alloc&) {
    try {
      link_fatal(link, Msg::InsufficientMemory);
    } catch (const RunStop& stop) {
      status = stop.status;
    }
  }
  status = settleOutputs(link, status);
  std::fflush(link.out);
  return status;
}

}  // namespace trel

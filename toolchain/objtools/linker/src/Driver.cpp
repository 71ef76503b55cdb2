#include "Driver.h"

#include <algorithm>
#include <new>
#include <string>

#include "Alloc.h"
#include "Cmdline.h"
#include "Filenames.h"
#include "Link.h"
#include "Messages.h"
#include "Outmap.h"
#include "Mapsym.h"
#include "PASS1.h"
#include "PASS2.h"
#include "Prealloc.h"
#include "Unref.h"
#include "platform/Interrupt.h"

namespace trel {

namespace {

// A file that cannot be completed is fatal error 3, or 20 when its data could not be
// written, raised on the way out.
int closeFailed(Link& link, const platform::ReplacingFile& file, const std::string& name, int status) {
  link.where.name = name;
  try {
    link_fatal(link, file.writeFailed() ? Msg::DiskFull : Msg::CannotCloseFile);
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
      status = closeFailed(link, link.absFile, link.absName, status);
  }
  if (link.ablFile.isOpen() && !link.ablFile.commit()) status = closeFailed(link, link.ablFile, link.ablName, status);
  if (link.mapOpen) {
    std::fputs(link.messageLog.c_str(), link.mapFile.stream());
    link.mapOpen = false;
    if (!link.mapFile.commit()) status = closeFailed(link, link.mapFile, link.mapName, status);
  }
  return status;
}

// Stops the run after a phase that counted errors.
void stopCheck(Link& link, const char* phase) {
  if (link.errors == 0) return;
  linkPrint(link, "\n\n Discontinue!  %s error detected.", phase);
  throw RunStop{kExitErrors};
}

void finishLink(Link& link) {
  std::fputs("\nEnd of mapfile.\n", link.mapFile.stream());
  linkPrint(link, "\n\n Absfile: %s\n", link.absName.c_str());
  linkPrint(link, " Mapfile: %s\n", link.mapName.c_str());
  if (link.settings.has(OPT_A))
    linkPrint(link, " Ablfile: %s\n\n", link.ablName.c_str());
  else
    linkPrint(link, "\n");
  linkPrint(link, " Linkage completed.\n");
  if (link.warnings > 0) throw RunStop{kExitWarnings};
}

void runPhases(Link& link, int argc, char** argv) {
  linkPrint(link, "%s, Ver.%d.%02d\n%s\n\n", "TREL Object Linker", 1, 51, "Copyright (C) Vorne");
  parse_command_line(link, argc, argv);
  // Names first: an input that is also an output must stop the link before any file changes.
  form_file_names(link);
  pass1_run(link);
  stopCheck(link, "Loading");
  if (!link.settings.has(OPT_LA)) remove_unreferenced_segments(link);
  // The special areas join the table and every entry gets its class before the counts.
  preallocate(link);
  // What pass 1 found, in the map: modules, symbols, target and memory.
  write_map_summary(link);
  // Positions for everything; the map's segment synopsis is written on the way.
  allocate(link);
  stopCheck(link, "Allocation");
  // The absolute file, with fix-ups applied to the content.
  pass2_run(link);
  if (link.settings.has(OPT_S)) write_public_reference(link);
  stopCheck(link, "Fix up");
  finishLink(link);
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

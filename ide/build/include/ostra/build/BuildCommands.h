// The logic of the build and debug commands around a build, without their windows: the
// tool programs that must exist before a build starts, Clean (every file a build writes,
// with an optional report), and whether and how the debugger starts when the build ends.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ostra/OstraProject.h"
#include "ostra/build/BuildEngine.h"
#include "ostra/build/ToolSteps.h"

namespace ostra::build {

// The full path of the first tool program the project build needs that is missing (the
// compiler, assembler and linker, the converter when the target makes a HEX file), or
// nothing. The message 1012 with that path is the caller's to show.
std::string MissingBuildTool(const OstraProject& project, const ToolFolders& folders);

// Deletes every file a build writes for the project, and the logs. With report, each
// deleted file's full path goes to the output, then "Removed N files.". Messages (a
// missing set, a file that cannot be deleted) go to the project's host; Clean goes on
// past them. Gives the number of files deleted.
int Clean(OstraProject& project, const std::function<void(const std::string&)>& output, bool report);

// Before a Build, when the project's options changed since the last full build: asks 1023
// (Yes, No, Cancel) through the user-interface service. Yes cleans without a report, so
// that everything is built again; No builds as things are; both clear the flag. False
// when the user cancelled: no build starts. Nothing is asked when the options are as built.
bool OfferRebuild(OstraProject& project);

// Whether a build that was asked to debug may start the debugger: not cancelled, not
// stopped by a tool step or by link warnings, no errors counted. Reads and clears the
// engine's stop mark and link-warning mark.
bool DebugAllowedAfterBuild(BuildEngine& engine, bool cancelled);

// The debugger program: beside the running program, else in the debugger's folder of the
// settings; nothing when neither holds it.
std::string FindDebugger(const OstraSettings& settings);

// Starts the debugger on the project's absolute file: the program and the file as an
// argument vector (no shell), the project folder as working folder. Messages 1030, 1019
// and 1040 go to the project's host; false then.
bool StartDebugger(OstraProject& project, const std::string& debugger,
                   const std::function<bool(const std::vector<std::string>&, const std::string&)>& start);

}  // namespace ostra::build

// The texts that the build writes into the output window and the messages it shows, by
// their string numbers; numbers from 9100 on are our own.
#pragma once

#include <string>

namespace ostra::build {

enum BuildMessageId : int {
  IDS_COMPILING = 517,            // "%1 Compiling...\r\n"
  IDS_ASSEMBLING = 518,           // "%1 Assembling...\r\n"
  IDS_LINKING = 519,              // "Linking...\r\n"
  IDS_GENERATING_HEX = 521,       // "Generating HEX file...\r\n"
  IDS_CLEAR_OBJECTS = 546,        // "Clear object files..."
  IDS_REMOVED_FILES = 547,        // "Removed %1 files."
  IDS_FINISHED_BUILDING = 548,    // "Finished building\r\n"
  IDS_TOOL_NOT_FOUND = 1012,      // "%1 not found"
  IDS_TIME_UNREADABLE = 1013,     // "%1\n\nFailed to acquire modification for this file"
  IDS_FILE_NOT_FOUND = 1014,      // "%1\n\nFile not found"
  IDS_DELETE_FAILED = 1015,       // "%1\n\nFailed to delete this file"
  IDS_DEBUG_FILE_NOT_FOUND = 1019,
  IDS_OPTIONS_CHANGED_REBUILD = 1023,  // "Project options modified. Rebuild target?"  // "%1\n\nCannot start debugging. File not found."
  IDS_CCQEZ_OPTIONS_MISSING = 1029,  // "%1\n\nFailed to read in compile/assemble options from this option set"
  IDS_TARGET_OPTIONS_MISSING = 1030,  // "%1\n\nFailed to read in target options from this option set"
  IDS_DEBUGGER_START_FAILED = 1040,   // "%1\n\nDebugger starting failure"
  IDS_BUILD_INTERRUPTED = 1009,   // "Build interrupted by user"
  IDS_TEMP_FILE_FAILED = 1016,    // "Failed to open temporary file"
  IDS_BUILD_LOG_FAILED = 1043,    // "%1 : Failed to save build log"
  IDS_UNSAFE_TOOL_WORD = 9101,    // a name that would change the tool's words
  IDS_TOOL_NOT_STARTED = 9102,    // a tool that is missing or cannot be run
  IDS_SAME_OBJECT_BUILD = 9103,   // two sources of a build that would write one object file
  IDS_BAD_SOURCE_RECORD = 9104,   // a source-file record of an object that the scan skips
  IDS_PROJECT_BUILDING = 9105,    // another program builds the project now
};

// The text with "%1" and "%2" replaced.
std::string BuildMessageText(int id, const std::string& arg1 = {}, const std::string& arg2 = {});

}  // namespace ostra::build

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
  IDS_FINISHED_BUILDING = 548,    // "Finished building\r\n"
  IDS_BUILD_INTERRUPTED = 1009,   // "Build interrupted by user"
  IDS_TEMP_FILE_FAILED = 1016,    // "Failed to open temporary file"
  IDS_BUILD_LOG_FAILED = 1043,    // "%1 : Failed to save build log"
  IDS_UNSAFE_TOOL_WORD = 9101,    // a name that would change the tool's words
  IDS_TOOL_NOT_STARTED = 9102,    // a tool that is missing or cannot be run
};

// The text with "%1" and "%2" replaced.
std::string BuildMessageText(int id, const std::string& arg1 = {}, const std::string& arg2 = {});

}  // namespace ostra::build

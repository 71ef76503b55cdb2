#include "ostra/build/BuildMessages.h"

#include "ostra/ProjectMessages.h"

namespace ostra::build {

namespace {

struct MessageEntry {
  int id;
  const char* text;
};

constexpr MessageEntry kMessages[] = {
    {IDS_COMPILING, "%1 Compiling...\r\n"},
    {IDS_ASSEMBLING, "%1 Assembling...\r\n"},
    {IDS_LINKING, "Linking...\r\n"},
    {IDS_GENERATING_HEX, "Generating HEX file...\r\n"},
    {IDS_FINISHED_BUILDING, "Finished building\r\n"},
    {IDS_BUILD_INTERRUPTED, "Build interrupted by user"},
    {IDS_TEMP_FILE_FAILED, "Failed to open temporary file"},
    {IDS_BUILD_LOG_FAILED, "%1 : Failed to save build log"},
    {IDS_UNSAFE_TOOL_WORD,
     "%1 : \"%2\" cannot be passed to the tool: a blank, a tab, \";\", \"#\" or a leading \"@\" would change "
     "its options"},
    {IDS_TOOL_NOT_STARTED, "%1 : The tool cannot be started (%2)"},
};

}  // namespace

std::string BuildMessageText(int id, const std::string& arg1, const std::string& arg2) {
  for (const MessageEntry& m : kMessages) {
    if (m.id == id) return FillMessageArguments(m.text, arg1, arg2);
  }
  return {};
}

}  // namespace ostra::build

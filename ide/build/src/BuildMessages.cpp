/*
 * Holds the build's message texts in a fixed table and turns an id into finished text.
 * BuildMessageText looks the id up and hands the template with both arguments to
 * FillMessageArguments. The table is constant, so a call depends on its arguments alone.
 */
#include "ostra/build/BuildMessages.h"

#include "ostra/ProjectMessages.h"

namespace ostra::build {

namespace {

struct MessageEntry {
  int id;
  const char* text;
};

// Some entries carry their own line end and others do not, and callers rely on which: BuildProject
// appends IDS_FINISHED_BUILDING as it stands, while DependencyScan::Apply adds "\r\n" after
// IDS_BAD_SOURCE_RECORD.
constexpr MessageEntry kMessages[] = {
    {IDS_COMPILING, "%1 Compiling...\r\n"},
    {IDS_ASSEMBLING, "%1 Assembling...\r\n"},
    {IDS_LINKING, "Linking...\r\n"},
    {IDS_GENERATING_HEX, "Generating HEX file...\r\n"},
    {IDS_CLEAR_OBJECTS, "Clear object files..."},
    {IDS_REMOVED_FILES, "Removed %1 files."},
    {IDS_FINISHED_BUILDING, "Finished building\r\n"},
    {IDS_TOOL_NOT_FOUND, "%1 not found"},
    {IDS_TIME_UNREADABLE, "%1\n\nFailed to acquire modification for this file"},
    {IDS_FILE_NOT_FOUND, "%1\n\nFile not found"},
    {IDS_DELETE_FAILED, "%1\n\nFailed to delete this file"},
    {IDS_DEBUG_FILE_NOT_FOUND, "%1\n\nCannot start debugging. File not found."},
    {IDS_OPTIONS_CHANGED_REBUILD, "Project options modified. Rebuild target?"},
    {IDS_CCQEZ_OPTIONS_MISSING, "%1\n\nFailed to read in compile/assemble options from this option set"},
    {IDS_TARGET_OPTIONS_MISSING, "%1\n\nFailed to read in target options from this option set"},
    {IDS_DEBUGGER_START_FAILED, "%1\n\nDebugger starting failure"},
    {IDS_BUILD_INTERRUPTED, "Build interrupted by user"},
    {IDS_TEMP_FILE_FAILED, "Failed to open temporary file"},
    {IDS_BUILD_LOG_FAILED, "%1 : Failed to save build log"},
    {IDS_UNSAFE_TOOL_WORD,
     "%1 : \"%2\" cannot be passed to the tool: a blank, a tab, \";\", \"#\" or a leading \"@\" would change "
     "its options"},
    {IDS_TOOL_NOT_STARTED, "%1 : The tool cannot be started (%2)"},
    {IDS_SAME_OBJECT_BUILD, "%1\n\nBuilds the same object file as %2"},
    {IDS_BAD_SOURCE_RECORD, "%1 : A source-file record is damaged and was skipped (%2)"},
    {IDS_PROJECT_BUILDING, "%1\n\nThis project is being built by another program; try again when that build has ended"},
};

}  // namespace

// The search is linear and the first entry with the id wins. An id absent from the table gives an
// empty string, not an error, so a new id needs its entry here too.
std::string BuildMessageText(int id, const std::string& arg1, const std::string& arg2) {
  for (const MessageEntry& m : kMessages) {
    if (m.id == id) return FillMessageArguments(m.text, arg1, arg2);
  }
  return {};
}

}  // namespace ostra::build

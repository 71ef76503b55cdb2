// The names of the link's files, formed once the command is complete: the absolute file
// from the output name or the first input, the map and ABL files from the absolute file,
// and the check that no input is also an output.
#pragma once

#include <string>

namespace trel {

struct Link;

// Sets link.absName, mapName, ablName and diagName; fatal error 24 when an input file is
// one of the output files (compared as files, not as spellings).
void form_file_names(Link& link);

// The name with the extension added when it has none.
std::string withDefaultExtension(const std::string& name, const char* extension);

}  // namespace trel

// The compiler writes its error list, prototype list and preprocessed output into its
// working folder, the project folder; the options may ask for them in other folders or
// under other extensions, and the build moves them there after each compile.
#pragma once

#include <string>

#include "ostra/OptionSets.h"

namespace ostra::build {

// For each of the three outputs whose flag is set: when its folder (the print folder, the
// prototype folder for the prototype list) or its extension differs from where the compiler
// put it, the file replaces any file at the destination. A file that is not there, or
// cannot be moved, stays as it is.
void MoveListingFiles(const projectCcQezOption& options, const std::string& sourcePath,
                      const std::string& projectFolder);

}  // namespace ostra::build

// The external editor: its argument template split into words first (at blanks outside
// double quotes, which group a word and go), "%FILEPATH%" and "%LINE%" then replaced
// inside each word, and the editor started with that argument vector, never through a
// shell, so a file's name cannot add arguments or commands.
#pragma once

#include <string>
#include <vector>

namespace ostra::editors {

// The words of the template with every "%FILEPATH%" and "%LINE%" replaced (line 0: the
// "%LINE%" of a template that has one stays empty).
std::vector<std::string> EditorArguments(const std::string& templateText, const std::string& path, int line);

// Whether a file may go to the desktop's program for its kind: not a program itself (an
// executable file) and not a launcher (".desktop"), so that opening a project's file runs
// nothing it brings.
bool MayOpenWithDesktop(const std::string& path);

}  // namespace ostra::editors

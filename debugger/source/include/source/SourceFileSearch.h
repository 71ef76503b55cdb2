// Where a source file named by the debug information lies on disk. The name may come from
// another system: a backslash separates folders too, and a name that starts with a drive
// letter ("C:") carries one, so only its base name is looked for. Tried in order: the name
// itself (a relative one against the program folder), each source folder with the name
// (its base name when it carries a drive), the program folder with it, then, for a name
// without a drive, each source folder and the program folder with the base name. In each
// folder a name not found as spelled is taken from a file whose name matches it without
// regard to case. The current directory is never changed.
#pragma once

#include <string>
#include <vector>

// The full path of the first candidate that is a readable file; empty when none is.
std::string FindSourceFile(const std::string& name, const std::string& programFolder,
                           const std::vector<std::string>& sourceFolders);

// The folder of the loaded program file; the current folder when none is loaded.
std::string SourceProgramFolder();
// The application's source folders in list order.
std::vector<std::string> SourceFolders();

// The files a driver run reads, which none of its outputs (assembly files, the call-tree
// listing, a kept intermediate file) may replace or remove: the response files, the
// sources given, and the files each source included, as its intermediate file names them.
#pragma once

#include <string>

namespace tarn {

struct Run;

// True when the name reaches one of them (by name, path, link or inode), or a source
// still to come on the command line.
bool names_an_input(const Run& run, const std::string& name);
// Notes the C files that a first pass's intermediate file names in its CFILE lines.
void note_included_files(Run& run, const std::string& intermediate);
// Whether the file begins with `first_line`, as an output of the driver or its passes does.
// After a failed first pass, which leaves no record of what it included, only a file the
// driver can tell for its own output (or a missing one) is removed or replaced.
bool begins_with_line(const std::string& name, const std::string& first_line);

}  // namespace tarn

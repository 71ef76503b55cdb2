// Every file Kasmo reads (the source, response files, include files, the device definition
// file, the ABL file) is read whole through here and noted, so that no output of the run
// replaces one of them. Only regular files are read: a folder, a device or a fifo is the
// same "file not found" as a missing file.
#pragma once

#include <string>

namespace kasmo {

struct Asm;

// The file's bytes in `data`; false when it is missing or no regular file. A file too
// large for memory is fatal error 0, a failing read fatal error 13.
bool readInput(Asm& a, const std::string& name, std::string& data);

// The file's bytes; fatal error 1 with the name when it is missing or no regular file.
std::string readInputOrFail(Asm& a, const std::string& name);

// True when an output of this name would replace a file the run has read.
bool replacesInput(const Asm& a, const std::string& output);

}  // namespace kasmo

// The prototype file (/Zg): each function definition of the source written as a C
// prototype to "<name>.pro" in the current folder.
#pragma once

namespace yelta {

struct Pass1;

// Opens the file at the start of a compiled source; F0051 when it cannot be made.
void open_prototype_file(Pass1& p);

}  // namespace yelta

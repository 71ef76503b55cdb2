// #include: the search for the file, the nesting of include files (at most 9) and the
// return to the including file at the end of each.
#pragma once

#include <optional>
#include <string>

namespace yelta {

struct Pass1;

void include_directive(Pass1& p);
// Closes the innermost include file and goes on in its includer (F1000 on a failed close).
void pop_include(Pass1& p);
// pop_include, then the includer's next line.
void end_of_include(Pass1& p);

// The file a name of #include stands for: an absolute name as it is; else, for the quoted
// form, the folders of the including file, of its includer and so on out to the source;
// then the /I folders in order; then the folders of INCLJ5 (":" or ";" between them).
// nullopt when none is readable.
std::optional<std::string> find_include_file(Pass1& p, const std::string& name, bool quoted);

}  // namespace yelta

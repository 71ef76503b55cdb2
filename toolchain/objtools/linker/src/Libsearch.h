// Libraries in pass 1: a library given among the input files gives all its modules or
// the ones named after it; the libraries to search are opened only when externals are
// still unresolved, and give the first module (in library order, then index order)
// whose index names an unresolved external, until no external finds a module.
#pragma once

#include <string>
#include <vector>

namespace trel {

struct Link;

// Reads the modules of a library given as input: the named ones, else all of them.
void read_input_library(Link& link, const std::string& name, const std::vector<std::string>& modules);

// Adds the default libraries under /CC and searches the libraries for unresolved externals.
void search_libraries(Link& link);

}  // namespace trel

// The files a run of the pass reads: the intermediate files of its argument list, its
// response files, and the C sources and include files that an intermediate file names in
// its header and its CFILE directives. No output of the pass may replace or remove one of them.
#pragma once

#include <string>

namespace yorva {

struct Pass2;

// A stasm text read outside a function: a CFILE directive's file is noted.
void note_source_file(Pass2& p, const char* text);
// The intermediate file's header names its source: one of its lines.
constexpr unsigned kHeaderLines = 3;
void note_header_source(Pass2& p, const std::string& line);
// True when the name reaches one of the files above (by name, path, link or inode).
bool names_an_input(const Pass2& p, const std::string& name);

}  // namespace yorva

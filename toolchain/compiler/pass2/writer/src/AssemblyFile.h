// The assembly file of a source: its name, and its layout put together from the work
// streams once the whole intermediate file has been read: the options line and comment
// header, the source's settings, the segment declarations, CVERSION, the global debug
// directives, the four work streams, the run-time routine declarations and "end". The file
// is written under a temporary name beside its target and renamed over it when complete;
// a source with errors leaves no assembly file (an older one is removed).
#pragma once

#include <cstdint>
#include <string>

namespace yorva {

struct Pass2;

// Per-file set-up and clean-up of the writer's work areas and file list.
void pass2_file_init(Pass2& p);
void pass2_file_term(Pass2& p);
void free_file_list(Pass2& p);
// Reads the whole intermediate file into the work streams.
void start_assembly_file(Pass2& p);
// Writes the assembly file (unless errors were reported for the source), the stack report
// under /LE, and empties the tables for the next file.
void finish_assembly_file(Pass2& p);
// After a fatal stop: what the run wrote goes; the outputs of earlier runs stay.
void discard_outputs(Pass2& p);
// The parser shifted a token.
void note_shift(Pass2& p);
// The scanner met a ";;" comment line at this file offset.
void note_comment_line(Pass2& p, std::uint32_t offset);
// The writer's current marker, stored in every statement item.
std::uint32_t statement_mark(const Pass2& p);

// The name of the assembly file for the current source.
std::string assembly_file_name(const Pass2& p);
// The whole text of the assembly file.
std::string assembly_text(Pass2& p);

}  // namespace yorva

// The assembly file of a source and the writer's part of the file loop. The writer is not
// built yet: no assembly file is written, and these steps only run the reader and keep
// the pass's state as the later stages expect it.
#pragma once

#include <cstdint>

namespace yorva {

struct Pass2;

// Per-file set-up and clean-up of the writer's work areas and file list.
void pass2_file_init(Pass2& p);
void pass2_file_term(Pass2& p);
void free_file_list(Pass2& p);
// Opens the assembly file, reads the whole intermediate file and writes the header.
void start_assembly_file(Pass2& p);
// Closes the assembly file (with the stack report) and empties the tables for the next file.
void finish_assembly_file(Pass2& p);
// After a fatal stop: the outputs go.
void discard_outputs(Pass2& p);
// The parser shifted a token.
void note_shift(Pass2& p);
// The scanner met a ";;" comment line at this file offset.
void note_comment_line(Pass2& p, std::uint32_t offset);
// The writer's current marker, stored in every statement item.
std::uint32_t statement_mark(const Pass2& p);

}  // namespace yorva

#include "AssemblyFile.h"

#include "Pass2.h"
#include "Reader.h"
#include "Tables.h"

namespace yorva {

void pass2_file_init(Pass2&) {}
void pass2_file_term(Pass2&) {}
void free_file_list(Pass2&) {}

void start_assembly_file(Pass2& p) { read_intermediate_file(p); }

void finish_assembly_file(Pass2& p) { tables_reset_for_next_file(p); }

void discard_outputs(Pass2&) {}

void note_shift(Pass2&) {}
void note_comment_line(Pass2&, std::uint32_t) {}
std::uint32_t statement_mark(const Pass2&) { return 0; }

}  // namespace yorva

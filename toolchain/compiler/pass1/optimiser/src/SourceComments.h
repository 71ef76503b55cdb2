// The records of a function body that refer back to the source: line records (a ";;" copy
// of the line, read again from its file, and its CLINEA) and block records (CBLOCK and
// CBLOCKEND, with the descriptions of what the block declares).
#pragma once

#include <cstdint>
#include <cstdio>

namespace yelta {

struct Pass1;
struct IrInstruction;

void write_line_record(Pass1& p, std::FILE* out, const IrInstruction& i);
void write_block_record(Pass1& p, std::FILE* out, const IrInstruction& i);
// "\n;;" and the line at that position of the file (at most 1023 characters).
void write_source_comment(Pass1& p, std::FILE* out, std::uint16_t file, std::uint32_t position);
// Closes the file the comments were read from.
void close_comment_source(Pass1& p);

}  // namespace yelta

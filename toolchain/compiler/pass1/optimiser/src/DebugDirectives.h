// The debug descriptions of the unit's objects, functions, parameters, locals, typedefs
// and tags: one stasm or fnasm line each, whose text the second pass hands on to the
// assembler. Most end with the type code: a length byte, one group of bytes per
// derivation, an end mark and the base code.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace yelta {

struct Pass1;
struct SymbolRecord;

// The unit's tags, global typedefs and global symbols, in the trailer.
void describe_unit(Pass1& p, std::FILE* out);
// What a block declares, at its CBLOCK: parameters (block 2), locals, tags, typedefs.
void describe_block(Pass1& p, std::FILE* out, std::uint16_t block);

// Pieces the tests and the other directives share.
std::string type_code(Pass1& p, const SymbolRecord& s, bool global_function);
std::uint8_t attribute_byte(Pass1& p, const SymbolRecord& s, std::uint8_t caller_marks);
std::string quoted_debug_name(const char* name);

}  // namespace yelta

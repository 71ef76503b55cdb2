// The symbol parts of the map file: the symbol table synopsis that pass 2 writes as it
// relocates debug symbols (under /D or /S), and the public symbols reference (under /S).
#pragma once

#include <cstdint>
#include <string_view>

namespace trel {

struct Link;

void write_symbol_synopsis_heading(Link& link);
void write_scope_start(Link& link, std::string_view name);
void write_scope_end(Link& link);
// One symbol: a byte value, or a bit address for BIT, NVBIT and TBIT.
void write_symbol_line(Link& link, bool isPublic, std::uint8_t type, std::uint16_t segment, std::uint32_t value,
                       std::string_view name);

void write_public_reference(Link& link);

}  // namespace trel

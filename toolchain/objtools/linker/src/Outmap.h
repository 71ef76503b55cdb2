// The map file writer: the parts of the map that the link writes as it goes. Pass 1
// writes the header with the control synopsis and one line per module read; the
// allocation and pass 2 parts follow later in the run.
#pragma once

#include <cstdint>
#include <string_view>

namespace trel {

struct Link;

// The type name of a segment, usage or special-area type number.
std::string_view typeName(std::uint8_t type);

// Header, control synopsis and the heading of the object module synopsis.
void write_map_header(Link& link);

// One line of the object module synopsis. `cversion` holds the header's three C compiler
// version bytes in file order (third, second, first operand of CVERSION).
void write_module_line(Link& link, std::string_view module, std::string_view file,
                       const std::uint8_t cversion[3], std::uint16_t translatorVersion);

// After pass 1: the module count, the symbol counts, the target and the memory maps.
void write_map_summary(Link& link);

}  // namespace trel

// The decimal operand of a command-line option, as the passes and the driver read it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace compiler {

// The value of a text of decimal digits (an empty text gives 0), or nullopt when another
// character stands in it. Values beyond the 32-bit range stay at its top, so that every
// range check that follows refuses them.
std::optional<std::uint32_t> decimal_option_value(std::string_view text);

}  // namespace compiler

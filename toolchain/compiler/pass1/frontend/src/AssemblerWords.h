// The reserved words of the assembler, compared without regard to case.
#pragma once

#include <cstddef>
#include <string_view>

namespace yelta {

bool is_assembler_reserved_word(std::string_view name);
std::size_t assembler_reserved_word_count();

}  // namespace yelta

// The unit name that both passes build segment names from: letters, digits and "_" stand
// for themselves; every other byte becomes "?" and two upper-case hexadecimal digits, so
// that any file name gives a segment name the assembler reads, two names never meet, and
// the segments the second pass names agree with those the first pass named.
#pragma once

#include <string>
#include <string_view>

namespace compiler {

std::string encode_unit_name(std::string_view base);

}  // namespace compiler

// The flags column of the assembly list (/SF): which PSW flags the line's instruction
// changes, read back from the line's object text. Part of Listout.
#pragma once

#include <string>
#include <string_view>

namespace kasmo {

struct Asm;

// The flags string of the instruction on the line (general branches included), or blanks
// of the same width for data.
std::string flagString(Asm& a, std::string_view objectText);

}  // namespace kasmo

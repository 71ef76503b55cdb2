// The assembler's keyword table: directives, operator keywords, registers and the other
// reserved words, as they stand before the device definition adds the mnemonics.
#pragma once

#include <cstddef>

#include "Tokens.h"

namespace kasmo {

const KeywordEntry* baseKeywords(std::size_t& count);

}  // namespace kasmo

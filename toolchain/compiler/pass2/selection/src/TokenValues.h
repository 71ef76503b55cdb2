// The values the scanner attaches to tokens: names copied into the file arena (cut at
// the identifier limit with a warning), strings with their escapes converted, integer
// constants with their class, hexadecimal constants with the class of the line's
// operation, floating constants, frame names and the quoted tokens.
#pragma once

#include <cstdint>
#include <string_view>

#include "Scanner.h"

namespace yorva {

struct Pass2;

// The class a value gets by its size; the unsigned byte and word classes only for
// octal, binary and hexadecimal constants.
std::uint16_t constant_class_of(std::uint32_t value, bool small_unsigned);

// Each fills the token from the characters it was scanned from.
void word_token(Pass2& p, Token& t, std::string_view raw);
void prefix_token(Pass2& p, Token& t, std::string_view raw);
void operand_name_token(Pass2& p, Token& t, std::string_view raw);
void frame_name_token(Pass2& p, Token& t, std::string_view raw, bool local);
void string_token(Pass2& p, Token& t, std::string_view raw);
// Codes 42, 44 and 45 (decimal or octal, octal, binary).
void integer_token(Pass2& p, Token& t, std::string_view raw, std::uint16_t code);
void hexadecimal_token(Pass2& p, Token& t, std::string_view raw);
void float_token(Pass2& p, Token& t, std::string_view raw);
// Codes 74-77: a segment name, a position, "''" and a number in single quotes.
void quoted_token(Pass2& p, Token& t, std::string_view raw, std::uint16_t code);

}  // namespace yorva

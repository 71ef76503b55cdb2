// The constant converters of the lexer. Each takes the token's text (its start and the
// cursor just after it), reads a suffix at the cursor where the shape allows one, reports
// its messages and gives the value and ConstantType. The #if scanner and the pragma scanner
// call the integer and character converters on their own tokens.
#pragma once

#include <cstdint>

namespace yelta {

struct Pass1;

struct ConstantValue {
  std::uint32_t value = 0;  // integers; 0 for floating constants
  double floating = 0;      // float and double constants (a float already rounded to 32 bits)
  std::uint16_t type = 3;
};

ConstantValue lex_decimal_or_octal(Pass1& p, const char* start, const char*& cursor, bool octal);
ConstantValue lex_bad_octal(Pass1& p, const char* start, const char*& cursor);
ConstantValue lex_hex(Pass1& p, const char* start, const char*& cursor);
ConstantValue lex_hex_without_digit(Pass1& p, const char*& cursor);
ConstantValue lex_float(Pass1& p, const char* start, const char*& cursor);
ConstantValue lex_char_constant(Pass1& p, const char* start, const char*& cursor);

// A Shift-JIS pair at `at` (a lead and a trail byte); a lead byte with a bad trail byte
// reports E3011 and gives false.
bool is_double_byte_pair(Pass1& p, const unsigned char* at);

}  // namespace yelta

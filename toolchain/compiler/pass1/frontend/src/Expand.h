// Macro expansion. The expander builds the complete replacement of a macro call: the body
// with its arguments substituted (each argument fully expanded on its own first, unless it
// is pasted or made a string), then the result scanned again for macro names. It reads
// from a stack of texts over a bottom, which is the lexer's current line (a call's
// arguments, and the "(" of a function-like macro, may come from later lines, and a call
// at the end of a replacement may take its arguments from the text behind) or, for an
// argument, that argument's text alone. Each text on the stack came from one macro, and
// that macro is not expanded again while its text is read: such a name is written followed
// by the marker that keeps it from ever being expanded later.
#pragma once

#include <string>

namespace yelta {

struct Pass1;

// Offered every identifier and keyword the lexer (or the #if scanner, #include and #line)
// finds outside a finished expansion, with the cursor just behind it. True when the name
// was a macro call: the cursor then stands at the start of its expansion. A function-like
// macro without "(" stays a name.
bool expand_macro_at_identifier(Pass1& p, const std::string& name);

}  // namespace yelta

// Trel's option table and the parsers of the option operands, with their own lexical
// rules: punctuation, numbers whose last letter gives the base, names, and "@" response
// files inside an operand.
#pragma once

namespace trel {

struct CommandText;

// Reads the option whose "/" or "-" is at the cursor, with its operand, into the link
// settings. Command line errors end the run.
void parse_option(CommandText& text);

}  // namespace trel

// The usage text of Yorva, in two pages.
#pragma once

namespace yorva {

struct Pass2;

// Prints both pages; between them it waits for Enter only when standard input is a terminal.
void print_usage(Pass2& p);

}  // namespace yorva

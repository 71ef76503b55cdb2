// The usage text of Yorva, in two pages.
#pragma once

namespace yorva {

struct Pass2;

// Prints both pages; paged, it waits for Enter between them, but only when standard input
// is a terminal.
void print_usage(Pass2& p, bool paged);

}  // namespace yorva

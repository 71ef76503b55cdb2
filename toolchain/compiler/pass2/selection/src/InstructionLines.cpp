// The reductions of instruction lines with one to four operands. Their statement trees
// are not built yet: the line is read and nothing is made of it.
#include "ReaderGrammar.h"

namespace yorva {

void instruction_line_1(Pass2&) {}
void instruction_line_2(Pass2&) {}
void instruction_line_3(Pass2&) {}
void instruction_line_4(Pass2&) {}

}  // namespace yorva

// The reductions that turn constants, strings and absolute addresses into operands. The
// operand trees are not built yet: the tokens are read and nothing is made of them.
#include "ReaderGrammar.h"

namespace yorva {

void make_constant_operand(Pass2&) {}
void make_string_record(Pass2&) {}
void absolute_address_operand(Pass2&) {}
void offset_address_operand(Pass2&) {}

}  // namespace yorva

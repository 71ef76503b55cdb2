// The C debug directives that the first pass wrote as stasm statements. Most pass into the
// assembly text unchanged; the argument and local directives get the variable's final
// place, a CRET follows the outermost block when the return address is on the stack, and
// the function's global directive gets its frame attributes and size.
#pragma once

#include <cstdint>
#include <string>

namespace yorva {

struct Pass2;
struct TargetInsn;

void EmitDirectiveRecord(Pass2& p, TargetInsn* record);
// Appends a stasm line record of this form (1 to 3) to the target list: code selection
// calls it for each inline assembly statement of the function.
std::uint16_t append_stasm_line(Pass2& p, unsigned form, const char* text);
void EmitCret(Pass2& p, const char* text);
void CompleteFunctionDirective(Pass2& p);
// After each printed instruction: a move of a register argument updates its place.
void track_argument_registers(Pass2& p, const TargetInsn* record);
// The place code of a register in the debug directives, 0 for none.
std::uint16_t register_place_code(unsigned reg);

}  // namespace yorva
